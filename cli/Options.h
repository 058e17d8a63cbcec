#pragma once

#include "export/Appearance.h"
#include "symbol/SymbolRaster.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Cli {

inline constexpr char Usage[] = "usage: orvane-qr-make [OPTIONS] -o FILE|- [TEXT]";

/// The pictures the maker writes.
enum class Format { Png, Svg, Pdf, Eps, Utf8, Bmp, Jpeg };

/// The format a name's extension asks for ("png", "svg", "pdf", "eps",
/// "txt" or "utf8", "bmp", "jpg" or "jpeg", in any case), or nullopt.
std::optional<Format> formatOfName(std::string_view name);
/// The format of a --format value, or nullopt.
std::optional<Format> formatNamed(std::string_view value);
/// Whether the format's bytes are binary (not text for a terminal).
bool isBinary(Format format);

/// What the command line asks for, every value checked.
struct Options
{
    bool help = false;
    bool version = false;
    std::string scaleText = "8"; ///< parsed with the desktop's integer rules when used
    bool symbol = false;
    std::string output;               ///< a file, a batch template, or "-"
    std::optional<std::string> text;  ///< nullopt: standard input
    Format format = Format::Bmp;      ///< from --format or the output's name
    Symbol::Level level = Symbol::Level::H;
    int margin = 0;
    bool eci = false;
    bool invert = false;
    bool verify = false;
    bool batch = false;
    std::optional<std::string> input; ///< --input FILE, for --batch
    Export::Appearance appearance;
};

/// A command line that makes no sense; what() says why, in one line.
class UsageError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// Reads the arguments (without the program's name). "--help" or "-h", and
/// "--version", before "--" ask for that and nothing else is checked.
/// @throws UsageError
Options parseArguments(const std::vector<std::string> &arguments);

} // namespace Cli
