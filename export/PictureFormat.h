#pragma once

#include "export/Appearance.h"
#include "export/GreyImage.h"
#include "export/Logo.h"
#include "symbol/RgbImage.h"
#include "symbol/SymbolRaster.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace Export {

class PictureSink;

/// What a format's picture may be asked for beyond the symbol, the scale and
/// the quiet zone.
struct FormatOptions
{
    bool colours = false;      ///< foreground and background colours
    bool dpi = false;          ///< device pixels an inch
    bool size = false;         ///< the symbol's side as a length
    bool dpiWithSize = false;  ///< a dpi and a size together (pixels at a size)
    bool invert = false;       ///< ink for light modules
    bool symbolRaster = false; ///< the exact raster in place of the preview
    bool logo = false;         ///< a logo over the middle
};

/// What one picture is made from.
struct PictureRequest
{
    /// The symbol at the pixels a module the format's raster() gives.
    const Symbol::SymbolRaster &raster;
    const Appearance &appearance;
    int scale = 8; ///< pixels a module asked for: a drawn picture's size
    bool invert = false;
    bool symbolRaster = false;
    /// A logo drawn over `pad`, whose modules the raster has light.
    const Logo *logo = nullptr;
    LogoPad pad = {};
};

/// How a picture is read back: at `pixels` a module of a symbol `modules`
/// wide.
struct ReadRequest
{
    int modules = 0;
    int pixels = 4;
    bool invert = false;

    int side() const { return modules * pixels; }
};

/// A picture as its format's reader shows it over white paper.
struct ReadBack
{
    GreyImage image;
    int width = 0;  ///< the file's own pixels, for a format of pixels
    int height = 0;
};

/// A picture format: one entry of formats(). A format of its own is one file
/// that defines its entry, and a line in the table.
struct PictureFormat
{
    /// The format's name: --format's value and the word in messages ("png").
    std::string_view name = {};
    /// The names --format and a file's extension go by, lower case.
    std::span<const std::string_view> names = {};
    FormatOptions takes = {};
    /// Why colours, dpi and size do nothing for it, when it takes none.
    std::string_view fixedLook = {};
    /// Why a translucent colour is refused, when it is.
    std::string_view opaqueOnly = {};
    /// Bytes, not text for a terminal.
    bool binary = true;
    /// Its file has pixels, one square of them a module.
    bool painted = false;
    /// The preview picture after its trip through JPEG (but not the exact
    /// raster of symbolRaster): a reader sees its edges blurred.
    bool lossy = false;
    /// Quiet zone in modules when none is asked for.
    int defaultMargin = 4;
    /// Who reads it back, for "... could not read the picture".
    std::string_view reader = {};

    /// The symbol of `data` at the pixels a module the format paints (a
    /// drawn format: 1, its size given by the scale).
    /// @throws Base::UserError when the appearance asks for a size the
    ///         format cannot have
    Symbol::SymbolRaster (*raster)(std::string_view data, const Symbol::Encoding &encoding,
                                   const Appearance &appearance, int scale) = nullptr;
    /// Writes the picture of the request: first the sink's begin(), once
    /// every check has passed, then the bytes.
    /// @throws Base::UserError with the reason; what the sink throws
    void (*write)(const PictureRequest &request, PictureSink &sink) = nullptr;
    /// Writes a preview picture as it is (the desktop program saves these);
    /// nullptr for a format the preview is not saved in.
    void (*writePreview)(const Symbol::RgbImage &preview, PictureSink &sink) = nullptr;
    /// The picture's bytes read back as grey; nullopt when they are not a
    /// picture of this format.
    /// @throws Base::UserError when the reader fails (a reader program that
    ///         is not installed, say)
    std::optional<ReadBack> (*readBack)(const std::vector<std::uint8_t> &picture,
                                        const ReadRequest &request) = nullptr;
};

/// Why the formats of the preview picture (BMP, JPEG) take no colours, dpi
/// or size.
inline constexpr std::string_view PreviewLook =
    "the desktop program's picture is black on white, --scale pixels a module";

/// Every format, in the order they are listed to the user.
std::span<const PictureFormat *const> formats();

/// The format that goes by `name` (any case), or nullptr.
const PictureFormat *formatNamed(std::string_view name);

/// The format a file's name asks for by its extension (after the last dot of
/// its last part, any case), or nullptr.
const PictureFormat *formatOfName(std::string_view fileName);

/// The symbol of `data` at `scale` pixels a module: a painted format's raster.
Symbol::SymbolRaster paintedRaster(std::string_view data, const Symbol::Encoding &encoding,
                                   const Appearance &appearance, int scale);
/// The symbol of `data` at 1 pixel a module: a drawn format's raster.
Symbol::SymbolRaster drawnRaster(std::string_view data, const Symbol::Encoding &encoding,
                                 const Appearance &appearance, int scale);

/// The preview picture of the raster (Symbol::makePreviewImage): what BMP and
/// JPEG hold.
/// @throws Base::UserError with Symbol::statusMessage when it cannot be made
Symbol::RgbImage previewPicture(const Symbol::SymbolRaster &raster);

} // namespace Export
