#include "export/Pdf.h"

#include "symbol/SymbolRaster.h"
#include "toolkit/UserError.h"

#include <memory>
#include <string>

#include <cairo-pdf.h>
#include <cairo.h>

namespace Export {

namespace {

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using Context = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

void setColour(cairo_t *cr, const Colour &c)
{
    cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a / 255.0);
}

// The one drawing of the symbol, `unit` points a module.
void draw(cairo_t *cr, const Symbol::SymbolRaster &raster, const Appearance &appearance,
          double unit)
{
    const int m = raster.modules();
    if (appearance.background.a > 0) {
        setColour(cr, appearance.background);
        cairo_rectangle(cr, 0, 0, m * unit, m * unit);
        cairo_fill(cr);
    }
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

std::vector<std::uint8_t> pdfOf(const Symbol::SymbolRaster &raster, const Appearance &appearance,
                                int scale)
{
    const double side = pageSidePt(appearance, raster.modules(), scale, "PDF");
    std::vector<std::uint8_t> bytes;
    Surface surface(cairo_pdf_surface_create_for_stream(append, &bytes, side, side),
                    &cairo_surface_destroy);
    check(cairo_surface_status(surface.get()));
    // The same symbol gives the same bytes: no date of making in the file.
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATE_DATE, "");
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "orvane-qr-make");
    {
        Context cr(cairo_create(surface.get()), &cairo_destroy);
        draw(cr.get(), raster, appearance, side / raster.modules());
        check(cairo_status(cr.get()));
    }
    cairo_surface_finish(surface.get());
    check(cairo_surface_status(surface.get()));
    return bytes;
}

} // namespace Export
