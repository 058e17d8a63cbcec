// The picture-size check: a size is accepted exactly when the BMP file's
// byte count, computed here in 128 bits, fits 32 bits.

#include "symbol/SymbolRaster.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 5)
        return 0;
    const int modules = 21 + 4 * (data[0] % 40);
    std::int32_t scale;
    std::memcpy(&scale, data + 1, 4);
    const bool accepted = Symbol::symbolPixelBytes(modules, scale).has_value();
    bool fits = false;
    if (scale >= 1) {
        const unsigned __int128 side = unsigned(modules) * (unsigned __int128)scale;
        const unsigned __int128 row = (side * 3 + 3) / 4 * 4;
        fits = row * side + 54 <= 0xFFFFFFFFu;
        if (accepted && *Symbol::symbolPixelBytes(modules, scale) != row * side)
            std::abort();
    }
    if (accepted != fits)
        std::abort();
    return 0;
}
