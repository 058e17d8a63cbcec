/*
 * Splits a descriptor's bytes into lines through a 64 KiB buffer. fill refills the buffer, first
 * waiting in poll on both the input and the interrupt descriptor. next copies bytes up to the LF
 * into the line, and take advances the position and the atomic count of consumed bytes. A line
 * that reaches CutLength is returned cut, and m_skipping makes the next call discard the rest of
 * it up to its LF.
 */
#include "cli/BatchLines.h"

#include "base/FileError.h"
#include "symbol/SymbolRaster.h"

#include <cerrno>
#include <cstring>

#include <poll.h>
#include <unistd.h>

namespace Cli {

namespace {

// A line this long is too long for any symbol even when its last byte is
// the CR of a CR LF.
constexpr std::size_t CutLength = Symbol::MaxTextBytes + 2;

} // namespace

bool BatchLines::fill()
{
    while (true) {
        if (m_interrupt >= 0) {
            pollfd ready[2] = {{m_fd, POLLIN, 0}, {m_interrupt, POLLIN, 0}};
            if (poll(ready, 2, -1) < 0 && errno != EINTR)
                throw Base::FileError("Cannot read the input", {}, errno);
            // The interrupt wins even when input is also ready, so a stop ends the reading at
            // once.
            if (ready[1].revents)
                return false;
            if (!ready[0].revents)
                continue;
        }
        const ssize_t n = ::read(m_fd, m_buffer, sizeof m_buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw Base::FileError("Cannot read the input", {}, errno);
        m_at = 0;
        m_size = std::size_t(n);
        // A read of 0 bytes is the end of the input.
        return n > 0;
    }
}

void BatchLines::take(std::size_t bytes)
{
    m_at += bytes;
    m_consumed.fetch_add(bytes, std::memory_order_relaxed);
}

bool BatchLines::next(std::string &line)
{
    line.clear();
    // Discards what is left of a cut line, across as many buffers as it takes, before the next
    // line starts.
    while (m_skipping) {
        if (m_at == m_size && !fill())
            return false;
        const void *end = std::memchr(m_buffer + m_at, '\n', m_size - m_at);
        m_skipping = !end;
        take(end ? std::size_t(static_cast<const char *>(end) - (m_buffer + m_at)) + 1
                 : m_size - m_at);
    }
    bool any = false;
    // any records that input was there, so a last line without an LF is still returned, while an
    // input that has ended returns false.
    while (m_at < m_size || fill()) {
        any = true;
        const char *start = m_buffer + m_at;
        const auto *end = static_cast<const char *>(std::memchr(start, '\n', m_size - m_at));
        const std::size_t length = end ? std::size_t(end - start) : m_size - m_at;
        const std::size_t room = CutLength - line.size();
        // With an empty line and a longer run, exactly CutLength bytes are kept; the cut line
        // stays longer than any symbol holds, so it fails as too long.
        if (length >= room) {
            line.append(start, room);
            take(room);
            m_skipping = true;
            return true;
        }
        line.append(start, length);
        take(length);
        if (end) {
            // The LF is consumed but not appended.
            take(1);
            break;
        }
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return any;
}

} // namespace Cli
