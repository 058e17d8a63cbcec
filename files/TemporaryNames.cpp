#include "files/TemporaryNames.h"

#include "files/FileRead.h"
#include "files/UniqueFd.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <string_view>
#include <tuple>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace Files {

namespace {

constexpr char Prefix[] = ".oq";
constexpr std::size_t RandomLength = 6;
constexpr std::size_t TagLength = 8;

// This machine and process namespace, so that a folder shared over the
// network or with a container never loses the temporary file of a process
// that a process id of ours does not name: the boot's id, the host's name
// and the process namespace, hashed (FNV-1a).
const std::string &machineTag()
{
    static const std::string tag = [] {
        std::string identity = readRegularFile("/proc/sys/kernel/random/boot_id", 64).value_or("");
        char host[256] = {};
        gethostname(host, sizeof host - 1);
        identity += host;
        struct stat space;
        if (stat("/proc/self/ns/pid", &space) == 0)
            identity += std::to_string(space.st_ino);
        std::uint32_t hash = 2166136261u;
        for (const char c : identity)
            hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
        static const char hex[] = "0123456789abcdef";
        std::string text(TagLength, '0');
        for (std::size_t i = 0; i < TagLength; ++i)
            text[TagLength - 1 - i] = hex[(hash >> (4 * i)) & 15];
        return text;
    }();
    return tag;
}

/// The process id in `name` when it is a temporary name of this machine.
std::optional<pid_t> ownerOf(std::string_view name)
{
    if (name.substr(0, sizeof Prefix - 1) != Prefix)
        return std::nullopt;
    name.remove_prefix(sizeof Prefix - 1);
    pid_t pid = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), pid);
    const std::string_view rest(end, std::size_t(name.data() + name.size() - end));
    if (error != std::errc() || pid <= 0 || rest.size() != 2 + TagLength + RandomLength
        || rest[0] != '.' || rest.substr(1, TagLength) != machineTag() || rest[1 + TagLength] != '.')
        return std::nullopt;
    return pid;
}

// Plain storage the signal handler can read without allocating or locking:
// each slot holds a folder and a NUL-terminated name while its flag is set.
constexpr std::size_t Slots = 64;
constexpr std::size_t NameBytes = 64;
struct Slot
{
    std::atomic<bool> used{false};
    int folder = -1;
    std::array<char, NameBytes> name{};
};
std::array<Slot, Slots> slots;
std::mutex slotsMutex;

extern "C" void removeAndReraise(int signal)
{
    for (Slot &slot : slots) {
        if (slot.used.load())
            unlinkat(slot.folder, slot.name.data(), 0);
    }
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

} // namespace

std::string temporaryName()
{
    static thread_local std::mt19937 generator{std::random_device{}()};
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string name = Prefix + std::to_string(getpid()) + "." + machineTag() + ".";
    for (std::size_t i = 0; i < RandomLength; ++i)
        name += letters[generator() % (sizeof letters - 1)];
    return name;
}

void removeLeftTemporaries(int folder)
{
    // A folder is known by its device, inode and time of birth: a folder
    // made later may have the inode number of one removed.
    static std::mutex mutex;
    static std::set<std::tuple<dev_t, ino_t, std::int64_t, std::uint32_t>> seen;
    struct statx info;
    if (statx(folder, "", AT_EMPTY_PATH, STATX_INO | STATX_BTIME, &info) != 0)
        return;
    const bool born = info.stx_mask & STATX_BTIME;
    {
        const std::lock_guard lock(mutex);
        if (!seen.emplace(makedev(info.stx_dev_major, info.stx_dev_minor), info.stx_ino,
                          born ? info.stx_btime.tv_sec : 0, born ? info.stx_btime.tv_nsec : 0)
                 .second)
            return;
    }
    UniqueFd readable(openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    DIR *entries = readable ? fdopendir(readable.get()) : nullptr;
    if (!entries)
        return;
    readable.release();
    while (const dirent *entry = readdir(entries)) {
        const std::optional<pid_t> pid = ownerOf(entry->d_name);
        struct stat file;
        // Only a regular file of this user whose process is gone: a live
        // process of ours (this one too) may still be writing it.
        if (!pid || fstatat(dirfd(entries), entry->d_name, &file, AT_SYMLINK_NOFOLLOW) != 0
            || !S_ISREG(file.st_mode) || file.st_uid != geteuid())
            continue;
        if (kill(*pid, 0) != 0 && errno == ESRCH)
            unlinkat(dirfd(entries), entry->d_name, 0);
    }
    closedir(entries);
}

void installSignalCleanup()
{
    static std::once_flag once;
    std::call_once(once, [] {
        for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
            struct sigaction current;
            if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
                struct sigaction action {};
                action.sa_handler = removeAndReraise;
                sigemptyset(&action.sa_mask);
                sigaction(signal, &action, nullptr);
            }
        }
    });
}

void registerTemporaryName(int folder, const std::string &name)
{
    installSignalCleanup();
    if (name.size() >= NameBytes)
        return;
    const std::lock_guard lock(slotsMutex);
    for (Slot &slot : slots) {
        if (!slot.used.load()) {
            slot.folder = folder;
            std::memcpy(slot.name.data(), name.c_str(), name.size() + 1);
            slot.used.store(true);
            return;
        }
    }
}

void forgetTemporaryName(int folder, const std::string &name)
{
    const std::lock_guard lock(slotsMutex);
    for (Slot &slot : slots) {
        if (slot.used.load() && slot.folder == folder && name == slot.name.data()) {
            slot.used.store(false);
            return;
        }
    }
}

} // namespace Files
