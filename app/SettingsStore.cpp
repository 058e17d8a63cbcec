/*
 * Converts a settings record to and from its bytes on disk. Reading asks only for a regular file,
 * with the record's size, and writing goes through writeFileSafely. Each function reports success
 * as a bool.
 */
#include "app/SettingsStore.h"

#include "files/FileRead.h"
#include "files/SafeFile.h"

#include <stdexcept>

namespace App {

bool readSettingsFile(const std::string &path, SettingsRecord &record)
{
    const std::optional<std::string> bytes = Files::readRegularFile(path, SettingsRecord::Size);
    if (!bytes)
        return false;
    // The bytes go to loadBytes exactly as they were read.
    record.loadBytes({reinterpret_cast<const std::uint8_t *>(bytes->data()), bytes->size()});
    return true;
}

bool writeSettingsFile(const std::string &path, const SettingsRecord &record)
{
    const auto bytes = record.toBytes();
    try {
        Files::writeFileSafely(path, std::string(bytes.begin(), bytes.end()), path,
                               {Files::Naming::Implicit, true});
    } catch (const std::runtime_error &) {
        // A runtime_error from the write becomes false, so a caller can ignore the failure.
        return false;
    }
    return true;
}

} // namespace App
