#pragma once

// The readers of read-back and of logos (libpng, librsvg over cairo, ZXing)
// sit behind one table of plain C functions: the module orvane-qr-read, which
// the maker loads only when it reads a picture back or takes a logo, exports
// it, and programs that link the readers in-process use the same table.
// Nothing of C++ crosses it (no allocation changes hands, no exception
// passes), so the maker and the module need not share a C++ runtime.

#include <cstddef>
#include <cstdint>

extern "C" {

/// A symbol as the QR Code reader reads it; valid during the call it is
/// handed to.
struct OrvaneQrDecoded
{
    const char *bytes;     ///< the data as encoded
    std::size_t bytesSize;
    const char *text;      ///< as the reader shows it (UTF-8)
    std::size_t textSize;
    /// A symbol of a structured append sequence: the symbols in it and this
    /// one's place from 0 (-1 when not in one), and the sequence's id (for
    /// QR Code its parity, in decimal).
    int sequenceSize;
    int sequenceIndex;
    const char *sequenceId;
    std::size_t sequenceIdSize;
};

/// The readers. Each returns 1 when it read the picture, 0 when it could
/// not, -1 when memory ran out.
struct OrvaneQrReaders
{
    /// OrvaneQrReadInterface of the module's build: a table of another
    /// layout is refused.
    std::uint32_t interfaceVersion;
    /// sizeof the table, for tables that grow at the end.
    std::uint32_t size;
    /// A PNG file as a viewer shows it over white paper, as `side` x `side`
    /// grey pixels into `grey`; its own width and height into `width` and
    /// `height` (see Export::readPng).
    int (*readPng)(const std::uint8_t *png, std::size_t size, int side, std::uint8_t *grey,
                   int *width, int *height);
    /// An SVG document rendered over white paper into `side` x `side` grey
    /// pixels (see Export::readSvg).
    int (*readSvg)(const std::uint8_t *svg, std::size_t size, int side, std::uint8_t *grey);
    /// The QR Code or Micro QR symbol in `width` x `height` grey pixels, handed to
    /// `take` (which must not throw) when one is found.
    int (*decodeQr)(const std::uint8_t *grey, int width, int height, void *context,
                    void (*take)(void *context, const OrvaneQrDecoded *decoded));
    /// An SVG logo's intrinsic size in CSS pixels into `width` and
    /// `height`; when it has none, librsvg's reason into `why` (`whySize`
    /// bytes, NUL-terminated).
    int (*svgLogoSize)(const std::uint8_t *svg, std::size_t size, double *width, double *height,
                       char *why, std::size_t whySize);
    /// An SVG logo drawn into `width` x `height` RGBA pixels (not
    /// premultiplied, 4 * width * height bytes), its aspect kept, centred;
    /// when it cannot be, librsvg's reason into `why`.
    int (*svgLogoPixels)(const std::uint8_t *svg, std::size_t size, int width, int height,
                         std::uint8_t *rgba, char *why, std::size_t whySize);
    /// A PNG logo read by libpng as 8-bit RGBA (not premultiplied), at most
    /// Export::MaxLogoSide pixels a side: once its header is read, `room`
    /// (which must not throw) gives 4 * width * height bytes for the pixels,
    /// or nullptr (then -1). When it cannot be read, libpng's reason into
    /// `why`.
    int (*pngLogoPixels)(const std::uint8_t *png, std::size_t size, void *context,
                         std::uint8_t *(*room)(void *context, int width, int height), char *why,
                         std::size_t whySize);
};

/// The module's one exported function.
const OrvaneQrReaders *orvane_qr_read_table(void);

} // extern "C"

namespace Export {

/// The layout of OrvaneQrReaders; raised whenever it changes other than by
/// a function added at its end.
/// 2: OrvaneQrDecoded has the structured append sequence, and Micro QR is read.
inline constexpr std::uint32_t OrvaneQrReadInterface = 2;

/// The name of the module's file and of its one exported function.
inline constexpr const char *ReadModuleFile = "orvane-qr-read.so";
inline constexpr const char *ReadModuleEntry = "orvane_qr_read_table";

/// Where a program's readers come from: the table, or a Base::UserError
/// saying why it cannot be had.
using ReadModuleSource = const OrvaneQrReaders &(*)();

/// Sets where the readers come from, at start-up before any thread.
void useReadModule(ReadModuleSource source);

/// The readers' table.
/// @throws Base::UserError when the program has none, or cannot load them
const OrvaneQrReaders &readModule();

/// Whether a reader read the picture (1) or not (0).
/// @throws std::bad_alloc for -1
bool readDone(int result);

} // namespace Export
