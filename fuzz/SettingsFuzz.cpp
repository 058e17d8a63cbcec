// The settings file through the program's own reading and writing, in a
// folder built from the input: no file, a file of any mode, a symbolic link
// (to a file beside it or in another folder, a chain, a dangling link, a
// link to a folder, a link of another user), a FIFO; the folder writable or
// not, the program root or an ordinary user. The kernel is the oracle: the
// same folder is built twice, and what plain open() and write() make of the
// second is what the program must make of the first, but for the program's
// own rules (only a regular file, links of the user or the folder's owner).
// The record read is the file's leading bytes over zeros, a file written
// holds the record's 116 bytes with its old mode, and one written in a
// folder that takes no new file is the same file, written in place.

#include "files/SettingsStore.h"
#include "fuzz/FuzzInput.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr uid_t Nobody = 65534;


/// A folder of the run's own, removed with what is in it when the run ends;
/// in memory where it can be, since every write is flushed to the disk.
class Folder
{
public:
    Folder()
    {
        char pattern[] = "/dev/shm/orvane-settings-fuzz-XXXXXX";
        char fallback[] = "/tmp/orvane-settings-fuzz-XXXXXX";
        const char *made = mkdtemp(pattern);
        if (!made && !(made = mkdtemp(fallback)))
            std::abort();
        m_path = made;
        chmod(m_path.c_str(), 0755);
    }
    ~Folder()
    {
        for (const auto &entry : fs::recursive_directory_iterator(m_path))
            if (entry.is_directory() && !entry.is_symlink())
                chmod(entry.path().c_str(), 0755);
        fs::remove_all(m_path);
    }
    const std::string &path() const { return m_path; }

private:
    std::string m_path;
};

enum class Kind { None, File, Link, Chain, LinkElsewhere, Dangling, LinkToFolder, Fifo };

struct Plan
{
    Kind kind = Kind::None;
    bool asNobody = false;      // the program runs as an ordinary user (when run as root)
    bool folderTakesNew = true; // the folder of Kivalo.cfg is writable
    bool foreignLink = false;   // Kivalo.cfg is a link of another user
    mode_t mode = 0644;         // of the file
    std::string content;
};

Plan planOf(FuzzInput &bytes)
{
    static const mode_t modes[] = {0644, 0600, 0444, 0200, 0000, 0666, 0640, 0604};
    Plan plan;
    plan.kind = Kind(bytes.next() % 8);
    const unsigned flags = bytes.next();
    plan.asNobody = getuid() == 0 && flags & 1;
    plan.folderTakesNew = !(flags & 2);
    plan.foreignLink = getuid() == 0 && flags & 4 && plan.kind != Kind::None
                       && plan.kind != Kind::File && plan.kind != Kind::Fifo;
    plan.mode = modes[bytes.next() % 8];
    plan.content = bytes.take(bytes.next() + (flags & 8 ? 256 : 0));
    return plan;
}

// The folder `root`/`name` as the plan says, owned by `owner`.
std::string build(const std::string &root, const char *name, const Plan &plan, uid_t owner)
{
    const std::string dir = root + "/" + name;
    const std::string elsewhere = dir + "-elsewhere";
    for (const std::string &d : {dir, elsewhere}) {
        if (fs::exists(d))
            chmod(d.c_str(), 0755);
        fs::remove_all(d);
        mkdir(d.c_str(), 0755);
    }
    const std::string cfg = dir + "/Kivalo.cfg";
    const auto file = [&](const std::string &path) {
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0 || write(fd, plan.content.data(), plan.content.size()) != ssize_t(plan.content.size()))
            std::abort();
        close(fd);
    };
    switch (plan.kind) {
    case Kind::None: break;
    case Kind::File: file(cfg); break;
    case Kind::Link: file(dir + "/real.cfg"); symlink("real.cfg", cfg.c_str()); break;
    case Kind::Chain:
        file(dir + "/real.cfg");
        symlink("real.cfg", (dir + "/middle").c_str());
        symlink("middle", cfg.c_str());
        break;
    case Kind::LinkElsewhere:
        file(elsewhere + "/real.cfg");
        symlink((elsewhere + "/real.cfg").c_str(), cfg.c_str());
        break;
    case Kind::Dangling: symlink("gone.cfg", cfg.c_str()); break;
    case Kind::LinkToFolder: symlink(".", cfg.c_str()); break;
    case Kind::Fifo: mkfifo(cfg.c_str(), 0644); break;
    }
    for (const std::string &d : {dir, elsewhere})
        for (const auto &entry : fs::recursive_directory_iterator(d))
            lchown(entry.path().c_str(), owner, owner);
    for (const char *real : {"/real.cfg", "/Kivalo.cfg"}) {
        for (const std::string &d : {dir, elsewhere}) {
            struct stat status;
            if (lstat((d + real).c_str(), &status) == 0 && S_ISREG(status.st_mode))
                chmod((d + real).c_str(), plan.mode);
        }
    }
    if (plan.foreignLink)
        lchown(cfg.c_str(), owner == 0 ? Nobody : 0, owner == 0 ? Nobody : 0);
    lchown(dir.c_str(), owner, owner);
    lchown(elsewhere.c_str(), owner, owner);
    if (!plan.folderTakesNew)
        chmod(dir.c_str(), 0555);
    return cfg;
}

