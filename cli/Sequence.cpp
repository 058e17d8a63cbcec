#include "cli/Sequence.h"

#include "base/UserError.h"
#include "cli/BatchName.h"
#include "cli/Picture.h"
#include "cli/ReadBack.h"
#include "symbol/SymbolRaster.h"

#include <cstdint>

namespace Cli {

std::vector<std::string> cutText(std::string_view text, int count)
{
    const auto continues = [&text](std::size_t at) {
        return at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80;
    };
    std::vector<std::string> pieces;
    std::size_t from = 0;
    for (int k = 1; k <= count; ++k) {
        std::size_t to =
            k == count ? text.size() : text.size() * std::size_t(k) / std::size_t(count);
        for (int back = 0; back < 3 && to > from && continues(to); ++back)
            --to;
        if (to <= from) { // at least one character each
            to = from + 1;
            for (int on = 0; on < 3 && continues(to); ++on)
                ++to;
        }
        if (to > text.size() || (k < count && to >= text.size()))
            return {};
        pieces.emplace_back(text.substr(from, to - from));
        from = to;
    }
    return pieces;
}

void makeSequence(const Options &options, const std::string &text)
{
    if (options.eci && !isUtf8(text))
        throw Base::UserError("--eci marks the text as UTF-8, and this input is not UTF-8.");
    std::uint8_t parity = 0;
    for (const char c : text)
        parity ^= static_cast<std::uint8_t>(c);
    const bool automatic = options.split == SplitAuto;
    const int least = automatic ? 1 : options.split;
    const int most = automatic ? Symbol::MaxSequenceSymbols : options.split;
    std::vector<std::string> pieces;
    std::vector<Symbol::SymbolRaster> rasters;
    for (int count = least; count <= most && rasters.empty(); ++count) {
        pieces = cutText(text, count);
        if (pieces.empty() && text.empty())
            throw Base::UserError(Symbol::statusMessage(Symbol::SymbolStatus::EmptyText));
        if (pieces.empty())
            throw Base::UserError("the text has fewer than " + std::to_string(count)
                                  + " characters: it cannot be cut into " + std::to_string(count)
                                  + " symbols");
        std::vector<Symbol::SymbolRaster> made;
        for (int i = 0; i < count; ++i) {
            Symbol::StructuredAppend part;
            if (count > 1)
                part = {i, count, parity};
            Symbol::SymbolRaster raster = rasterFor(options, pieces[std::size_t(i)], part);
            const Symbol::SymbolStatus status = raster.status();
            if (status == Symbol::SymbolStatus::TextTooLong
                || (status == Symbol::SymbolStatus::Ok && options.strictVersion
                    && raster.version() != options.symVersion)) {
                if (count < most)
                    break; // more symbols, then
                if (status == Symbol::SymbolStatus::Ok)
                    checkVersion(options, raster);
                throw Base::UserError(
                    "the text does not fit " + std::to_string(count) + " symbols at level "
                    + levelName(options.level)
                    + (automatic ? "" : ": use a larger --split or a lower --level"));
            }
            if (status != Symbol::SymbolStatus::Ok)
                throw Base::UserError(Symbol::statusMessage(status));
            made.push_back(std::move(raster));
        }
        if (made.size() == std::size_t(count))
            rasters = std::move(made);
    }
    // Every picture is made, and read back, before any is written.
    std::vector<std::vector<std::uint8_t>> pictures;
    std::string joined;
    for (std::size_t i = 0; i < rasters.size(); ++i) {
        pictures.push_back(pictureBytes(options, rasters[i]));
        if (options.verify)
            verifyPicture(options, rasters[i], pictures.back(), pieces[i]);
        joined += pieces[i];
    }
    if (options.verify && joined != text)
        throw Base::UserError("verification failed: the symbols do not read as the text");
    const BatchName names(options.output);
    for (std::size_t i = 0; i < pictures.size(); ++i)
        writePicture(pictures[i], names.expand(long(i + 1), pieces[i]));
}

} // namespace Cli
