#pragma once

// The readers inside the module orvane-qr-read; ReadTable offers them as C
// functions. Each reads into `grey`, `side` x `side` pixels the caller holds.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Export {

/// See Export::readPng: false when libpng cannot read the file (or it is
/// interlaced); `width` and `height` get the file's own.
bool pngAsGrey(std::span<const std::uint8_t> png, int side, std::uint8_t *grey, int &width,
               int &height);

/// See Export::readSvg: false when librsvg cannot read or render it.
bool svgAsGrey(std::span<const std::uint8_t> svg, int side, std::uint8_t *grey);

/// The intrinsic width and height of an SVG logo in CSS pixels (its width
/// and height, else its view box); false with `why` set when librsvg cannot
/// read it or it has no size. Read from memory with no base file: nothing it
/// names is ever loaded.
bool svgLogoSize(std::string_view svg, double &width, double &height, std::string &why);

/// An SVG logo rendered into `width` x `height` RGBA pixels (not
/// premultiplied) into `rgba`, its aspect kept and centred, transparent
/// around; false with `why` set when it cannot be.
bool svgLogoPixels(std::string_view svg, int width, int height, std::uint8_t *rgba,
                   std::string &why);

/// Where a PNG logo's pixels go: `take(context, width, height)` gives room
/// for 4 * width * height bytes, or nullptr when there is none; it must not
/// throw.
struct PngLogoRoom
{
    void *context;
    std::uint8_t *(*take)(void *context, int width, int height);

    std::uint8_t *operator()(int width, int height) const { return take(context, width, height); }
};

enum class PngLogoRead { Done, Refused, OutOfMemory };

/// A PNG logo read by libpng as 8-bit RGBA (not premultiplied), whatever
/// its depth, colour type or interlace, into the room `room` gives once the
/// header is read; at most MaxLogoSide pixels a side and MaxLogoBytes a
/// chunk. Refused with libpng's reason in `why` when it cannot be read.
PngLogoRead pngLogoPixels(std::span<const std::uint8_t> png, const PngLogoRoom &room,
                          std::string &why);

/// What ZXing reads in a symbol.
struct QrRead
{
    std::string bytes;
    std::string text;
    int sequenceSize = -1;  ///< structured append: the symbols, or -1
    int sequenceIndex = -1; ///< this one's place from 0, or -1
    std::string sequenceId; ///< the sequence's parity, in decimal
};

/// The QR Code or Micro QR symbol ZXing finds in `width` x `height` grey pixels laid on
/// white paper of their own (a picture without a quiet zone reads as one on
/// paper); nullopt when none is found.
std::optional<QrRead> qrCodeIn(const std::uint8_t *grey, int width, int height);

} // namespace Export
