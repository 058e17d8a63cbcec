#include "cli/Sequence.h"

#include "base/UserError.h"
#include "cli/BatchName.h"
#include "cli/Picture.h"
#include "cli/ReadBack.h"
#include "symbol/SymbolRaster.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>

namespace Cli {

namespace {

// Whether the byte at `at` continues the UTF-8 character before it.
bool continuesAt(std::string_view text, std::size_t at)
{
    return at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80;
}

} // namespace

std::vector<std::string> cutText(std::string_view text, int count)
{
    const auto continues = [&text](std::size_t at) { return continuesAt(text, at); };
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

namespace {

using Part = Symbol::StructuredAppend;

// Where each character of `text` ends, as cutText tells characters apart.
std::vector<std::size_t> characterEnds(std::string_view text)
{
    std::vector<std::size_t> ends;
    int run = 0; // continuation bytes since the last character's start
    for (std::size_t at = 1; at <= text.size(); ++at) {
        if (!continuesAt(text, at) || ++run > 3) {
            ends.push_back(at);
            run = 0;
        }
    }
    return ends;
}

bool allFit(const Options &options, const std::vector<std::string> &pieces, std::uint8_t parity)
{
    const int count = int(pieces.size());
    for (int i = 0; i < count; ++i)
        if (!fitsOneSymbol(options, pieces[std::size_t(i)],
                           count > 1 ? Part{i, count, parity} : Part{}))
            return false;
    return true;
}

// The text cut where the even cut leaves a symbol too full (digits in one
// half, letters in the other): each symbol in turn takes the longest run of
// whole characters that fits it, leaving one for each symbol still to come.
// `count` 0: as few symbols as hold the text. Empty when it does not fit.
std::vector<std::string> filledCut(const Options &options, std::string_view text, int count,
                                   std::uint8_t parity)
{
    const std::vector<std::size_t> ends = characterEnds(text);
    const std::size_t most = std::size_t(count != 0 ? count : Symbol::MaxSequenceSymbols);
    // The header of a place in the sequence is as long for every place.
    const Part part{0, int(most), parity};
    std::vector<std::string> pieces;
    std::size_t done = 0, from = 0; // characters and bytes taken
    while (done < ends.size()) {
        if (pieces.size() == most)
            return {};
        const std::size_t kept = count != 0 ? most - pieces.size() - 1 : 0;
        if (ends.size() - done <= kept)
            return {}; // a character each for the symbols still to come
        std::size_t good = done;
        std::size_t low = done + 1;
        std::size_t high = std::min(ends.size() - kept, done + Symbol::MaxTextBytes);
        while (low <= high) {
            const std::size_t middle = low + (high - low) / 2;
            if (ends[middle - 1] - from <= Symbol::MaxTextBytes
                && fitsOneSymbol(options, text.substr(from, ends[middle - 1] - from), part)) {
                good = middle;
                low = middle + 1;
            } else {
                high = middle - 1;
            }
        }
        if (good == done)
            return {};
        pieces.emplace_back(text.substr(from, ends[good - 1] - from));
        from = ends[good - 1];
        done = good;
    }
    return pieces;
}

} // namespace

void makeSequence(const Options &options, const std::string &text)
{
    if (options.eci && !isUtf8(text))
        throw Base::UserError("--eci marks the text as UTF-8, and this input is not UTF-8.");
    if (text.empty())
        throw Base::UserError(Symbol::statusMessage(Symbol::SymbolStatus::EmptyText));
    std::uint8_t parity = 0;
    for (const char c : text)
        parity ^= static_cast<std::uint8_t>(c);
    const bool automatic = options.split == SplitAuto;
    std::vector<std::string> pieces;
    if (automatic) {
        if (fitsOneSymbol(options, text, {})) {
            pieces = {text};
        } else if (const std::vector<std::string> filled = filledCut(options, text, 0, parity);
                   !filled.empty()) {
            // As few symbols as the filled cut, about as full each where that
            // fits.
            pieces = cutText(text, int(filled.size()));
            if (pieces.empty() || !allFit(options, pieces, parity))
                pieces = filled;
        }
    } else {
        pieces = cutText(text, options.split);
        if (pieces.empty())
            throw Base::UserError("the text has fewer than " + std::to_string(options.split)
                                  + " characters: it cannot be cut into "
                                  + std::to_string(options.split) + " symbols");
        if (!allFit(options, pieces, parity))
            pieces = filledCut(options, text, options.split, parity);
    }
    if (pieces.empty()) {
        const int count = automatic ? Symbol::MaxSequenceSymbols : options.split;
        const bool lower = options.level != Symbol::Level::L;
        throw Base::UserError(
            "the text does not fit " + std::to_string(count) + " symbols"
            + (options.strictVersion ? " of version " + std::to_string(options.symVersion) : "")
            + " at level " + levelName(options.level)
            + (count < Symbol::MaxSequenceSymbols
                   ? std::string(": use a larger --split") + (lower ? " or a lower --level" : "")
               : lower ? ": use a lower --level"
                       : ""));
    }
    const int count = int(pieces.size());
    std::vector<Symbol::SymbolRaster> rasters;
    for (int i = 0; i < count; ++i) {
        Symbol::SymbolRaster raster = rasterFor(
            options, pieces[std::size_t(i)], count > 1 ? Part{i, count, parity} : Part{});
        if (raster.status() != Symbol::SymbolStatus::Ok)
            throw Base::UserError(Symbol::statusMessage(raster.status()));
        rasters.push_back(std::move(raster));
    }
    const BatchName names(options.output);
    std::vector<std::string> files;
    for (std::size_t i = 0; i < pieces.size(); ++i)
        files.push_back(names.expand(long(i + 1), pieces[i]));
    // Names that lead to one file ("d{n}/../a.png", links) would leave only
    // the last of their symbols; a FIFO or a device (/dev/null) takes each.
    std::vector<std::filesystem::path> places;
    for (const std::string &file : files) {
        std::error_code error;
        const std::filesystem::path place = std::filesystem::weakly_canonical(file, error);
        const auto kind = std::filesystem::status(file, error).type();
        if (kind != std::filesystem::file_type::not_found
            && kind != std::filesystem::file_type::regular)
            places.push_back({}); // never equal to another: see below
        else
            places.push_back(place.empty() ? std::filesystem::path(file) : place);
    }
    for (std::size_t i = 0; i < places.size(); ++i)
        for (std::size_t j = i + 1; j < places.size(); ++j)
            if (!places[i].empty() && places[i] == places[j])
                throw Base::UserError("the -o template names one file for symbols "
                                      + std::to_string(i + 1) + " and " + std::to_string(j + 1)
                                      + ": " + files[i] + " and " + files[j]);
    if (!options.verify) {
        // Each picture straight into its file: sixteen of the largest held
        // at once would not fit in memory.
        writePictures(files, [&](std::size_t i, Export::PictureSink &sink) {
            writePicture(options, rasters[i], sink);
        });
        return;
    }
    // Every picture is made, and read back, before any is written.
    // Pieces of data that is not text are not held to be shown as text,
    // though one may happen to be UTF-8.
    const bool data = !isUtf8(text) || text.find('\0') != std::string::npos;
    std::vector<std::vector<std::uint8_t>> pictures;
    std::string joined;
    for (std::size_t i = 0; i < rasters.size(); ++i) {
        pictures.push_back(pictureBytes(options, rasters[i]));
        verifyPicture(options, rasters[i], pictures.back(), pieces[i], data);
        joined += pieces[i];
    }
    if (joined != text)
        throw VerificationFailure("the symbols do not read as the text");
    writePictures(files, [&pictures](std::size_t i, Export::PictureSink &sink) {
        sink.writeAll(pictures[i]);
        pictures[i] = {};
    });
}

} // namespace Cli
