// Costs of the preview pipeline and of its parts, for versions 1, 10 and 40
// at scales 1, 8 and 32. Run: build/bench/symbol_bench
// Encode + Paint + JpegEncode + JpegDecode is the sum the whole Pipeline is
// measured against; Bitmap is the whole BMP raster of writeSymbolBitmap
// (encoding, one allocation, painting). Png is the maker's PNG writer.

#include "export/BmpHeader.h"
#include "export/Png.h"
#include "export/SymbolBitmap.h"
#include "symbol/BlockTrip.h"
#include "symbol/GreyJpeg.h"
#include "symbol/JpegCodec.h"
#include "symbol/PreviewPipeline.h"
#include "symbol/RasterRows.h"

#include <benchmark/benchmark.h>
#include <qrencode.h>

#include <cstdio>
#include <string>

namespace {

// Byte-mode texts that just fill versions 1, 10 and 40 at level H.
std::string textFor(int version)
{
    switch (version) {
    case 1:
        return std::string(7, 'a');
    case 10:
        return std::string(119, 'a');
    default:
        return std::string(1273, 'a');
    }
}

void args(benchmark::internal::Benchmark *b)
{
    for (int version : {1, 10, 40})
        for (int scale : {1, 8, 32})
            b->Args({version, scale});
    b->Unit(benchmark::kMillisecond);
}

// The two trips side by side: versions 1, 10, 40 at scales 1 to 32.
void tripArgs(benchmark::internal::Benchmark *b)
{
    for (int version : {1, 10, 40})
        for (int scale : {1, 2, 3, 4, 8, 13, 32})
            b->Args({version, scale});
    b->Unit(benchmark::kMillisecond);
}

void Encode(benchmark::State &state)
{
    const std::string text = textFor(int(state.range(0)));
    for (auto _ : state) {
        QRcode *code = QRcode_encodeString(text.c_str(), 0, QR_ECLEVEL_H, QR_MODE_8, 1);
        benchmark::DoNotOptimize(code);
        QRcode_free(code);
    }
}

// The pipeline's painting: every module row once into a row buffer.
void Paint(benchmark::State &state)
{
    const Symbol::SymbolRaster raster(textFor(int(state.range(0))).c_str(), int(state.range(1)));
    std::vector<std::uint8_t> row(std::size_t(raster.side()) * 3);
    for (auto _ : state) {
        for (int y = 0; y < raster.modules(); ++y)
            Symbol::paintRgbRow(raster, y, row.data());
        benchmark::DoNotOptimize(row.data());
    }
}

void Bitmap(benchmark::State &state)
{
    const std::string text = textFor(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(Export::makeSymbolBitmap(text.c_str(), int(state.range(1))));
}

Symbol::PixelRows rowsOf(const Export::SymbolBitmap &bitmap)
{
    return {bitmap.side, bitmap.side, bitmap.bytes.data() + Export::BmpHeaderSize,
            std::ptrdiff_t(Export::bmpRowBytes(bitmap.side))};
}

void JpegEncode(benchmark::State &state)
{
    const Export::SymbolBitmap bitmap =
        Export::makeSymbolBitmap(textFor(int(state.range(0))).c_str(), int(state.range(1)));
    for (auto _ : state)
        benchmark::DoNotOptimize(Symbol::encodeJpeg(rowsOf(bitmap)));
}

void JpegDecode(benchmark::State &state)
{
    const Export::SymbolBitmap bitmap =
        Export::makeSymbolBitmap(textFor(int(state.range(0))).c_str(), int(state.range(1)));
    const std::vector<std::uint8_t> jpeg = Symbol::encodeJpeg(rowsOf(bitmap));
    for (auto _ : state)
        benchmark::DoNotOptimize(Symbol::decodeJpeg(jpeg.data(), jpeg.size()));
}

void PlainTrip(benchmark::State &state)
{
    const Symbol::SymbolRaster raster(textFor(int(state.range(0))).c_str(), int(state.range(1)));
    for (auto _ : state)
        benchmark::DoNotOptimize(Symbol::plainTrip(raster));
}

// What the pipeline costs without the block trip: encoding, then the plain trip.
void PlainPipeline(benchmark::State &state)
{
    const std::string text = textFor(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(
            Symbol::plainTrip(Symbol::SymbolRaster(text.c_str(), int(state.range(1)))));
}

// Every scale from 1 to 40, for the rule that chooses between the trips.
void sweepArgs(benchmark::internal::Benchmark *b)
{
    for (int version : {1, 10, 40})
        for (int scale = 1; scale <= 40; ++scale)
            b->Args({version, scale});
    b->Unit(benchmark::kMillisecond);
}

void BlockTrip(benchmark::State &state)
{
    const Symbol::SymbolRaster raster(textFor(int(state.range(0))).c_str(), int(state.range(1)));
    Symbol::RgbImage picture;
    for (auto _ : state)
        benchmark::DoNotOptimize(Symbol::blockTripAlways(raster, picture));
}

// Saving a preview as JPEG: the plain encoder and the memoised coefficients.
void SaveJpegPlain(benchmark::State &state)
{
    Symbol::RgbImage preview;
    Symbol::makePreviewImage(textFor(int(state.range(0))).c_str(), int(state.range(1)), preview);
    for (auto _ : state)
        benchmark::DoNotOptimize(Symbol::encodeJpeg(Symbol::PixelRows::of(preview)));
}

void SaveJpegMemo(benchmark::State &state)
{
    Symbol::RgbImage preview;
    Symbol::makePreviewImage(textFor(int(state.range(0))).c_str(), int(state.range(1)), preview);
    for (auto _ : state)
        benchmark::DoNotOptimize(Symbol::encodeGreyJpeg(preview, Symbol::Memo::Always));
}

// The PNG file of a symbol in black and white, for the PNG bytes' cases:
// versions 1, 10 and 40 at scales 1, 2 and 8.
void pngArgs(benchmark::internal::Benchmark *b)
{
    for (int version : {1, 10, 40})
        for (int scale : {1, 2, 8})
            b->Args({version, scale});
    b->Unit(benchmark::kMicrosecond);
}

void Png(benchmark::State &state)
{
    const Symbol::SymbolRaster raster(textFor(int(state.range(0))).c_str(), int(state.range(1)));
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::vector<std::uint8_t> png = Export::pngOf(raster, {});
        bytes = png.size();
        benchmark::DoNotOptimize(png.data());
    }
    state.counters["bytes"] = double(bytes);
}

void Pipeline(benchmark::State &state)
{
    const std::string text = textFor(int(state.range(0)));
    Symbol::RgbImage picture;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            Symbol::makePreviewImage(text.c_str(), int(state.range(1)), picture));
}

} // namespace

BENCHMARK(Encode)->Apply(tripArgs);
BENCHMARK(Paint)->Apply(args);
BENCHMARK(Bitmap)->Apply(args);
BENCHMARK(JpegEncode)->Apply(args);
BENCHMARK(JpegDecode)->Apply(args);
BENCHMARK(Pipeline)->Apply(tripArgs);
BENCHMARK(PlainTrip)->Apply(tripArgs);
BENCHMARK(PlainPipeline)->Apply(sweepArgs);
BENCHMARK(Pipeline)->Name("PipelineSweep")->Apply(sweepArgs);
BENCHMARK(BlockTrip)->Apply(tripArgs);
BENCHMARK(SaveJpegPlain)->Apply(tripArgs);
BENCHMARK(SaveJpegMemo)->Apply(tripArgs);
BENCHMARK(Png)->Apply(pngArgs);
BENCHMARK_MAIN();
