#include "app/SettingsRecord.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    App::SettingsRecord record;
    record.loadBytes({data, size});
    // The leading bytes of the file come back as they were, the rest as zeros.
    const auto bytes = record.toBytes();
    const std::size_t kept = std::min(size, App::SettingsRecord::Size);
    if (!std::equal(data, data + kept, bytes.begin())
        || std::any_of(bytes.begin() + kept, bytes.end(), [](std::uint8_t b) { return b != 0; }))
        std::abort();
    return 0;
}
