#pragma once

#include "cli/Options.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Cli {

/// The options as the command line is read, before the rules between them
/// are applied (see parseArguments).
struct Parsing
{
    Options options;
    bool haveOutput = false;
    const Export::PictureFormat *named = nullptr; ///< --format's
    std::optional<int> margin;
    bool scaled = false;             ///< --scale was given
    bool levelGiven = false;         ///< --level was given
    std::vector<std::string> looks;  ///< --fg, --bg, --dpi, --size as they came
    bool logoSized = false;          ///< --logo-size was given
};

/// What a shell offers for an option's value.
enum class Completion {
    None,     ///< nothing: a number, a colour, a length
    Choices,  ///< the option's choices
    Pictures, ///< folders and files with a picture format's extension, and -
    Files,    ///< any file
};

/// One option of the maker: the one table its parser, --help, the bash
/// completion and the tests read.
struct OptionSpec
{
    /// Its names, the one --help shows first ("-o", "--output").
    std::vector<std::string_view> names;
    /// The value's placeholder in --help ("N"); empty for an option without
    /// a value.
    std::string_view value;
    /// What --help says of it; each line after the first is indented alike.
    std::string_view help;
    Completion completion = Completion::None;
    /// The values it takes, for Completion::Choices.
    std::vector<std::string> choices;
    /// Asks for that and nothing else (--help, --version): found before
    /// anything else is read.
    bool alone = false;
    /// Takes the option (and its value) in.
    /// @throws UsageError naming the option and the value
    void (*apply)(Parsing &parsing, const std::string &name, const std::string &value) = nullptr;
};

/// Every option, in the order --help lists them.
std::span<const OptionSpec> optionTable();

/// The option named `name`, or nullptr.
const OptionSpec *findOption(std::string_view name);

/// What --help prints: the usage line, then the options from the table.
std::string helpText();

} // namespace Cli
