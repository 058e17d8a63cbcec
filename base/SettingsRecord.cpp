/*
 * Moves the settings record between its fields and its 116 stored bytes, both ways through one
 * layout.
 */
#include "base/SettingsRecord.h"

#include <algorithm>

namespace Base {

void SettingsRecord::loadBytes(std::span<const std::uint8_t> bytes)
{
    // Starts from the current bytes so a short input keeps the rest: 10 bytes replace the scale
    // and the first 6 carried bytes.
    std::array<std::uint8_t, Size> stored = toBytes();
    std::copy_n(bytes.begin(), std::min(bytes.size(), Size), stored.begin());
    // Little-endian: byte 0 is the lowest.
    scale = static_cast<std::int32_t>(std::uint32_t(stored[0]) | std::uint32_t(stored[1]) << 8
                                      | std::uint32_t(stored[2]) << 16
                                      | std::uint32_t(stored[3]) << 24);
    std::copy(stored.begin() + 4, stored.end(), carriedBytes.begin());
}

std::array<std::uint8_t, SettingsRecord::Size> SettingsRecord::toBytes() const
{
    std::array<std::uint8_t, Size> bytes{};
    const auto value = static_cast<std::uint32_t>(scale);
    for (int i = 0; i < 4; ++i)
        bytes[std::size_t(i)] = static_cast<std::uint8_t>(value >> (8 * i));
    std::copy(carriedBytes.begin(), carriedBytes.end(), bytes.begin() + 4);
    return bytes;
}

} // namespace Base
