#pragma once

#include "files/FoundFile.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Files {

struct WriteOptions
{
    Naming naming = Naming::Chosen;
    /// Flush the file and then its folder to the disk, so that a power cut
    /// leaves the old file or the new one, never an empty one.
    bool durable = false;
    /// Make the file without a name until it is complete (O_TMPFILE). Off,
    /// or where the file system cannot, a named temporary file is used.
    bool unnamedFirst = true;
    /// A FIFO that no program reads yet is waited for, as cp does. Off, it
    /// is refused at once (ENXIO), so that a window never hangs on it.
    bool waitForReader = false;
};

/// Replaces a file as a careful editor does: the new content goes into a new
/// file in the same folder that takes the name only once every byte of it
/// has been written, so a failure (a full disk, say) leaves the old file
/// byte for byte.
///
/// A new file gets the permissions the umask (or the folder's default access
/// list) gives. A replaced file keeps its permission bits, its access control
/// list, its user.* extended attributes and, where the user may set them,
/// its owner and group; an access list that cannot be carried over is a
/// reason not to replace the file. Other names of the old file (hard links)
/// keep the old content. A file the user may not write is never replaced.
///
/// A temporary file is unnamed while it is written; only a replacement names
/// it, for the moment between linking and renaming, or all along where the
/// file system has no unnamed files. Such a name carries the process id: one
/// that a kill left behind is removed by the next write into that folder.
///
/// When no new file can be made in the folder, an existing writable file is
/// written where it is: not in one step, so a crash in the middle leaves a
/// mix of old and new bytes. A FIFO or a character device (/dev/null, a
/// terminal) named by the user is written as it is, never replaced; a name
/// of one of the process's own descriptors (/dev/stdout, /dev/fd/3) writes
/// to that descriptor as it was opened (appending, say).
class SafeFile
{
public:
    /// Prepares the writing of `path`, with `size` bytes reserved on the disk
    /// when it is known (0: unknown).
    /// @throws FileError `failureMessage` when the file may not or cannot be
    ///         written
    SafeFile(const std::string &path, std::uint64_t size, const std::string &failureMessage,
             const WriteOptions &options = {});
    /// Abandons the new content unless committed: the old file stays.
    ~SafeFile();
    SafeFile(const SafeFile &) = delete;
    SafeFile &operator=(const SafeFile &) = delete;

    /// Appends bytes (buffered).
    /// @throws FileError `failureMessage`
    void write(const void *data, std::size_t size);

    /// Writes what is buffered and puts the new file in place.
    /// @throws FileError `failureMessage`
    void commit();

private:
    enum class Mode { Unnamed, Named, InPlace, Direct };

    void open(std::uint64_t size);
    void openSpecial();
    void openReplacement();
    void openAsItIs(int fd, Mode mode, bool nonBlocking);
    void keepMetadata();
    bool placeUnnamed();
    void writeAll(const std::uint8_t *data, std::size_t size);
    void flush();
    void abandon();
    [[noreturn]] void fail(int error, const std::string &refusal = {});

    std::string m_path;
    std::string m_failureMessage;
    WriteOptions m_options;
    FoundFile m_found;
    Mode m_mode = Mode::Unnamed;
    UniqueFd m_fd;
    std::string m_tempName; ///< a named temporary file in the folder, while it exists
    std::uint64_t m_written = 0;
    std::vector<std::uint8_t> m_buffer;
    bool m_committed = false;
};

/// Writes `content` to `path` through a SafeFile.
/// @throws FileError `failureMessage`
void writeFileSafely(const std::string &path, const std::string &content,
                     const std::string &failureMessage, const WriteOptions &options);

} // namespace Files
