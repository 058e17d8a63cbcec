#pragma once

#include "base/SettingsRecord.h"

#include <string>

namespace Files {

/// Reads the leading bytes (up to 116) of the settings file over the record.
/// Only a regular file is read; anything else, like a missing file, counts
/// as no file.
/// @return whether a file was read
bool readSettingsFile(const std::string &path, Base::SettingsRecord &record);

/// Replaces the settings file with the record's 116 bytes, flushed to the
/// disk. The program names this file itself: a symbolic link in its place
/// is followed only when it belongs to the user or to the folder's owner.
/// @return false when nothing was written (the careful writer's FileError
///         "Unable to write to <path>", which this caller keeps to itself);
///         the old file then stays as it was
bool writeSettingsFile(const std::string &path, const Base::SettingsRecord &record);

} // namespace Files
