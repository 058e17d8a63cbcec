#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Cli {

inline constexpr char Usage[] = "usage: orvane-qr-make [--scale N] [--symbol] -o FILE [TEXT]";

/// What the command line asks for.
struct Options
{
    bool help = false;
    std::string scaleText = "8";
    bool symbol = false;
    std::string output;
    std::optional<std::string> text; ///< nullopt: read standard input
};

/// A command line that makes no sense; what() says why, in one line.
class UsageError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// Reads the arguments (without the program's name). "--help" or "-h" before
/// "--" asks for help and nothing else is checked.
/// @throws UsageError
Options parseArguments(const std::vector<std::string> &arguments);

} // namespace Cli
