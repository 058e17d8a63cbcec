// Logo files as they come: each is refused with a reason or taken, and a
// logo taken has pixels of the size it says, drawn at any size asked for.
// The first byte picks the kind: PNG bytes after the signature, SVG text, or
// the bytes alone.

#include "base/UserError.h"
#include "export/Logo.h"
#include "fuzz/FuzzInput.h"

#include <cmath>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzInput input(data, size);
    const unsigned kind = input.next() % 3;
    const int width = 1 + int(input.next() % 48), height = 1 + int(input.next() % 48);
    std::string bytes = kind == 0   ? std::string("\x89PNG\r\n\x1a\n", 8) + input.rest()
                        : kind == 1 ? "<svg xmlns=\"http://www.w3.org/2000/svg\" " + input.rest()
                                    : input.rest();
    try {
        const Export::Logo logo = Export::Logo::fromBytes(std::move(bytes));
        if (!(logo.aspect() > 0 && std::isfinite(logo.aspect())))
            std::abort();
        if (!logo.isSvg()) {
            const Export::Rgba &pixels = logo.pixels();
            if (pixels.width < 1 || pixels.height < 1 || pixels.width > Export::MaxLogoSide
                || pixels.height > Export::MaxLogoSide
                || pixels.pixels.size() != std::size_t(pixels.width) * std::size_t(pixels.height) * 4)
                std::abort();
        }
        const Export::Rgba drawn = logo.at(width, height);
        if (drawn.width != width || drawn.height != height
            || drawn.pixels.size() != std::size_t(width) * std::size_t(height) * 4)
            std::abort();
    } catch (const Base::UserError &) {
        // refused, with a reason
    }
    return 0;
}
