#include "symbol/AtomicFile.h"

#include "toolkit/UserError.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Symbol {

namespace {

constexpr std::size_t BufferSize = 256 * 1024;

} // namespace

AtomicFile::AtomicFile(const std::string &fileName, std::uint64_t size)
    : m_fileName(fileName)
    , m_tempName(fileName + ".XXXXXX")
{
    m_fd = mkstemp(m_tempName.data());
    if (m_fd < 0) {
        m_tempName.clear();
        fail();
    }
    // From here on fail() removes the temporary file again.
    // mkstemp creates the file for its owner only; give it the permissions a
    // plain create would.
    const mode_t mask = umask(0);
    umask(mask);
    if (fchmod(m_fd, 0666 & ~mask) != 0)
        fail();
    // Reserving the blocks first finds a full disk before anything is
    // written, and spares the file system the delayed allocation that it
    // would otherwise force when the file replaces the old one.
    if (size > 0) {
        const int reserved = posix_fallocate(m_fd, 0, off_t(size));
        if (reserved == ENOSPC || reserved == EFBIG)
            fail();
    }
    m_buffer.reserve(BufferSize);
}

AtomicFile::~AtomicFile()
{
    abandon();
}

void AtomicFile::abandon()
{
    if (m_fd >= 0)
        close(m_fd);
    m_fd = -1;
    if (!m_committed && !m_tempName.empty())
        std::remove(m_tempName.c_str());
    m_tempName.clear();
}

void AtomicFile::write(const std::uint8_t *data, std::size_t size)
{
    if (m_buffer.empty() && size >= BufferSize) {
        writeAll(data, size);
        return;
    }
    while (size > 0) {
        if (m_buffer.size() == BufferSize)
            flush();
        const std::size_t piece = std::min(size, BufferSize - m_buffer.size());
        m_buffer.insert(m_buffer.end(), data, data + piece);
        data += piece;
        size -= piece;
    }
}

void AtomicFile::writeAll(const std::uint8_t *data, std::size_t size)
{
    std::size_t written = 0;
    while (written < size) {
        const ssize_t n = ::write(m_fd, data + written, size - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            fail();
        written += std::size_t(n);
    }
}

void AtomicFile::flush()
{
    writeAll(m_buffer.data(), m_buffer.size());
    m_buffer.clear();
}

void AtomicFile::commit()
{
    flush();
    const int fd = m_fd;
    m_fd = -1;
    if (close(fd) != 0 || std::rename(m_tempName.c_str(), m_fileName.c_str()) != 0)
        fail();
    m_committed = true;
}

void AtomicFile::fail()
{
    abandon();
    throw Toolkit::UserError("Cannot create file " + m_fileName);
}

} // namespace Symbol
