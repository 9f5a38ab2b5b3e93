// A dictionary that keeps insertion order, with hash lookup by exact, case-sensitive text key.
// ContractDict and RateDict are built on it; records live behind stable pointers, so a window that
// holds a record keeps reading the one object the dictionary updates in place.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// Keys are contract codes and references of a few characters, hashed on every price update. The
// text is read as whole words, two overlapping ones for up to sixteen characters, and mixed by
// multiplication: a handful of instructions in place of a multiply per character.
struct TextKeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const noexcept {
        const char* p = key.data();
        const size_t n = key.size();
        uint64_t h = n * kMix1;
        size_t i = 0;
        for (; i + 16 < n; i += 8)
            h = (h ^ word(p + i)) * kMix2;
        const size_t rest = n - i;
        uint64_t a = 0;
        uint64_t b = 0;
        if (rest >= 8) {
            a = word(p + i);
            b = word(p + n - 8);
        } else if (rest >= 4) {
            a = half(p + i);
            b = half(p + n - 4);
        } else if (rest > 0) {
            a = static_cast<unsigned char>(p[i]) |
                static_cast<uint64_t>(static_cast<unsigned char>(p[i + rest / 2])) << 8 |
                static_cast<uint64_t>(static_cast<unsigned char>(p[n - 1])) << 16;
        }
        h ^= (a ^ kMix1) * kMix2;
        h ^= (b ^ kMix2) * kMix1;
        return static_cast<size_t>(h ^ (h >> 32));
    }

private:
    static constexpr uint64_t kMix1 = 0x9E3779B97F4A7C15ull;
    static constexpr uint64_t kMix2 = 0xC2B2AE3D27D4EB4Full;
    static uint64_t word(const char* p) {
        uint64_t w;
        std::memcpy(&w, p, sizeof w);
        return w;
    }
    static uint64_t half(const char* p) {
        uint32_t w;
        std::memcpy(&w, p, sizeof w);
        return w;
    }
};

template <typename T>
class OrderedDict {
public:
    // Adds value under key unless the key is present; returns the stored record, or nullptr when
    // the key was already there (the first record stays).
    T* add(std::string_view key, T value) {
        const uint64_t hash = TextKeyHash{}(key);
        if (lookup(key, hash) != kNone)
            return nullptr;
        if ((m_items.size() + 1) * 2 > m_slots.size())
            rehash(std::max<size_t>(16, m_slots.size() * 2));
        m_items.push_back({std::string(key), std::make_unique<T>(std::move(value))});
        place(hash, m_items.size() - 1);
        return m_items.back().value.get();
    }

    T* find(std::string_view key) {
        const size_t i = lookup(key, TextKeyHash{}(key));
        return i == kNone ? nullptr : m_items[i].value.get();
    }
    const T* find(std::string_view key) const {
        const size_t i = lookup(key, TextKeyHash{}(key));
        return i == kNone ? nullptr : m_items[i].value.get();
    }
    bool contains(std::string_view key) const { return lookup(key, TextKeyHash{}(key)) != kNone; }

    // The i-th entry in insertion order, 0-based.
    int count() const { return static_cast<int>(m_items.size()); }
    const std::string& keyAt(int i) const { return m_items.at(static_cast<size_t>(i)).key; }
    T& at(int i) { return *m_items.at(static_cast<size_t>(i)).value; }
    const T& at(int i) const { return *m_items.at(static_cast<size_t>(i)).value; }

    void clear() {
        m_slots.clear();
        m_items.clear();
    }

private:
    static constexpr size_t kNone = SIZE_MAX;

    struct Entry {
        std::string key;
        std::unique_ptr<T> value;
    };
    // The index is open addressing over a power-of-two table at most half full: a price update's
    // lookup is one hash, a mask and usually one key comparison, where a node-based map divides by
    // a prime and follows pointers. Entries are never removed one by one, so no tombstones.
    struct Slot {
        uint64_t hash = 0;
        size_t item = kNone;
    };

    size_t lookup(std::string_view key, uint64_t hash) const {
        if (m_slots.empty())
            return kNone;
        const size_t mask = m_slots.size() - 1;
        for (size_t i = hash & mask;; i = (i + 1) & mask) {
            const Slot& slot = m_slots[i];
            if (slot.item == kNone)
                return kNone;
            if (slot.hash == hash && m_items[slot.item].key == key)
                return slot.item;
        }
    }
    void place(uint64_t hash, size_t item) {
        const size_t mask = m_slots.size() - 1;
        size_t i = hash & mask;
        while (m_slots[i].item != kNone)
            i = (i + 1) & mask;
        m_slots[i] = {hash, item};
    }
    void rehash(size_t slotCount) {
        m_slots.assign(slotCount, Slot{});
        for (size_t item = 0; item < m_items.size(); ++item)
            place(TextKeyHash{}(m_items[item].key), item);
    }

    std::vector<Entry> m_items;
    std::vector<Slot> m_slots;
};

}  // namespace qv
