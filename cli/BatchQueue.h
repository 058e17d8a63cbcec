#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>

namespace Cli {

/// A line of a batch on its way to a worker.
struct BatchWork
{
    long number = 0;
    std::string text;
    std::string name; ///< the file it goes to
};

/// Lines handed from the reader to the workers, a few at a time, so that
/// memory does not grow with the input.
class BatchQueue
{
public:
    explicit BatchQueue(std::size_t capacity)
        : m_capacity(capacity)
    {
    }

    /// Waits for room; false once the batch has stopped.
    bool push(BatchWork work);
    /// No more work comes: the workers end when it is all taken.
    void close();
    /// Drops the work not yet taken and refuses more.
    void stop();
    bool stopped() const;
    /// Waits for work; false when there is no more.
    bool pop(BatchWork &work);

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_ready;
    std::condition_variable m_space;
    std::deque<BatchWork> m_items;
    std::size_t m_capacity;
    bool m_closed = false;
    bool m_stopped = false;
};

} // namespace Cli
