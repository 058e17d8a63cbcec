#include "cli/ReadModuleLoader.h"

#include "base/UserError.h"

#include "files/UniqueFd.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Cli {

namespace {

struct Loaded
{
    const OrvaneQrReaders *table = nullptr;
    std::string problem; ///< why there is no table
};

Loaded refused(const std::string &path, const std::string &why)
{
    return {nullptr, "Cannot verify the picture: the reader module " + path + " " + why
                         + "; reinstall the orvane-qr-make package."};
}

// dlerror's text without the file's name, which the message gives already.
std::string loaderReason(const std::string &path)
{
    const char *error = dlerror();
    std::string reason = error ? error : "unknown error";
    if (reason.starts_with(path + ": "))
        reason.erase(0, path.size() + 2);
    for (char &c : reason)
        c = c == '\n' ? ' ' : c;
    return reason;
}

// The bytes a shared object's loaded segments and program headers reach, as
// its headers give them; 0 when they cannot be read (dlopen says why). A
// file cut short (a full disk while installing) would be mapped past its
// end, and the first touch of a missing page kills the process (SIGBUS).
std::uint64_t neededBytes(const std::string &path)
{
    const Files::UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    ElfW(Ehdr) header = {};
    if (!fd || pread(fd.get(), &header, sizeof header, 0) != ssize_t(sizeof header)
        || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0
        || header.e_phentsize != sizeof(ElfW(Phdr)) || header.e_phnum == 0)
        return 0;
    std::uint64_t needed = header.e_phoff + std::uint64_t(header.e_phnum) * sizeof(ElfW(Phdr));
    for (unsigned i = 0; i < header.e_phnum; ++i) {
        ElfW(Phdr) segment = {};
        if (pread(fd.get(), &segment, sizeof segment, off_t(header.e_phoff + i * sizeof segment))
            != ssize_t(sizeof segment))
            break; // beyond the end: `needed` says so
        if (segment.p_type == PT_LOAD)
            needed = std::max<std::uint64_t>(needed, segment.p_offset + segment.p_filesz);
    }
    return needed;
}

Loaded load()
{
    std::array<char, 4096> program{};
    const ssize_t length = readlink("/proc/self/exe", program.data(), program.size());
    if (length <= 0 || std::size_t(length) >= program.size())
        return {nullptr, std::string("Cannot verify the picture: the reader module is found "
                                     "from the program's own path, which cannot be read "
                                     "(/proc/self/exe: ")
                             + std::strerror(length < 0 ? errno : ENAMETOOLONG) + ")."};
    const std::string path = readModulePath({program.data(), std::size_t(length)});
    struct stat status = {};
    if (stat(path.c_str(), &status) != 0)
        return refused(path, errno == ENOENT ? "is missing"
                                             : std::string("cannot be read (")
                                                   + std::strerror(errno) + ")");
    // Whoever may write it, or replace it in its folder, could make the
    // maker run anything.
    struct stat folder = {};
    if (!S_ISREG(status.st_mode) || (status.st_mode & S_IWOTH) != 0
        || stat(path.substr(0, path.rfind('/') + 1).c_str(), &folder) != 0
        || ((folder.st_mode & S_IWOTH) != 0 && (folder.st_mode & S_ISVTX) == 0))
        return refused(path, "is not a file of the package (or anyone may change it)");
    // Another user's module in a folder anyone may add to (a copy of the
    // maker in /tmp) is that user's code: only root's, the user's own or the
    // program's owner's is run.
    struct stat self = {};
    if (status.st_uid != 0 && status.st_uid != geteuid()
        && (stat("/proc/self/exe", &self) != 0 || status.st_uid != self.st_uid))
        return refused(path, "belongs to another user than the program's (user "
                                 + std::to_string(status.st_uid) + "), who could change it");
    if (const std::uint64_t needed = neededBytes(path); needed > std::uint64_t(status.st_size))
        return refused(path, "is cut short (" + std::to_string(status.st_size)
                                 + " bytes, of the " + std::to_string(needed)
                                 + " its contents need)");
    void *module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module)
        return refused(path, "cannot be loaded (" + loaderReason(path) + ")");
    const auto entry =
        reinterpret_cast<const OrvaneQrReaders *(*)()>(dlsym(module, Export::ReadModuleEntry));
    const OrvaneQrReaders *table = entry ? entry() : nullptr;
    if (!table || table->interfaceVersion != Export::OrvaneQrReadInterface
        || table->size < sizeof(OrvaneQrReaders)) {
        dlclose(module);
        return refused(path, "is not a reader module of this maker");
    }
    return {table, {}};
}

} // namespace

std::string readModulePath(std::string_view program)
{
    const std::size_t slash = program.rfind('/');
    const std::string_view folder = program.substr(0, slash == program.npos ? 0 : slash);
    const std::size_t up = folder.rfind('/');
    const std::string_view parent = folder.substr(0, up == folder.npos ? 0 : up);
    if (folder.substr(up == folder.npos ? 0 : up + 1) == "bin")
        return std::string(parent) + "/lib/orvane-qr-make/" + Export::ReadModuleFile;
    return std::string(folder) + "/" + Export::ReadModuleFile;
}

const OrvaneQrReaders &loadedReadModule()
{
    // Loaded once, by whichever thread asks first; kept loaded.
    static const Loaded loaded = load();
    if (!loaded.table)
        throw Base::UserError(loaded.problem);
    return *loaded.table;
}

} // namespace Cli
