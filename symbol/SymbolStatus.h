#pragma once

#include <string>

namespace Symbol {

/// Why a symbol picture could or could not be made.
enum class SymbolStatus {
    Ok,
    EmptyText,       ///< the encoder rejects an empty text
    TextHasNul,      ///< the text holds U+0000, which the encoder cannot take
    TextTooLong,     ///< the text does not fit a version 40-H symbol
    ScaleBelowOne,   ///< the scale is 0 or negative
    PictureTooLarge, ///< the picture's byte count does not fit 32 bits
    NoMemory,        ///< the picture exceeds the memory bound or no buffer was had
};

/// The sentence shown to the user for a failure, ending in a full stop;
/// empty for SymbolStatus::Ok.
std::string statusMessage(SymbolStatus status);

} // namespace Symbol
