#pragma once

#include "export/GreyImage.h"

#include <optional>
#include <string>

namespace Cli {

/// What a QR Code reader makes of a picture.
struct Decoded
{
    std::string bytes; ///< the data as encoded
    std::string text;  ///< as the reader shows it (UTF-8), after its character-set guess
    /// A symbol of a structured append sequence: the symbols in it and this
    /// one's place from 0 (-1 when not in one), and the sequence's parity.
    int sequenceSize = -1;
    int sequenceIndex = -1;
    std::string sequenceId;
};

/// Reads the QR Code or Micro QR symbol in `image` with ZXing (through
/// Export::readModule), the picture laid on white paper of its own (a picture
/// without a quiet zone reads as one on paper); nullopt when none is found.
/// @throws Base::UserError when the readers cannot be had
std::optional<Decoded> decodeQr(const Export::GreyImage &image);

} // namespace Cli
