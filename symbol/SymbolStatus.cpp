/*
 * Maps each SymbolStatus to the sentence shown to the user, with an empty string for success.
 */
#include "symbol/SymbolStatus.h"

namespace Symbol {

std::string statusMessage(SymbolStatus status)
{
    switch (status) {
    case SymbolStatus::Ok:
        return {};
    case SymbolStatus::EmptyText:
        return "There is no text to encode.";
    case SymbolStatus::TextHasNul:
        return "The text contains a NUL character, which a QR Code symbol cannot hold.";
    case SymbolStatus::TextTooLong:
        return "The text is too long for a QR Code symbol.";
    case SymbolStatus::ScaleBelowOne:
        return "The scale must be 1 or more.";
    case SymbolStatus::PictureTooLarge:
        return "The picture would be too large at this scale.";
    case SymbolStatus::NoMemory:
        return "There is not enough memory for the picture.";
    }
    // This line is reached only for a value outside the enumerators, which also gets an empty
    // string.
    return {};
}

} // namespace Symbol
