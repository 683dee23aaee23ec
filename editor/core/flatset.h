#pragma once
// Sets and maps of 64-bit keys (places in a file, addresses of parts) kept in one array with
// open addressing. The checks of a document and the meshing of its bodies note millions of
// them for a large one, and a set of nodes allocated one by one took seconds to fill and as
// long to free.

#include <cstdint>
#include <vector>

template<typename Value>
class FlatMap
{
public:
    // The value of the key, or null when the key is not there.
    const Value *find(std::uint64_t key) const
    {
        if (m_keys.empty())
            return nullptr;
        const std::uint64_t stored = key + 1;
        for (size_t at = slot(stored);; at = (at + 1) & (m_keys.size() - 1)) {
            if (m_keys[at] == stored)
                return &m_values[at];
            if (m_keys[at] == 0)
                return nullptr;
        }
    }
    bool contains(std::uint64_t key) const { return find(key) != nullptr; }

    // Puts the value under the key; false when the key was there already (its value kept).
    bool insert(std::uint64_t key, const Value &value = Value())
    {
        if ((m_count + 1) * 2 > m_keys.size())
            grow();
        const std::uint64_t stored = key + 1;
        for (size_t at = slot(stored);; at = (at + 1) & (m_keys.size() - 1)) {
            if (m_keys[at] == stored)
                return false;
            if (m_keys[at] == 0) {
                m_keys[at] = stored;
                m_values[at] = value;
                ++m_count;
                return true;
            }
        }
    }

    // Puts the value under the key, in place of the one there.
    void set(std::uint64_t key, const Value &value)
    {
        if (!insert(key, value))
            const_cast<Value &>(*find(key)) = value;
    }

    void clear()
    {
        m_keys.clear();
        m_values.clear();
        m_count = 0;
    }

private:
    size_t slot(std::uint64_t stored) const
    {
        // A mix of the bits (places and addresses differ mostly in their low ones).
        stored ^= stored >> 33;
        stored *= 0xff51afd7ed558ccdULL;
        stored ^= stored >> 33;
        return size_t(stored) & (m_keys.size() - 1);
    }

    void grow()
    {
        std::vector<std::uint64_t> keys(m_keys.empty() ? 64 : m_keys.size() * 2, 0);
        std::vector<Value> values(keys.size());
        keys.swap(m_keys);
        values.swap(m_values);
        m_count = 0;
        for (size_t i = 0; i < keys.size(); ++i)
            if (keys[i] != 0)
                insert(keys[i] - 1, values[i]);
    }

    std::vector<std::uint64_t> m_keys; // the key plus one, 0 for a free slot
    std::vector<Value> m_values;
    size_t m_count = 0;
};

using FlatSet = FlatMap<char>;

// The key of an object by its address (a shape's topology, a curve, an object shown).
inline std::uint64_t addressKey(const void *item)
{
    return std::uint64_t(reinterpret_cast<std::uintptr_t>(item));
}

