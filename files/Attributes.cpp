#include "files/Attributes.h"

#include <cerrno>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <sys/xattr.h>

namespace Files {

namespace {

bool carried(std::string_view name)
{
    return name == "system.posix_acl_access" || name.substr(0, 5) == "user.";
}

/// Reads through a path or, with an empty path, through a descriptor.
struct Source
{
    std::string path;
    int fd = -1;

    ssize_t list(char *names, std::size_t size) const
    {
        return path.empty() ? flistxattr(fd, names, size) : listxattr(path.c_str(), names, size);
    }
    ssize_t get(const char *name, void *value, std::size_t size) const
    {
        return path.empty() ? fgetxattr(fd, name, value, size)
                            : getxattr(path.c_str(), name, value, size);
    }
};

/// Fills `out` with what `read` gives, growing it while the value grows.
template<typename Read>
int readGrowing(std::string &out, Read read)
{
    while (true) {
        const ssize_t size = read(nullptr, 0);
        if (size < 0)
            return errno;
        out.resize(std::size_t(size));
        const ssize_t got = read(out.data(), out.size());
        if (got >= 0) {
            out.resize(std::size_t(got));
            return 0;
        }
        if (errno != ERANGE)
            return errno;
    }
}

int carry(const Source &from, int to)
{
    std::string names;
    if (const int error = readGrowing(names, [&](char *data, std::size_t size) {
            return from.list(data, size);
        }))
        return error == ENOTSUP ? 0 : error; // a file system without attributes has none
    for (std::size_t at = 0; at < names.size();) {
        const std::string name = names.c_str() + at;
        at += name.size() + 1;
        if (!carried(name))
            continue;
        std::string value;
        if (const int error = readGrowing(value, [&](char *data, std::size_t size) {
                return from.get(name.c_str(), data, size);
            })) {
            if (error == ENODATA)
                continue; // removed meanwhile: the others are still carried
            return error;
        }
        if (fsetxattr(to, name.c_str(), value.data(), value.size(), 0) != 0)
            return errno;
    }
    return 0;
}

} // namespace

int carryAttributes(const FoundFile &old, int to)
{
    // The descriptor found the very file the name had; /proc reads its
    // attributes whatever its mode. Without /proc, the file is opened.
    const int error = carry({"/proc/self/fd/" + std::to_string(old.file.get())}, to);
    if (error != ENOENT && error != ENOTDIR)
        return error;
    const int readable =
        openat(old.folder.get(), old.name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (readable < 0)
        return errno;
    const int result = carry({{}, readable}, to);
    close(readable);
    return result;
}

} // namespace Files
