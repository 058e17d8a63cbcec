// The maker's argument parser: any arguments give options or a usage error,
// never a crash; options written back as arguments parse to the same ones.

#include "cli/Options.h"
#include "export/Bmp.h"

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
    if (options.help || options.version)
        return 0;
    if (options.output.empty() || options.margin < 0 || options.margin > 100
        || (options.symbol && options.format != &Export::BmpFormat)
        || (options.batch && options.text))
        std::abort();
    std::vector<std::string> again = {"--scale", options.scaleText, "-o", options.output,
                                      "--format", std::string(options.format->name), "--margin",
                                      std::to_string(options.margin), "--level",
                                      std::string(1, "LMQH"[int(options.level)])};
    for (const auto &[set, flag] : {std::pair{options.symbol, "--symbol"}, {options.eci, "--eci"},
                                    {options.invert, "--invert"}, {options.verify, "--verify"},
                                    {options.batch, "--batch"}})
        if (set)
            again.push_back(flag);
    if (options.input) {
        again.push_back("--input");
        again.push_back(*options.input);
    }
    if (options.text) {
        again.push_back("--");
        again.push_back(*options.text);
    }
    Cli::Options back;
    try {
        back = Cli::parseArguments(again);
    } catch (const Cli::UsageError &) {
        // Colours, dpi and size were not written back; without them the
        // options may no longer be refused, never newly refused.
        std::abort();
    }
    if (back.scaleText != options.scaleText || back.output != options.output
        || back.format != options.format || back.margin != options.margin
        || back.level != options.level || back.symbol != options.symbol || back.eci != options.eci
        || back.text != options.text || back.batch != options.batch || back.input != options.input)
        std::abort();
    return 0;
}
