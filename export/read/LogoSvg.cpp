// An SVG logo measured and drawn, through librsvg and cairo.

#include "export/read/Readers.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <cairo.h>
#include <librsvg/rsvg.h>

namespace Export {

namespace {

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using Context = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;
using Handle = std::unique_ptr<RsvgHandle, decltype(&g_object_unref)>;

// librsvg's reason, in one line, for a message of one line.
void explain(GError *error, const char *otherwise, std::string *why)
{
    // With no place for the reason there is nothing to do; otherwise librsvg's message, or the
    // fallback, is copied and flattened.
    if (!why)
        return;
    *why = error && error->message ? error->message : otherwise;
    // Line breaks become spaces and trailing spaces are dropped, so a message ending in a newline
    // gives one line with nothing after its last word.
    for (char &c : *why)
        c = c == '\n' || c == '\r' ? ' ' : c;
    while (!why->empty() && why->back() == ' ')
        why->pop_back();
}

// Read from memory with no base file: librsvg loads no resource it names.
Handle handleOf(std::string_view svg, std::string *why)
{
    GError *error = nullptr;
    Handle handle(rsvg_handle_new_from_data(reinterpret_cast<const guint8 *>(svg.data()),
                                            gsize(svg.size()), &error),
                  &g_object_unref);
    // A null handle means librsvg refused the data; the error, if set, carries its reason and is
    // freed below in either case.
    if (!handle)
        explain(error, "not an SVG document", why);
    g_clear_error(&error);
    return handle;
}

} // namespace

bool svgLogoSize(std::string_view svg, double &outWidth, double &outHeight, std::string &why)
{
    const Handle handle = handleOf(svg, &why);
    if (!handle)
        return false;
    double width = 0, height = 0;
    // When librsvg cannot give a size in pixels, the view box's size stands in: viewBox "0 0 24
    // 16" gives 24 x 16.
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle.get(), &width, &height)) {
        gboolean hasWidth = false, hasHeight = false, hasViewBox = false;
        RsvgLength w{}, h{};
        RsvgRectangle box{};
        rsvg_handle_get_intrinsic_dimensions(handle.get(), &hasWidth, &w, &hasHeight, &h,
                                             &hasViewBox, &box);
        if (!hasViewBox) {
            why = "it gives neither a size in pixels nor a view box";
            return false;
        }
        width = box.width;
        height = box.height;
    }
    // Written as a negated test so that NaN, which fails every comparison, is refused along with
    // zero, negative and infinite sizes.
    if (!(width > 0 && height > 0 && std::isfinite(width) && std::isfinite(height))) {
        why = "it is 0 x 0";
        return false;
    }
    outWidth = width;
    outHeight = height;
    return true;
}

bool svgLogoPixels(std::string_view svg, int width, int height, std::uint8_t *rgba,
                   std::string &why)
{
    const Handle handle = handleOf(svg, &why);
    // The handle is made first, so an unreadable document reports librsvg's reason; a bad size
    // alone leaves why untouched.
    if (!handle || width < 1 || height < 1)
        return false;
    const Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height),
                          &cairo_surface_destroy);
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        why = "cairo cannot make a picture of that size";
        return false;
    }
    {
        const Context cr(cairo_create(surface.get()), &cairo_destroy);
        // The whole document is fitted into a viewport the size of the picture.
        const RsvgRectangle viewport{0, 0, double(width), double(height)};
        GError *error = nullptr;
        const bool drawn = rsvg_handle_render_document(handle.get(), cr.get(), &viewport, &error);
        if (!drawn)
            explain(error, "librsvg cannot draw it", &why);
        g_clear_error(&error);
        if (!drawn)
            return false;
    }
    cairo_surface_flush(surface.get());
    const unsigned char *data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < height; ++y) {
        const auto *row = reinterpret_cast<const std::uint32_t *>(data + std::size_t(y) * std::size_t(stride));
        for (int x = 0; x < width; ++x) {
            // Cairo's pixels are premultiplied.
            const std::uint32_t p = row[x];
            // Alpha is the top byte of each native-endian word, above red, green and blue.
            const unsigned a = p >> 24;
            std::uint8_t *q = &rgba[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
            for (int c = 0; c < 3; ++c) {
                const unsigned v = (p >> (16 - 8 * c)) & 0xFF;
                // Undoes premultiplication with rounding: a = 128 and v = 64 gives (16320 + 64) /
                // 128 = 128. A fully transparent pixel becomes black.
                q[c] = a == 0 ? 0 : std::uint8_t(std::min(255u, (v * 255 + a / 2) / a));
            }
            // rgba holds width * height * 4 bytes in red, green, blue, alpha order, with rows
            // packed and no padding.
            q[3] = std::uint8_t(a);
        }
    }
    return true;
}

} // namespace Export
