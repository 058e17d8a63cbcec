// The maker's argument parser against a reading of its manual written here:
// which command lines are usage errors, and what the others ask for (the
// file or "-" and its format, templates, colours, sizes, numbers, flags and
// the text). Command lines are made of the options with good and bad
// values, attached with "=" or not, or taken as the bytes come (split at
// NUL bytes). Options written back as arguments parse to the same ones.

#include "cli/Options.h"
#include "fuzz/FuzzInput.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

std::string formatName(const Cli::Options &options)
{
    return std::string(options.format->name);
}

std::string lowered(std::string text)
{
    for (char &c : text)
        c = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    return text;
}

// --- The manual's rules ---------------------------------------------------

// A format's name as --format or a file name's extension gives it: png, svg,
// pdf, eps, utf8 (or txt), ansi, bmp, jpg (or jpeg), case aside.
std::optional<std::string> formatOf(const std::string &name)
{
    static const std::map<std::string, std::string> names = {
        {"png", "png"}, {"svg", "svg"}, {"pdf", "pdf"},   {"eps", "eps"}, {"utf8", "utf8"},
        {"txt", "utf8"}, {"ansi", "ansi"}, {"bmp", "bmp"}, {"jpg", "jpg"}, {"jpeg", "jpg"}};
    const auto found = names.find(lowered(name));
    return found == names.end() ? std::nullopt : std::optional(found->second);
}

