#pragma once

#include "export/Appearance.h"
#include "export/Logo.h"
#include "export/PictureFormat.h"
#include "symbol/SymbolRaster.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Cli {

inline constexpr char Usage[] = "usage: orvane-qr-make [OPTIONS] -o FILE|- [TEXT]";

/// --split auto: as few symbols as hold the text, one when it fits one.
inline constexpr int SplitAuto = -1;

/// What the command line asks for, every value checked.
struct Options
{
    bool help = false;
    bool version = false;
    std::string scaleText = "8"; ///< as given
    int scale = 8;               ///< scaleText with the desktop's integer rules
    bool symbol = false;
    std::string output;               ///< a file, a batch template, or "-"
    std::optional<std::string> text;  ///< nullopt: standard input
    /// From --format or the output's name; null only with --help or --version.
    const Export::PictureFormat *format = nullptr;
    Symbol::Level level = Symbol::Level::H;
    int margin = 0;
    bool eci = false;
    bool invert = false;
    bool verify = false;
    bool batch = false;
    int symVersion = 0;          ///< --symversion: the smallest version; 0 any
    bool strictVersion = false;  ///< --strict-version: exactly symVersion
    bool micro = false;          ///< --micro: a Micro QR symbol, M1 to M4
    int split = 0;               ///< --split: symbols of a sequence, SplitAuto, or 0
    std::optional<std::string> input; ///< --input FILE, for --batch
    Export::Appearance appearance;
    std::optional<std::string> logoFile;      ///< --logo FILE
    int logoSize = 20;                        ///< --logo-size, percent of the side
    std::shared_ptr<const Export::Logo> logo; ///< logoFile's logo, once read (loadLogo)
    int logoRing = 0; ///< modules of pad more a side: read-back's margin (see Picture.cpp)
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

/// The level's letter: 'L', 'M', 'Q' or 'H'.
char levelName(Symbol::Level level);

/// Reads --logo's file into `options.logo`.
/// @throws Base::UserError "cannot use the logo FILE: ..."
void loadLogo(Options &options);

} // namespace Cli
