#pragma once

#include <atomic>
#include <cstdint>
#include <string>

namespace Cli {

/// The lines of a batch's input, read once from a descriptor: LF or CR LF
/// ends a line, the break not part of it. A line longer than any symbol
/// holds is handed on, cut, as soon as that is clear, and the rest of it is
/// skipped without being kept: an endless line (/dev/zero) is reported at
/// once, and memory does not grow with it.
class BatchLines
{
public:
    /// Lines of `fd`; once `interrupt` (when given) is readable, the input
    /// ends there, even while waiting for more (a pipe that stays open).
    explicit BatchLines(int fd, int interrupt = -1)
        : m_fd(fd)
        , m_interrupt(interrupt)
    {
    }

    /// The next line; false at the end of the input.
    /// @throws Base::FileError "Cannot read the input" with the reason
    bool next(std::string &line);

    /// The bytes taken from the input so far (any thread may ask).
    std::uint64_t consumed() const { return m_consumed.load(std::memory_order_relaxed); }

private:
    bool fill();
    void take(std::size_t bytes);

    int m_fd;
    int m_interrupt;
    char m_buffer[64 * 1024];
    std::size_t m_at = 0;
    std::size_t m_size = 0;
    bool m_skipping = false; ///< within a line that was handed on cut
    std::atomic<std::uint64_t> m_consumed{0};
};

} // namespace Cli
