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
};

/// Reads the QR Code symbol in `image` with ZXing (through
/// Export::readModule), the picture laid on white paper of its own (a picture
/// without a quiet zone reads as one on paper); nullopt when none is found.
/// @throws Base::UserError when the readers cannot be had
std::optional<Decoded> decodeQr(const Export::GreyImage &image);

} // namespace Cli
