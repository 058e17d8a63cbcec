#include "files/TemporaryNames.h"

#include <array>
#include <atomic>
#include <csignal>
#include <cstring>
#include <mutex>

#include <unistd.h>

namespace Files {

namespace {

// Plain storage the signal handler can read without allocating or locking:
// each slot holds a NUL-terminated path while its flag is set.
constexpr std::size_t Slots = 64;
constexpr std::size_t PathBytes = 4096;
std::array<std::atomic<bool>, Slots> used{};
std::array<std::array<char, PathBytes>, Slots> paths{};
std::mutex slotsMutex;

extern "C" void removeAndReraise(int signal)
{
    for (std::size_t i = 0; i < Slots; ++i) {
        if (used[i].load())
            unlink(paths[i].data());
    }
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void installHandlers()
{
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction current;
        if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
            struct sigaction action {};
            action.sa_handler = removeAndReraise;
            sigemptyset(&action.sa_mask);
            sigaction(signal, &action, nullptr);
        }
    }
}

} // namespace

void registerTemporaryName(const std::string &path)
{
    static std::once_flag once;
    std::call_once(once, installHandlers);
    if (path.size() >= PathBytes)
        return;
    const std::lock_guard lock(slotsMutex);
    for (std::size_t i = 0; i < Slots; ++i) {
        if (!used[i].load()) {
            std::memcpy(paths[i].data(), path.c_str(), path.size() + 1);
            used[i].store(true);
            return;
        }
    }
}

void forgetTemporaryName(const std::string &path)
{
    const std::lock_guard lock(slotsMutex);
    for (std::size_t i = 0; i < Slots; ++i) {
        if (used[i].load() && path == paths[i].data()) {
            used[i].store(false);
            return;
        }
    }
}

} // namespace Files