// Every name under the folders with what it is: a link's target, a file's
// mode and bytes, a folder; and leftovers the program must not leave.
std::map<std::string, std::string> treeOf(const std::string &dir)
{
    std::map<std::string, std::string> tree;
    for (const std::string &d : {dir, dir + "-elsewhere"}) {
        for (const auto &entry : fs::recursive_directory_iterator(d)) {
            const std::string name = entry.path().string().substr(dir.size());
            struct stat status;
            lstat(entry.path().c_str(), &status);
            std::string what = std::to_string(status.st_mode) + " " + std::to_string(status.st_uid);
            if (S_ISLNK(status.st_mode)) {
                std::string target = fs::read_symlink(entry.path()).string();
                if (target.rfind(dir, 0) == 0)
                    target = "<folder>" + target.substr(dir.size());
                what += " -> " + target;
            } else if (S_ISREG(status.st_mode)) {
                const int fd = open(entry.path().c_str(), O_RDONLY);
                char buffer[1024];
                for (ssize_t n; fd >= 0 && (n = read(fd, buffer, sizeof buffer)) > 0;)
                    what.append(buffer, std::size_t(n));
                if (fd >= 0)
                    close(fd);
            }
            tree[name] = what;
        }
    }
    return tree;
}

/// Runs as the plan's user until destroyed.
class AsUser
{
public:
    explicit AsUser(bool nobody) : m_nobody(nobody)
    {
        if (m_nobody && (setegid(Nobody) != 0 || seteuid(Nobody) != 0))
            std::abort();
    }
    ~AsUser()
    {
        if (m_nobody && (seteuid(0) != 0 || setegid(0) != 0))
            std::abort();
    }

private:
    bool m_nobody;
};

ino_t inodeOf(const std::string &path)
{
    struct stat status;
    return stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const Folder folder;
    FuzzInput bytes(data, size);
    const Plan plan = planOf(bytes);
    const uid_t owner = plan.asNobody ? Nobody : getuid();
    const std::string program = build(folder.path(), "program", plan, owner);
    const std::string kernel = build(folder.path(), "kernel", plan, owner);
    const ino_t before = inodeOf(program);

    // The program's way.
    Base::SettingsRecord record;
    bool read, written;
    {
        const AsUser user(plan.asNobody);
        read = Files::readSettingsFile(program, record);
        written = Files::writeSettingsFile(program, record);
    }

    // The kernel's way, with the program's own rules.
    std::string expected(Base::SettingsRecord::Size, '\0');
    bool kernelRead = false, kernelWritten = false;
    {
        const AsUser user(plan.asNobody);
        const int in = open(kernel.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        struct stat status;
        if (in >= 0 && fstat(in, &status) == 0 && S_ISREG(status.st_mode)) {
            const ssize_t n = pread(in, expected.data(), expected.size(), 0);
            kernelRead = n >= 0;
        }
        if (in >= 0)
            close(in);
        struct stat target;
        const bool exists = stat(kernel.c_str(), &target) == 0;
        if (!plan.foreignLink && (!exists || S_ISREG(target.st_mode))) {
            const int out = open(kernel.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC,
                                 0666);
            kernelWritten = out >= 0 && write(out, expected.data(), expected.size())
                                            == ssize_t(expected.size());
            if (out >= 0)
                close(out);
        }
    }
    if (read != kernelRead || written != kernelWritten)
        std::abort();
    const auto bytesRead = record.toBytes();
    if (!kernelRead)
        expected.assign(Base::SettingsRecord::Size, '\0'); // the record as it was
    if (std::string(bytesRead.begin(), bytesRead.end()) != expected)
        std::abort();
    // The same names, modes, owners, links and bytes, in both folders.
    std::map<std::string, std::string> programTree = treeOf(program.substr(0, program.rfind('/')));
    std::map<std::string, std::string> kernelTree = treeOf(kernel.substr(0, kernel.rfind('/')));
    if (programTree != kernelTree)
        std::abort();
    // Replaced as a new file, unless the folder takes none: then in place.
    if (written && before != 0) {
        const std::string real = fs::canonical(program).string();
        const bool inPlace = !plan.folderTakesNew && (plan.asNobody || getuid() != 0)
                             && fs::path(real).parent_path() == fs::path(program).parent_path();
        if ((inodeOf(program) == before) != inPlace)
            std::abort();
    }
    return 0;
}
