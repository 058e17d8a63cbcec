#pragma once

#include "symbol/ModuleMatrix.h"
#include "symbol/SymbolStatus.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace Symbol {

/// The most bytes of text any QR Code symbol holds (7089 digits in a version
/// 40-L symbol); a longer text never reaches the encoder.
inline constexpr std::size_t MaxTextBytes = 7089;

/// A side no picture reaches: 65536 pixels of three bytes squared are more
/// than 32 bits of bytes.
inline constexpr int MaxSymbolSide = 65535;

/// Error-correction levels: about 7, 15, 25 and 30 % of the symbol recoverable.
enum class Level { L, M, Q, H };

/// One symbol of a structured append sequence: up to 16 symbols whose data,
/// read in order, is one text.
struct StructuredAppend
{
    int index = 0;            ///< 0 for the first symbol
    int count = 0;            ///< symbols in the sequence; 0: a symbol on its own
    std::uint8_t parity = 0;  ///< every byte of the whole text exclusive-ored
};

/// The most symbols a structured append sequence has.
inline constexpr int MaxSequenceSymbols = 16;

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
    /// The smallest version the symbol may have (1 to 40); 0 for the
    /// smallest that holds the text. A text too long for it gets a larger one.
    int version = 0;
    /// A Micro QR symbol (versions M1 to M4, `version` 1 to 4; level L, M
    /// or Q as the version allows; M1 has error detection only, as L; no
    /// ECI) in place of a QR Code symbol.
    bool micro = false;
    /// With a count, the symbol is one of a structured append sequence: the
    /// header first, then the data whole in 8-bit mode. Not for Micro QR.
    StructuredAppend part = {};
};

/// A text encoded as a QR Code symbol: its module matrix (the quiet zone
/// included) and the scale it is pictured at, every module a square of
/// scale x scale pixels. The pictures are painted from here by RasterRows
/// (rows of pixels or of bits) or drawn from the matrix.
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
    /// A matrix given as it is (ModuleMatrix::fromArt, say), of no known
    /// version, at `scale`; status() tells whether the scale fits.
    SymbolRaster(ModuleMatrix matrix, int scale);

    SymbolStatus status() const { return m_status; }
    /// Whether the encoder returned no symbol (or would not have, for a text
    /// longer than any symbol holds).
    bool encoderFailed() const { return m_encoderFailed; }
    /// The symbol's version (1 to 4 for Micro QR), 0 when not known.
    int version() const { return m_version; }
    /// Its place in a structured append sequence (count 0 when none).
    const StructuredAppend &part() const { return m_part; }
    const ModuleMatrix &matrix() const { return m_matrix; }
    /// Modules a side, the quiet zone included.
    int modules() const { return m_matrix.width(); }
    int scale() const { return m_scale; }
    /// Picture width and height in pixels.
    std::int32_t side() const { return modules() * m_scale; }

    /// Whether the module in column `x` of row `y` is dark.
    bool isDark(int x, int y) const { return m_matrix.isDark(x, y); }

    /// A copy with the module at (x, y) flipped: what a faulty picture writer
    /// would draw, for tests that must see verification fail.
    SymbolRaster withModuleFlipped(int x, int y) const;

    /// A copy with the modules of the square [first, first + side) in both
    /// directions light: the pad under a logo.
    SymbolRaster withLightSquare(int first, int side) const;

private:
    /// Sets the scale, or the status that refuses it.
    void setScale(int scale);

    ModuleMatrix m_matrix;
    SymbolStatus m_status = SymbolStatus::Ok;
    bool m_encoderFailed = false;
    int m_version = 0;
    int m_scale = 0;
    StructuredAppend m_part;
};

/// Pixel bytes of the raster for a symbol `modules` wide at `scale`, or
/// nullopt when the BMP file's size would not fit 32 bits, or when either
/// number is below 1. No intermediate product can overflow.
std::optional<std::uint64_t> symbolPixelBytes(int modules, int scale);

/// Writes "NULL returned" (no line break) on standard output: what the
/// desktop program says when the encoder returns no symbol.
void reportNullReturned();

} // namespace Symbol
