// The settings file through the program's own reading and writing: the
// leading bytes of whatever file there was come back, then zeros, and the
// file written is always the 116 bytes of the record.

#include "files/SettingsStore.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

namespace {

/// A folder of the run's own, removed with what is in it when the run ends.
class Folder
{
public:
    Folder()
    {
        char pattern[] = "/tmp/orvane-settings-fuzz-XXXXXX";
        if (!mkdtemp(pattern))
            std::abort();
        m_path = pattern;
    }
    ~Folder() { std::filesystem::remove_all(m_path); }
    const std::string &path() const { return m_path; }

private:
    std::string m_path;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const Folder folder;
    const std::string path = folder.path() + "/Kivalo.cfg";
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char *>(data), std::streamsize(size));
    Base::SettingsRecord record;
    if (!Files::readSettingsFile(path, record))
        std::abort();
    const auto bytes = record.toBytes();
    const std::size_t kept = std::min(size, Base::SettingsRecord::Size);
    if (!std::equal(data, data + kept, bytes.begin())
        || std::any_of(bytes.begin() + kept, bytes.end(), [](std::uint8_t b) { return b != 0; }))
        std::abort();
    if (!Files::writeSettingsFile(path, record))
        std::abort();
    std::ifstream in(path, std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (written != std::string(bytes.begin(), bytes.end()))
        std::abort();
    return 0;
}
