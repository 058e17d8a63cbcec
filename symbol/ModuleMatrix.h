#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Symbol {

/// The modules of a symbol, width x width, each dark or light, row by row
/// from the top: what every picture of the symbol is painted or drawn from.
class ModuleMatrix
{
public:
    ModuleMatrix() = default;
    /// A matrix `width` modules square, every module light.
    explicit ModuleMatrix(int width);

    int width() const { return m_width; }
    bool isDark(int x, int y) const { return m_dark[at(x, y)] != 0; }
    void set(int x, int y, bool dark) { m_dark[at(x, y)] = dark; }

    /// Calls visit(x, y, length) for each horizontal run of dark modules, row
    /// by row, left to right.
    template <class Visit>
    void forEachDarkRun(Visit visit) const
    {
        for (int y = 0; y < m_width; ++y) {
            for (int x = 0; x < m_width;) {
                if (!isDark(x, y)) {
                    ++x;
                    continue;
                }
                int length = 1;
                while (x + length < m_width && isDark(x + length, y))
                    ++length;
                visit(x, y, length);
                x += length;
            }
        }
    }

    /// The matrix as text, one line a row, each module `dark` or `light`
    /// followed by a blank, so that a symbol looks square in a fixed-width
    /// font:
    ///     "X X X . X \n"
    std::string toArt(char dark = 'X', char light = '.') const;

    /// The matrix of toArt's text: one line a row (the last line break may be
    /// left out), two characters a module, `dark` for a dark module and
    /// anything else for a light one.
    /// @throws std::invalid_argument when the rows are not square
    static ModuleMatrix fromArt(std::string_view art, char dark = 'X');

    friend bool operator==(const ModuleMatrix &, const ModuleMatrix &) = default;

private:
    std::size_t at(int x, int y) const
    {
        return std::size_t(y) * std::size_t(m_width) + std::size_t(x);
    }

    int m_width = 0;
    std::vector<std::uint8_t> m_dark; ///< 1 dark, 0 light
};

} // namespace Symbol
