#include "cli/Options.h"

namespace Cli {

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
    }
    bool haveOutput = false;
    bool optionsEnd = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string &arg = arguments[i];
        const auto value = [&](const char *name) {
            if (i + 1 >= arguments.size())
                throw UsageError(std::string(name) + " needs a value");
            return arguments[++i];
        };
        if (!optionsEnd && arg == "--") {
            optionsEnd = true;
        } else if (!optionsEnd && arg == "--scale") {
            options.scaleText = value("--scale");
        } else if (!optionsEnd && arg.rfind("--scale=", 0) == 0) {
            options.scaleText = arg.substr(8);
        } else if (!optionsEnd && arg == "--symbol") {
            options.symbol = true;
        } else if (!optionsEnd && arg == "-o") {
            options.output = value("-o");
            haveOutput = true;
        } else if (!optionsEnd && arg.size() > 1 && arg[0] == '-') {
            throw UsageError("unknown option " + arg);
        } else if (options.text) {
            throw UsageError("only one TEXT may be given");
        } else {
            options.text = arg;
        }
    }
    if (!haveOutput || options.output.empty())
        throw UsageError("-o FILE is required");
    return options;
}

} // namespace Cli
