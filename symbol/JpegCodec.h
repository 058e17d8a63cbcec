#pragma once

#include "symbol/RgbImage.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Symbol {

/// Rows of 24-bit RGB pixels somewhere in memory.
struct PixelRows
{
    int width = 0;
    int height = 0;
    const std::uint8_t *first = nullptr; ///< the top row
    std::ptrdiff_t stride = 0;           ///< bytes from one row to the next

    static PixelRows of(const RgbImage &image)
    {
        return {image.width, image.height, image.pixels.data(),
                static_cast<std::ptrdiff_t>(image.rowBytes())};
    }
};

/// Compresses pixel rows given one at a time, top row first, taken as 24-bit
/// RGB, to a baseline colour JFIF file in memory: quality 90 with baseline
/// quantisation tables, the floating-point DCT, the library's defaults
/// otherwise (2x2 chroma subsampling, standard Huffman tables, density unit 0
/// with densities 1 and 1).
class JpegEncoder
{
public:
    /// @throws Base::UserError "JPEG error: <libjpeg's message>"
    JpegEncoder(int width, int height);
    ~JpegEncoder();
    JpegEncoder(const JpegEncoder &) = delete;
    JpegEncoder &operator=(const JpegEncoder &) = delete;

    /// Adds the next row: `width` pixels of three bytes, red, green, blue.
    /// @throws Base::UserError "JPEG error: <libjpeg's message>"
    void writeRow(const std::uint8_t *row);

    /// Ends the file once every row has been written and returns it.
    /// @throws Base::UserError "JPEG error: <libjpeg's message>"
    std::vector<std::uint8_t> finish();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

/// All rows through a JpegEncoder.
/// @throws Base::UserError "JPEG error: <libjpeg's message>"
std::vector<std::uint8_t> encodeJpeg(const PixelRows &rows);

/// Decodes a JPEG file to 24-bit RGB, full size, with the floating-point DCT
/// and smoothed (fancy) chroma upsampling.
/// @throws Base::UserError "JPEG error: <libjpeg's message>"
RgbImage decodeJpeg(const std::uint8_t *data, std::size_t size);

} // namespace Symbol
