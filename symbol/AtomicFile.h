#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Symbol {

/// A file written through a temporary file in the same folder that takes the
/// real name's place only when commit() succeeds, so that no half-written
/// file is ever left and a failed write keeps the old file as it was.
class AtomicFile
{
public:
    /// Creates the temporary file and reserves `size` bytes for it.
    /// @throws Toolkit::UserError "Cannot create file <fileName>"
    AtomicFile(const std::string &fileName, std::uint64_t size);
    /// Removes the temporary file unless committed.
    ~AtomicFile();
    AtomicFile(const AtomicFile &) = delete;
    AtomicFile &operator=(const AtomicFile &) = delete;

    /// Appends bytes (buffered).
    /// @throws Toolkit::UserError "Cannot create file <fileName>"
    void write(const std::uint8_t *data, std::size_t size);

    /// Writes what is buffered and puts the file in place of `fileName`.
    /// @throws Toolkit::UserError "Cannot create file <fileName>"
    void commit();

private:
    void writeAll(const std::uint8_t *data, std::size_t size);
    void flush();
    void abandon();
    [[noreturn]] void fail();

    std::string m_fileName;
    std::string m_tempName;
    int m_fd = -1;
    std::vector<std::uint8_t> m_buffer;
    bool m_committed = false;
};

} // namespace Symbol
