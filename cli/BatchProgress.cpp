/*
 * A ticker thread holds the output mutex except while it waits, waking every 200 ms to print the
 * counts. The destructor sets m_finished under the mutex, notifies, joins the thread and clears
 * the line.
 */
#include "cli/BatchProgress.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

namespace Cli {

BatchProgress::BatchProgress(std::mutex &output, std::function<Counts()> counts,
                             std::uint64_t inputSize)
    : m_output(output)
    , m_counts(std::move(counts))
    , m_inputSize(inputSize)
{
    m_ticker = std::thread([this] {
        const auto start = std::chrono::steady_clock::now();
        std::unique_lock lock(m_output);
        // wait_for releases the mutex while it sleeps. show runs with the mutex held, so its
        // writes never interleave with a report and the counts callback is guarded.
        while (!m_stop.wait_for(lock, std::chrono::milliseconds(200), [this] { return m_finished; }))
            show(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    });
}

BatchProgress::~BatchProgress()
{
    {
        const std::lock_guard lock(m_output);
        m_finished = true;
    }
    m_stop.notify_all();
    m_ticker.join();
    std::fputs("\r\033[K", stderr);
}

void BatchProgress::show(double seconds)
{
    const Counts counts = m_counts();
    // The 1 ms floor avoids dividing by zero on the first tick.
    const double rate = double(counts.done) / std::max(seconds, 1e-3);
    std::string line = "\r\033[K" + std::to_string(counts.done) + " pictures  "
                       + std::to_string(long(rate)) + "/s";
    if (m_inputSize > 0 && counts.read > 0) {
        const double share = std::min(1.0, double(counts.read) / double(m_inputSize));
        line += "  " + std::to_string(int(share * 100)) + "% read  "
                + std::to_string(long(seconds / share - seconds)) + " s left";
    }
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
}

} // namespace Cli
