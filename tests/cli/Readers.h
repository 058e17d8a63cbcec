#pragma once

// Readers of our own pictures that owe nothing to the maker: zbarimg,
// rsvg-convert, pdftoppm, gs and pngcheck run as programs, libpng's own
// simplified reader.

#include "symbol/RgbImage.h"
#include "tests/cli/Maker.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <png.h>

namespace TestSupport {

/// What `command` writes on standard output, and its exit status.
inline std::string commandOutput(const std::string &command, int *status = nullptr)
{
    std::string out;
    FILE *pipe = popen(command.c_str(), "r");
    if (!pipe)
        return out;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, n);
    const int result = pclose(pipe);
    if (status)
        *status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
    return out;
}

/// What zbarimg reads in a picture file (PNG or PGM): the text it shows
/// (after its own character-set guess), or with `bytes` the data bytes as
/// they are; nullopt when it reads nothing.
inline std::optional<std::string> zbarRead(const std::string &file, bool bytes = false)
{
    int status = 0;
    const std::string options = bytes ? "-q --raw -Sbinary " : "-q --raw ";
    std::string out =
        commandOutput("zbarimg --nodbus " + options + quoted(file) + " 2>/dev/null", &status);
    if (status != 0 || out.empty())
        return std::nullopt;
    if (!bytes)
        out.pop_back(); // zbarimg ends the text with a line break
    return out;
}

/// The picture in `file` as a PNG that viewers would show: itself, or SVG,
/// PDF and EPS rendered by their own programs at 192 pixels an inch (the
/// 96 of a pixel size, twice over).
inline std::string rasterised(const std::string &file)
{
    const std::string out = file + ".png";
    std::string command;
    if (file.ends_with(".png"))
        return file;
    if (file.ends_with(".svg"))
        command = "rsvg-convert -z 2 -b white -o " + quoted(out) + " " + quoted(file);
    if (file.ends_with(".pdf"))
        command = "pdftoppm -r 144 -png -singlefile " + quoted(file) + " " + quoted(file);
    if (file.ends_with(".eps"))
        command = "gs -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -sDEVICE=png16m -r144 -sOutputFile="
                  + quoted(out) + " " + quoted(file);
    commandOutput(command + " 2>/dev/null");
    return out;
}

/// A PNG file as 8-bit grey through libpng's simplified reader (which
/// composes transparency in linear light: for opaque pictures only).
struct GreyPng
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

inline GreyPng readGreyPng(const std::string &file)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    GreyPng grey;
    if (!png_image_begin_read_from_file(&image, file.c_str()))
        return grey;
    image.format = PNG_FORMAT_GRAY;
    grey.pixels.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, grey.pixels.data(), 0, nullptr))
        return {};
    grey.width = int(image.width);
    grey.height = int(image.height);
    return grey;
}

// The grey picture as RGB, as the QR reader takes it.
inline Symbol::RgbImage rgbOf(const GreyPng &grey)
{
    Symbol::RgbImage image{grey.width, grey.height, {}};
    image.pixels.resize(grey.pixels.size() * 3);
    for (std::size_t i = 0; i < grey.pixels.size(); ++i)
        image.pixels[3 * i] = image.pixels[3 * i + 1] = image.pixels[3 * i + 2] = grey.pixels[i];
    return image;
}

} // namespace TestSupport
