#pragma once

#include "export/GreyImage.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace Export {

/// The first page of a PDF file rendered by Poppler's pdftoppm over white
/// paper into `side` x `side` grey pixels. pdftoppm runs as a program of its
/// own, fed the file on standard input.
/// @throws Base::UserError when pdftoppm is not installed (naming the
///         package that has it), fails, or gives something else
GreyImage readPdf(const std::vector<std::uint8_t> &pdf, int side);

/// An EPS file rendered by Ghostscript's gs, its bounding box fitted to
/// `side` x `side` grey pixels, as readPdf does it.
/// @throws Base::UserError as readPdf, for gs
GreyImage readEps(const std::vector<std::uint8_t> &eps, int side);

/// A binary PGM file ("P5") of `side` x `side` pixels with 255 as the
/// largest value, read as netpbm reads it: blanks (space, tab, CR, LF) and
/// comments (from "#" through the next CR or LF) before each number of the
/// header, and the one character (or comment) after the largest value
/// before the pixels; more bytes after the pixels are left. nullopt for
/// anything else.
std::optional<GreyImage> greyOfPgm(std::string_view pgm, int side);

} // namespace Export
