// The PNG reader against a decoder of the format's rules written here (zlib
// for the inflating): PNG files of every colour type and bit depth, with
// palettes, transparency and a gamma to ignore, are built from the input,
// their rows filtered every way; each must read as its pixels composed over
// white in sRGB and sampled under the centres, an interlaced one not at all.
// Inputs as the bytes come only must not crash.

#include "export/PngReader.h"
#include "fuzz/FuzzInput.h"

#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

void put32(std::vector<std::uint8_t> &out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(std::uint8_t(value >> shift));
}

void chunk(std::vector<std::uint8_t> &file, const char *type, const std::vector<std::uint8_t> &data)
{
    put32(file, std::uint32_t(data.size()));
    const std::size_t start = file.size();
    file.insert(file.end(), type, type + 4);
    file.insert(file.end(), data.begin(), data.end());
    put32(file, std::uint32_t(crc32(0, file.data() + start, uInt(file.size() - start))));
}

struct Rgba16
{
    // Each channel scaled to 0..65535 from the file's bit depth.
    std::uint32_t r, g, b, a;
};

struct Png
{
    std::vector<std::uint8_t> file;
    int width = 0, height = 0;
    bool interlaced = false;
    std::vector<Rgba16> pixels; ///< as the rules say a viewer shows them
};

