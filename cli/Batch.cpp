/*
 * Runs a batch of pictures. The calling thread reads the input lines through BatchLines, names
 * each line with BatchName and pushes it onto a bounded BatchQueue. One worker thread per core
 * pops the lines and makes the pictures, and BatchClaims takes lines that share a file name one at
 * a time. An error that affects the whole file system stops the queue and writes a byte to a wake
 * pipe, so the reader's wait ends. The counts are kept under m_mutex, which the optional
 * BatchProgress ticker also holds while it writes to standard error.
 */
#include "cli/Batch.h"

#include "base/FileError.h"
#include "cli/BatchClaims.h"
#include "cli/BatchLines.h"
#include "cli/BatchProgress.h"
#include "cli/BatchQueue.h"
#include "cli/Picture.h"
#include "files/TemporaryNames.h"
#include "files/UniqueFd.h"
#include "symbol/SymbolRaster.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Cli {

namespace {

/// Failures after which no later line can be written either.
bool stopsTheBatch(int error)
{
    // These errors belong to the whole file system, so every later line would meet them too; any
    // other errno fails only its own line.
    return error == ENOSPC || error == EDQUOT || error == EROFS;
}

unsigned workerCount()
{
    // hardware_concurrency may return 0 when it cannot tell; max keeps at least one worker.
    return std::max(1u, std::thread::hardware_concurrency());
}

/// One batch: the reader on the calling thread, a worker a core.
class BatchRun
{
public:
    // The queue holds 16 lines per worker (64 on 4 cores), which bounds memory and still keeps
    // every worker fed. Parsing the template here throws UsageError before any thread starts.
    explicit BatchRun(const Options &options)
        : m_options(options)
        , m_names(options.output)
        , m_queue(workerCount() * 16)
    {
    }

    long run();

private:
    void openInput();
    void readLines();
    void work();
    void make(const BatchWork &work);
    void fail(long number, const std::string &message);
    void stopAt(long number, const Base::FileError &error);
    void report(const std::string &message);
    void reportStop();

    const Options &m_options;
    const BatchName m_names;
    BatchClaims m_claims;
    BatchQueue m_queue;
    Files::UniqueFd m_input;
    Files::UniqueFd m_wake[2]; ///< written once the batch stops, to end the reading
    std::uint64_t m_inputSize = 0; ///< of a regular file; 0 when unknown
    std::unique_ptr<BatchLines> m_lines;
    // Also decides whether report prefixes the "\r\033[K" that erases the progress line.
    const bool m_progress = isatty(STDERR_FILENO);

    std::mutex m_mutex; ///< guards standard error and what follows
    long m_done = 0;
    long m_made = 0;
    long m_failed = 0;
    long m_firstNotMade = LONG_MAX; ///< once the batch has stopped
    std::string m_stopReason;       ///< the failure of that line
};

void BatchRun::openInput()
{
    if (m_options.input) {
        // A FIFO waits here for its writer, as cat does.
        m_input.reset(::open(m_options.input->c_str(), O_RDONLY | O_CLOEXEC));
        if (!m_input)
            throw Base::FileError("Cannot open file " + *m_options.input, *m_options.input, errno);
    }
    // Without --input the batch reads standard input.
    const int fd = m_input ? m_input.get() : STDIN_FILENO;
    struct stat info;
    // Only a regular file has a size that a percentage can be based on; a pipe or FIFO leaves 0,
    // which BatchProgress treats as unknown.
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode))
        m_inputSize = std::uint64_t(info.st_size);
    int wake[2];
    // Non-blocking, so the one-byte write in stopAt can never hold up a worker.
    if (pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0)
        throw Base::FileError("Cannot read the input", {}, errno);
    m_wake[0].reset(wake[0]);
    m_wake[1].reset(wake[1]);
    // BatchLines polls the read end of the pipe together with the input, so a stop ends a wait for
    // more input.
    m_lines = std::make_unique<BatchLines>(fd, wake[0]);
}

void BatchRun::readLines()
{
    long number = 0;
    // The number counts every line, empty ones included, so "line N" matches the input. The loop
    // ends at a stop, at the end of the input, or when push is refused.
    for (std::string line; !m_queue.stopped() && m_lines->next(line);) {
        ++number;
        if (line.empty())
            continue;
        BatchWork work{number, line, m_names.expand(number, line)};
        // Claims are registered only when names can repeat, and before the push, so a worker's
        // acquire always finds its entry (at would throw otherwise).
        if (!m_names.numbered())
            m_claims.add(work.name, number);
        if (!m_queue.push(std::move(work)))
            break;
    }
}

