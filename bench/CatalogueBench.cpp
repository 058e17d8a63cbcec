// The caption catalogue's text, parsed and written once per window, on a
// catalogue of 100 MB (blank lines, or entries): the cost must grow with the
// size and no faster. Run: build/bench/catalogue_bench

#include "base/ProfileText.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string catalogue(bool entries)
{
    std::string text = "[BarCodeForm]\n";
    const std::string line = entries ? "Key=a value of some length\n" : "\n";
    while (text.size() < 100 * 1000 * 1000)
        text += line;
    return text + "[PrintPreviewForm]\nLabel1=Print Page From:\n";
}

const std::vector<std::pair<std::string, std::string>> captions = {
    {"Caption", "Orvane QR Code  Maker"}, {"saveButton", "&Save To File"},
    {"helpButton", "&Help"},              {"exitButton", "&Exit"},
    {"copyButton", "&Copy To Clipboard"}, {"printButton", "&Print"},
    {"previewButton", "Pre&view"},        {"Label7", "Value:"},
    {"Label1", "Scale:"}};

// What one window does: read its captions at construction, write them back
// when destroyed.
void WindowOnHugeCatalogue(benchmark::State &state)
{
    const std::string content = catalogue(state.range(0) != 0);
    for (auto _ : state) {
        Base::ProfileText text(content);
        for (const auto &[key, value] : captions)
            benchmark::DoNotOptimize(text.read("BarCodeForm", key));
        text.write("BarCodeForm", captions);
        benchmark::DoNotOptimize(text.content().size());
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(content.size()));
}

} // namespace

BENCHMARK(WindowOnHugeCatalogue)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
