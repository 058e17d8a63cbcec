#include "symbol/PreviewPipeline.h"

#include "symbol/BmpHeader.h"
#include "symbol/JpegCodec.h"
#include "symbol/SymbolBitmap.h"
#include "symbol/Utf16ToUtf8.h"
#include "toolkit/StrToInt.h"

namespace Symbol {

SymbolStatus makePreviewImage(const char *utf8Text, int scale, RgbImage &picture)
{
    std::vector<std::uint8_t> jpeg;
    {
        const SymbolBitmap bitmap = makeSymbolBitmap(utf8Text, scale);
        if (bitmap.status != SymbolStatus::Ok)
            return bitmap.status;
        // The raster goes to the compressor straight from the BMP bytes: top
        // row first, blue-green-red, rows padded to four bytes.
        const PixelRows rows{bitmap.side, bitmap.side, bitmap.bytes.data() + BmpHeaderSize,
                             static_cast<std::ptrdiff_t>(bmpRowBytes(bitmap.side)),
                             PixelRows::Order::Bgr};
        jpeg = encodeJpeg(rows);
    } // the raster is released before the decoded picture is allocated
    picture = decodeJpeg(jpeg.data(), jpeg.size());
    return SymbolStatus::Ok;
}

SymbolStatus renderPreview(std::u16string_view editorText, std::string_view scaleText,
                           RgbImage &picture)
{
    const int scale = Toolkit::strToInt(scaleText);
    const std::string text = utf16ToUtf8(editorText);
    return makePreviewImage(text.c_str(), scale, picture);
}

} // namespace Symbol