void BatchRun::work()
{
    for (BatchWork work; m_queue.pop(work);) {
        // m_done counts made and failed lines alike; the progress callback reads it under the same
        // mutex.
        make(work);
        const std::lock_guard lock(m_mutex);
        ++m_done;
    }
}

void BatchRun::make(const BatchWork &work)
{
    if (!m_names.numbered()) {
        // acquire blocks until the earlier lines of this name are done. A nonzero result is the
        // line that already wrote the file, so this line fails without writing.
        if (const long writer = m_claims.acquire(work.name, work.number)) {
            fail(work.number, work.name + " was already written by line " + std::to_string(writer));
            return;
        }
    }
    bool written = false;
    try {
        makePicture(m_options, work.text, work.name);
        written = true;
    } catch (const Base::FileError &error) {
        if (stopsTheBatch(error.error()))
            stopAt(work.number, error);
        else
            fail(work.number, error.described());
    } catch (const std::bad_alloc &) {
        // Reports the symbol library's own out-of-memory message instead of what().
        fail(work.number, Symbol::statusMessage(Symbol::SymbolStatus::NoMemory));
    } catch (const std::exception &error) {
        fail(work.number, error.what());
    }
    // Runs on every path, failure included, so the next line of this name gets its turn; otherwise
    // it would wait forever in acquire.
    if (!m_names.numbered())
        m_claims.release(work.name, work.number, written);
    const std::lock_guard lock(m_mutex);
    m_made += written;
}

void BatchRun::report(const std::string &message)
{
    std::fprintf(stderr, "%s%s\n", m_progress ? "\r\033[K" : "", message.c_str());
}

void BatchRun::fail(long number, const std::string &message)
{
    const std::lock_guard lock(m_mutex);
    report("line " + std::to_string(number) + ": " + message);
    ++m_failed;
}

// A full disk stops the batch at once. The pictures in progress may meet it
// too, in any order: the earliest line that did is reported, once, at the
// end.
void BatchRun::stopAt(long number, const Base::FileError &error)
{
    // stop drops the queued lines and unblocks push; the byte wakes the reader's poll. Both take
    // their own locks, so m_mutex is taken only afterwards.
    m_queue.stop();
    (void)!::write(m_wake[1].get(), "", 1);
    const std::lock_guard lock(m_mutex);
    if (number < m_firstNotMade) {
        m_firstNotMade = number;
        m_stopReason = error.described();
    }
    ++m_failed;
}

void BatchRun::reportStop()
{
    if (m_firstNotMade == LONG_MAX)
        return;
    report("line " + std::to_string(m_firstNotMade) + ": " + m_stopReason);
    report("stopped: " + std::to_string(m_made) + " pictures were made, and line "
           + std::to_string(m_firstNotMade) + " was the first not made");
}

long BatchRun::run()
{
    openInput();
    // Signal actions belong to the whole process: set before any thread.
    Files::installSignalCleanup();
    std::optional<BatchProgress> progress;
    if (m_progress)
        progress.emplace(
            m_mutex, [this] { return BatchProgress::Counts{m_done, m_lines->consumed()}; },
            m_inputSize);
    std::vector<std::thread> workers;
    for (unsigned i = 0; i < workerCount(); ++i)
        workers.emplace_back([this] { work(); });
    std::exception_ptr readError;
    try {
        readLines();
    } catch (...) {
        // Kept so that the queue is still closed and the workers joined before rethrowing; a
        // std::thread destroyed while joinable would terminate the process.
        readError = std::current_exception();
    }
    // The workers still take every line left in the queue, then pop returns false.
    m_queue.close();
    for (std::thread &worker : workers)
        worker.join();
    // The progress line is cleared before the final reports are written.
    progress.reset();
    reportStop();
    if (m_progress)
        report(std::to_string(m_made) + " pictures, " + std::to_string(m_failed) + " failed");
    if (readError)
        std::rethrow_exception(readError);
    // Lines dropped from the queue by a stop are not counted here.
    return m_failed;
}

} // namespace

long runBatch(const Options &options)
{
    return BatchRun(options).run();
}

} // namespace Cli
