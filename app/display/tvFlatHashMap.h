#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Open-addressing map from an exactly compared key to a small index: the display mesh welds and
// remaps millions of corners, where node-based maps cost several times the memory and time.
// `Hash` maps a key to 64 bits; the map keeps its load at or below three quarters.
template <class Key, class Hash> class tvFlatHashMap {
public:
    static constexpr uint32_t kNone = UINT32_MAX;

    void Clear() {
        m_slots.assign(m_slots.size(), Slot{});
        m_size = 0;
    }
    void Release() {
        std::vector<Slot>().swap(m_slots);
        m_size = 0;
    }
    void Reserve(size_t count) {
        size_t capacity = 16;
        while (3 * capacity < 4 * count)
            capacity *= 2;
        if (capacity > m_slots.size()) Rehash(capacity);
    }
    size_t Size() const { return m_size; }
    size_t Bytes() const { return m_slots.capacity() * sizeof(Slot); }

    // The index stored for `key`, or `value` stored for it when the key is new (returned then too).
    uint32_t FindOrInsert(const Key& key, uint32_t value, bool& inserted) {
        if (4 * (m_size + 1) > 3 * m_slots.size()) Rehash(m_slots.empty() ? 16 : 2 * m_slots.size());
        const size_t mask = m_slots.size() - 1;
        for (size_t i = Hash{}(key)&mask;; i = (i + 1) & mask) {
            Slot& s = m_slots[i];
            if (s.value == kNone) {
                s.key = key;
                s.value = value;
                ++m_size;
                inserted = true;
                return value;
            }
            if (s.key == key) {
                inserted = false;
                return s.value;
            }
        }
    }

private:
    struct Slot {
        Key key{};
        uint32_t value = kNone;
    };

    void Rehash(size_t capacity) {
        std::vector<Slot> old;
        old.swap(m_slots);
        m_slots.resize(capacity);
        const size_t mask = capacity - 1;
        for (const Slot& s : old) {
            if (s.value == kNone) continue;
            size_t i = Hash{}(s.key) & mask;
            while (m_slots[i].value != kNone)
                i = (i + 1) & mask;
            m_slots[i] = s;
        }
    }

    std::vector<Slot> m_slots;
    size_t m_size = 0;
};

// Spreads the bits of a 64-bit key over the whole word (the finaliser of MurmurHash3).
inline uint64_t tvMixBits(uint64_t k) {
    k ^= k >> 33;
    k *= 0xff51afd7ed558ccdULL;
    k ^= k >> 33;
    k *= 0xc4ceb9fe1a85ec53ULL;
    k ^= k >> 33;
    return k;
}
