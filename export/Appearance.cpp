#include "export/Appearance.h"

#include <charconv>
#include <string>

namespace Export {

std::optional<Colour> parseColour(std::string_view text)
{
    if (!text.empty() && text.front() == '#')
        text.remove_prefix(1);
    if (text.size() != 6 && text.size() != 8)
        return std::nullopt;
    std::uint8_t parts[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i < text.size() / 2; ++i) {
        const char *first = text.data() + 2 * i;
        unsigned value = 0;
        const auto [end, error] = std::from_chars(first, first + 2, value, 16);
        if (error != std::errc() || end != first + 2)
            return std::nullopt;
        parts[i] = std::uint8_t(value);
    }
    return Colour{parts[0], parts[1], parts[2], parts[3]};
}

std::optional<double> parseLength(std::string_view text)
{
    static const struct { std::string_view unit; double mm; } units[] = {
        {"mm", 1.0}, {"cm", 10.0}, {"in", 25.4}, {"pt", 25.4 / 72}};
    for (const auto &u : units) {
        if (text.size() <= u.unit.size() || text.substr(text.size() - u.unit.size()) != u.unit)
            continue;
        const std::string number(text.substr(0, text.size() - u.unit.size()));
        std::size_t used = 0;
        double value = 0;
        try {
            value = std::stod(number, &used);
        } catch (const std::exception &) {
            return std::nullopt;
        }
        if (used != number.size() || !(value > 0) || value > 1e6)
            return std::nullopt;
        return value * u.mm;
    }
    return std::nullopt;
}

double moduleMm(const Appearance &appearance, int modules, int scale)
{
    if (appearance.sizeMm)
        return *appearance.sizeMm / modules;
    return scale * 25.4 / appearance.dpi.value_or(96.0);
}

} // namespace Export
