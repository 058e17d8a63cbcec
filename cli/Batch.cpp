#include "cli/Batch.h"

#include "cli/Picture.h"
#include "symbol/SymbolRaster.h"
#include "toolkit/UserError.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace Cli {

namespace {

/// Lines of a file descriptor, each cut at MaxTextBytes + 1 bytes (a longer
/// one is too long for any symbol; the rest of it is skipped unread into
/// memory).
class LineReader
{
public:
    explicit LineReader(int fd)
        : m_fd(fd)
    {
    }

    bool next(std::string &line)
    {
        line.clear();
        bool any = false;
        while (true) {
            if (m_at == m_size) {
                const ssize_t n = ::read(m_fd, m_buffer, sizeof m_buffer);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n < 0)
                    throw Toolkit::UserError("Cannot read the input");
                if (n == 0)
                    break;
                m_at = 0;
                m_size = std::size_t(n);
            }
            any = true;
            const char c = m_buffer[m_at++];
            if (c == '\n')
                break;
            if (line.size() <= Symbol::MaxTextBytes)
                line += c;
        }
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        return any;
    }

private:
    int m_fd;
    char m_buffer[64 * 1024];
    std::size_t m_at = 0;
    std::size_t m_size = 0;
};

struct Work
{
    long number;
    std::string text;
};

/// Lines handed from the reader to the workers, a few at a time, so that
/// memory does not grow with the input.
class Queue
{
public:
    explicit Queue(std::size_t capacity)
        : m_capacity(capacity)
    {
    }
    void push(Work work)
    {
        std::unique_lock lock(m_mutex);
        m_space.wait(lock, [this] { return m_items.size() < m_capacity; });
        m_items.push_back(std::move(work));
        m_ready.notify_one();
    }
    void close()
    {
        const std::lock_guard lock(m_mutex);
        m_closed = true;
        m_ready.notify_all();
    }
    bool pop(Work &work)
    {
        std::unique_lock lock(m_mutex);
        m_ready.wait(lock, [this] { return !m_items.empty() || m_closed; });
        if (m_items.empty())
            return false;
        work = std::move(m_items.front());
        m_items.pop_front();
        m_space.notify_one();
        return true;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::condition_variable m_space;
    std::deque<Work> m_items;
    std::size_t m_capacity;
    bool m_closed = false;
};

std::string safeName(const std::string &line)
{
    std::string out;
    for (const char c : line) {
        const auto u = static_cast<unsigned char>(c);
        out += (c == '/' || u < 0x20 || u == 0x7F) ? '_' : c;
    }
    if (!out.empty() && out[0] == '.')
        out[0] = '_';
    if (out.size() > 100) {
        std::size_t cut = 100;
        while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80)
            --cut;
        out.resize(cut);
    }
    return out;
}

long linesIn(const std::string &path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    LineReader reader(fd);
    long count = 0;
    for (std::string line; reader.next(line);)
        count += !line.empty();
    close(fd);
    return count;
}

} // namespace

std::string batchName(const std::string &pattern, long number, const std::string &line)
{
    std::string out;
    for (std::size_t i = 0; i < pattern.size();) {
        if (pattern.compare(i, 6, "{text}") == 0) {
            out += safeName(line);
            i += 6;
        } else if (pattern.compare(i, 3, "{n}") == 0) {
            out += std::to_string(number);
            i += 3;
        } else if (pattern.compare(i, 3, "{n:") == 0 && pattern.find('}', i) != std::string::npos) {
            const std::size_t close = pattern.find('}', i);
            const int width = std::atoi(pattern.substr(i + 3, close - i - 3).c_str());
            std::string digits = std::to_string(number);
            if (int(digits.size()) < width && width <= 20)
                digits.insert(0, std::size_t(width) - digits.size(), '0');
            out += digits;
            i = close + 1;
        } else {
            out += pattern[i++];
        }
    }
    return out;
}

long runBatch(const Options &options)
{
    int fd = STDIN_FILENO;
    long total = -1;
    if (options.input) {
        fd = ::open(options.input->c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            throw Toolkit::UserError("Cannot open file " + *options.input);
        total = linesIn(*options.input);
    }
    const bool progress = isatty(STDERR_FILENO);
    std::mutex reportMutex;
    long failed = 0;
    long done = 0;
    const auto report = [&](const std::string &message) {
        const std::lock_guard lock(reportMutex);
        std::fprintf(stderr, "%s%s\n", progress ? "\r\033[K" : "", message.c_str());
    };

    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    Queue queue(cores * 16);
    std::vector<std::thread> workers;
    for (unsigned i = 0; i < cores; ++i) {
        workers.emplace_back([&] {
            for (Work work; queue.pop(work);) {
                try {
                    makePicture(options, work.text,
                                batchName(options.output, work.number, work.text));
                } catch (const std::bad_alloc &) {
                    report("line " + std::to_string(work.number) + ": "
                           + Symbol::statusMessage(Symbol::SymbolStatus::NoMemory));
                    const std::lock_guard lock(reportMutex);
                    ++failed;
                } catch (const std::exception &error) {
                    report("line " + std::to_string(work.number) + ": " + error.what());
                    const std::lock_guard lock(reportMutex);
                    ++failed;
                }
                const std::lock_guard lock(reportMutex);
                ++done;
            }
        });
    }

    // The progress line: count, rate and, when the total is known, time left.
    std::thread ticker;
    bool finished = false;
    std::condition_variable stop;
    if (progress) {
        ticker = std::thread([&] {
            const auto start = std::chrono::steady_clock::now();
            std::unique_lock lock(reportMutex);
            while (!stop.wait_for(lock, std::chrono::milliseconds(200), [&] { return finished; })) {
                const double seconds =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                const double rate = done / std::max(seconds, 1e-3);
                std::string line = "\r\033[K" + std::to_string(done);
                if (total >= 0)
                    line += "/" + std::to_string(total);
                line += "  " + std::to_string(long(rate)) + "/s";
                if (total > 0 && rate > 0)
                    line += "  " + std::to_string(long((total - done) / rate)) + " s left";
                std::fputs(line.c_str(), stderr);
                std::fflush(stderr);
            }
        });
    }

    LineReader reader(fd);
    long number = 0;
    std::exception_ptr readError;
    try {
        for (std::string line; reader.next(line);) {
            ++number;
            if (!line.empty())
                queue.push({number, line});
        }
    } catch (...) {
        readError = std::current_exception();
    }
    queue.close();
    for (std::thread &worker : workers)
        worker.join();
    if (progress) {
        {
            const std::lock_guard lock(reportMutex);
            finished = true;
        }
        stop.notify_all();
        ticker.join();
        std::fprintf(stderr, "\r\033[K%ld pictures, %ld failed\n", done - failed, failed);
    }
    if (fd != STDIN_FILENO)
        close(fd);
    if (readError)
        std::rethrow_exception(readError);
    return failed;
}

} // namespace Cli
