/*
 * Converts a ModuleMatrix to and from text art: toArt writes each module as one character and a
 * blank, one line a row, and fromArt reads such text back, taking the number of lines as the width
 * and checking every row against it.
 */
#include "symbol/ModuleMatrix.h"

#include <algorithm>
#include <stdexcept>

namespace Symbol {

ModuleMatrix::ModuleMatrix(int width)
    : m_width(width)
    , m_dark(std::size_t(width) * std::size_t(width), 0)
{
}

std::string ModuleMatrix::toArt(char dark, char light) const
{
    std::string art;
    // Each row takes two characters a module plus its line break; a width of 3 reserves 3 * 7 = 21
    // characters.
    art.reserve(std::size_t(m_width) * (2 * std::size_t(m_width) + 1));
    for (int y = 0; y < m_width; ++y) {
        for (int x = 0; x < m_width; ++x) {
            art += isDark(x, y) ? dark : light;
            art += ' ';
        }
        art += '\n';
    }
    return art;
}

ModuleMatrix ModuleMatrix::fromArt(std::string_view art, char dark)
{
    if (!art.empty() && art.back() == '\n')
        art.remove_suffix(1);
    std::vector<std::string_view> rows;
    // The bound includes art.size() so that a last line without a break still becomes a row; empty
    // art yields one empty row, but the width is then 0.
    for (std::size_t at = 0; at <= art.size();) {
        const std::size_t end = std::min(art.find('\n', at), art.size());
        rows.push_back(art.substr(at, end - at));
        at = end + 1;
    }
    const int width = art.empty() ? 0 : int(rows.size());
    ModuleMatrix matrix(width);
    for (int y = 0; y < width; ++y) {
        // The blank after the last module may be left out.
        const std::string_view row = rows[std::size_t(y)];
        // Rounding up accepts a row with or without its trailing blank: "X . " (4 characters) and
        // "X ." (3) both count as 2 modules.
        if ((row.size() + 1) / 2 != std::size_t(width))
            throw std::invalid_argument("row " + std::to_string(y) + " of the art has "
                                        + std::to_string((row.size() + 1) / 2) + " modules, not "
                                        + std::to_string(width));
        for (int x = 0; x < width; ++x)
            matrix.set(x, y, row[std::size_t(x) * 2] == dark);
    }
    return matrix;
}

} // namespace Symbol
