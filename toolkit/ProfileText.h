#pragma once

// Reading and writing the text of an INI (profile) file: "[section]" lines,
// "key=value" lines, everything else kept as it is. Free of Qt and of file
// access, so that the rules can be tested on bytes.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Toolkit {

/// Longest value a read gives back, in bytes.
inline constexpr std::size_t MaxProfileValueBytes = 2047;

/// The value of `key` in `section`, both matched without regard to case; the
/// first such section and key count. The value loses the blanks around it and
/// then one pair of enclosing quotes (" or '), and is cut to 2047 bytes without
/// splitting a UTF-8 character. nullopt when the section or key is absent.
std::optional<std::string> readProfileString(std::string_view content, std::string_view section,
                                             std::string_view key);

/// The content with each of `entries` (key, value) written into `section`: an
/// existing key's line is replaced in place, a new key is appended after the
/// last non-blank line of its section, a missing section is appended at the
/// end of the file. Every other byte stays as it was. New lines end in "\r\n"
/// when the content already uses it, else in "\n".
std::string writeProfileStrings(std::string content, std::string_view section,
                                const std::vector<std::pair<std::string, std::string>> &entries);

} // namespace Toolkit
