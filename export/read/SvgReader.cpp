/*
 * Renders an SVG held in memory with librsvg onto a white cairo image of `side` x `side` pixels,
 * then turns each pixel into one grey byte in `grey`. The unique_ptr aliases release the handle,
 * surface and context on every return, failures included.
 */
#include "export/read/Readers.h"

#include "export/GreyImage.h"

#include <memory>

#include <cairo.h>
#include <librsvg/rsvg.h>

namespace Export {

namespace {

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using Context = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;
using Handle = std::unique_ptr<RsvgHandle, decltype(&g_object_unref)>;

} // namespace

bool svgAsGrey(std::span<const std::uint8_t> svg, int side, std::uint8_t *grey)
{
    GError *error = nullptr;
    const Handle handle(rsvg_handle_new_from_data(svg.data(), svg.size(), &error), &g_object_unref);
    if (!handle) {
        g_clear_error(&error);
        return false;
    }
    // RGB24 has no alpha: each pixel is a 32-bit word with red in bits 16 to 23, green in 8 to 15
    // and blue in 0 to 7, as the loop below reads them.
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, side, side),
                    &cairo_surface_destroy);
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        return false;
    {
        // The context lives only in this block, so it is destroyed before the surface is flushed
        // and read.
        const Context cr(cairo_create(surface.get()), &cairo_destroy);
        // Paper under whatever is transparent; cairo composes in sRGB.
        cairo_set_source_rgb(cr.get(), 1, 1, 1);
        cairo_paint(cr.get());
        const RsvgRectangle viewport{0, 0, double(side), double(side)};
        if (!rsvg_handle_render_document(handle.get(), cr.get(), &viewport, &error)) {
            g_clear_error(&error);
            return false;
        }
    }
    cairo_surface_flush(surface.get());
    const unsigned char *data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    // Rows are found by the stride, which may be more than 4 * side, while `grey` is packed at
    // `side` bytes a row.
    for (int y = 0; y < side; ++y) {
        const auto *row =
            reinterpret_cast<const std::uint32_t *>(data + std::size_t(y) * std::size_t(stride));
        for (int x = 0; x < side; ++x) {
            const std::uint32_t p = row[x];
            grey[std::size_t(y) * std::size_t(side) + std::size_t(x)] =
                greyOver(std::uint8_t(p >> 16), std::uint8_t(p >> 8), std::uint8_t(p));
        }
    }
    return true;
}

} // namespace Export
