/*
 * A bounded deque under one mutex. m_space wakes a waiting push when a line is taken or the batch
 * stops; m_ready wakes pop on a new line, on close or on stop.
 */
#include "cli/BatchQueue.h"

namespace Cli {

bool BatchQueue::push(BatchWork work)
{
    std::unique_lock lock(m_mutex);
    m_space.wait(lock, [this] { return m_items.size() < m_capacity || m_stopped; });
    if (m_stopped)
        return false;
    m_items.push_back(std::move(work));
    m_ready.notify_one();
    return true;
}

void BatchQueue::close()
{
    const std::lock_guard lock(m_mutex);
    m_closed = true;
    m_ready.notify_all();
}

void BatchQueue::stop()
{
    const std::lock_guard lock(m_mutex);
    m_stopped = true;
    m_closed = true;
    // The queue is cleared and also closed, so every pop returns false at once.
    m_items.clear();
    m_ready.notify_all();
    m_space.notify_all();
}

bool BatchQueue::stopped() const
{
    const std::lock_guard lock(m_mutex);
    return m_stopped;
}

bool BatchQueue::pop(BatchWork &work)
{
    std::unique_lock lock(m_mutex);
    m_ready.wait(lock, [this] { return !m_items.empty() || m_closed; });
    // After close, pop still hands out the remaining lines; it returns false only when the queue
    // is empty.
    if (m_items.empty())
        return false;
    work = std::move(m_items.front());
    m_items.pop_front();
    m_space.notify_one();
    return true;
}

} // namespace Cli
