#include "files/SafeFile.h"

#include "base/FileError.h"
#include "files/Attributes.h"
#include "files/TemporaryNames.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Files {

namespace {

constexpr std::size_t BufferSize = 256 * 1024;

bool procIsMounted()
{
    static const bool mounted = access("/proc/self/fd", X_OK) == 0;
    return mounted;
}

std::string procPath(int fd)
{
    return "/proc/self/fd/" + std::to_string(fd);
}

bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The kernel's rule for opening what is there (fs.protected_regular and
// fs.protected_fifos), applied whatever the system's setting: in a sticky
// folder that everyone may write, a file or FIFO of another user than the
// folder's owner may be a trap set for this user (root's picture would go
// to its owner), so it is not written.
bool plantedByAnother(const FoundFile &found)
{
    const mode_t type = found.info.st_mode & S_IFMT;
    struct stat folder;
    return found.exists() && !found.throughProc && (type == S_IFREG || type == S_IFIFO)
           && found.info.st_uid != geteuid() && fstat(found.folder.get(), &folder) == 0
           && (folder.st_mode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH)
           && found.info.st_uid != folder.st_uid;
}

/// The descriptor of this process that a name through /proc stands for
/// (/dev/stdout, /dev/fd/3, /proc/self/fd/3), or -1.
int ownDescriptor(const FoundFile &found)
{
    struct stat folder;
    struct stat own;
    if (!found.throughProc || fstat(found.folder.get(), &folder) != 0
        || stat("/proc/self/fd", &own) != 0 || !sameFile(folder, own))
        return -1;
    int fd = 0;
    const auto [end, error] =
        std::from_chars(found.name.data(), found.name.data() + found.name.size(), fd);
    return error == std::errc() && end == found.name.data() + found.name.size() ? fd : -1;
}

} // namespace

SafeFile::SafeFile(const std::string &path, std::uint64_t size, const std::string &failureMessage,
                   const WriteOptions &options)
    : m_path(path)
    , m_failureMessage(failureMessage)
    , m_options(options)
{
    open(size);
    m_buffer.reserve(std::min<std::uint64_t>(BufferSize, size ? size : BufferSize));
}

SafeFile::~SafeFile()
{
    abandon();
}

void SafeFile::open(std::uint64_t size)
{
    m_found = findFile(m_path, m_options.naming, m_failureMessage);
    if (plantedByAnother(m_found))
        fail(EACCES, "a file in a shared folder that belongs to another user");
    if (m_found.throughProc || (m_found.exists() && !S_ISREG(m_found.info.st_mode)))
        openSpecial();
    else
        openReplacement();
    // Reserving the blocks finds a full disk before anything is written.
    if (size > 0 && m_mode != Mode::Direct) {
        const int reserved = posix_fallocate(m_fd.get(), 0, off_t(size));
        if (reserved != 0 && reserved != EOPNOTSUPP && reserved != EINVAL)
            fail(reserved);
    }
}

// What is not a regular file, or is reached through /proc (/dev/stdout), is
// written as it is, as cp and a shell's redirection do.
void SafeFile::openSpecial()
{
    const mode_t type = m_found.info.st_mode & S_IFMT;
    if (type == S_IFBLK)
        fail(EPERM, "Is a block device");
    if (type == S_IFSOCK)
        fail(ENXIO, "Is a socket");
    if (m_options.naming == Naming::Implicit && type != S_IFREG)
        fail(EPERM, "Is not a regular file");
    // One of this process's own descriptors is written through, where it is
    // and as it was opened (appending, say), as standard output is.
    if (const int own = ownDescriptor(m_found); own >= 0) {
        if ((fcntl(own, F_GETFL) & O_ACCMODE) == O_RDONLY)
            fail(EBADF);
        openAsItIs(fcntl(own, F_DUPFD_CLOEXEC, 0), Mode::Direct, false);
        return;
    }
    const bool nonBlocking = type != S_IFREG && !m_options.waitForReader;
    const int flags = O_WRONLY | O_NOCTTY | O_CLOEXEC | (nonBlocking ? O_NONBLOCK : 0);
    const int fd = m_found.throughProc
                       ? ::open(procPath(m_found.file.get()).c_str(), flags)
                       : openat(m_found.folder.get(), m_found.name.c_str(), flags | O_NOFOLLOW);
    openAsItIs(fd, type == S_IFREG ? Mode::InPlace : Mode::Direct, nonBlocking);
}

