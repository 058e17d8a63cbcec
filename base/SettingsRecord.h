#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace Base {

/// The one record of the settings file, 116 bytes: the scale as a signed
/// 32-bit little-endian number, then 112 bytes this program carries along
/// unread and writes back unchanged.
struct SettingsRecord
{
    static constexpr std::size_t Size = 116;

    std::int32_t scale = 0;
    std::array<std::uint8_t, Size - 4> carriedBytes{};

    /// Fills the record from the leading bytes of a file: up to 116 bytes go
    /// over the record from its first byte; a shorter file leaves the rest as
    /// it was, a longer one gives its first 116.
    void loadBytes(std::span<const std::uint8_t> bytes);

    /// The 116 bytes as stored in the file.
    std::array<std::uint8_t, Size> toBytes() const;
};

} // namespace Base
