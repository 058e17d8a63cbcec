#pragma once

// The fuzzer's bytes taken one choice at a time; past the end every choice
// is 0, so that any input, however short, makes a whole case.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

class FuzzInput
{
public:
    FuzzInput(const std::uint8_t *data, std::size_t size) : m_at(data), m_end(data + size) {}

    bool empty() const { return m_at == m_end; }
    /// The next byte, or 0.
    unsigned next() { return m_at < m_end ? *m_at++ : 0; }
    /// The next `count` bytes, fewer at the end.
    std::string take(std::size_t count)
    {
        count = std::min<std::size_t>(count, std::size_t(m_end - m_at));
        std::string out(reinterpret_cast<const char *>(m_at), count);
        m_at += count;
        return out;
    }
    /// The bytes left.
    std::string rest() { return take(std::size_t(m_end - m_at)); }

private:
    const std::uint8_t *m_at;
    const std::uint8_t *m_end;
};
