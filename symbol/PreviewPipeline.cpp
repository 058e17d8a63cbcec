#include "symbol/PreviewPipeline.h"

#include "symbol/BlockTrip.h"
#include "symbol/SymbolRaster.h"
#include "symbol/Utf16ToUtf8.h"

#include <algorithm>
#include <new>

#include <sys/resource.h>
#include <unistd.h>

namespace Symbol {

std::uint64_t memoryForPictures()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    std::uint64_t memory = pages > 0 && pageSize > 0 ? std::uint64_t(pages) * std::uint64_t(pageSize)
                                                     : UINT64_MAX;
    // A process limited below the machine's memory gets its own limit.
    for (const int resource : {RLIMIT_AS, RLIMIT_DATA}) {
        struct rlimit limit;
        if (getrlimit(resource, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
            memory = std::min<std::uint64_t>(memory, limit.rlim_cur);
    }
    return memory / 2;
}

bool previewFits(int side, std::uint64_t memory)
{
    return std::uint64_t(side) * std::uint64_t(side) * 3 <= memory;
}

SymbolStatus makePreviewImage(const char *utf8Text, int scale, RgbImage &picture)
{
    try {
        return makePreviewImage(SymbolRaster(utf8Text, scale), picture);
    } catch (const std::bad_alloc &) {
        return SymbolStatus::NoMemory;
    }
}

SymbolStatus makePreviewImage(const SymbolRaster &raster, RgbImage &picture)
{
    try {
        if (raster.status() != SymbolStatus::Ok)
            return raster.status();
        // Refused before anything of its size is allocated. The machine's
        // memory and the process's limits are read once.
        static const std::uint64_t memory = memoryForPictures();
        if (!previewFits(raster.side(), memory))
            return SymbolStatus::NoMemory;
        if (!blockTrip(raster, picture))
            picture = plainTrip(raster);
    } catch (const std::bad_alloc &) {
        return SymbolStatus::NoMemory;
    }
    return SymbolStatus::Ok;
}

SymbolStatus renderPreview(std::u16string_view editorText, int scale, RgbImage &picture)
{
    // The encoder takes a C string: a NUL would silently cut the text short.
    if (editorText.find(u'\0') != std::u16string_view::npos)
        return SymbolStatus::TextHasNul;
    const std::string text = utf16ToUtf8(editorText);
    const SymbolStatus status = makePreviewImage(text.c_str(), scale, picture);
    // The desktop program's word when the encoder made no symbol.
    if (status == SymbolStatus::EmptyText || status == SymbolStatus::TextTooLong)
        reportNullReturned();
    return status;
}

} // namespace Symbol
