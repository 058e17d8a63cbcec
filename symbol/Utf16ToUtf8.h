#pragma once

#include <string>
#include <string_view>

namespace Symbol {

/// Converts UTF-16 to UTF-8: one to three bytes a code unit, four bytes for a
/// surrogate pair. An unpaired surrogate becomes U+FFFD, so the result is
/// always valid UTF-8 and at most three bytes per code unit long.
std::string utf16ToUtf8(std::u16string_view text);

} // namespace Symbol
