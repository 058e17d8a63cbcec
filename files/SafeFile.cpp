#include "files/SafeFile.h"

#include "files/TemporaryNames.h"
#include "toolkit/UserError.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Files {

namespace {

constexpr std::size_t BufferSize = 256 * 1024;
constexpr int MaxLinks = 40; // as the kernel's own limit on a chain of links

std::string folderOf(const std::string &path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string joined(const std::string &folder, const std::string &name)
{
    if (!name.empty() && name[0] == '/')
        return name;
    return folder == "/" ? "/" + name : folder + "/" + name;
}

/// The file a write of `path` really changes: symbolic links followed as
/// `naming` allows. Empty when the write must not happen.
std::string resolveTarget(std::string path, Naming naming)
{
    for (int links = 0; links <= MaxLinks; ++links) {
        struct stat info;
        if (lstat(path.c_str(), &info) != 0)
            return errno == ENOENT ? path : std::string();
        if (!S_ISLNK(info.st_mode))
            return S_ISREG(info.st_mode) ? path : std::string();
        const std::string folder = folderOf(path);
        if (naming == Naming::Implicit) {
            struct stat owner;
            if (info.st_uid != geteuid()
                && (stat(folder.c_str(), &owner) != 0 || owner.st_uid != info.st_uid))
                return {};
        }
        std::string pointee(PATH_MAX, '\0');
        const ssize_t n = readlink(path.c_str(), pointee.data(), pointee.size());
        if (n <= 0 || std::size_t(n) >= pointee.size())
            return {};
        pointee.resize(std::size_t(n));
        path = joined(folder, pointee);
    }
    return {};
}

/// A short name for the moment between linking the finished file into its
/// folder and renaming it over the old one: short, so that a target name of
/// up to 255 bytes still works.
std::string randomName(const std::string &folder)
{
    static thread_local std::mt19937 generator{std::random_device{}()};
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string name = ".oq";
    for (int i = 0; i < 10; ++i)
        name += letters[generator() % (sizeof letters - 1)];
    return joined(folder, name);
}

bool procIsMounted()
{
    return access("/proc/self/fd", X_OK) == 0;
}

} // namespace

SafeFile::SafeFile(const std::string &path, std::uint64_t size, const std::string &failureMessage,
                   const WriteOptions &options)
    : m_failureMessage(failureMessage)
    , m_options(options)
{
    m_target = resolveTarget(path, options.naming);
    if (m_target.empty())
        fail();
    m_folder = folderOf(m_target);
    open(size);
    m_buffer.reserve(std::min<std::uint64_t>(BufferSize, size ? size : BufferSize));
}

void SafeFile::open(std::uint64_t size)
{
    struct stat old;
    const bool exists = stat(m_target.c_str(), &old) == 0;
    // Replacing a file the user may not write would go round its mode.
    if (exists && faccessat(AT_FDCWD, m_target.c_str(), W_OK, AT_EACCESS) != 0)
        fail();

    const mode_t mask = umask(0);
    umask(mask);
    const mode_t fresh = 0666 & ~mask;
    errno = 0;
    if (m_options.unnamedFirst && procIsMounted()) {
        m_fd = ::open(m_folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, fresh);
        m_mode = Mode::Unnamed;
    }
    if (m_fd < 0 && errno != EACCES && errno != EPERM && errno != EROFS) {
        std::string name = joined(m_folder, ".oqXXXXXX");
        m_fd = mkostemp(name.data(), O_CLOEXEC);
        if (m_fd >= 0) {
            m_tempName = name;
            registerTemporaryName(m_tempName);
            m_mode = Mode::Named;
            if (fchmod(m_fd, fresh) != 0)
                fail();
        }
    }
    if (m_fd < 0) {
        // No new file can be made in the folder: an existing file is written
        // where it is.
        if (!exists || (errno != EACCES && errno != EPERM))
            fail();
        m_fd = ::open(m_target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        m_mode = Mode::InPlace;
        if (m_fd < 0)
            fail();
    }
    if (exists && m_mode != Mode::InPlace) {
        // Owner first: changing it clears the set-id bits that fchmod restores.
        if (fchown(m_fd, old.st_uid, old.st_gid) != 0 && fchown(m_fd, uid_t(-1), old.st_gid) != 0) {
            // Not allowed to give the file away: it stays the user's.
        }
        if (fchmod(m_fd, old.st_mode & 07777) != 0)
            fail();
    }
    // Reserving the blocks finds a full disk before anything is written.
    if (size > 0) {
        const int reserved = posix_fallocate(m_fd, 0, off_t(size));
        if (reserved != 0 && reserved != EOPNOTSUPP && reserved != EINVAL)
            fail();
    }
}

SafeFile::~SafeFile()
{
    abandon();
}

void SafeFile::abandon()
{
    if (m_fd >= 0)
        close(m_fd);
    m_fd = -1;
    if (!m_tempName.empty()) {
        if (!m_committed)
            unlink(m_tempName.c_str());
        forgetTemporaryName(m_tempName);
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
        const ssize_t n = ::write(m_fd, data + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            fail();
        done += std::size_t(n);
    }
    m_written += size;
}

void SafeFile::flush()
{
    writeAll(m_buffer.data(), m_buffer.size());
    m_buffer.clear();
}

void SafeFile::placeUnnamed()
{
    // The finished file gets a name of its own, then takes the target's.
    const std::string fdPath = "/proc/self/fd/" + std::to_string(m_fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = randomName(m_folder);
        if (linkat(AT_FDCWD, fdPath.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) != 0) {
            if (errno == EEXIST)
                continue;
            fail();
        }
        m_tempName = name;
        registerTemporaryName(m_tempName);
        return;
    }
    fail();
}

void SafeFile::commit()
{
    flush();
    if (m_mode == Mode::InPlace && ftruncate(m_fd, off_t(m_written)) != 0)
        fail();
    // Delayed allocation can report a full disk only here, and fsync reports
    // what write did not.
    if (m_options.durable && fsync(m_fd) != 0)
        fail();
    if (m_mode == Mode::Unnamed)
        placeUnnamed();
    const int fd = m_fd;
    m_fd = -1;
    if (close(fd) != 0)
        fail();
    if (m_mode != Mode::InPlace && std::rename(m_tempName.c_str(), m_target.c_str()) != 0)
        fail();
    m_committed = true;
    if (!m_tempName.empty()) {
        forgetTemporaryName(m_tempName);
        m_tempName.clear();
    }
    if (m_options.durable) {
        const int folder = ::open(m_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder >= 0) {
            fsync(folder);
            close(folder);
        }
    }
}

void SafeFile::fail()
{
    abandon();
    throw Toolkit::UserError(m_failureMessage);
}

void writeFileSafely(const std::string &path, const std::string &content,
                     const std::string &failureMessage, const WriteOptions &options)
{
    SafeFile file(path, content.size(), failureMessage, options);
    file.write(content.data(), content.size());
    file.commit();
}

} // namespace Files
