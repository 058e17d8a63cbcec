/*
 * Verifies a made picture by rendering it back through its format's own reader at PixelsPerModule
 * pixels a module. It then checks the rendered size, the grey at each module's centre when the
 * colours differ enough, the bytes ZXing decodes, the sequence place and the text a reader shows,
 * in that order. Every check throws a VerificationFailure through fail. Too little contrast is
 * worked out early but reported last, so it explains a failed read and still fails a good one.
 */
#include "cli/ReadBack.h"

#include "base/UserError.h"
#include "cli/QrDecode.h"
#include "export/Appearance.h"
#include "export/GreyImage.h"
#include "symbol/SymbolRaster.h"

#include <cmath>
#include <cstdint>

namespace Cli {

namespace {

/// Pixels a module of the pictures the readers render.
constexpr int PixelsPerModule = 4;

[[noreturn]] void fail(const std::string &why)
{
    throw VerificationFailure(why);
}

// Keeps the first 200 bytes and writes control bytes as \xNN, so byte 0x0A gives "\x0a" (0x0A >> 4
// picks '0', 0x0A & 15 picks 'a'); "..." marks a longer text.
std::string shown(std::string_view text)
{
    std::string out;
    for (const char byte : text.substr(0, 200)) {
        const auto c = static_cast<unsigned char>(byte);
        out += c < 0x20 || c == 0x7F
                   ? std::string("\\x") + "0123456789abcdef"[c >> 4] + "0123456789abcdef"[c & 15]
                   : std::string(1, byte);
    }
    return out + (text.size() > 200 ? "..." : "");
}

// The picture as its format's reader shows it, `side` pixels square; a
// picture of pixels must have the raster's pixels.
Export::GreyImage rendered(const Options &options, const Symbol::SymbolRaster &raster,
                           const std::vector<std::uint8_t> &picture, int side)
{
    const Export::PictureFormat &format = *options.format;
    std::optional<Export::ReadBack> read =
        format.readBack(picture, {raster.modules(), PixelsPerModule, options.invert});
    if (!read)
        fail(std::string(format.reader) + " could not read the picture");
    const Export::GreyImage &image = read->image;
    // The expected side is modules times 4, so a 21-module symbol must render 84 × 84; the message
    // divides back by 4 to speak in modules.
    if (image.width != side || image.height != side)
        fail("the picture is " + std::to_string(image.width / PixelsPerModule)
             + " modules wide, not " + std::to_string(side / PixelsPerModule));
    // A painted format must also keep the raster's own pixel size, besides rendering to the
    // expected grey image.
    if (format.painted && (read->width != raster.side() || read->height != raster.side()))
        fail("the picture is " + std::to_string(read->width) + " x " + std::to_string(read->height)
             + " pixels, not " + std::to_string(raster.side()) + " x "
             + std::to_string(raster.side()));
    return std::move(read->image);
}

Export::SeenGreys greysOf(const Options &options)
{
    // Formats that take no colours are compared against default greys rather than the
    // appearance's.
    return options.format->takes.colours ? Export::seenGreys(options.appearance)
                                         : Export::SeenGreys{};
}

// The mean of the middle pixels of each module against the grey of its
// colour. Readers round and weigh colours a little differently, and JPEG
// blurs: further off is a module drawn wrong, or colours composed otherwise
// than viewers do.
void checkModules(const Symbol::SymbolRaster &raster, const Export::GreyImage &image,
                  const Export::SeenGreys &greys, bool lossy, const Export::LogoPad &pad)
{
    // A lossy format gets a quarter of the contrast (255 against 0 allows 63.75 grey levels);
    // every other format gets 12.
    const double tolerance = lossy ? (greys.light - greys.dark) / 4 : 12;
    const int half = PixelsPerModule / 2;
    for (int y = 0; y < raster.modules(); ++y) {
        for (int x = 0; x < raster.modules(); ++x) {
            // The logo shows over its pad.
            if (x >= pad.first && x < pad.first + pad.side && y >= pad.first
                && y < pad.first + pad.side)
                continue;
            // With 4 pixels a module and half 2, module 3 has its centre at pixel 14, and the mean
            // covers pixels 13 and 14 in each direction: the middle 2 × 2 of its cell, pixels 12
            // to 15.
            const int px = x * PixelsPerModule + half, py = y * PixelsPerModule + half;
            const double seen = (image.at(px - 1, py - 1) + image.at(px, py - 1)
                                 + image.at(px - 1, py) + image.at(px, py)) / 4.0;
            const bool dark = raster.isDark(x, y);
            if (std::abs(seen - (dark ? greys.dark : greys.light)) > tolerance)
                fail("the module in column " + std::to_string(x) + ", row " + std::to_string(y)
                     + " should be " + (dark ? "dark" : "light") + " but reads as grey "
                     + std::to_string(std::lround(seen)));
        }
    }
}

bool isAscii(std::string_view data)
{
    for (const char c : data)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

} // namespace

bool isUtf8(std::string_view data)
{
    for (std::size_t i = 0; i < data.size();) {
        const auto c = static_cast<unsigned char>(data[i]);
        // Lead bytes 0x80 to 0xC1 and 0xF5 and above give length 0 and are refused; a sequence
        // running past the end is refused too.
        const int length = c < 0x80 ? 1 : c >= 0xC2 && c < 0xE0 ? 2 : c >= 0xE0 && c < 0xF0 ? 3
                                      : c >= 0xF0 && c < 0xF5 ? 4 : 0;
        if (length == 0 || i + std::size_t(length) > data.size())
            return false;
        // The mask keeps the lead byte's payload bits: 0x1F for 2 bytes, 0x0F for 3, 0x07 for 4.
        std::uint32_t point = length == 1 ? c : c & (0x7F >> length);
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(data[i + std::size_t(k)]);
            if ((next & 0xC0) != 0x80)
                return false;
            point = point << 6 | (next & 0x3F);
        }
        // No long forms, surrogates or points past U+10FFFF.
        static const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        // E0 80 80, for example, builds point 0, below the 0x800 that three bytes must reach, and
        // is refused as a long form.
        if (point < least[length] || (point >= 0xD800 && point < 0xE000) || point > 0x10FFFF)
            return false;
        i += std::size_t(length);
    }
    return true;
}

void verifyPicture(const Options &options, const Symbol::SymbolRaster &raster,
                   const std::vector<std::uint8_t> &picture, std::string_view data,
                   bool partOfData)
{
    // Refused before rendering: a painted picture at scale 1 fails whatever it reads as.
    if (options.format->painted && raster.scale() < 2)
        fail("1 pixel a module is too small for readers such as zbarimg: use --scale 2 or more");
    const int side = raster.modules() * PixelsPerModule;
    const Export::GreyImage image = rendered(options, raster, picture, side);
    const Export::SeenGreys greys = greysOf(options);
    const double contrast = greys.light - greys.dark;
    // The module check runs only when the colours are far enough apart; below MinContrast a wrong
    // grey would say nothing new.
    if (contrast >= MinContrast)
        checkModules(raster, image, greys, options.format->lossy && !options.symbol,
                     options.logo ? Export::logoPad(raster.modules(), options.margin,
                                                    options.logoSize, options.logoRing)
                                  : Export::LogoPad{});
    // Colours too close to tell apart are the reason, whatever the reader did.
    std::string colours;
    if (contrast <= 0) {
        colours = "the dark modules are no darker than the light ones: readers need dark on light";
    } else if (contrast < MinContrast) {
        // Grey levels become percents by dividing by 2.55, so a contrast of 51 reads as 20 %
        // against the required 40 %.
        colours = "the dark and light modules are " + std::to_string(std::lround(contrast / 2.55))
                  + " % apart in grey, and readers need "
                  + std::to_string(std::lround(MinContrast / 2.55))
                  + " %: choose a darker --fg or a lighter --bg";
    }
    const std::optional<Decoded> decoded = decodeQr(image);
    if (!decoded)
        fail(colours.empty() ? "no symbol could be read back" : colours);
    if (decoded->bytes != data)
        fail("read back \"" + shown(decoded->bytes) + "\"");
    // The parity is compared as decimal text, so parity 7 must read back with sequence id "7".
    if (const Symbol::StructuredAppend &part = raster.part(); part.count > 0
        && (decoded->sequenceSize != part.count || decoded->sequenceIndex != part.index
            || decoded->sequenceId != std::to_string(part.parity)))
        fail("read back as symbol " + std::to_string(decoded->sequenceIndex + 1) + " of "
             + std::to_string(decoded->sequenceSize) + " (parity " + decoded->sequenceId
             + "), not " + std::to_string(part.index + 1) + " of " + std::to_string(part.count)
             + " (parity " + std::to_string(part.parity) + ")");
    // Only a whole UTF-8 text without NUL must show as itself; non-ASCII text without --eci is
    // refused even when it decodes right.
    if (!partOfData && isUtf8(data) && data.find('\0') == std::string_view::npos) {
        if (!options.eci && !isAscii(data))
            fail("readers may show this text differently; --eci marks it as UTF-8");
        if (decoded->text != data)
            fail("the reader shows \"" + shown(decoded->text) + "\"");
    }
    // Reached only when everything read correctly, so low contrast alone fails the picture.
    if (!colours.empty())
        fail(colours);
}

} // namespace Cli