// A whole number as the desktop takes it: blanks, then an optional sign and
// decimal digits, or hexadecimal after $, x or 0x (a 32-bit pattern).
std::optional<long long> desktopInteger(std::string text)
{
    text.erase(0, text.find_first_not_of(' '));
    bool hex = false;
    for (const char *prefix : {"0x", "0X", "$", "x", "X"}) {
        if (!hex && text.rfind(prefix, 0) == 0) {
            text.erase(0, std::string(prefix).size());
            hex = true;
        }
    }
    long long value = 0;
    bool negative = false;
    if (!hex && !text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.erase(0, 1);
    }
    if (text.empty())
        return std::nullopt;
    for (const char c : text) {
        int digit = c >= '0' && c <= '9' ? c - '0' : -1;
        if (hex && digit < 0 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        if (hex && digit < 0 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0)
            return std::nullopt;
        value = value * (hex ? 16 : 10) + digit;
        if (value > (hex ? 0xFFFFFFFFLL : 0x80000000LL))
            return std::nullopt;
    }
    if (hex)
        return value > 0x7FFFFFFF ? value - 0x100000000LL : value;
    value = negative ? -value : value;
    if (value > 0x7FFFFFFF)
        return std::nullopt;
    return value;
}

// Decimal digits (a minus before them makes them less than any low) from
// `low` to `high`.
std::optional<int> plainNumber(const std::string &text, long low, long high)
{
    const bool minus = !text.empty() && text[0] == '-';
    std::string digits = text.substr(minus ? 1 : 0);
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
    if (digits.size() > 9)
        return std::nullopt;
    const long value = (minus ? -1 : 1) * std::stol(digits);
    return value < low || value > high ? std::nullopt : std::optional(int(value));
}

// RRGGBB or RRGGBBAA in hexadecimal, "#" before it allowed.
std::optional<Export::Colour> colourOf(std::string text)
{
    if (!text.empty() && text[0] == '#')
        text.erase(0, 1);
    if ((text.size() != 6 && text.size() != 8)
        || text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        return std::nullopt;
    std::uint8_t part[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i < text.size() / 2; ++i)
        part[i] = std::uint8_t(std::stoul(text.substr(2 * i, 2), nullptr, 16));
    return Export::Colour{part[0], part[1], part[2], part[3]};
}

// 30mm, 2.5cm, 1.5in, 72pt: digits with at most one point, more than 0 and
// at most a million of the unit; in millimetres.
std::optional<double> lengthOf(const std::string &text)
{
    static const std::map<std::string, double> units = {
        {"mm", 1}, {"cm", 10}, {"in", 25.4}, {"pt", 25.4 / 72}};
    if (text.size() < 3 || !units.count(text.substr(text.size() - 2)))
        return std::nullopt;
    const std::string number = text.substr(0, text.size() - 2);
    if (number.find_first_not_of("0123456789.") != std::string::npos
        || number.find('.') != number.rfind('.') || number.find_first_of("0123456789") == std::string::npos)
        return std::nullopt;
    const double value = std::strtod(number.c_str(), nullptr);
    if (!(value > 0) || value > 1e6)
        return std::nullopt;
    return value * units.at(text.substr(text.size() - 2));
}

// A batch template: every "{" opens {n}, {n:W} (W from 1 to 9) or {text},
// and there is one at least.
bool goodTemplate(const std::string &pattern)
{
    int placeholders = 0;
    for (std::size_t at = pattern.find('{'); at != std::string::npos; at = pattern.find('{', at)) {
        const std::size_t close = pattern.find('}', at);
        if (close == std::string::npos)
            return false;
        const std::string inside = pattern.substr(at + 1, close - at - 1);
        if (inside != "n" && inside != "text"
            && !(inside.size() == 3 && inside.rfind("n:", 0) == 0 && inside[2] >= '1'
                 && inside[2] <= '9'))
            return false;
        ++placeholders;
        at = close + 1;
    }
    return placeholders > 0;
}

struct Expected
{
    bool help = false, version = false;
    std::string output, format, scaleText = "8";
    std::optional<std::string> text, input;
    char level = 'H';
    int margin = 0;
    bool symbol = false, eci = false, invert = false, verify = false, batch = false;
    bool strictVersion = false, micro = false;
    int symVersion = 0, split = 0; // split: -1 for auto
    std::optional<std::string> logo;
    int logoSize = 20;
    Export::Colour fg{0, 0, 0, 255}, bg{255, 255, 255, 255};
    std::optional<double> dpi, sizeMm;
};

// What the manual says the arguments ask for; nullopt for a usage error.
std::optional<Expected> meaning(const std::vector<std::string> &arguments)
{
    Expected e;
    for (const std::string &a : arguments) {
        if (a == "--")
            break;
        if (a == "--help" || a == "-h" || a == "--version") {
            (a == "--version" ? e.version : e.help) = true;
            return e;
        }
    }
    static const std::map<std::string, bool> takesValue = {
        {"-o", true},     {"--output", true}, {"--format", true}, {"--scale", true},
        {"--level", true}, {"--margin", true}, {"--fg", true},     {"--bg", true},
        {"--dpi", true},  {"--size", true},   {"--input", true},  {"--eci", false},
        {"--invert", false}, {"--symbol", false}, {"--verify", false}, {"--batch", false},
        {"--symversion", true}, {"--strict-version", false}, {"--micro", false},
        {"--split", true}, {"--logo", true}, {"--logo-size", true},
        // Met only after a "--" that was an option's value: they ask for
        // help or the version all the same, of a command line that is right.
        {"--help", false}, {"-h", false}, {"--version", false}};
    bool optionsEnd = false, haveOutput = false, scaled = false, look = false;
    bool colours = false, levelGiven = false, logoSized = false;
    std::optional<std::string> named;
    std::optional<int> margin;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string &a = arguments[i];
        if (optionsEnd || a.empty() || a == "-" || a[0] != '-') {
            if (e.text)
                return std::nullopt; // one TEXT at most
            e.text = a;
            continue;
        }
        if (a == "--") {
            optionsEnd = true;
            continue;
        }
        std::string name = a;
        std::optional<std::string> attached;
        const std::size_t equals = a.find('=');
        if (a.rfind("--", 0) == 0 && equals != std::string::npos) {
            name = a.substr(0, equals);
            attached = a.substr(equals + 1);
        }
        const auto option = takesValue.find(name);
        if (option == takesValue.end())
            return std::nullopt;
        if (!option->second) {
            if (attached)
                return std::nullopt;
            (name == "--eci"       ? e.eci
             : name == "--invert"  ? e.invert
             : name == "--symbol"  ? e.symbol
             : name == "--verify"  ? e.verify
             : name == "--version" ? e.version
             : name == "--batch"   ? e.batch
             : name == "--micro"   ? e.micro
             : name == "--strict-version" ? e.strictVersion
                                   : e.help) = true;
            continue;
        }
        if (!attached && i + 1 >= arguments.size())
            return std::nullopt;
        const std::string value = attached ? *attached : arguments[++i];
        if (name == "-o" || name == "--output") {
            e.output = value;
            haveOutput = true;
        } else if (name == "--format") {
            if (!(named = formatOf(value)))
                return std::nullopt;
        } else if (name == "--scale") {
            const std::optional<long long> scale = desktopInteger(value);
            if (!scale || *scale < 1)
                return std::nullopt;
            e.scaleText = value;
            scaled = true;
        } else if (name == "--level") {
            if (value.size() != 1 || std::string("LMQHlmqh").find(value[0]) == std::string::npos)
                return std::nullopt;
            e.level = char(std::toupper(value[0]));
            levelGiven = true;
        } else if (name == "--margin") {
            if (!(margin = plainNumber(value, 0, 100)))
                return std::nullopt;
        } else if (name == "--fg" || name == "--bg") {
            const std::optional<Export::Colour> colour = colourOf(value);
            if (!colour)
                return std::nullopt;
            (name == "--fg" ? e.fg : e.bg) = *colour;
            colours = true;
        } else if (name == "--dpi") {
            const std::optional<int> dpi = plainNumber(value, 1, 100000);
            if (!dpi)
                return std::nullopt;
            e.dpi = *dpi;
            look = true;
        } else if (name == "--size") {
            if (!(e.sizeMm = lengthOf(value)))
                return std::nullopt;
            look = true;
        } else if (name == "--symversion") {
            const std::optional<int> version = plainNumber(value, 1, 40);
            if (!version)
                return std::nullopt;
            e.symVersion = *version;
        } else if (name == "--logo") {
            e.logo = value;
        } else if (name == "--logo-size") {
            const std::optional<int> percent = plainNumber(value, 1, 100);
            if (!percent)
                return std::nullopt;
            e.logoSize = *percent;
            logoSized = true;
        } else if (name == "--split") {
            const std::optional<int> count = plainNumber(value, 2, 16);
            if (value != "auto" && !count)
                return std::nullopt;
            e.split = value == "auto" ? -1 : *count;
        } else {
            e.input = value;
        }
    }
    if (!haveOutput || e.output.empty())
        return std::nullopt;
    // The format: --format, else the file's extension (after the last dot
    // of its last part); "-" needs --format, --symbol alone means BMP.
    const std::size_t dot = e.output.rfind('.'), slash = e.output.rfind('/');
    if (named)
        e.format = *named;
    else if (e.output == "-")
        return std::nullopt;
    else if (dot != std::string::npos && (slash == std::string::npos || dot > slash)
             && formatOf(e.output.substr(dot + 1)))
        e.format = *formatOf(e.output.substr(dot + 1));
    else if (e.symbol)
        e.format = "bmp";
    else
        return std::nullopt;
    const bool desktop = e.format == "bmp" || e.format == "jpg";
    // Micro QR: half the quiet zone.
    e.margin = margin.value_or(desktop ? 0 : e.micro ? 2 : 4);
    if (e.symbol && e.format != "bmp")
        return std::nullopt; // --symbol: bmp
    if ((look || colours) && (desktop || e.format == "utf8"))
        return std::nullopt; // colours, dpi and size: png, svg, pdf and eps
    if (look && e.format == "ansi")
        return std::nullopt; // ansi: colours only
    if (scaled && e.sizeMm)
        return std::nullopt; // --scale: not with --size
    if (e.format != "png" && e.sizeMm && e.dpi)
        return std::nullopt; // a drawn picture has its --size at any dpi
    if ((e.format == "eps" || e.format == "ansi")
        && (e.fg.a != 255 || (e.bg.a != 0 && e.bg.a != 255)))
        return std::nullopt; // no transparency; a clear background is left out
    if (e.format == "ansi" && e.verify && e.bg.a == 0)
        return std::nullopt; // the terminal's own background: nothing to read back
    if (e.invert && e.format != "utf8")
        return std::nullopt;
    if (e.batch && (e.text || e.output == "-" || !goodTemplate(e.output)))
        return std::nullopt;
    if (!e.batch && e.input && e.text)
        return std::nullopt; // the text from --input or TEXT
    // The symbol: --strict-version needs --symversion; Micro QR is M1 to M4,
    // level L unless given, no H, no ECI, and with a strict version only
    // the levels it has (M1 L; M2, M3 L or M); --split: not with --batch or
    // --micro, -o numbered without {text}.
    if (e.strictVersion && e.symVersion == 0)
        return std::nullopt;
    if (e.micro) {
        if (!levelGiven)
            e.level = 'L';
        if (e.symVersion > 4 || e.eci || e.level == 'H')
            return std::nullopt;
        if (e.strictVersion && ((e.symVersion == 1 && e.level != 'L')
                                || (e.symVersion < 4 && e.level == 'Q')))
            return std::nullopt;
    }
    if (e.split != 0
        && (e.batch || e.micro || !goodTemplate(e.output)
            || e.output.find("{text}") != std::string::npos
            || e.output.find("{n") == std::string::npos))
        return std::nullopt;
    // A logo: png, svg, pdf and eps, one QR Code symbol, not level L, at
    // most 38 % of the side at M, 50 at Q, 54 at H; --logo-size only with it.
    if (logoSized && !e.logo)
        return std::nullopt;
    if (e.logo) {
        const int most = e.level == 'M' ? 38 : e.level == 'Q' ? 50 : e.level == 'H' ? 54 : 0;
        if (e.micro || e.split != 0 || e.logoSize > most
            || !(e.format == "png" || e.format == "svg" || e.format == "pdf" || e.format == "eps"))
            return std::nullopt;
    }
    return e;
}

// --- Command lines ----------------------------------------------------------

std::vector<std::string> commandLine(FuzzInput &bytes)
{
    static const std::vector<std::string> names = {
        "-o", "--output", "--format", "--scale", "--level", "--margin", "--fg", "--bg",
        "--dpi", "--size", "--input", "--eci", "--invert", "--symbol", "--verify", "--batch",
        "--help", "-h", "--version", "--", "-", "", "--bogus", "-x", "text", "--=x", "-o=a.png",
        "--symversion", "--strict-version", "--micro", "--split", "--logo", "--logo-size"};
    static const std::map<std::string, std::vector<std::string>> values = {
        {"-o", {"a.png", "b.SVG", "c.pdf", "d.eps", "e.txt", "f.utf8", "g.bmp", "h.jpg",
                "i.JPEG", "noext", "dir.png/x", "-", "{n}.png", "{n:6}.png", "{text}.svg",
                "{n:0}.png", "{n:10}.png", "{x}.png", "{n.png", "a{n}b{text}.txt", "}{n}.eps",
                ".png", "", "--", "out/{n:9}.bmp", "k.ansi"}},
        {"--format", {"png", "svg", "pdf", "eps", "utf8", "txt", "ansi", "bmp", "jpg", "jpeg",
                      "PNG", "gif", ""}},
        {"--symversion", {"1", "4", "5", "40", "41", "0", "07", "-1", "+2", "x", ""}},
        {"--split", {"2", "16", "17", "1", "auto", "AUTO", "02", "", "x"}},
        {"--scale", {"1", "8", "0", "-4", "$10", "x1F", "0x7FFFFFFF", "$FFFFFFFF", "  5", "+3",
                     "1e3", "abc", "", "2147483648", "2147483647", "X", "0x", "5 "}},
        {"--level", {"L", "m", "Q", "h", "X", "", "LM"}},
        {"--margin", {"0", "4", "100", "101", "-1", "07", "+3", "4x", "", "99999999999"}},
        {"--fg", {"000000", "FFFFFF", "#12abEF", "12345678", "12345", "GG0000", "+1+2+3",
                  "0x1234", "ffffff80", "#000000FF", "000000C0", "FFFFFF00", "", "#"}},
        {"--dpi", {"1", "300", "100000", "100001", "0", "-5", "1.5", "", "072"}},
        {"--size", {"30mm", "2.5cm", "1.5in", "72pt", "0mm", "1000000mm", "1000001mm", ".5in",
                    "5.mm", "1e2mm", "30MM", "mm", "-3mm", "3 mm", "30", "0.0001pt", "1..2mm",
                    ".mm", "1000000.0in"}},
        {"--input", {"lines.txt", "-", ""}},
        {"--logo", {"mark.svg", "-", "", "--help"}},
        {"--logo-size", {"1", "20", "38", "39", "50", "51", "54", "55", "100", "101", "0", "-3",
                         "+5", "07", "x", ""}},
        {"text", {"hello", "-", "", "x=y", "--", "-o"}},
    };
    std::vector<std::string> out;
    const unsigned count = bytes.next() % 12;
    for (unsigned i = 0; i < count; ++i) {
        const std::string &name = names[bytes.next() % names.size()];
        const std::string kind = name == "--output" ? "-o" : name == "--bg" ? "--fg" : name;
        const auto pool = values.find(kind);
        const std::string value =
            pool == values.end() ? "" : pool->second[bytes.next() % pool->second.size()];
        const unsigned how = bytes.next() % 8;
        if (pool == values.end())
            out.push_back(name);
        else if (kind == "text")
            out.push_back(value);
        else if (how == 0 && name.rfind("--", 0) == 0)
            out.push_back(name + "=" + value);
        else if (how == 1)
            out.push_back(name); // the value left out
        else
            out.insert(out.end(), {name, value});
    }
    return out;
}

bool near(const std::optional<double> &a, const std::optional<double> &b)
{
    return a.has_value() == b.has_value() && (!a || std::abs(*a - *b) <= 1e-9 * std::abs(*b));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzInput bytes(data, size);
    std::vector<std::string> arguments;
    if (bytes.next() % 4 == 0) {
        arguments.emplace_back();
        while (!bytes.empty()) {
            const char c = char(bytes.next());
            if (c == 0)
                arguments.emplace_back();
            else
                arguments.back() += c;
        }
    } else {
        arguments = commandLine(bytes);
    }
    const std::optional<Expected> expected = meaning(arguments);
    Cli::Options options;
    try {
        options = Cli::parseArguments(arguments);
    } catch (const Cli::UsageError &) {
        if (expected)
            std::abort(); // refused what the manual allows
        return 0;
    }
    if (!expected)
        std::abort(); // took what the manual refuses
    const Expected &e = *expected;
    if (options.help != e.help || options.version != e.version)
        std::abort();
    if (e.help || e.version)
        return 0;
    const Export::Appearance &look = options.appearance;
    if (options.output != e.output || formatName(options) != e.format
        || options.scaleText != e.scaleText || "LMQH"[int(options.level)] != e.level
        || options.margin != e.margin || options.text != e.text || options.input != e.input
        || options.symbol != e.symbol || options.eci != e.eci || options.invert != e.invert
        || options.verify != e.verify || options.batch != e.batch || options.micro != e.micro
        || options.symVersion != e.symVersion || options.strictVersion != e.strictVersion
        || options.split != e.split || options.logoFile != e.logo
        || options.logoSize != e.logoSize || !(look.foreground == e.fg)
        || !(look.background == e.bg) || !near(look.dpi, e.dpi) || !near(look.sizeMm, e.sizeMm))
        std::abort();

    // Written back as arguments, the options parse to the same ones (values
    // attached, so that a file named "--help" stays a file).
    std::vector<std::string> again = {"--scale=" + options.scaleText, "--output=" + options.output,
                                      "--format", formatName(options), "--margin",
                                      std::to_string(options.margin), "--level",
                                      std::string(1, e.level)};
    for (const auto &[set, flag] : {std::pair{options.symbol, "--symbol"}, {options.eci, "--eci"},
                                    {options.invert, "--invert"}, {options.verify, "--verify"},
                                    {options.batch, "--batch"}, {options.micro, "--micro"},
                                    {options.strictVersion, "--strict-version"}})
        if (set)
            again.push_back(flag);
    if (options.input)
        again.push_back("--input=" + *options.input);
    if (options.symVersion != 0)
        again.push_back("--symversion=" + std::to_string(options.symVersion));
    if (options.logoFile)
        again.insert(again.end(), {"--logo=" + *options.logoFile,
                                   "--logo-size=" + std::to_string(options.logoSize)});
    if (options.split != 0)
        again.push_back("--split=" + (options.split == Cli::SplitAuto
                                          ? std::string("auto")
                                          : std::to_string(options.split)));
    if (options.text)
        again.insert(again.end(), {"--", *options.text});
    Cli::Options back;
    try {
        back = Cli::parseArguments(again);
    } catch (const Cli::UsageError &) {
        // Colours, dpi and size were not written back; without them the
        // options may no longer be refused, never newly refused.
        std::abort();
    }
    if (back.scaleText != options.scaleText || back.output != options.output
        || formatName(back) != formatName(options) || back.margin != options.margin
        || back.level != options.level || back.symbol != options.symbol || back.eci != options.eci
        || back.text != options.text || back.batch != options.batch || back.input != options.input
        || back.micro != options.micro || back.symVersion != options.symVersion
        || back.strictVersion != options.strictVersion || back.split != options.split
        || back.logoFile != options.logoFile || back.logoSize != options.logoSize)
        std::abort();
    return 0;
}
