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

private:
    struct Code;
    std::unique_ptr<Code> m_code;
    SymbolStatus m_status = SymbolStatus::Ok;
    int m_modules = 0;
    int m_scale = 0;
};

/// Pixel bytes of the raster for a symbol `modules` wide at `scale`, or
/// nullopt when the file size would not fit 32 bits. `scale` must be >= 1.
std::optional<std::uint64_t> symbolPixelBytes(int modules, int scale);

} // namespace Symbol
