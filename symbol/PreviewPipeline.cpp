#include "symbol/PreviewPipeline.h"

#include "symbol/JpegCodec.h"
#include "symbol/SymbolRaster.h"
#include "symbol/Utf16ToUtf8.h"
#include "toolkit/StrToInt.h"

namespace Symbol {

SymbolStatus makePreviewImage(const char *utf8Text, int scale, RgbImage &picture)
{
    const SymbolRaster raster(utf8Text, scale);
    if (raster.status() != SymbolStatus::Ok)
        return raster.status();
    // The raster goes to the compressor row by row, as the BMP file would
    // hold it (blue-green-red), without being kept whole in memory.
    std::vector<std::uint8_t> row(raster.rowBytes());
    JpegEncoder encoder(raster.side(), raster.side(), PixelRows::Order::Bgr);
    for (int y = 0; y < raster.modules(); ++y) {
        raster.paintModuleRow(y, row.data());
        for (int i = 0; i < scale; ++i)
            encoder.writeRow(row.data());
    }
    const std::vector<std::uint8_t> jpeg = encoder.finish();
    picture = decodeJpeg(jpeg.data(), jpeg.size());
    return SymbolStatus::Ok;
}

SymbolStatus renderPreview(std::u16string_view editorText, std::string_view scaleText,
                           RgbImage &picture)
{
    const int scale = Toolkit::strToInt(scaleText);
    // The encoder takes a C string: a NUL would silently cut the text short.
    if (editorText.find(u'\0') != std::u16string_view::npos)
        return SymbolStatus::TextHasNul;
    const std::string text = utf16ToUtf8(editorText);
    return makePreviewImage(text.c_str(), scale, picture);
}

} // namespace Symbol
