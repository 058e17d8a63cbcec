#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace Cli {

/// The progress line of a batch on standard error, five times a second:
/// the pictures done and their rate and, when the input's size is known (a
/// regular file), the share of it read and an estimate of the time left.
class BatchProgress
{
public:
    struct Counts
    {
        long done;           ///< lines finished, made or failed
        std::uint64_t read;  ///< input bytes taken
    };

    /// Starts the line. `output` guards standard error and the counts;
    /// `counts` is called with it locked.
    BatchProgress(std::mutex &output, std::function<Counts()> counts, std::uint64_t inputSize);
    /// Stops the line, leaving it cleared.
    ~BatchProgress();
    BatchProgress(const BatchProgress &) = delete;
    BatchProgress &operator=(const BatchProgress &) = delete;

private:
    void show(double seconds);

    std::mutex &m_output;
    std::function<Counts()> m_counts;
    std::uint64_t m_inputSize;
    std::condition_variable m_stop;
    bool m_finished = false;
    std::thread m_ticker;
};

} // namespace Cli