void SafeFile::openAsItIs(int fd, Mode mode, bool nonBlocking)
{
    if (fd < 0)
        fail(errno);
    m_fd.reset(fd);
    m_mode = mode;
    // The name was looked up before: what is open must be what was found.
    struct stat opened;
    if (fstat(fd, &opened) != 0)
        fail(errno);
    if (!sameFile(opened, m_found.info))
        fail(EAGAIN, "it was replaced while it was being opened");
    if (nonBlocking && fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
        fail(errno);
}

void SafeFile::openReplacement()
{
    const int folder = m_found.folder.get();
    const bool exists = m_found.exists();
    // Replacing a file the user may not write would go round its mode.
    if (exists && faccessat(m_found.file.get(), "", W_OK, AT_EACCESS | AT_EMPTY_PATH) != 0)
        fail(errno);
    removeLeftTemporaries(folder);
    // The kernel applies the umask (or the folder's default access list) to
    // a new file; a replacement stays private until it has the old mode.
    const mode_t mode = exists ? 0600 : 0666;
    int fd = -1;
    errno = 0;
    if (m_options.unnamedFirst && procIsMounted()) {
        fd = openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
        m_mode = Mode::Unnamed;
    }
    if (fd < 0 && errno != EACCES && errno != EPERM && errno != EROFS) {
        for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
            const std::string name = temporaryName();
            fd = openat(folder, name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC,
                        mode);
            if (fd >= 0) {
                m_tempName = name;
                registerTemporaryName(folder, name);
                m_mode = Mode::Named;
            } else if (errno != EEXIST) {
                break;
            }
        }
    }
    if (fd < 0) {
        // No new file can be made in the folder: an existing file is written
        // where it is.
        const int error = errno;
        if (!exists || (error != EACCES && error != EPERM))
            fail(error);
        openAsItIs(openat(folder, m_found.name.c_str(), O_WRONLY | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC),
                   Mode::InPlace, false);
        return;
    }
    m_fd.reset(fd);
    if (exists)
        keepMetadata();
}

void SafeFile::keepMetadata()
{
    const struct stat &old = m_found.info;
    const int fd = m_fd.get();
    // Owner first: changing it clears the set-id bits that fchmod restores.
    if (fchown(fd, old.st_uid, old.st_gid) != 0 && fchown(fd, uid_t(-1), old.st_gid) != 0) {
        // Not allowed to give the file away: it stays the user's.
    }
    if (const int error = carryAttributes(m_found, fd))
        fail(error, "its access control list or extended attributes cannot be kept ("
                        + std::generic_category().message(error) + ")");
    if (fchmod(fd, old.st_mode & 07777) != 0)
        fail(errno);
}

void SafeFile::abandon()
{
    m_fd.reset();
    if (!m_tempName.empty()) {
        if (!m_committed)
            unlinkat(m_found.folder.get(), m_tempName.c_str(), 0);
        forgetTemporaryName(m_found.folder.get(), m_tempName);
        m_tempName.clear();
    }
}

void SafeFile::write(const void *data, std::size_t size)
{
    const auto *bytes = static_cast<const std::uint8_t *>(data);
    if (m_buffer.empty() && size >= BufferSize) {
        writeAll(bytes, size);
        return;
    }
    while (size > 0) {
        if (m_buffer.size() == BufferSize)
            flush();
        const std::size_t piece = std::min(size, BufferSize - m_buffer.size());
        m_buffer.insert(m_buffer.end(), bytes, bytes + piece);
        bytes += piece;
        size -= piece;
    }
}

void SafeFile::writeAll(const std::uint8_t *data, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(m_fd.get(), data + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            fail(n < 0 ? errno : EIO);
        done += std::size_t(n);
    }
    m_written += size;
}

void SafeFile::flush()
{
    writeAll(m_buffer.data(), m_buffer.size());
    m_buffer.clear();
}

// The finished file takes its name: a new one straight away, a replacement
// through a temporary name that the rename then moves over the old file.
// Returns whether the file already has its name.
bool SafeFile::placeUnnamed()
{
    const std::string source = procPath(m_fd.get());
    const int folder = m_found.folder.get();
    if (!m_found.exists()) {
        if (linkat(AT_FDCWD, source.c_str(), folder, m_found.name.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return true;
        if (errno != EEXIST) // EEXIST: a file came meanwhile, and is replaced
            fail(errno);
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = temporaryName();
        if (linkat(AT_FDCWD, source.c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW) != 0) {
            if (errno == EEXIST)
                continue;
            fail(errno);
        }
        m_tempName = name;
        registerTemporaryName(folder, m_tempName);
        return false;
    }
    fail(EEXIST);
}

void SafeFile::commit()
{
    flush();
    if (m_mode == Mode::InPlace && ftruncate(m_fd.get(), off_t(m_written)) != 0)
        fail(errno);
    // Delayed allocation can report a full disk only here, and fsync reports
    // what write did not.
    if (m_options.durable && m_mode != Mode::Direct && fsync(m_fd.get()) != 0)
        fail(errno);
    const bool named = m_mode == Mode::Unnamed && placeUnnamed();
    if (close(m_fd.release()) != 0) {
        const int error = errno;
        if (named) // the name holds what may not have reached the disk
            unlinkat(m_found.folder.get(), m_found.name.c_str(), 0);
        fail(error);
    }
    const int folder = m_found.folder.get();
    if (!m_tempName.empty()
        && renameat(folder, m_tempName.c_str(), folder, m_found.name.c_str()) != 0)
        fail(errno);
    m_committed = true;
    if (!m_tempName.empty()) {
        forgetTemporaryName(folder, m_tempName);
        m_tempName.clear();
    }
    if (m_options.durable && (m_mode == Mode::Unnamed || m_mode == Mode::Named)) {
        const UniqueFd readable(openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (readable)
            fsync(readable.get());
    }
}

void SafeFile::fail(int error, const std::string &refusal)
{
    abandon();
    throw Base::FileError(m_failureMessage, m_path, error, refusal);
}

void writeFileSafely(const std::string &path, const std::string &content,
                     const std::string &failureMessage, const WriteOptions &options)
{
    SafeFile file(path, content.size(), failureMessage, options);
    file.write(content.data(), content.size());
    file.commit();
}

} // namespace Files
