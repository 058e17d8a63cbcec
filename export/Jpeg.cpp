/*
 * Puts together the JPEG picture format. write renders the raster's preview picture and passes it
 * to writePreview, which tries the grey memoised encoder and falls back to the general one when
 * that gives nothing. readBack decodes the bytes and samples them in grey.
 */
#include "export/Jpeg.h"

#include "export/PictureSink.h"
#include "symbol/GreyJpeg.h"
#include "symbol/JpegCodec.h"

namespace Export {

namespace {

constexpr std::string_view Names[] = {"jpg", "jpeg"};

void writePreview(const Symbol::RgbImage &preview, PictureSink &sink)
{
    // A preview is grey and made of few distinct blocks: its coefficients are
    // memoised, with the same bytes as a result.
    if (const auto memoised = Symbol::encodeGreyJpeg(preview))
        sink.writeAll(*memoised);
    else
        sink.writeAll(Symbol::encodeJpeg(Symbol::PixelRows::of(preview)));
}

void write(const PictureRequest &request, PictureSink &sink)
{
    writePreview(previewPicture(request.raster), sink);
}

std::optional<ReadBack> readBack(const std::vector<std::uint8_t> &bytes, const ReadRequest &request)
{
    const Symbol::RgbImage image = Symbol::decodeJpeg(bytes.data(), bytes.size());
    // Each of the side x side cells takes the decoded pixel under its centre, turned to grey as
    // over white; the decoded width and height go back with it.
    GreyImage grey = sampled(image.width, image.height, request.side(), [&image](int x, int y) {
        const std::uint8_t *p = image.row(y) + 3 * x;
        return greyOver(p[0], p[1], p[2]);
    });
    return ReadBack{std::move(grey), image.width, image.height};
}

} // namespace

constinit const PictureFormat JpegFormat = {
    .name = "jpg",
    .names = Names,
    .fixedLook = PreviewLook,
    .painted = true,
    .lossy = true,
    .defaultMargin = 0,
    .reader = "the JPEG reader",
    .raster = paintedRaster,
    .write = write,
    .writePreview = writePreview,
    .readBack = readBack,
};

} // namespace Export
