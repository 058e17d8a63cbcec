/*
 * Loads and saves the settings record as a file: only a regular file's leading bytes are read, and
 * saving goes through the careful replacing writer with durable flushing, its errors becoming a
 * false result.
 */
#include "files/SettingsStore.h"

#include "base/FileError.h"
#include "files/FileRead.h"
#include "files/SafeFile.h"

namespace Files {

bool readSettingsFile(const std::string &path, Base::SettingsRecord &record)
{
    const std::optional<std::string> bytes = readRegularFile(path, Base::SettingsRecord::Size);
    if (!bytes)
        return false;
    record.loadBytes({reinterpret_cast<const std::uint8_t *>(bytes->data()), bytes->size()});
    return true;
}

bool writeSettingsFile(const std::string &path, const Base::SettingsRecord &record)
{
    const auto bytes = record.toBytes();
    try {
        // The options set implicit naming and durable, so the file and then its folder are
        // flushed; the other options keep their defaults.
        writeFileSafely(path, std::string(bytes.begin(), bytes.end()),
                        "Unable to write to " + path, {Naming::Implicit, true});
    } catch (const Base::FileError &) {
        return false;
    }
    return true;
}

} // namespace Files
