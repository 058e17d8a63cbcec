/*
 * Turns a PNG or SVG file into a Logo and places it on a symbol. fromFile reads a bounded regular
 * file and hands it to fromBytes. fromBytes tells the kind by the PNG signature and checks a PNG's
 * header before decoding it. It screens an SVG for outside references, both raw and with character
 * references written out, before measuring and test-rendering it. at and embedded resample the
 * logo for pictures; maxLogoPercent, logoPad and logoBox size the light square of modules and the
 * rectangle inside it that the logo is drawn into.
 */
#include "export/Logo.h"

#include "base/UserError.h"
#include "export/Png.h"
#include "files/FileRead.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace Export {

namespace {

[[noreturn]] void refuse(const std::string &why)
{
    throw Base::UserError(why);
}

// Reads the four bytes at `at` as an unsigned integer, most significant byte first; the caller
// must have checked that they exist.
std::uint32_t bigEndian(const std::string &bytes, std::size_t at)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

Rgba decodePng(const std::string &bytes)
{
    // The header first: nothing is made for a picture of absurd size.
    if (bytes.size() < 33 || bytes.compare(12, 4, "IHDR") != 0)
        refuse("the PNG file is cut short or has no header");
    // The IHDR data follows the 8-byte signature, the chunk length and the chunk type, so width
    // sits at 16 and height at 20; 33 bytes is the signature plus a whole IHDR chunk with its CRC.
    const std::uint32_t width = bigEndian(bytes, 16), height = bigEndian(bytes, 20);
    if (width == 0 || height == 0)
        refuse("the PNG picture is " + std::to_string(width) + " x " + std::to_string(height)
               + " pixels");
    if (width > MaxLogoSide || height > MaxLogoSide)
        refuse("the PNG picture is " + std::to_string(width) + " x " + std::to_string(height)
               + " pixels, and a logo may have at most " + std::to_string(MaxLogoSide) + " x "
               + std::to_string(MaxLogoSide));
    std::string why;
    std::optional<Rgba> pixels = pngPixels(bytes, why);
    if (!pixels)
        refuse("the PNG file is damaged or cut short (" + why + ")");
    return std::move(*pixels);
}

// Only the text side is lowered before comparing, so `prefix` must be given in lower case; a
// prefix that runs past the end never matches.
bool startsWith(std::string_view text, std::size_t at, std::string_view prefix)
{
    if (at > text.size() || text.size() - at < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        const char c = text[at + i];
        if ((c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c) != prefix[i])
            return false;
    }
    return true;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::size_t pastBlanks(std::string_view svg, std::size_t at)
{
    while (at < svg.size() && isBlank(svg[at]))
        ++at;
    return at;
}

// Where a value after `at` begins: past blanks and an opening quote.
std::size_t valueAt(std::string_view svg, std::size_t at)
{
    at = pastBlanks(svg, at);
    if (at < svg.size() && (svg[at] == '"' || svg[at] == '\''))
        ++at;
    return at;
}

// A reference to something outside the document: anything but a fragment
// of it or a data: URI.
bool outside(std::string_view svg, std::size_t at)
{
    while (at < svg.size() && isBlank(svg[at]))
        ++at;
    return !(startsWith(svg, at, "#") || startsWith(svg, at, "data:"));
}

// The first reference to anything outside the document (href, xlink:href,
// url(), @import, an external entity, XInclude), or an empty text.
std::string externalReference(std::string_view svg)
{
    for (std::size_t at = 0; at < svg.size(); ++at) {
        // Up to 40 characters from the match, shown in the refusal.
        const auto excerpt = [&svg, at] { return std::string(svg.substr(at, 40)); };
        // Scanning every position also catches xlink:href and any other name ending in href;
        // blanks may stand before the equals sign.
        if (startsWith(svg, at, "href")) {
            const std::size_t equals = pastBlanks(svg, at + 4);
            if (equals < svg.size() && svg[equals] == '=' && outside(svg, valueAt(svg, equals + 1)))
                return excerpt();
        } else if (startsWith(svg, at, "url(")) {
            if (outside(svg, valueAt(svg, at + 4)))
                return excerpt();
        } else if (startsWith(svg, at, "@import") || startsWith(svg, at, "<!entity")
                   || startsWith(svg, at, "xinclude") || startsWith(svg, at, "data:image/svg")) {
            // Entities and inclusions may bring in files; an SVG inside the
            // SVG would escape this check.
            return excerpt();
        }
    }
    return {};
}

// The document with its character references (&#117; &#x75;) to ASCII
// characters written out, as the XML parser will read them.
std::string referencesWrittenOut(std::string_view svg)
{
    std::string out;
    out.reserve(svg.size());
    for (std::size_t at = 0; at < svg.size(); ++at) {
        // Looks only at a numeric reference with at least one character after '&#'; digits are
        // collected while fewer than twelve characters from the '&' are used.
        if (svg[at] == '&' && at + 2 < svg.size() && svg[at + 1] == '#') {
            const bool hex = svg[at + 2] == 'x' || svg[at + 2] == 'X';
            std::size_t end = at + (hex ? 3 : 2);
            unsigned value = 0;
            while (end < svg.size() && end - at < 12
                   && std::isxdigit(static_cast<unsigned char>(svg[end]))
                   && (hex || std::isdigit(static_cast<unsigned char>(svg[end])))) {
                const char c = svg[end++];
                value = value * (hex ? 16u : 10u)
                        + unsigned(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
            }
            // Written out only when it ends in ';' and names a character from 1 to 127, so
            // &#104;ref becomes href for the second search; anything else is copied unchanged.
            if (end < svg.size() && svg[end] == ';' && value > 0 && value < 0x80) {
                out += char(value);
                at = end;
                continue;
            }
        }
        out += svg[at];
    }
    return out;
}

} // namespace

Logo Logo::fromBytes(std::string bytes)
{
    Logo logo;
    static const char signature[] = "\x89PNG\r\n\x1a\n";
    if (bytes.empty())
        refuse("the file is empty");
    if (bytes.compare(0, 8, signature, 8) == 0) {
        logo.m_pixels = decodePng(bytes);
        logo.m_aspect = double(logo.m_pixels.width) / logo.m_pixels.height;
        return logo;
    }
    // A UTF-8 byte order mark and leading blanks are skipped, so the first real character must be
    // '<'; the text must also contain <svg and no NUL byte.
    std::size_t at = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    while (at < bytes.size() && isBlank(bytes[at]))
        ++at;
    if (at == bytes.size() || bytes[at] != '<' || bytes.find("<svg") == std::string::npos
        || bytes.find('\0') != std::string::npos)
        refuse("it is neither a PNG nor an SVG picture");
    // CSS escapes could spell a reference that no text search finds.
    if (bytes.find('\\') != std::string::npos)
        refuse("the SVG holds a backslash, which CSS takes as an escape: a logo may not use "
               "them");
    // Searched raw first and, only when that finds nothing, again with character references
    // written out, so a reference spelled with &#...; is still refused.
    std::string reference = externalReference(bytes);
    if (reference.empty())
        reference = externalReference(referencesWrittenOut(bytes));
    if (!reference.empty()) {
        std::string shown;
        for (const char c : reference)
            shown += isBlank(c) ? ' ' : c;
        refuse("the SVG refers to something outside itself (\"" + shown
               + "...\"): a logo may use only its own #fragments and data: URIs");
    }
    std::string why;
    const auto size = svgSize(bytes, why);
    if (!size)
        refuse("the SVG cannot be read: " + why);
    // svgSize gives width then height; the aspect must lie between 1/1000 and 1000.
    logo.m_aspect = size->first / size->second;
    if (logo.m_aspect < 1e-3 || logo.m_aspect > 1e3)
        refuse("the SVG picture is " + std::to_string(std::lround(size->first)) + " x "
               + std::to_string(std::lround(size->second)) + ": too narrow to show");
    // Rendered once now, so that one that librsvg cannot draw is refused
    // before any picture is made.
    if (!renderSvg(bytes, 16, 16, &why))
        refuse("the SVG cannot be drawn: " + why);
    logo.m_svg = std::move(bytes);
    return logo;
}

Logo Logo::fromFile(const std::string &path)
{
    int error = 0;
    // One byte more than the limit is asked for, so a longer file is told apart from one exactly
    // at the limit.
    std::optional<std::string> bytes = Files::readRegularFile(path, MaxLogoBytes + 1, &error);
    const std::string head = "cannot use the logo " + path + ": ";
    if (!bytes) {
        // EINVAL from the reader is reported as not a regular file; other errors are reported by
        // their system text.
        throw Base::UserError(head
                              + (error == EINVAL ? std::string("it is not a regular file")
                                                 : std::string(std::strerror(error))));
    }
    if (bytes->size() > MaxLogoBytes)
        throw Base::UserError(head + "it is larger than "
                              + std::to_string(MaxLogoBytes >> 20) + " MiB");
    try {
        return fromBytes(std::move(*bytes));
    } catch (const Base::UserError &why) {
        throw Base::UserError(head + why.what());
    }
}

Rgba Logo::at(int width, int height) const
{
    // Zero-filled, so pixels outside the fitted logo stay fully transparent.
    Rgba out{width, height,
             std::vector<std::uint8_t>(std::size_t(width) * std::size_t(height) * 4)};
    if (isSvg()) {
        // An SVG logo is rendered by renderSvg at the full requested size and returned as it
        // comes.
        std::optional<Rgba> drawn = renderSvg(m_svg, width, height);
        if (!drawn)
            throw Base::UserError("the SVG logo cannot be drawn");
        return std::move(*drawn);
    }
    // Fitted, centred: each pixel the mean (by alpha) of the logo's pixels
    // under it, or the one under its centre when it is magnified.
    const double scale = std::min(double(width) / m_pixels.width, double(height) / m_pixels.height);
    const int w = std::clamp(int(std::lround(m_pixels.width * scale)), 1, width);
    const int h = std::clamp(int(std::lround(m_pixels.height * scale)), 1, height);
    const int left = (width - w) / 2, top = (height - h) / 2;
    const std::int64_t sw = m_pixels.width, sh = m_pixels.height;
    for (int y = 0; y < h; ++y) {
        // The block [y0, y1) holds at least one source row, so a magnified logo (say 10 pixels
        // into 100) takes the single row under each output row.
        const std::int64_t y0 = y * sh / h, y1 = std::max(y0 + 1, (y + 1) * sh / h);
        for (int x = 0; x < w; ++x) {
            const std::int64_t x0 = x * sw / w, x1 = std::max(x0 + 1, (x + 1) * sw / w);
            double sum[4] = {0, 0, 0, 0};
            for (std::int64_t sy = y0; sy < y1; ++sy) {
                for (std::int64_t sx = x0; sx < x1; ++sx) {
                    const std::uint8_t *p = &m_pixels.pixels[std::size_t(sy * sw + sx) * 4];
                    for (int c = 0; c < 3; ++c)
                        sum[c] += double(p[c]) * p[3];
                    sum[3] += p[3];
                }
            }
            const std::size_t pixel =
                std::size_t(top + y) * std::size_t(width) + std::size_t(left + x);
            std::uint8_t *q = &out.pixels[pixel * 4];
            const double count = double((y1 - y0) * (x1 - x0));
            // Colours are alpha-weighted means, so transparent pixels lend no colour; alpha is the
            // plain mean over the block, and a wholly transparent block comes out black at alpha
            // 0.
            for (int c = 0; c < 3; ++c)
                q[c] = sum[3] > 0 ? std::uint8_t(std::lround(sum[c] / sum[3])) : 0;
            q[3] = std::uint8_t(std::lround(sum[3] / count));
        }
    }
    return out;
}

Rgba Logo::embedded() const
{
    // A PNG logo already within EmbeddedLogoSide is returned unchanged; otherwise the longer side
    // becomes EmbeddedLogoSide, so aspect 2 gives 256 x 128 and aspect 0.5 gives 128 x 256.
    if (!isSvg() && std::max(m_pixels.width, m_pixels.height) <= EmbeddedLogoSide)
        return m_pixels;
    const int width = std::max(1, int(std::lround(m_aspect >= 1 ? EmbeddedLogoSide
                                                                : EmbeddedLogoSide * m_aspect)));
    const int height = std::max(1, int(std::lround(m_aspect >= 1 ? EmbeddedLogoSide / m_aspect
                                                                 : EmbeddedLogoSide)));
    return at(width, height);
}

std::vector<std::uint8_t> Logo::png() const
{
    return rgbaPng(m_pixels.width, m_pixels.height, m_pixels.pixels.data());
}

int maxLogoPercent(Symbol::Level level)
{
    switch (level) {
    case Symbol::Level::L:
        return 0;
    case Symbol::Level::M:
        return 38; // 0.38^2 = 14 % of the symbol
    case Symbol::Level::Q:
        return 50; // 25 %
    case Symbol::Level::H:
        break;
    }
    return 54; // 29 %
}

namespace {

// The pad's side in modules: the most whole modules within `percent` of the
// symbol's side, of its parity, so that the pad sits in the middle.
int padSide(int core, int percent)
{
    // Example: core 37 at 50 % gives 18, whose parity differs from 37, so 17; core 21 at 50 %
    // gives 10, so 9.
    const int side = core * percent / 100;
    return side % 2 == core % 2 ? side : side - 1;
}

// The finder patterns with their separators and the format information lie
// in the first and last 9 rows and columns, the timing patterns in the 7th.
constexpr int Reserved = 9;

} // namespace

LogoPad logoPad(int modules, int margin, int percent, int ring)
{
    const int core = modules - 2 * margin;
    const int side = padSide(core, percent);
    if (side < 1)
        refuse("a logo of " + std::to_string(percent) + " % of this symbol's "
               + std::to_string(core) + " modules is less than one module: give a larger "
               + "--logo-size");
    // When the centred pad would reach into the 9 reserved modules, the largest percent that still
    // fits is found by stepping down from the one asked for, and is offered in the message.
    if ((core - side) / 2 < Reserved) {
        int most = percent;
        while (most > 1 && (core - padSide(core, most)) / 2 < Reserved)
            --most;
        refuse("a logo of " + std::to_string(percent) + " % would cover the finder, timing or "
               + "format patterns of this symbol of " + std::to_string(core) + " modules: "
               + (padSide(core, most) >= 1 ? "at most --logo-size " + std::to_string(most)
                                           : std::string("it is too small for a logo"))
               + ", or a longer text");
    }
    // Widening by `ring` stops at the reserved bands, and side is what lies symmetrically between.
    // Example: modules 45, margin 4 and percent 50 give core 37, pad 17 and first 14; ring 2 gives
    // max(12, 13) = 13 and side 19.
    const int first = std::max(margin + (core - side) / 2 - ring, margin + Reserved);
    return {first, modules - 2 * first};
}

LogoBox logoBox(const LogoPad &pad, double aspect)
{
    // Half a module of the pad shows around the logo.
    const double room = pad.side > 1 ? pad.side - 1.0 : pad.side;
    const double inset = (pad.side - room) / 2;
    const double width = aspect >= 1 ? room : room * aspect;
    const double height = aspect >= 1 ? room / aspect : room;
    return {pad.first + inset + (room - width) / 2, pad.first + inset + (room - height) / 2,
            width, height};
}

std::string base64(const std::uint8_t *data, std::size_t size)
{
    static const char digits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((size + 2) / 3 * 4);
    // Each three input bytes give four characters; a final one or two bytes give two or three
    // characters, padded with '=' to four.
    for (std::size_t i = 0; i < size; i += 3) {
        const std::uint32_t n = std::uint32_t(data[i]) << 16
                                | (i + 1 < size ? std::uint32_t(data[i + 1]) << 8 : 0)
                                | (i + 2 < size ? data[i + 2] : 0u);
        out += digits[n >> 18];
        out += digits[(n >> 12) & 63];
        out += i + 1 < size ? digits[(n >> 6) & 63] : '=';
        out += i + 2 < size ? digits[n & 63] : '=';
    }
    return out;
}

} // namespace Export
