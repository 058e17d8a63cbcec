#include "files/SettingsStore.h"

#include "files/FileRead.h"
#include "files/SafeFile.h"

#include <stdexcept>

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
        Files::writeFileSafely(path, std::string(bytes.begin(), bytes.end()), path,
                               {Files::Naming::Implicit, true});
    } catch (const std::runtime_error &) {
        return false;
    }
    return true;
}

} // namespace Files
