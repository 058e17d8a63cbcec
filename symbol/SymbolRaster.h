#pragma once

#include "symbol/SymbolStatus.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

namespace Symbol {

/// A text encoded as a QR Code symbol and painted at a scale, one pixel row at
/// a time: every module a square of scale x scale pixels, dark black, light
/// white, no quiet zone. Rows are in BMP layout: blue-green-red, padded with
/// 255 to a multiple of four bytes. Both the BMP raster and the preview
/// pipeline paint through paintModuleRow.
class SymbolRaster
{
public:
    /// Encodes the NUL-terminated UTF-8 `text` at level H, smallest version,
    /// byte mode for everything outside digits and the alphanumeric set, case
    /// kept. When the encoder returns no symbol, prints "NULL returned" (no
    /// line break) on standard output. status() tells the outcome.
    SymbolRaster(const char *text, int scale);
    ~SymbolRaster();
    SymbolRaster(SymbolRaster &&) noexcept;
    SymbolRaster &operator=(SymbolRaster &&) noexcept;

    SymbolStatus status() const { return m_status; }
    int modules() const { return m_modules; }
    int scale() const { return m_scale; }
    /// Picture width and height in pixels.
    std::int32_t side() const { return m_modules * m_scale; }
    /// Bytes of one pixel row.
    std::size_t rowBytes() const;

    /// Writes the pixel row shared by the `scale` rows of module row
    /// `moduleRow` into `row` (rowBytes() bytes).
    void paintModuleRow(int moduleRow, std::uint8_t *row) const;

    /// Whether the module in column `x` of row `y` is dark (painted black).
    bool isDark(int x, int y) const;

private:
    struct Code;
    std::unique_ptr<Code> m_code;
    SymbolStatus m_status = SymbolStatus::Ok;
    int m_modules = 0;
    int m_scale = 0;
};

/// The most bytes of text any QR Code symbol holds (7089 digits in a version
/// 40-L symbol); a longer text never reaches the encoder.
inline constexpr std::size_t MaxTextBytes = 7089;

/// A side no picture reaches: 65536 pixels of three bytes squared are more
/// than 32 bits of bytes.
inline constexpr int MaxSymbolSide = 65535;

/// Pixel bytes of the raster for a symbol `modules` wide at `scale`, or
/// nullopt when the BMP file's size would not fit 32 bits, or when either
/// number is below 1. No intermediate product can overflow.
std::optional<std::uint64_t> symbolPixelBytes(int modules, int scale);

} // namespace Symbol
