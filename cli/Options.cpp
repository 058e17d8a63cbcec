#include "cli/Options.h"

#include "base/StrToInt.h"
#include "cli/BatchName.h"

#include <charconv>
#include <map>

namespace Cli {

namespace {

std::string lowered(std::string_view text)
{
    std::string out(text);
    for (char &c : out)
        c = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    return out;
}

int wholeNumber(const std::string &option, const std::string &value, int low, int high)
{
    int number = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (error != std::errc() || end != value.data() + value.size() || number < low || number > high)
        throw UsageError(option + " needs a whole number from " + std::to_string(low) + " to "
                         + std::to_string(high) + ", not '" + value + "'");
    return number;
}

const char *nameOf(Format format)
{
    static const char *const names[] = {"png", "svg", "pdf", "eps", "utf8", "bmp", "jpg"};
    return names[int(format)];
}

// Options that would do nothing for the format are refused, not ignored.
void checkAppearance(const Options &options, const std::vector<std::string> &given, bool scaled)
{
    const Format format = options.format;
    const Export::Appearance &look = options.appearance;
    if (format == Format::Bmp || format == Format::Jpeg || format == Format::Utf8) {
        if (!given.empty()) {
            throw UsageError(given.front() + " does nothing for " + nameOf(format)
                             + (format == Format::Utf8
                                    ? ": a terminal picture is in the terminal's own colours "
                                      "and character cells"
                                    : ": the desktop program's picture is black on white, "
                                      "--scale pixels a module"));
        }
        return;
    }
    if (scaled && look.sizeMm)
        throw UsageError("--scale and --size both give the size: use one of them");
    if (format != Format::Png && look.sizeMm && look.dpi)
        throw UsageError(std::string("--dpi does nothing for ") + nameOf(format)
                         + " with --size: a drawn picture has the size asked for at any dpi");
    if (format == Format::Eps) {
        const Export::Colour &fg = look.foreground, &bg = look.background;
        const char *translucent = !fg.opaque() ? "--fg" : bg.a != 0 && !bg.opaque() ? "--bg"
                                                                                      : nullptr;
        if (translucent)
            throw UsageError(std::string(translucent)
                             + " is translucent, and EPS cannot show it: PostScript has no "
                               "transparency (a wholly transparent --bg is left out)");
    }
}

} // namespace

std::optional<Format> formatNamed(std::string_view value)
{
    static const std::map<std::string, Format, std::less<>> names = {
        {"png", Format::Png},   {"svg", Format::Svg},   {"pdf", Format::Pdf},
        {"eps", Format::Eps},   {"utf8", Format::Utf8}, {"txt", Format::Utf8},
        {"bmp", Format::Bmp},   {"jpg", Format::Jpeg},  {"jpeg", Format::Jpeg}};
    const auto found = names.find(lowered(value));
    if (found == names.end())
        return std::nullopt;
    return found->second;
}

std::optional<Format> formatOfName(std::string_view name)
{
    const std::size_t dot = name.rfind('.');
    const std::size_t slash = name.rfind('/');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return std::nullopt;
    return formatNamed(name.substr(dot + 1));
}

bool isBinary(Format format)
{
    return format != Format::Svg && format != Format::Utf8;
}

Options parseArguments(const std::vector<std::string> &arguments)
{
    Options options;
    for (const std::string &arg : arguments) {
        if (arg == "--")
            break;
        if (arg == "--help" || arg == "-h") {
            options.help = true;
            return options;
        }
        if (arg == "--version") {
            options.version = true;
            return options;
        }
    }
    bool haveOutput = false;
    bool optionsEnd = false;
    std::optional<Format> named;
    std::optional<int> margin;
    bool scaled = false;
    std::vector<std::string> given; // --fg, --bg, --size, --dpi as they come
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string arg = arguments[i];
        std::optional<std::string> attached; // --option=value; "--=x" names no option
        if (!optionsEnd && arg.rfind("--", 0) == 0 && arg.find('=') != std::string::npos
            && arg.find('=') > 2) {
            attached = arg.substr(arg.find('=') + 1);
            arg = arg.substr(0, arg.find('='));
        }
        const auto value = [&]() {
            if (attached)
                return *attached;
            if (i + 1 >= arguments.size())
                throw UsageError(arg + " needs a value");
            return arguments[++i];
        };
        const auto flag = [&]() {
            if (attached)
                throw UsageError(arg + " takes no value");
            return true;
        };
        if (optionsEnd || arg == "-" || arg.empty() || arg[0] != '-') {
            if (options.text)
                throw UsageError("only one TEXT may be given");
            options.text = arguments[i];
        } else if (arg == "--") {
            optionsEnd = true;
        } else if (arg == "--scale") {
            options.scaleText = value();
            scaled = true;
            // The desktop's integer rules, and a scale of at least 1.
            bool whole = true;
            try {
                whole = Base::strToInt(options.scaleText) >= 1;
            } catch (const Base::UserError &) {
                whole = false;
            }
            if (!whole)
                throw UsageError("--scale needs a whole number of 1 or more, not '"
                                 + options.scaleText + "'");
        } else if (arg == "--symbol") {
            options.symbol = flag();
        } else if (arg == "-o" || arg == "--output") {
            options.output = value();
            haveOutput = true;
        } else if (arg == "--format") {
            const std::string v = value();
            named = formatNamed(v);
            if (!named)
                throw UsageError("unknown format '" + v + "' (png, svg, pdf, eps, utf8, bmp, jpg)");
        } else if (arg == "--level") {
            const std::string v = value();
            static const std::map<std::string, Symbol::Level> levels = {
                {"l", Symbol::Level::L}, {"m", Symbol::Level::M},
                {"q", Symbol::Level::Q}, {"h", Symbol::Level::H}};
            const auto found = levels.find(lowered(v));
            if (found == levels.end())
                throw UsageError("--level needs L, M, Q or H, not '" + v + "'");
            options.level = found->second;
        } else if (arg == "--margin") {
            margin = wholeNumber(arg, value(), 0, 100);
        } else if (arg == "--eci") {
            options.eci = flag();
        } else if (arg == "--invert") {
            options.invert = flag();
        } else if (arg == "--verify") {
            options.verify = flag();
        } else if (arg == "--batch") {
            options.batch = flag();
        } else if (arg == "--input") {
            options.input = value();
        } else if (arg == "--fg" || arg == "--bg") {
            const std::string v = value();
            const auto colour = Export::parseColour(v);
            if (!colour)
                throw UsageError(arg + " needs a colour as RRGGBB or RRGGBBAA, not '" + v + "'");
            (arg == "--fg" ? options.appearance.foreground : options.appearance.background) =
                *colour;
            given.push_back(arg);
        } else if (arg == "--dpi") {
            options.appearance.dpi = wholeNumber(arg, value(), 1, 100000);
            given.push_back(arg);
        } else if (arg == "--size") {
            const std::string v = value();
            options.appearance.sizeMm = Export::parseLength(v);
            if (!options.appearance.sizeMm)
                throw UsageError("--size needs a length such as 30mm, 2.5cm, 1.5in or 72pt, not '"
                                 + v + "'");
            given.push_back(arg);
        } else {
            throw UsageError("unknown option " + arg);
        }
    }
    if (!haveOutput || options.output.empty())
        throw UsageError("-o FILE is required");
    const bool toStandardOutput = options.output == "-";
    if (named) {
        options.format = *named;
    } else if (toStandardOutput) {
        throw UsageError("-o - needs --format");
    } else if (const auto fromName = formatOfName(options.output)) {
        options.format = *fromName;
    } else if (options.symbol) {
        options.format = Format::Bmp; // the raw raster is a BMP whatever its name
    } else {
        throw UsageError("cannot tell the format of '" + options.output
                         + "': name it .png, .svg, .pdf, .eps, .txt, .bmp or .jpg, or use --format");
    }
    const bool preview = options.format == Format::Bmp || options.format == Format::Jpeg;
    // The BMP and JPEG pictures are the desktop program's: no quiet zone
    // unless asked for; the others get the standard's four modules.
    options.margin = margin.value_or(preview ? 0 : 4);
    if (options.symbol && options.format != Format::Bmp)
        throw UsageError("--symbol writes BMP files only");
    checkAppearance(options, given, scaled);
    if (options.invert && options.format != Format::Utf8)
        throw UsageError("--invert is for utf8");
    if (options.batch) {
        if (options.text)
            throw UsageError("--batch takes its texts from standard input or --input, not TEXT");
        if (toStandardOutput)
            throw UsageError("--batch needs -o with a name template, not -");
        BatchName{options.output}; // refuses a template that names one file for every line
    } else if (options.input) {
        throw UsageError("--input is for --batch");
    }
    return options;
}

} // namespace Cli
