#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Files {

/// Who named the file being written. It decides whether symbolic links are
/// followed.
enum class Naming {
    /// The user chose the name (Save, -o): a symbolic link is followed to the
    /// file it points at, which is written; the link stays a link.
    Chosen,
    /// The program writes the file on its own (the settings file, the
    /// catalogue): a symbolic link is followed only when it belongs to the
    /// user or to the owner of the folder it sits in, the rule the kernel
    /// applies in sticky world-writable folders; otherwise nothing is written.
    Implicit,
};

struct WriteOptions
{
    Naming naming = Naming::Chosen;
    /// Flush the file and then its folder to the disk, so that a power cut
    /// leaves the old file or the new one, never an empty one.
    bool durable = false;
    /// Make the file without a name until it is complete (O_TMPFILE). Off,
    /// or where the file system cannot, a named temporary file is used and
    /// removed on failure, SIGINT and SIGTERM.
    bool unnamedFirst = true;
};

/// Replaces a file as a careful editor does: the new content goes into a
/// temporary file in the same folder that takes the name only once every
/// byte of it has been written, so a failure (a full disk, say) leaves the
/// old file byte for byte and no temporary file. An existing file keeps its
/// permission bits and, where the user may set them, its owner and group;
/// a file the user may not write, and anything that is not a regular file
/// (a folder, a FIFO, a device), is never replaced. When no new file can be
/// made in the folder, an existing writable file is written in place.
class SafeFile
{
public:
    /// Prepares the replacement of `path`, with `size` bytes reserved on the
    /// disk when it is known (0: unknown).
    /// @throws Toolkit::UserError `failureMessage` when the file may not or
    ///         cannot be written
    SafeFile(const std::string &path, std::uint64_t size, const std::string &failureMessage,
             const WriteOptions &options = {});
    /// Abandons the new content unless committed: the old file stays.
    ~SafeFile();
    SafeFile(const SafeFile &) = delete;
    SafeFile &operator=(const SafeFile &) = delete;

    /// Appends bytes (buffered).
    /// @throws Toolkit::UserError `failureMessage`
    void write(const void *data, std::size_t size);

    /// Writes what is buffered and puts the new file in place.
    /// @throws Toolkit::UserError `failureMessage`
    void commit();

private:
    enum class Mode { Unnamed, Named, InPlace };

    void open(std::uint64_t size);
    void writeAll(const std::uint8_t *data, std::size_t size);
    void flush();
    void placeUnnamed();
    void abandon();
    [[noreturn]] void fail();

    std::string m_target;      ///< the file that gets the content (links resolved)
    std::string m_folder;
    std::string m_tempName;    ///< a named temporary file, while it exists
    std::string m_failureMessage;
    WriteOptions m_options;
    Mode m_mode = Mode::Unnamed;
    int m_fd = -1;
    std::uint64_t m_written = 0;
    std::vector<std::uint8_t> m_buffer;
    bool m_committed = false;
};

/// Writes `content` to `path` through a SafeFile.
/// @throws Toolkit::UserError `failureMessage`
void writeFileSafely(const std::string &path, const std::string &content,
                     const std::string &failureMessage, const WriteOptions &options);

} // namespace Files
