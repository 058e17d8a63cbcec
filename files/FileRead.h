#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace Files {

/// Reads from `fd` until its end or `limit` bytes, never more; `sizeHint`
/// bytes are reserved first. nullopt when a read fails, with errno telling
/// why.
std::optional<std::string> readUpTo(int fd, std::size_t limit, std::size_t sizeHint = 0);

/// Reads at most `limit` bytes of a regular file. The file is opened without
/// blocking, so a FIFO or a device never hangs the program: anything that is
/// not a regular file, like a missing or unreadable one, gives nullopt, and
/// `error` (when given) tells which: the errno of the failed call (ENOENT or
/// ENOTDIR for a missing file), or EINVAL for what is not a regular file.
std::optional<std::string> readRegularFile(const std::string &path, std::size_t limit,
                                           int *error = nullptr);

} // namespace Files
