#pragma once

#include "files/UniqueFd.h"

#include <string>

#include <sys/stat.h>

namespace Files {

/// Who named the file being written. It decides which symbolic links are
/// followed and which kinds of file are written.
enum class Naming {
    /// The user chose the name (Save, -o). A symbolic link is followed as the
    /// kernel's protected-links rule allows: in a sticky folder that everyone
    /// may write (the system's temporary folder), only a link of the user or
    /// of the folder's owner. A FIFO or a character device is written as it
    /// is; a folder, a block device or a socket is refused.
    Chosen,
    /// The program writes the file on its own (the settings file, the
    /// catalogue): as Chosen, and a link in the file's own place is followed
    /// only when it belongs to the user or to the folder's owner, whatever
    /// the folder; only a regular file is written.
    Implicit,
};

/// Where a name leads, found as the kernel finds a file for open(): folder
/// by folder from the working folder or the root, with at most 40 symbolic
/// links along the way (in folders and at the end), each allowed by the
/// rule of `Naming`. The folders are held open, so that a folder renamed or
/// swapped for a link meanwhile changes nothing.
struct FoundFile
{
    UniqueFd folder;     ///< the folder that holds `name` (O_PATH)
    std::string name;    ///< the last part of the name, never a link
    UniqueFd file;       ///< the file itself when it exists (O_PATH)
    struct stat info {}; ///< its status, when it exists
    /// Reached through a link of /proc (/dev/stdout, /dev/fd/N): the kernel
    /// followed `name` in `folder` (a folder of /proc) to `file`, which
    /// cannot be replaced.
    bool throughProc = false;

    bool exists() const { return bool(file); }
};

/// Finds what `path` leads to.
/// @throws FileError `failureMessage`, with the errno the kernel gives (ENOENT
///         for a missing folder, ELOOP past 40 links, EISDIR for a name that
///         ends in a folder...) or EACCES with the reason for a refused link
FoundFile findFile(const std::string &path, Naming naming, const std::string &failureMessage);

} // namespace Files
