/*
 * Holds the table of picture formats and finds a format by name or by file extension. It also
 * supplies the raster makers the format entries point to, and the preview picture that BMP and
 * JPEG save. Extension lookups go through formatNamed after the extension is cut out, so both
 * kinds of lookup match names the same way.
 */
#include "export/PictureFormat.h"

#include "base/UserError.h"
#include "export/Ansi.h"
#include "export/Bmp.h"
#include "export/Eps.h"
#include "export/Jpeg.h"
#include "export/Pdf.h"
#include "export/Png.h"
#include "export/Svg.h"
#include "export/Text.h"
#include "symbol/PreviewPipeline.h"

#include <algorithm>
#include <string>

namespace Export {

namespace {

// The formats, in the order they are listed to the user.
constexpr const PictureFormat *Formats[] = {
    &PngFormat,  &SvgFormat,  &PdfFormat, &EpsFormat,
    &TextFormat, &AnsiFormat, &BmpFormat, &JpegFormat,
};

} // namespace

std::span<const PictureFormat *const> formats()
{
    return Formats;
}

const PictureFormat *formatNamed(std::string_view name)
{
    // Only ASCII A to Z are lowered and other bytes stay as they are, so every name in a format's
    // table must already be lower case.
    std::string lowered(name);
    for (char &c : lowered)
        c = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    // Formats are searched in table order, and the first one listing the name wins.
    for (const PictureFormat *format : Formats) {
        if (std::find(format->names.begin(), format->names.end(), lowered) != format->names.end())
            return format;
    }
    return nullptr;
}

const PictureFormat *formatOfName(std::string_view fileName)
{
    const std::size_t dot = fileName.rfind('.');
    const std::size_t slash = fileName.rfind('/');
    // A dot before the last slash belongs to a directory, so "dir.v2/file" has no extension.
    // "a/b.PNG" looks up "PNG", which finds png.
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return nullptr;
    return formatNamed(fileName.substr(dot + 1));
}

Symbol::SymbolRaster paintedRaster(std::string_view data, const Symbol::Encoding &encoding,
                                   const Appearance &, int scale)
{
    // `scale` pixels a module; the appearance is not used.
    return {data, scale, encoding};
}

Symbol::SymbolRaster drawnRaster(std::string_view data, const Symbol::Encoding &encoding,
                                 const Appearance &, int)
{
    // Drawn, not painted: the scale gives only the size (see moduleMm).
    return {data, 1, encoding};
}

Symbol::RgbImage previewPicture(const Symbol::SymbolRaster &raster)
{
    Symbol::RgbImage preview;
    const Symbol::SymbolStatus status = Symbol::makePreviewImage(raster, preview);
    // Any status other than Ok becomes a user error carrying that status's message.
    if (status != Symbol::SymbolStatus::Ok)
        throw Base::UserError(Symbol::statusMessage(status));
    return preview;
}

} // namespace Export
