#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Export {

/// Where a picture's bytes go as a format writes them: a file, standard
/// output, memory.
class PictureSink
{
public:
    virtual ~PictureSink() = default;

    /// Called once before the first bytes, when the picture is made and only
    /// its bytes are left to write: a file is opened only then.
    /// `size` is the picture's size in bytes, 0 when not known.
    virtual void begin(std::uint64_t size) = 0;
    virtual void write(const std::uint8_t *data, std::size_t size) = 0;

    /// begin() and write() with a picture that is all in memory.
    void writeAll(const std::vector<std::uint8_t> &bytes)
    {
        begin(bytes.size());
        write(bytes.data(), bytes.size());
    }
};

} // namespace Export
