// The maker's argument parser: any arguments give options or a usage error,
// and options written back as arguments parse to the same options.

#include "cli/Options.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::vector<std::string> arguments(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            arguments.emplace_back();
        else
            arguments.back() += char(data[i]);
    }
    Cli::Options options;
    try {
        options = Cli::parseArguments(arguments);
    } catch (const Cli::UsageError &) {
        return 0;
    }
    if (options.help)
        return 0;
    if (options.output.empty())
        std::abort();
    std::vector<std::string> again = {"--scale", options.scaleText, "-o", options.output};
    if (options.symbol)
        again.push_back("--symbol");
    if (options.text) {
        again.push_back("--");
        again.push_back(*options.text);
    }
    const Cli::Options back = Cli::parseArguments(again);
    if (back.scaleText != options.scaleText || back.output != options.output
        || back.symbol != options.symbol || back.text != options.text || back.help)
        std::abort();
    return 0;
}
