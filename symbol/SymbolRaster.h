#pragma once

#include "symbol/SymbolStatus.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace Symbol {

/// The most bytes of text any QR Code symbol holds (7089 digits in a version
/// 40-L symbol); a longer text never reaches the encoder.
inline constexpr std::size_t MaxTextBytes = 7089;

/// A side no picture reaches: 65536 pixels of three bytes squared are more
/// than 32 bits of bytes.
inline constexpr int MaxSymbolSide = 65535;

/// Error-correction levels: about 7, 15, 25 and 30 % of the symbol recoverable.
enum class Level { L, M, Q, H };

/// How a text becomes a symbol. The defaults are the desktop program's.
struct Encoding
{
    Level level = Level::H;
    /// Put the UTF-8 designator (ECI 26) before the text, which then goes
    /// whole in byte mode, for readers that would otherwise guess another
    /// character set.
    bool eci = false;
    /// Quiet zone: modules of light on every side.
    int margin = 0;
};

/// A text encoded as a QR Code symbol: its module matrix (the quiet zone
/// included) and its painting at a scale, one pixel row at a time: every
/// module a square of scale x scale pixels, dark black, light white. Every
/// picture of the programs is painted from here: BMP rows (paintModuleRow),
/// rows of bits (paintBitRow) or modules (isDark).
class SymbolRaster
{
public:
    /// Encodes the NUL-terminated UTF-8 `text`, smallest version, case kept;
    /// without ECI, byte mode for everything outside digits and the
    /// alphanumeric set. status() tells the outcome; a text longer than
    /// MaxTextBytes never reaches the encoder. Prints nothing.
    SymbolRaster(const char *text, int scale, const Encoding &encoding = {});
    /// Encodes `data` as above; data holding a NUL byte is encoded whole as
    /// 8-bit data (byte mode holds any byte).
    SymbolRaster(std::string_view data, int scale, const Encoding &encoding = {});

    SymbolStatus status() const { return m_status; }
    /// Whether the encoder returned no symbol (or would not have, for a text
    /// longer than any symbol holds).
    bool encoderFailed() const { return m_encoderFailed; }
    int version() const { return m_version; }
    /// Modules a side, the quiet zone included.
    int modules() const { return m_modules; }
    int scale() const { return m_scale; }
    /// Picture width and height in pixels.
    std::int32_t side() const { return m_modules * m_scale; }
    /// Bytes of one BMP pixel row.
    std::size_t rowBytes() const;

    /// Whether the module in column `x` of row `y` is dark.
    bool isDark(int x, int y) const { return m_dark[std::size_t(y) * m_modules + x] != 0; }

    /// Calls visit(x, y, length) for each horizontal run of dark modules, row
    /// by row, left to right.
    template <class Visit>
    void forEachDarkRun(Visit visit) const
    {
        for (int y = 0; y < m_modules; ++y) {
            for (int x = 0; x < m_modules;) {
                if (!isDark(x, y)) {
                    ++x;
                    continue;
                }
                int length = 1;
                while (x + length < m_modules && isDark(x + length, y))
                    ++length;
                visit(x, y, length);
                x += length;
            }
        }
    }

    /// A copy with the module at (x, y) flipped: what a faulty picture writer
    /// would draw, for tests that must see verification fail.
    SymbolRaster withModuleFlipped(int x, int y) const;

    /// Writes the pixel row shared by the `scale` rows of module row
    /// `moduleRow` into `row` (rowBytes() bytes): blue-green-red, padded with
    /// 255 to a multiple of four bytes, as the BMP file stores it.
    void paintModuleRow(int moduleRow, std::uint8_t *row) const;

    /// Writes the same row as bits, 8 pixels a byte, the first pixel in the
    /// high bit, 1 for dark, into `bits` (`pixels` / 8 bytes, `pixels` a
    /// multiple of 8 of at least side()); pixels past the side repeat the
    /// last one.
    void paintBitRow(int moduleRow, std::uint8_t *bits, int pixels) const;

private:
    std::vector<std::uint8_t> m_dark; ///< modules x modules, row by row, 1 dark
    SymbolStatus m_status = SymbolStatus::Ok;
    bool m_encoderFailed = false;
    int m_version = 0;
    int m_modules = 0;
    int m_scale = 0;
};

/// Pixel bytes of the raster for a symbol `modules` wide at `scale`, or
/// nullopt when the BMP file's size would not fit 32 bits, or when either
/// number is below 1. No intermediate product can overflow.
std::optional<std::uint64_t> symbolPixelBytes(int modules, int scale);

/// Writes "NULL returned" (no line break) on standard output: what the
/// desktop program says when the encoder returns no symbol.
void reportNullReturned();

} // namespace Symbol
