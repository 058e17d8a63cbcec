#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Symbol {

/// The distinct 8 x 8 blocks of a picture, each with the index it was first
/// added at, by open addressing: the memo of the block-by-block JPEG codecs.
/// `Hash` maps a key to 64 well-mixed bits.
template <class Key, class Hash>
class BlockTable
{
public:
    static constexpr std::uint32_t Absent = 0xFFFFFFFF;

    /// The key's index, or Absent.
    std::uint32_t find(const Key &key) const
    {
        if (m_slots.empty())
            return Absent;
        for (std::size_t i = slotOf(key);; i = (i + 1) & (m_slots.size() - 1)) {
            if (m_slots[i] == Absent || m_keys[m_slots[i]] == key)
                return m_slots[i];
        }
    }

    /// The key's index, added when new.
    std::uint32_t insert(const Key &key)
    {
        if ((m_keys.size() + 1) * 2 > m_slots.size())
            grow();
        std::size_t i = slotOf(key);
        for (; m_slots[i] != Absent; i = (i + 1) & (m_slots.size() - 1)) {
            if (m_keys[m_slots[i]] == key)
                return m_slots[i];
        }
        m_slots[i] = std::uint32_t(m_keys.size());
        m_keys.push_back(key);
        return m_slots[i];
    }

    std::size_t size() const { return m_keys.size(); }
    const Key &key(std::size_t index) const { return m_keys[index]; }

private:
    std::size_t slotOf(const Key &key) const
    {
        return std::size_t(Hash()(key) >> 32) & (m_slots.size() - 1);
    }

    void grow()
    {
        m_slots.assign(std::max<std::size_t>(64, m_slots.size() * 2), Absent);
        for (std::uint32_t index = 0; index < m_keys.size(); ++index) {
            std::size_t i = slotOf(m_keys[index]);
            while (m_slots[i] != Absent)
                i = (i + 1) & (m_slots.size() - 1);
            m_slots[i] = index;
        }
    }

    std::vector<Key> m_keys;
    std::vector<std::uint32_t> m_slots;
};

} // namespace Symbol
