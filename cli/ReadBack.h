#pragma once

#include "base/UserError.h"
#include "cli/Options.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Symbol {
class SymbolRaster;
}

namespace Cli {

/// Grey levels the dark and light modules must lie apart for --verify to pass
/// (40 % of the scale): a margin far above what readers need.
inline constexpr double MinContrast = 102;

/// A picture that was read back and does not read as it must: what() is
/// "verification failed: " and why. A reader that could not run at all
/// throws a plain Base::UserError instead.
class VerificationFailure : public Base::UserError
{
public:
    explicit VerificationFailure(const std::string &why)
        : Base::UserError("verification failed: " + why)
    {
    }
};

/// Whether `data` is well-formed UTF-8 (no long forms, surrogates or points
/// past U+10FFFF; NUL allowed).
bool isUtf8(std::string_view data);

/// Reads `picture`, written for `options` from `raster`, back with a real
/// reader of its format (libpng, librsvg, pdftoppm, gs, the half blocks of a
/// terminal, the BMP and JPEG decoders) at a few pixels a module, and checks
/// that readers take it for `data`:
/// - a raster picture has at least 2 pixels a module (fewer, and readers
///   such as zbarimg read nothing);
/// - the centre of every module shows the grey of its colour, as
///   Export::seenGreys composes it, when the colours differ enough to tell;
/// - ZXing finds the symbol and reads the bytes of `data`; for text (UTF-8
///   without NUL) it also shows the text, and without --eci the text is
///   ASCII, which no reader shows differently; `partOfData` says that
///   `data` is a piece of a sequence whose whole is not text, so that a
///   piece that happens to be UTF-8 is not held to be shown as text;
/// - a symbol of a structured append sequence reads as its place in it,
///   with the sequence's parity;
/// - dark and light modules lie at least MinContrast apart.
/// @throws VerificationFailure saying what failed, or Base::UserError with
///         the reader's own failure
void verifyPicture(const Options &options, const Symbol::SymbolRaster &raster,
                   const std::vector<std::uint8_t> &picture, std::string_view data,
                   bool partOfData = false);

} // namespace Cli
