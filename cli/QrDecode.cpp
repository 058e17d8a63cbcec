/*
 * Hands a grey image to the loaded reader module's QR decoder and turns its single callback into a
 * Decoded value. The callback fills a Taken on decodeQr's stack and only flags an allocation
 * failure, which decodeQr rethrows as std::bad_alloc after the reader has returned.
 */
#include "cli/QrDecode.h"

#include "export/ReadModule.h"

namespace Cli {

namespace {

struct Taken
{
    std::optional<Decoded> decoded;
    bool noMemory = false;
};

// Called back from the reader, which nothing may unwind into.
void take(void *context, const OrvaneQrDecoded *read)
{
    auto &taken = *static_cast<Taken *>(context);
    try {
        taken.decoded = Decoded{std::string(read->bytes, read->bytesSize),
                                std::string(read->text, read->textSize), read->sequenceSize,
                                read->sequenceIndex,
                                std::string(read->sequenceId, read->sequenceIdSize)};
    } catch (...) {
        taken.noMemory = true;
    }
}

} // namespace

std::optional<Decoded> decodeQr(const Export::GreyImage &image)
{
    if (image.width < 1 || image.height < 1)
        return std::nullopt;
    Taken taken;
    const int result = Export::readModule().decodeQr(image.pixels.data(), image.width,
                                                     image.height, &taken, take);
    // Checked before the result code, so a symbol that was read but could not be copied never
    // passes for one that was not found.
    if (taken.noMemory)
        throw std::bad_alloc();
    if (!Export::readDone(result))
        return std::nullopt;
    return std::move(taken.decoded);
}

} // namespace Cli
