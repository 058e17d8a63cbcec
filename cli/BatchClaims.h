#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace Cli {

/// Which line of a batch writes each file name, so that no picture of the
/// batch replaces another: the first line that names the file writes it;
/// should it fail, the next line of that name does. A line whose name
/// another line already wrote makes nothing.
class BatchClaims
{
public:
    /// Line `number` will write `name`: called in the order of the lines.
    void add(const std::string &name, long number);
    /// Waits until the earlier lines of the same name are done. Returns 0
    /// when line `number` is to write the file, else the line that wrote it.
    long acquire(const std::string &name, long number);
    /// Line `number`, which acquired `name`, is done, and `written` says
    /// whether the file was written.
    void release(const std::string &name, long number, bool written);

private:
    struct Claim
    {
        long owner = 0;          ///< the line whose turn it is (0: none)
        long writer = 0;         ///< the line that wrote the file (0: none yet)
        std::vector<long> later; ///< lines of the same name waiting, in order
    };

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::unordered_map<std::string, Claim> m_claims;
};

} // namespace Cli
