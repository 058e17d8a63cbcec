#include "files/FoundFile.h"

#include "base/FileError.h"

#include <cerrno>
#include <climits>
#include <deque>

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace Files {

namespace {

constexpr int MaxLinks = 40; // the kernel's limit on the links of one lookup

/// One lookup, a part of the name at a time, as the kernel's own walk goes.
class Walk
{
public:
    Walk(Naming naming, const std::string &path, const std::string &failureMessage)
        : m_naming(naming)
        , m_path(path)
        , m_failureMessage(failureMessage)
    {
    }

    FoundFile run();

private:
    [[noreturn]] void fail(int error, const char *refusal = nullptr) const
    {
        throw Base::FileError(m_failureMessage, m_path, error, refusal ? refusal : "");
    }
    UniqueFd openFolder(int at, const char *name, int flags) const;
    void pushParts(const std::string &path);
    std::string pop();
    void allow(const struct stat &link, bool last) const;
    std::string target(int link) const;
    bool onProc() const;

    Naming m_naming;
    const std::string &m_path;
    const std::string &m_failureMessage;
    std::deque<std::string> m_parts;
    UniqueFd m_folder;
    bool m_mustBeFolder = false; ///< the name ends in "/"
    int m_links = 0;
};

UniqueFd Walk::openFolder(int at, const char *name, int flags) const
{
    UniqueFd folder(openat(at, name, O_PATH | O_DIRECTORY | O_CLOEXEC | flags));
    if (!folder)
        fail(errno);
    return folder;
}

// The parts of `path` go before those still to walk; an absolute path starts
// again at the root.
void Walk::pushParts(const std::string &path)
{
    if (!path.empty() && path[0] == '/')
        m_folder = openFolder(AT_FDCWD, "/", 0);
    std::deque<std::string> parts;
    for (std::size_t begin = 0; begin < path.size();) {
        std::size_t end = path.find('/', begin);
        if (end == std::string::npos)
            end = path.size();
        if (end > begin)
            parts.push_back(path.substr(begin, end - begin));
        begin = end + 1;
    }
    if (m_parts.empty() && !path.empty() && path.back() == '/')
        m_mustBeFolder = true;
    m_parts.insert(m_parts.begin(), parts.begin(), parts.end());
}

std::string Walk::pop()
{
    std::string part = std::move(m_parts.front());
    m_parts.pop_front();
    return part;
}

// The kernel's rule for following a link (fs.protected_symlinks), applied
// whatever the system's setting: in a sticky folder that everyone may write,
// a link is followed only when it belongs to the follower or to the folder's
// owner. The program's own files are stricter at their last link.
void Walk::allow(const struct stat &link, bool last) const
{
    if (link.st_uid == geteuid())
        return;
    struct stat folder;
    if (fstat(m_folder.get(), &folder) != 0)
        fail(errno);
    if (folder.st_uid == link.st_uid)
        return;
    if ((folder.st_mode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH))
        fail(EACCES, "a symbolic link in a shared folder that belongs to another user");
    if (m_naming == Naming::Implicit && last)
        fail(EACCES, "a symbolic link that belongs to another user");
}

std::string Walk::target(int link) const
{
    std::string pointee(PATH_MAX, '\0');
    const ssize_t n = readlinkat(link, "", pointee.data(), pointee.size());
    if (n < 0)
        fail(errno);
    if (n == 0)
        fail(ENOENT);
    if (std::size_t(n) >= pointee.size())
        fail(ENAMETOOLONG);
    pointee.resize(std::size_t(n));
    return pointee;
}

// The links of /proc (/proc/self, /proc/self/fd/1) lead to what the process
// holds, a pipe as well as a file: only the kernel can follow them.
bool Walk::onProc() const
{
    struct statfs system;
    return fstatfs(m_folder.get(), &system) == 0 && system.f_type == PROC_SUPER_MAGIC;
}

FoundFile Walk::run()
{
    if (m_path.empty())
        fail(ENOENT);
    m_folder = openFolder(AT_FDCWD, ".", 0);
    pushParts(m_path);
    if (m_parts.empty())
        fail(EISDIR); // the root itself
    while (true) {
        const std::string part = pop();
        const bool last = m_parts.empty();
        if (part == "." || part == "..") {
            if (part == "..")
                m_folder = openFolder(m_folder.get(), "..", 0);
            if (last)
                fail(EISDIR);
            continue;
        }
        UniqueFd node(openat(m_folder.get(), part.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        if (!node) {
            if (errno != ENOENT || !last)
                fail(errno);
            if (m_mustBeFolder)
                fail(EISDIR);
            return {std::move(m_folder), part, {}, {}, false};
        }
        struct stat info;
        if (fstat(node.get(), &info) != 0)
            fail(errno);
        if (S_ISLNK(info.st_mode)) {
            if (++m_links > MaxLinks)
                fail(ELOOP);
            if (onProc()) {
                const int flags = last ? 0 : O_DIRECTORY;
                node.reset(openat(m_folder.get(), part.c_str(), O_PATH | O_CLOEXEC | flags));
                if (!node || fstat(node.get(), &info) != 0)
                    fail(errno);
                if (!last) {
                    m_folder = std::move(node);
                    continue;
                }
                if (S_ISDIR(info.st_mode))
                    fail(EISDIR);
                return {std::move(m_folder), part, std::move(node), info, true};
            }
            allow(info, last);
            pushParts(target(node.get()));
            if (m_parts.empty())
                fail(EISDIR); // a link to "/"
            continue;
        }
        if (!last) {
            if (!S_ISDIR(info.st_mode))
                fail(ENOTDIR);
            m_folder = std::move(node);
            continue;
        }
        // A name that ends in "/" is a folder's, as open() with O_CREAT says
        // of any name that ends so.
        if (S_ISDIR(info.st_mode) || m_mustBeFolder)
            fail(EISDIR);
        return {std::move(m_folder), part, std::move(node), info, false};
    }
}

} // namespace

FoundFile findFile(const std::string &path, Naming naming, const std::string &failureMessage)
{
    return Walk(naming, path, failureMessage).run();
}

} // namespace Files
