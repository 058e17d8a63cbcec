/*
 * Draws the symbol with cairo into either a PDF or EPS stream or an in-memory raster, both through
 * the same draw routine. vectorOf sizes the page in points and collects cairo's output in a byte
 * vector through append. Any cairo failure becomes a UserError through check. greyOfDrawing paints
 * white paper first, draws at whole pixels a module, and reduces the result to luma.
 */
#include "export/Vector.h"

#include "symbol/SymbolRaster.h"
#include "toolkit/UserError.h"

#include <cstring>
#include <memory>
#include <string>

#include <cairo-pdf.h>
#include <cairo-ps.h>
#include <cairo.h>

namespace Export {

namespace {

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using Context = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

void setColour(cairo_t *cr, const Colour &c)
{
    cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a / 255.0);
}

// The one drawing of the symbol, `unit` device units a module.
void draw(cairo_t *cr, const Symbol::SymbolRaster &raster, const Appearance &appearance,
          double unit)
{
    const int m = raster.modules();
    // Antialiasing is off so module edges are drawn hard, with no blending along them.
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    if (appearance.background.a > 0) {
        setColour(cr, appearance.background);
        cairo_rectangle(cr, 0, 0, m * unit, m * unit);
        cairo_fill(cr);
    }
    // Every run is added to one path, which is filled once, so all dark modules form a single path
    // in one colour.
    raster.forEachDarkRun([cr, unit](int x, int y, int length) {
        cairo_rectangle(cr, x * unit, y * unit, length * unit, unit);
    });
    setColour(cr, appearance.foreground);
    cairo_fill(cr);
}

cairo_status_t append(void *closure, const unsigned char *data, unsigned int length)
{
    auto *bytes = static_cast<std::vector<std::uint8_t> *>(closure);
    bytes->insert(bytes->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

void check(cairo_status_t status)
{
    if (status != CAIRO_STATUS_SUCCESS)
        throw Toolkit::UserError(std::string("Cannot make the picture: ")
                                 + cairo_status_to_string(status));
}

} // namespace

std::vector<std::uint8_t> vectorOf(const Symbol::SymbolRaster &raster, const Appearance &appearance,
                                   VectorKind kind)
{
    // Converts millimetres to points: 0.5 mm a module gives 0.5 / 25.4 * 72, about 1.417 pt.
    const double unit = moduleMm(appearance, raster.modules(), raster.scale()) / 25.4 * 72;
    const double side = unit * raster.modules();
    std::vector<std::uint8_t> bytes;
    // Both surfaces write through append into bytes. bytes is declared first, so it outlives the
    // surface that writes into it.
    Surface surface(kind == VectorKind::Pdf
                        ? cairo_pdf_surface_create_for_stream(append, &bytes, side, side)
                        : cairo_ps_surface_create_for_stream(append, &bytes, side, side),
                    &cairo_surface_destroy);
    check(cairo_surface_status(surface.get()));
    // EPS is a PostScript surface flagged as encapsulated; every other kind gets the PDF metadata.
    if (kind == VectorKind::Eps) {
        cairo_ps_surface_set_eps(surface.get(), 1);
    } else {
        // The same symbol gives the same bytes: no date of making in the file.
        cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATE_DATE, "");
        cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR,
                                       "orvane-qr-make");
    }
    {
        Context cr(cairo_create(surface.get()), &cairo_destroy);
        draw(cr.get(), raster, appearance, unit);
        // The context's status is checked before the context is destroyed. The surface's status is
        // checked after finish, which writes the rest of the file.
        check(cairo_status(cr.get()));
    }
    cairo_surface_finish(surface.get());
    check(cairo_surface_status(surface.get()));
    return bytes;
}

std::vector<std::uint8_t> greyOfDrawing(const Symbol::SymbolRaster &raster,
                                        const Appearance &appearance, int pixels)
{
    const int side = raster.modules() * pixels;
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, side, side),
                    &cairo_surface_destroy);
    check(cairo_surface_status(surface.get()));
    {
        Context cr(cairo_create(surface.get()), &cairo_destroy);
        // Paper under whatever is transparent.
        cairo_set_source_rgb(cr.get(), 1, 1, 1);
        cairo_paint(cr.get());
        draw(cr.get(), raster, appearance, pixels);
    }
    cairo_surface_flush(surface.get());
    const unsigned char *data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    std::vector<std::uint8_t> grey(std::size_t(side) * side);
    for (int y = 0; y < side; ++y) {
        // Each RGB24 pixel is one 32-bit word with red, green and blue in bits 16–23, 8–15 and
        // 0–7; stride may exceed side * 4.
        const auto *row = reinterpret_cast<const std::uint32_t *>(data + std::size_t(y) * stride);
        for (int x = 0; x < side; ++x) {
            const std::uint32_t p = row[x];
            // Computes Rec. 601 luma in integers: pure red gives 255 * 299 / 1000 = 76.
            grey[std::size_t(y) * side + x] =
                std::uint8_t((((p >> 16) & 0xFF) * 299 + ((p >> 8) & 0xFF) * 587 + (p & 0xFF) * 114)
                             / 1000);
        }
    }
    return grey;
}

} // namespace Export
