// The PGM parser that reads what pdftoppm and gs give, against a reading of
// netpbm's rules written here: the header's tokens one by one, comments as
// line breaks, and the pixels right after the one character that ends the
// largest value. Headers are made of every kind of blank, comment and
// number, or taken as the bytes come.

#include "export/ProgramReader.h"
#include "fuzz/FuzzInput.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

// The three numbers of the header, comments read as line breaks, and in
// `offset` where the pixels start: after the character that ends the third.
// nullopt when the header has no three numbers.
std::optional<std::vector<long>> header(const std::string &pgm, std::size_t &offset)
{
    if (pgm.size() < 2 || pgm[0] != 'P' || pgm[1] != '5')
        return std::nullopt;
    std::vector<long> numbers;
    std::string digits;
    for (std::size_t i = 2; i < pgm.size() && numbers.size() < 3; ++i) {
        char c = pgm[i];
        if (c == '#') {
            const std::size_t lineEnd = pgm.find_first_of("\r\n", i);
            if (lineEnd == std::string::npos)
                return std::nullopt;
            i = lineEnd;
            c = '\n';
        }
        if (c >= '0' && c <= '9') {
            digits += c;
            if (std::stol(digits) > 65535) // netpbm's largest value is below 65536
                return std::nullopt;
            continue;
        }
        if (!digits.empty()) {
            numbers.push_back(std::stol(digits));
            digits.clear();
            offset = i + 1; // the ending character goes with the number
            continue;
        }
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
            return std::nullopt;
    }
    if (numbers.size() < 3 && !digits.empty()) {
        numbers.push_back(std::stol(digits)); // the file ends in the digits
        offset = pgm.size();
    }
    if (numbers.size() < 3)
        return std::nullopt;
    return numbers;
}

std::string pgmOf(FuzzInput &bytes, int side)
{
    static const char *const blanks[] = {" ", "\t", "\n", "\r", "\r\n", "  ", "#c\n",
                                         "# 1 2 3\r", "#\n", "\v", "\f", "x", ""};
    const auto blank = [&] { return std::string(blanks[bytes.next() % std::size(blanks)]); };
    const auto number = [&](long usual) {
        switch (bytes.next() % 8) {
        case 0: return std::to_string(usual + 1);
        case 1: return std::to_string(usual - 1);
        case 2: return "0" + std::to_string(usual);
        case 3: return std::string("9999999");
        case 4: return std::string("-") + std::to_string(usual);
        default: return std::to_string(usual);
        }
    };
    std::string pgm = bytes.next() % 16 ? "P5" : "P2";
    pgm += blank() + number(side) + blank() + number(side) + blank() + number(255);
    // The one character before the pixels, or a comment.
    static const char *const delimiters[] = {"\n", " ", "\r", "\t", "#x\n", "#\r", "A", ""};
    pgm += delimiters[bytes.next() % std::size(delimiters)];
    const long pixels = long(side) * side + int(bytes.next() % 5) - 2;
    for (long i = 0; i < pixels; ++i)
        pgm += char(bytes.next());
    return pgm;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzInput bytes(data, size);
    const int side = 1 + int(bytes.next() % 16);
    const std::string pgm = bytes.next() % 2 ? bytes.rest() : pgmOf(bytes, side);

    std::size_t offset = 0;
    const std::optional<std::vector<long>> numbers = header(pgm, offset);
    const std::size_t pixels = std::size_t(side) * std::size_t(side);
    const bool valid = numbers && (*numbers)[0] == side && (*numbers)[1] == side
                       && (*numbers)[2] == 255 && offset <= pgm.size()
                       && pgm.size() - offset >= pixels;
    const std::optional<Export::GreyImage> image = Export::greyOfPgm(pgm, side);
    if (image.has_value() != valid)
        std::abort();
    if (image
        && (image->width != side || image->height != side
            || image->pixels != std::vector<std::uint8_t>(pgm.begin() + std::ptrdiff_t(offset),
                                                          pgm.begin()
                                                              + std::ptrdiff_t(offset + pixels))))
        std::abort();
    return 0;
}
