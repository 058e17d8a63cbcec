/*
 * Collects a picture's bytes in one vector: begin reserves the announced size, each write appends
 * in order, and bytes or take hand back the result.
 */
#pragma once

#include "export/PictureSink.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace Export {

/// The picture in memory.
class BytesSink : public PictureSink
{
public:
    void begin(std::uint64_t size) override { m_bytes.reserve(size); }
    void write(const std::uint8_t *data, std::size_t size) override
    {
        m_bytes.insert(m_bytes.end(), data, data + size);
    }

    const std::vector<std::uint8_t> &bytes() const { return m_bytes; }
    std::vector<std::uint8_t> take() { return std::move(m_bytes); }

private:
    std::vector<std::uint8_t> m_bytes;
};

} // namespace Export
