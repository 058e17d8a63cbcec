#include "cli/Options.h"

#include "cli/BatchName.h"
#include "cli/OptionTable.h"
#include "export/Bmp.h"

namespace Cli {

namespace {

// The formats' extensions, listed: ".png, .svg or .pdf".
std::string extensions()
{
    std::string out;
    const auto all = Export::formats();
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (i > 0)
            out += i + 1 == all.size() ? " or " : ", ";
        out.append(".").append(all[i]->names.front());
    }
    return out;
}

// Options that would do nothing for the format are refused, not ignored.
void checkAppearance(const Parsing &parsing)
{
    const Export::PictureFormat &format = *parsing.options.format;
    const Export::Appearance &look = parsing.options.appearance;
    for (const std::string &option : parsing.looks) {
        const bool taken = option == "--dpi" ? format.takes.dpi
                           : option == "--size" ? format.takes.size
                                                : format.takes.colours;
        if (!taken)
            throw UsageError(std::string(option)
                                 .append(" does nothing for ")
                                 .append(format.name)
                                 .append(": ")
                                 .append(format.fixedLook));
    }
    if (parsing.scaled && look.sizeMm)
        throw UsageError("--scale and --size both give the size: use one of them");
    if (!format.takes.dpiWithSize && look.sizeMm && look.dpi)
        throw UsageError(std::string("--dpi does nothing for ")
                             .append(format.name)
                             .append(" with --size: a drawn picture has the size asked for at "
                                     "any dpi"));
    if (!format.opaqueOnly.empty()) {
        const Export::Colour &fg = look.foreground, &bg = look.background;
        const char *translucent = !fg.opaque() ? "--fg" : bg.a != 0 && !bg.opaque() ? "--bg"
                                                                                      : nullptr;
        if (translucent)
            throw UsageError(std::string(translucent)
                                 .append(" is translucent, and ")
                                 .append(format.opaqueOnly)
                                 .append(" (a wholly transparent --bg is left out)"));
    }
    // On the terminal's own background the picture reads or not by colours
    // that no reading back can know: a dark terminal shows black on black.
    if (parsing.options.verify && look.background.a == 0 && format.name == "ansi")
        throw UsageError("--verify cannot judge ansi on the terminal's own background (a wholly "
                         "transparent --bg): give an opaque --bg");
}

// A logo needs a format that shows it and error correction to spare, in
// one QR Code symbol.
void checkLogo(const Parsing &parsing)
{
    const Options &options = parsing.options;
    if (!options.logoFile) {
        if (parsing.logoSized)
            throw UsageError("--logo-size is for --logo");
        return;
    }
    if (options.micro)
        throw UsageError("--logo is not for --micro: a Micro QR symbol has no room for one");
    if (options.split != 0)
        throw UsageError("--logo is for one symbol, not --split");
    if (!options.format->takes.logo)
        throw UsageError(std::string("--logo does nothing for ")
                             .append(options.format->name)
                             .append(": png, svg, pdf and eps show a logo"));
    static const int restored[] = {7, 15, 25, 30};
    const auto level = static_cast<std::size_t>(options.level);
    const int most = Export::maxLogoPercent(options.level);
    if (most == 0)
        throw UsageError("--logo needs error correction to spare, and level L has none: use "
                         "--level M, Q or H");
    if (options.logoSize > most)
        throw UsageError("--logo-size " + std::to_string(options.logoSize) + " hides about "
                         + std::to_string(options.logoSize * options.logoSize / 100)
                         + " % of the symbol, and level " + levelName(options.level)
                         + " restores about "
                         + std::to_string(restored[level]) + " %: give at most --logo-size "
                         + std::to_string(most)
                         + (options.level == Symbol::Level::H ? "" : ", or a higher --level"));
}

// Micro QR's versions and levels: L (error detection only in M1), M from
// M2, Q in M4; no H and no ECI.
void checkMicro(Parsing &parsing)
{
    Options &options = parsing.options;
    if (!parsing.levelGiven)
        options.level = Symbol::Level::L;
    if (options.symVersion > 4)
        throw UsageError("--symversion with --micro is 1 to 4 (M1 to M4), not "
                         + std::to_string(options.symVersion));
    if (options.eci)
        throw UsageError("--eci is not for --micro: Micro QR has no ECI");
    if (options.level == Symbol::Level::H)
        throw UsageError("--micro takes level L, M or Q: Micro QR has no level H");
    if (!options.strictVersion)
        return; // a larger version takes the level
    const std::string version = std::string("M").append(std::to_string(options.symVersion));
    if (options.symVersion == 1 && options.level != Symbol::Level::L)
        throw UsageError("Micro QR M1 detects errors only: it takes --level L");
    if (options.symVersion < 4 && options.level == Symbol::Level::Q)
        throw UsageError("Micro QR " + version + " takes level L or M: Q needs M4");
}

// The rules between the options that choose the symbol.
void checkSymbolChoices(Parsing &parsing)
{
    const Options &options = parsing.options;
    if (options.strictVersion && options.symVersion == 0)
        throw UsageError("--strict-version needs --symversion V");
    if (options.micro)
        checkMicro(parsing);
    if (options.split != 0) {
        if (options.batch)
            throw UsageError("--split is for one text, not --batch");
        if (options.micro)
            throw UsageError("--split is not for --micro: Micro QR has no structured append");
        // One file a symbol: each its own number.
        if (options.output.find('{') == std::string::npos || !BatchName(options.output).numbered())
            throw UsageError("--split needs -o with {n} or {n:WIDTH} (and no {text}), not '"
                             + options.output + "': one file a symbol");
    }
}

// The rules between options, once every option is read: the format, the
// quiet zone, and the options that make no sense together.
void applyRules(Parsing &parsing)
{
    Options &options = parsing.options;
    if (!parsing.haveOutput || options.output.empty())
        throw UsageError("-o FILE is required");
    const bool toStandardOutput = options.output == "-";
    if (parsing.named) {
        options.format = parsing.named;
    } else if (toStandardOutput) {
        throw UsageError("-o - needs --format");
    } else if (const auto *fromName = Export::formatOfName(options.output)) {
        options.format = fromName;
    } else if (options.symbol) {
        options.format = &Export::BmpFormat; // the raw raster is a BMP whatever its name
    } else {
        throw UsageError("cannot tell the format of '" + options.output + "': name it "
                         + extensions() + ", or use --format");
    }
    // The BMP and JPEG pictures are the desktop program's: no quiet zone
    // unless asked for; the others get the standard's four modules.
    // Micro QR needs half the quiet zone.
    options.margin = parsing.margin.value_or(options.format->defaultMargin
                                             / (options.micro ? 2 : 1));
    if (options.symbol && !options.format->takes.symbolRaster)
        throw UsageError("--symbol writes BMP files only");
    checkAppearance(parsing);
    checkSymbolChoices(parsing);
    if (options.invert && !options.format->takes.invert)
        throw UsageError("--invert is for utf8");
    if (options.batch) {
        if (options.text)
            throw UsageError("--batch takes its texts from standard input or --input, not TEXT");
        if (toStandardOutput)
            throw UsageError("--batch needs -o with a name template, not -");
        BatchName{options.output}; // refuses a template that names one file for every line
    } else if (options.input && options.text) {
        throw UsageError("--input and TEXT both give the text: use one of them");
    }
    checkLogo(parsing);
}

} // namespace

