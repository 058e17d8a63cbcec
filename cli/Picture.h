#pragma once

#include "cli/Options.h"
#include "export/PictureSink.h"
#include "symbol/SymbolRaster.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Cli {

/// The symbol of `data` as the options ask, at the pixels a module its
/// format paints (PNG with --size: those that give the size at the dpi; a
/// drawn format: 1, its size given by the scale), the pad under a logo
/// light. status() tells whether it could be made.
/// @throws Base::UserError when --size is too small or too large for a PNG
///         picture, or the logo's pad does not fit the symbol
Symbol::SymbolRaster rasterFor(const Options &options, std::string_view data,
                               const Symbol::StructuredAppend &part = {});

/// The picture file of `raster` in the options' format.
/// @throws Base::UserError with the reason; std::bad_alloc
std::vector<std::uint8_t> pictureBytes(const Options &options, const Symbol::SymbolRaster &raster);

/// Makes the picture of one text (any bytes: a NUL makes it 8-bit data) as
/// the options ask and writes it to the
/// file `output` (replaced safely; a FIFO or a device written as it is) or,
/// when nullopt, to standard output; with --verify, reads it back first and
/// writes nothing when it does not read as the text. A picture with a logo
/// is always read back; when it does not read, the error names the largest
/// logo size that does.
/// @throws Base::FileError when the file cannot be written;
///         Base::UserError with the reason; std::bad_alloc
void makePicture(const Options &options, const std::string &text,
                 const std::optional<std::string> &output);

/// Whether `data` fits one symbol with the options' level and version (with
/// --strict-version, the version asked for), as `part` of a sequence.
bool fitsOneSymbol(const Options &options, std::string_view data,
                   const Symbol::StructuredAppend &part);

/// Writes picture i to files[i] with `write(i, sink)`: every file is made
/// and filled (a full disk, a missing folder, a name taken by a folder fail
/// here) before the first takes its name, so that a failure leaves none of
/// them; a FIFO or a device has its picture at once.
/// @throws Base::FileError, and what `write` throws
void writePictures(const std::vector<std::string> &files,
                   const std::function<void(std::size_t, Export::PictureSink &)> &write);

/// Writes the picture of `raster` into `sink`, row by row for the largest.
void writePicture(const Options &options, const Symbol::SymbolRaster &raster,
                  Export::PictureSink &sink);

/// What the maker says of a failure: its message and, for a file, the
/// system's reason ("Cannot create file a.png: Permission denied").
std::string failureText(const std::exception &error);

} // namespace Cli