int paeth(int a, int b, int c)
{
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

Png build(FuzzInput &bytes)
{
    static const int depths[5][5] = {{1, 2, 4, 8, 16}, {8, 16, 8, 16, 8}, {1, 2, 4, 8, 8},
                                     {8, 16, 8, 16, 8}, {8, 16, 8, 16, 8}};
    static const int types[] = {0, 2, 3, 4, 6};
    static const int channelsOf[] = {1, 0, 3, 1, 2, 0, 4};
    const int kind = int(bytes.next() % 5);
    const int type = types[kind];
    const int depth = depths[kind][bytes.next() % 5];
    Png png;
    png.width = 1 + int(bytes.next() % 24);
    png.height = 1 + int(bytes.next() % 24);
    png.interlaced = bytes.next() % 16 == 0;
    const int channels = channelsOf[type];
    const int bits = channels * depth;
    const std::size_t rowBytes = (std::size_t(png.width) * std::size_t(bits) + 7) / 8;
    const int step = std::max(1, bits / 8); // the byte to the left, for filtering
    const std::uint32_t top = (1u << depth) - 1;

    std::vector<std::uint8_t> palette, alphas;
    int paletteSize = 0;
    if (type == 3) {
        paletteSize = 1 + int(bytes.next() % std::min(256u, top + 1));
        for (int i = 0; i < 3 * paletteSize; ++i)
            palette.push_back(std::uint8_t(bytes.next()));
    }
    // Transparency: a grey or a colour that is clear, or alphas of the palette.
    const bool clearKey = (type == 0 || type == 2 || type == 3) && bytes.next() % 2;
    std::vector<std::uint32_t> key;
    if (clearKey && type == 3) {
        const int count = 1 + int(bytes.next() % unsigned(paletteSize));
        for (int i = 0; i < count; ++i)
            alphas.push_back(std::uint8_t(bytes.next()));
    } else if (clearKey) {
        for (int c = 0; c < channels; ++c)
            key.push_back((bytes.next() << 8 | bytes.next()) & top);
    }

    // Rows: unfiltered samples first, from the input, then filtered.
    std::vector<std::vector<std::uint8_t>> raw(std::size_t(png.height),
                                               std::vector<std::uint8_t>(rowBytes));
    for (auto &row : raw)
        for (auto &byte : row)
            byte = std::uint8_t(bytes.next());
    if (type == 3) {
        // Indices within the palette.
        for (auto &row : raw)
            for (int x = 0; x < png.width; ++x) {
                const int shift = 8 - depth - (x * depth) % 8;
                std::uint8_t &byte = row[std::size_t(x) * std::size_t(depth) / 8];
                const unsigned index = (byte >> shift & top) % unsigned(paletteSize);
                byte = std::uint8_t((byte & ~(top << shift)) | index << shift);
            }
    }
    std::vector<std::uint8_t> filtered;
    for (int y = 0; y < png.height; ++y) {
        const int filter = int(bytes.next() % 5);
        filtered.push_back(std::uint8_t(filter));
        const std::vector<std::uint8_t> &row = raw[std::size_t(y)];
        const std::vector<std::uint8_t> *above = y > 0 ? &raw[std::size_t(y) - 1] : nullptr;
        const auto left = std::size_t(step);
        for (std::size_t i = 0; i < rowBytes; ++i) {
            const int a = i >= left ? row[i - left] : 0;
            const int b = above ? (*above)[i] : 0;
            const int c = above && i >= left ? (*above)[i - left] : 0;
            const int predicted[] = {0, a, b, (a + b) / 2, paeth(a, b, c)};
            filtered.push_back(std::uint8_t(row[i] - predicted[filter]));
        }
    }
    uLongf packedSize = compressBound(uLong(filtered.size()));
    std::vector<std::uint8_t> packed(packedSize);
    compress2(packed.data(), &packedSize, filtered.data(), uLong(filtered.size()),
              int(bytes.next() % 10));
    packed.resize(packedSize);

    png.file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    put32(header, std::uint32_t(png.width));
    put32(header, std::uint32_t(png.height));
    header.insert(header.end(), {std::uint8_t(depth), std::uint8_t(type), 0, 0,
                                 std::uint8_t(png.interlaced)});
    chunk(png.file, "IHDR", header);
    if (bytes.next() % 2) {
        std::vector<std::uint8_t> gamma; // colours are shown as written, whatever it says
        put32(gamma, 10000 + bytes.next() * 1000);
        chunk(png.file, "gAMA", gamma);
    }
    if (type == 3)
        chunk(png.file, "PLTE", palette);
    if (!alphas.empty()) {
        chunk(png.file, "tRNS", alphas);
    } else if (!key.empty()) {
        std::vector<std::uint8_t> data;
        for (const std::uint32_t k : key)
            data.insert(data.end(), {std::uint8_t(k >> 8), std::uint8_t(k)});
        chunk(png.file, "tRNS", data);
    }
    // The data in one chunk or two.
    const std::size_t split = bytes.next() % 2 ? packed.size() / 2 : packed.size();
    chunk(png.file, "IDAT", {packed.begin(), packed.begin() + std::ptrdiff_t(split)});
    if (split < packed.size())
        chunk(png.file, "IDAT", {packed.begin() + std::ptrdiff_t(split), packed.end()});
    chunk(png.file, "IEND", {});

    // The pixels, each channel to 16 bits.
    const auto sample = [&](const std::vector<std::uint8_t> &row, int index) -> std::uint32_t {
        if (depth == 16)
            return std::uint32_t(row[2 * std::size_t(index)]) << 8
                   | row[2 * std::size_t(index) + 1];
        const int bit = index * depth;
        return std::uint32_t(row[std::size_t(bit / 8)] >> (8 - depth - bit % 8)) & top;
    };
    const auto wide = [&](std::uint32_t value) { return value * 65535 / top; };
    for (int y = 0; y < png.height; ++y) {
        for (int x = 0; x < png.width; ++x) {
            std::uint32_t s[4] = {};
            for (int c = 0; c < channels; ++c)
                s[c] = sample(raw[std::size_t(y)], x * channels + c);
            Rgba16 p{};
            if (type == 3) {
                const std::uint8_t *rgb = &palette[3 * s[0]];
                const std::uint32_t alpha = s[0] < alphas.size() ? alphas[s[0]] : 255;
                p = {rgb[0] * 257u, rgb[1] * 257u, rgb[2] * 257u, alpha * 257u};
            } else if (type == 0 || type == 4) {
                p = {wide(s[0]), wide(s[0]), wide(s[0]), type == 4 ? wide(s[1]) : 65535};
            } else {
                p = {wide(s[0]), wide(s[1]), wide(s[2]), type == 6 ? wide(s[3]) : 65535};
            }
            if (!key.empty()) {
                bool clear = true;
                for (int c = 0; c < channels; ++c)
                    clear = clear && s[c] == key[std::size_t(c)];
                if (clear)
                    p.a = 0;
            }
            png.pixels.push_back(p);
        }
    }
    return png;
}

// The grey a viewer shows: the colour over white, then luma, rounded. From
// 8-bit channels exactly; wider ones are read at 8 bits, which moves a
// channel and the alpha by less than a level each, the grey by less than two.
int greyOf(const Rgba16 &p, bool eightBit)
{
    if (eightBit) {
        const std::uint64_t a = p.a / 257, over[3] = {p.r / 257 * a + 255 * (255 - a),
                                                     p.g / 257 * a + 255 * (255 - a),
                                                     p.b / 257 * a + 255 * (255 - a)};
        return int((299 * over[0] + 587 * over[1] + 114 * over[2] + 127500) / 255000);
    }
    const double a = p.a / 65535.0;
    const auto over = [a](std::uint32_t c) { return c / 65535.0 * a + (1 - a); };
    return int(255 * (0.299 * over(p.r) + 0.587 * over(p.g) + 0.114 * over(p.b)) + 0.5);
}

int centre(int i, int length, int side)
{
    return int((2 * std::int64_t(i) + 1) * length / (2 * std::int64_t(side)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzInput bytes(data, size);
    const int side = 1 + int(bytes.next() % 40);
    if (bytes.next() % 4 == 0) {
        const std::string rest = bytes.rest();
        Export::readPng({rest.begin(), rest.end()}, side); // whatever it says, it says it safely
        return 0;
    }
    const Png png = build(bytes);
    int width = 0, height = 0;
    const std::optional<Export::GreyImage> image = Export::readPng(png.file, side, &width, &height);
    if (png.interlaced) {
        if (image)
            std::abort();
        return 0;
    }
    if (!image || width != png.width || height != png.height || image->width != side
        || image->height != side)
        std::abort();
    const bool eightBit = png.file[24] <= 8; // the bit depth in the header
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const Rgba16 &p =
                png.pixels[std::size_t(centre(y, png.height, side)) * std::size_t(png.width)
                           + std::size_t(centre(x, png.width, side))];
            if (std::abs(image->at(x, y) - greyOf(p, eightBit)) > (eightBit ? 0 : 2))
                std::abort();
        }
    }
    return 0;
}