char levelName(Symbol::Level level)
{
    return "LMQH"[int(level)];
}

void loadLogo(Options &options)
{
    if (options.logoFile)
        options.logo = std::make_shared<const Export::Logo>(Export::Logo::fromFile(*options.logoFile));
}

Options parseArguments(const std::vector<std::string> &arguments)
{
    Parsing parsing;
    // --help and --version before "--" ask for that and nothing else.
    for (const std::string &arg : arguments) {
        if (arg == "--")
            break;
        if (const OptionSpec *option = findOption(arg); option && option->alone) {
            option->apply(parsing, arg, {});
            return parsing.options;
        }
    }
    bool optionsEnd = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string arg = arguments[i];
        if (optionsEnd || arg == "-" || arg.empty() || arg[0] != '-') {
            if (parsing.options.text)
                throw UsageError("only one TEXT may be given");
            parsing.options.text = arg;
            continue;
        }
        if (arg == "--") {
            optionsEnd = true;
            continue;
        }
        std::optional<std::string> attached; // --option=value; "--=x" names no option
        if (arg.rfind("--", 0) == 0 && arg.find('=') != std::string::npos && arg.find('=') > 2) {
            attached = arg.substr(arg.find('=') + 1);
            arg.resize(arg.find('='));
        }
        const OptionSpec *option = findOption(arg);
        if (!option)
            throw UsageError("unknown option " + arg);
        std::string value;
        if (option->value.empty()) {
            if (attached)
                throw UsageError(arg + " takes no value");
        } else if (attached) {
            value = *attached;
        } else if (i + 1 < arguments.size()) {
            value = arguments[++i];
        } else {
            throw UsageError(arg + " needs a value");
        }
        option->apply(parsing, arg, value);
    }
    applyRules(parsing);
    return parsing.options;
}

} // namespace Cli
