/*
 * Builds a one-page PDF of the symbol by hand. drawing() makes the content stream in module units,
 * states() makes graphics states for translucent colours, and pdfOf() adds an optional logo as
 * image XObjects. pdfOf() then writes the numbered objects, recording each one's byte offset in
 * the cross-reference table. Object numbers come from each object's place in the list (catalog 1,
 * pages 2, page 3, content 4, info 5, logo 6, soft mask 7), and the references written inside the
 * objects rely on that order.
 */
#include "export/Pdf.h"

#include "base/UserError.h"
#include "export/Deflate.h"
#include "export/PictureSink.h"
#include "export/ProgramReader.h"
#include "symbol/SymbolRaster.h"

#include <cstdio>
#include <new>
#include <string>

namespace Export {

namespace {

// `data` packed by deflate in a zlib stream, as PDF's FlateDecode takes it.
std::string deflated(const std::string &data)
{
    try {
        // Deflate level 6. An allocation failure below becomes a user error, whether it happens
        // while packing the page or a logo image.
        const std::vector<std::uint8_t> packed = zlibPacked(6, data.data(), data.size());
        return {packed.begin(), packed.end()};
    } catch (const std::bad_alloc &) {
        throw Base::UserError("Cannot make the picture: out of memory");
    }
}

// The page's drawing in module units, rows counted from the top as in the
// symbol: the transform is the one inexact number, every run is whole.
std::string drawing(const Symbol::SymbolRaster &raster, const Appearance &appearance,
                    double side)
{
    const int m = raster.modules();
    // The one transform scales module units to points, side / m each way: a 72 pt page of 25
    // modules gives 2.88 pt a module.
    std::string out = decimal(side / m, 6) + " 0 0 " + decimal(side / m, 6) + " 0 0 cm\n";
    const auto paint = [&out](const Colour &c, const char *state) {
        // A translucent colour selects the /Back or /Fore graphics state first; these names must
        // match the ones states() defines.
        if (!c.opaque())
            out.append("/").append(state).append(" gs ");
        out.append(colourComponents(c)).append(" rg\n");
    };
    // A background of alpha 0 is not painted at all, so nothing lies under the symbol.
    if (appearance.background.a > 0) {
        paint(appearance.background, "Back");
        out.append("0 0 ").append(std::to_string(m)).append(" ").append(std::to_string(m));
        out.append(" re f\n");
    }
    paint(appearance.foreground, "Fore");
    raster.matrix().forEachDarkRun([&out, m](int x, int y, int length) {
        // PDF's y axis rises from the bottom while raster rows count from the top, so row y is
        // drawn at m - 1 - y: with 21 modules, row 0 lands at 20.
        out.append(std::to_string(x)).append(" ").append(std::to_string(m - 1 - y)).append(" ");
        out.append(std::to_string(length)).append(" 1 re\n");
    });
    // One fill covers every run, all in the foreground colour set just before them.
    out.append("f\n");
    return out;
}

// The transparency of the translucent colours, as named graphics states.
std::string states(const Appearance &appearance)
{
    std::string out;
    for (const auto &[colour, name] : {std::pair{appearance.background, "Back"},
                                       std::pair{appearance.foreground, "Fore"}}) {
        // Only translucent colours get an entry. The fill alpha is a / 255 to 4 decimals: 128
        // gives about 0.502.
        if (!colour.opaque())
            out.append(" /").append(name).append(" << /ca ").append(decimal(colour.a / 255.0, 4))
                .append(" >>");
    }
    // When both colours are opaque this is empty, and the page's Resources get no ExtGState
    // dictionary.
    return out.empty() ? out : " /ExtGState <<" + out + " >>";
}

} // namespace

std::vector<std::uint8_t> pdfOf(const Symbol::SymbolRaster &raster, const Appearance &appearance,
                                int scale, const Logo *logo, const LogoPad &pad)
{
    // Throws when the page side falls outside the allowed range.
    const double side = pageSidePt(appearance, raster.modules(), scale, "PDF");
    const std::string box = decimal(side, 4);
    std::string page = drawing(raster, appearance, side);
    std::string resources = states(appearance);
    std::vector<std::string> images;
    if (logo) {
        // The logo's pixels as an image, its transparency a soft mask, drawn
        // in module units (rows from the bottom) into its room in the pad.
        const Rgba pixels = logo->embedded();
        const LogoBox at = logoBox(pad, logo->aspect());
        const int m = raster.modules();
        page.append("q ").append(decimal(at.width, 4)).append(" 0 0 ");
        page.append(decimal(at.height, 4)).append(" ").append(decimal(at.x, 4)).append(" ");
        // The logo's box is flipped like the runs: its bottom edge sits at m - y - height, so with
        // m 25, y 9 and height 7 it is at 9.
        page.append(decimal(m - at.y - at.height, 4)).append(" cm /Logo Do Q\n");
        std::string rgb, alpha;
        bool translucent = false;
        // Splits each 4-byte RGBA pixel into a 3-byte RGB stream and a 1-byte alpha stream. Any
        // alpha other than 255 makes the logo translucent.
        for (std::size_t i = 0; i < pixels.pixels.size(); i += 4) {
            rgb.append(reinterpret_cast<const char *>(&pixels.pixels[i]), 3);
            alpha += char(pixels.pixels[i + 3]);
            translucent = translucent || pixels.pixels[i + 3] != 255;
        }
        const std::string size = " /Width " + std::to_string(pixels.width) + " /Height "
                                 + std::to_string(pixels.height)
                                 + " /BitsPerComponent 8 /Filter /FlateDecode";
        const auto image = [&size](const char *space, const std::string &extra,
                                   const std::string &data) {
            const std::string packed = deflated(data);
            return "<< /Type /XObject /Subtype /Image /ColorSpace /" + std::string(space) + size
                   + extra + " /Length " + std::to_string(packed.size()) + " >>\nstream\n"
                   + packed + "\nendstream";
        };
        // The soft mask is referenced as object 7 only when the logo is translucent. An opaque
        // logo adds one object, and there is no object 7.
        images.push_back(image("DeviceRGB", translucent ? " /SMask 7 0 R" : "", rgb));
        if (translucent)
            images.push_back(image("DeviceGray", "", alpha));
        // The logo image is object 6 because images are appended after the five fixed objects.
        resources += " /XObject << /Logo 6 0 R >>";
    }
    const std::string content = deflated(page);
    std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + box + " " + box
            + "] /Resources <<" + resources + " >> /Contents 4 0 R >>",
        "<< /Length " + std::to_string(content.size()) + " /Filter /FlateDecode >>\nstream\n"
            + content + "\nendstream",
        // No date of making: the same symbol gives the same bytes.
        "<< /Creator (orvane-qr-make) /Producer (orvane-qr-make) >>",
    };
    objects.insert(objects.end(), images.begin(), images.end());
    // /Size counts the free entry 0 as well as the objects.
    const std::string count = std::to_string(objects.size() + 1);
    // The second header line is a comment of high bytes, the usual PDF marker of a binary file.
    std::string out = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    std::string table = "xref\n0 " + count + "\n0000000000 65535 f \n";
    for (std::size_t i = 0; i < objects.size(); ++i) {
        char entry[24];
        // Each offset is the output size just before "N 0 obj". It is written as 10 digits, which
        // makes every entry the 20 bytes the table format requires.
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", out.size());
        table += entry;
        out.append(std::to_string(i + 1)).append(" 0 obj\n").append(objects[i]);
        out.append("\nendobj\n");
    }
    // startxref must give the byte where the table begins, which is just after the last object.
    const std::size_t tableAt = out.size();
    out.append(table).append("trailer\n<< /Size " + count + " /Root 1 0 R /Info 5 0 R >>\nstartxref\n");
    out.append(std::to_string(tableAt)).append("\n%%EOF\n");
    return {out.begin(), out.end()};
}

namespace {

constexpr std::string_view Names[] = {"pdf"};

void write(const PictureRequest &request, PictureSink &sink)
{
    sink.writeAll(
        pdfOf(request.raster, request.appearance, request.scale, request.logo, request.pad));
}

std::optional<ReadBack> readBack(const std::vector<std::uint8_t> &pdf, const ReadRequest &request)
{
    // Rendered back at the request's side in pixels.
    return ReadBack{readPdf(pdf, request.side())};
}

} // namespace

// Uses the drawn raster at one pixel a module, so the request's scale only sets the page size
// through pageSidePt.
constinit const PictureFormat PdfFormat = {
    .name = "pdf",
    .names = Names,
    .takes = {.colours = true, .dpi = true, .size = true, .logo = true},
    .reader = "pdftoppm",
    .raster = drawnRaster,
    .write = write,
    .readBack = readBack,
};

} // namespace Export
