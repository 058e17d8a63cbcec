#include "export/ReadModule.h"
#include "export/read/Readers.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

// The readers as the C functions of the module's table: each catches all
// that its reader throws, as nothing may unwind into the caller's runtime.

namespace Export {

namespace {

// librsvg's or libpng's reason into the caller's buffer, cut to fit.
void explainInto(const std::string &why, char *buffer, std::size_t size)
{
    if (size == 0)
        return;
    const std::size_t n = std::min(why.size(), size - 1);
    std::memcpy(buffer, why.data(), n);
    buffer[n] = '\0';
}

// What `read` answers, 1 done or 0 refused, with what it throws turned into
// answers too: -1 when memory ran out, 0 for anything else.
template <typename Read>
int guarded(Read &&read) noexcept
{
    try {
        return read();
    } catch (const std::bad_alloc &) {
        return -1;
    } catch (...) {
        return 0;
    }
}

// The same for a reader that gives its reason when it refuses: the reason
// goes into the caller's buffer.
template <typename Read>
int reasoned(char *why, std::size_t whySize, Read &&read) noexcept
{
    return guarded([&] {
        std::string reason;
        const int answer = read(reason);
        if (answer == 0)
            explainInto(reason, why, whySize);
        return answer;
    });
}

int readPng(const std::uint8_t *png, std::size_t size, int side, std::uint8_t *grey, int *width,
            int *height) noexcept
{
    return guarded([&] {
        int fileWidth = 0, fileHeight = 0;
        if (side < 0 || !pngAsGrey({png, size}, side, grey, fileWidth, fileHeight))
            return 0;
        *width = fileWidth;
        *height = fileHeight;
        return 1;
    });
}

int readSvg(const std::uint8_t *svg, std::size_t size, int side, std::uint8_t *grey) noexcept
{
    return guarded([&] { return side >= 0 && svgAsGrey({svg, size}, side, grey) ? 1 : 0; });
}

int decodeQr(const std::uint8_t *grey, int width, int height, void *context,
             void (*take)(void *context, const OrvaneQrDecoded *decoded)) noexcept
{
    return guarded([&] {
        const std::optional<QrRead> read = qrCodeIn(grey, width, height);
        if (!read)
            return 0;
        const OrvaneQrDecoded decoded{read->bytes.data(),      read->bytes.size(),
                                      read->text.data(),       read->text.size(),
                                      read->sequenceSize,      read->sequenceIndex,
                                      read->sequenceId.data(), read->sequenceId.size()};
        take(context, &decoded);
        return 1;
    });
}

int measureSvgLogo(const std::uint8_t *svg, std::size_t size, double *width, double *height,
                   char *why, std::size_t whySize) noexcept
{
    return reasoned(why, whySize, [&](std::string &reason) {
        return svgLogoSize({reinterpret_cast<const char *>(svg), size}, *width, *height, reason)
                   ? 1
                   : 0;
    });
}

int drawSvgLogo(const std::uint8_t *svg, std::size_t size, int width, int height,
                std::uint8_t *rgba, char *why, std::size_t whySize) noexcept
{
    return reasoned(why, whySize, [&](std::string &reason) {
        return svgLogoPixels({reinterpret_cast<const char *>(svg), size}, width, height, rgba,
                             reason)
                   ? 1
                   : 0;
    });
}

int readPngLogo(const std::uint8_t *png, std::size_t size, void *context,
                std::uint8_t *(*room)(void *context, int width, int height), char *why,
                std::size_t whySize) noexcept
{
    return reasoned(why, whySize, [&](std::string &reason) {
        switch (pngLogoPixels({png, size}, {context, room}, reason)) {
        case PngLogoRead::Done:
            return 1;
        case PngLogoRead::OutOfMemory:
            return -1;
        case PngLogoRead::Refused:
            break;
        }
        return 0;
    });
}

constexpr OrvaneQrReaders Table = {
    .interfaceVersion = OrvaneQrReadInterface,
    .size = sizeof(OrvaneQrReaders),
    .readPng = readPng,
    .readSvg = readSvg,
    .decodeQr = decodeQr,
    .svgLogoSize = measureSvgLogo,
    .svgLogoPixels = drawSvgLogo,
    .pngLogoPixels = readPngLogo,
};

} // namespace

} // namespace Export

extern "C" __attribute__((visibility("default"))) const OrvaneQrReaders *orvane_qr_read_table(void)
{
    return &Export::Table;
}
