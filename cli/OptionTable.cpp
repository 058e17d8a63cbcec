/*
 * Builds the maker's option table once and serves it to the parser, to --help and to the
 * completion. Each entry pairs an option's names, its --help placeholder and text, its completion
 * kind and choices with an apply function. That function stores the value into a Parsing or throws
 * UsageError naming the option and the value. optionTable keeps the entries in --help order,
 * findOption searches them by any name, and helpText lays them out between the Intro and Closing
 * texts. The --fg, --bg, --dpi and --size handlers also record their name in Parsing::looks, which
 * checkAppearance later checks against the chosen format.
 */
#include "cli/OptionTable.h"

#include "base/StrToInt.h"

#include <algorithm>
#include <charconv>

namespace Cli {

namespace {

// Column of the option texts in --help.
constexpr std::size_t HelpColumn = 19;

// Printed after the usage line and one newline, ahead of the first option.
const char Intro[] =
    "\n"
    "Encodes TEXT (or, without it, standard input or --input FILE) as a QR Code\n"
    "symbol and writes it to FILE, in the format its name asks for, or to\n"
    "standard output with -o -.\n"
    "\n";

// Appended after the last option line; its leading newline leaves a blank line after the list.
const char Closing[] =
    "\n"
    "--fg, --bg, --dpi and --size are for png, svg, pdf and eps; --fg and --bg\n"
    "also for ansi, the half blocks in 24-bit terminal colours. bmp and jpg give\n"
    "the desktop program's picture: the symbol after one trip through JPEG at\n"
    "quality 90. Input holding a NUL byte is encoded as 8-bit data. A file is\n"
    "replaced only once the new one is complete (but written in place, not\n"
    "atomically, where the folder takes no new file); a FIFO or a device\n"
    "(/dev/null) is written as it is. Exit status: 0 done, 1 the picture could not\n"
    "be made or written (the old file stays as it was), 2 a usage error.\n";

// Lowers only ASCII A to Z byte by byte, with no locale, so "Q" becomes "q" and any other byte
// passes unchanged.
std::string lowered(std::string_view text)
{
    std::string out(text);
    for (char &c : out)
        c = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    return out;
}

// from_chars takes no leading '+' or space, and the end check refuses trailing text: "12x" stops
// at 'x' and is refused, "007" gives 7. A leading '-' parses but then fails the range check.
// Overflow, junk and out-of-range values all give one message naming low and high.
int wholeNumber(const std::string &option, const std::string &value, int low, int high)
{
    int number = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (error != std::errc() || end != value.data() + value.size() || number < low || number > high)
        throw UsageError(option + " needs a whole number from " + std::to_string(low) + " to "
                         + std::to_string(high) + ", not '" + value + "'");
    return number;
}

// Names come in the order Export::formats lists them; they feed --format's completion choices and
// the unknown-format message.
std::vector<std::string> formatNames()
{
    std::vector<std::string> names;
    for (const Export::PictureFormat *format : Export::formats())
        names.emplace_back(format->name);
    return names;
}

// scaleText and scaled are set before the check, but a refused value throws and ends parsing
// anyway. Any text strToInt rejects becomes 0, so "abc", "0" and "-3" all reach the same "1 or
// more" message.
void applyScale(Parsing &p, const std::string &, const std::string &value)
{
    p.options.scaleText = value;
    p.scaled = true;
    // The desktop's integer rules, and a scale of at least 1.
    try {
        p.options.scale = Base::strToInt(value);
    } catch (const Base::UserError &) {
        p.options.scale = 0;
    }
    if (p.options.scale < 1)
        throw UsageError("--scale needs a whole number of 1 or more, not '" + value + "'");
}

void applyFormat(Parsing &p, const std::string &, const std::string &value)
{
    // A null result means the name is unknown; named stays null, and applyRules then falls back on
    // the output's name.
    p.named = Export::formatNamed(value);
    if (!p.named) {
        std::string names;
        // The first name gets no separator because names is still empty: "png, svg, ...".
        for (const std::string &name : formatNames())
            names.append(names.empty() ? "" : ", ").append(name);
        throw UsageError("unknown format '" + value + "' (" + names + ")");
    }
}

void applyLevel(Parsing &p, const std::string &, const std::string &value)
{
    // Matching is case-insensitive through lowered, so "h" and "H" both give Level::H; levelGiven
    // lets checkMicro tell an explicit level from the default H.
    static const std::pair<const char *, Symbol::Level> levels[] = {
        {"l", Symbol::Level::L}, {"m", Symbol::Level::M},
        {"q", Symbol::Level::Q}, {"h", Symbol::Level::H}};
    const std::string wanted = lowered(value);
    const auto found = std::find_if(std::begin(levels), std::end(levels),
                                    [&wanted](const auto &level) { return wanted == level.first; });
    if (found == std::end(levels))
        throw UsageError("--level needs L, M, Q or H, not '" + value + "'");
    p.options.level = found->second;
    p.levelGiven = true;
}

void applyColour(Parsing &p, const std::string &name, const std::string &value)
{
    // One handler serves --fg and --bg; the option's name picks which colour is set.
    const std::optional<Export::Colour> colour = Export::parseColour(value);
    if (!colour)
        throw UsageError(name + " needs a colour as RRGGBB or RRGGBBAA, not '" + value + "'");
    (name == "--fg" ? p.options.appearance.foreground : p.options.appearance.background) =
        *colour;
    // looks keeps order and repeats, so "--fg" given twice is recorded twice.
    p.looks.push_back(name);
}

void applyDpi(Parsing &p, const std::string &name, const std::string &value)
{
    // Accepts 1 to 100000 inclusive; any other value throws through wholeNumber.
    p.options.appearance.dpi = wholeNumber(name, value, 1, 100000);
    p.looks.push_back(name);
}

void applySize(Parsing &p, const std::string &name, const std::string &value)
{
    // An unparsable length leaves sizeMm empty, which is the signal for the error below.
    p.options.appearance.sizeMm = Export::parseLength(value);
    if (!p.options.appearance.sizeMm)
        throw UsageError("--size needs a length such as 30mm, 2.5cm, 1.5in or 72pt, not '" + value
                         + "'");
    p.looks.push_back(name);
}

// The order here is the --help order. Each entry's fields follow OptionSpec's order: names, value,
// help, completion, choices, alone, apply. The lambdas capture nothing, so they convert to the
// apply function pointer.
std::vector<OptionSpec> makeTable()
{
    using P = Parsing;
    using S = const std::string &;
    return {
        {{"-o", "--output"}, "FILE|-",
         "the picture: .png, .svg, .pdf, .eps, .txt (UTF-8 for a\n"
         "terminal), .ansi (in colour), .bmp or .jpg; - is standard\n"
         "output",
         Completion::Pictures, {}, false,
         [](P &p, S, S value) {
             // haveOutput is kept apart because "-o ''" still leaves output empty; applyRules
             // refuses both cases.
             p.options.output = value;
             p.haveOutput = true;
         }},
        {{"--format"}, "F", "png, svg, pdf, eps, utf8, ansi, bmp or jpg, whatever the\n"
         "name",
         Completion::Choices, formatNames(), false, applyFormat},
        {{"--scale"}, "N",
         "pixels a module (default 8); for svg, pdf and eps the\n"
         "size at 96 dpi",
         Completion::None, {}, false, applyScale},
        {{"--level"}, "L", "error correction: L, M, Q or H (default H)", Completion::Choices,
         {"L", "M", "Q", "H"}, false, applyLevel},
        {{"--margin"}, "N",
         "quiet zone in modules (default 4, 2 for Micro QR; 0 for\n"
         "bmp and jpg)",
         Completion::None, {}, false,
         [](P &p, S name, S value) { p.margin = wholeNumber(name, value, 0, 100); }},
        {{"--symversion"}, "V",
         "the smallest symbol version, 1 to 40 (1 to 4 with\n"
         "--micro); a longer text gets a larger one",
         Completion::None, {}, false,
         [](P &p, S name, S value) { p.options.symVersion = wholeNumber(name, value, 1, 40); }},
        {{"--strict-version"}, "",
         "exactly the --symversion version, or fail naming what it\n"
         "holds",
         Completion::None, {}, false, [](P &p, S, S) { p.options.strictVersion = true; }},
        {{"--micro"}, "",
         "a Micro QR symbol, M1 to M4, for short texts: level L\n"
         "(the default; M1 detects errors only), M (M2 to M4) or Q\n"
         "(M4)",
         Completion::None, {}, false, [](P &p, S, S) { p.options.micro = true; }},
        {{"--split"}, "N|auto",
         "structured append: the text in N symbols (2 to 16), cut\n"
         "between characters, -o holding {n}; auto: as few as hold\n"
         "it, one when it fits",
         Completion::Choices, {"auto"}, false,
         [](P &p, S name, S value) {
             // "auto" maps to SplitAuto (-1); any other value must be 2 to 16, so "1" is refused.
             p.options.split = value == "auto" ? SplitAuto : wholeNumber(name, value, 2, 16);
         }},
        {{"--eci"}, "", "mark the text as UTF-8 (ECI 26) for readers that guess",
         Completion::None, {}, false, [](P &p, S, S) { p.options.eci = true; }},
        {{"--fg"}, "COLOUR", "dark modules, RRGGBB or RRGGBBAA (default 000000)",
         Completion::None, {}, false, applyColour},
        {{"--bg"}, "COLOUR", "light modules and quiet zone (default FFFFFF)", Completion::None,
         {}, false, applyColour},
        {{"--dpi"}, "N", "device pixels an inch (PNG pHYs; size of vector pictures)",
         Completion::None, {}, false, applyDpi},
        {{"--size"}, "LENGTH",
         "the whole symbol's side: 30mm, 2.5cm, 1.5in, 72pt; PNG\n"
         "gets whole pixels a module at 300 dpi (or --dpi)",
         Completion::None, {}, false, applySize},
        {{"--invert"}, "", "utf8: ink for light modules, for dark terminals", Completion::None,
         {}, false, [](P &p, S, S) { p.options.invert = true; }},
        {{"--symbol"}, "", "bmp: the exact symbol raster, not the preview picture",
         Completion::None, {}, false, [](P &p, S, S) { p.options.symbol = true; }},
        {{"--verify"}, "",
         "read the picture back with a reader of its format and\n"
         "fail, writing nothing, unless readers take it for the text",
         Completion::None, {}, false, [](P &p, S, S) { p.options.verify = true; }},
        {{"--logo"}, "FILE",
         "a PNG or SVG logo over the middle (png, svg, pdf, eps);\n"
         "the picture is always read back as with --verify",
         Completion::Files, {}, false, [](P &p, S, S value) { p.options.logoFile = value; }},
        {{"--logo-size"}, "P",
         "the logo's pad at most P % of the side (default 20; at\n"
         "most 38 at level M, 50 at Q, 54 at H)",
         Completion::None, {}, false,
         [](P &p, S name, S value) {
             // logoSized lets checkLogo refuse --logo-size when no --logo was given.
             p.options.logoSize = wholeNumber(name, value, 1, 100);
             p.logoSized = true;
         }},
        {{"--batch"}, "",
         "one picture a line of standard input (or --input FILE);\n"
         "-o holds {n}, {n:WIDTH} (WIDTH 1 to 9) or {text}; a line\n"
         "whose file an earlier line wrote fails; a full disk stops\n"
         "the batch and names the first line not made",
         Completion::None, {}, false, [](P &p, S, S) { p.options.batch = true; }},
        {{"--input"}, "FILE", "the text's bytes (binary too), or the lines for --batch:\n"
         "a file, a FIFO, /dev/stdin...",
         Completion::Files, {}, false, [](P &p, S, S value) { p.options.input = value; }},
        {{"--version"}, "", "show the version", Completion::None, {}, true,
         [](P &p, S, S) { p.options.version = true; }},
        {{"--help", "-h"}, "", "show this help", Completion::None, {}, true,
         [](P &p, S, S) { p.options.help = true; }},
    };
}

} // namespace

std::span<const OptionSpec> optionTable()
{
    // A function-local static, built on the first call with thread-safe initialisation; every span
    // returned refers to this one vector for the rest of the program.
    static const std::vector<OptionSpec> table = makeTable();
    return table;
}

const OptionSpec *findOption(std::string_view name)
{
    for (const OptionSpec &option : optionTable()) {
        // An exact match on any of the names, so "-h" and "--help" find the same entry;
        // "--output=x" must be split at '=' before the lookup.
        if (std::find(option.names.begin(), option.names.end(), name) != option.names.end())
            return &option;
    }
    return nullptr;
}

std::string helpText()
{
    // Starts with the usage line, a newline, then Intro.
    std::string text = std::string(Usage).append("\n").append(Intro);
    for (const OptionSpec &option : optionTable()) {
        std::string head = std::string("  ").append(option.names.front());
        if (!option.value.empty())
            head.append(" ").append(option.value);
        // Pads the head to column 19, or adds one space if it is already wider. "  -o FILE|-" is
        // 11 characters and gets 8 spaces; "  --strict-version" is 18 and gets one.
        head.resize(std::max(head.size() + 1, HelpColumn), ' ');
        text.append(head);
        // Copies the help byte by byte; after each '\n' it adds 19 spaces so that continuation
        // lines line up under the first.
        for (const char c : option.help) {
            text += c;
            if (c == '\n')
                text.append(HelpColumn, ' ');
        }
        // The help texts carry no final newline, so each entry ends with one here.
        text += '\n';
    }
    return text.append(Closing);
}

} // namespace Cli
