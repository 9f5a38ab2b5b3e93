// A dictionary that keeps insertion order, with hash lookup by exact, case-sensitive text key.
// ContractDict and RateDict are built on it; records live behind stable pointers, so a window that
// holds a record keeps reading the one object the dictionary updates in place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qv {

// FNV-1a: keys are contract codes of a few characters, where it is both good enough and several
// times quicker than the library's hash, which the price path pays on every update.
struct TextKeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const noexcept {
        uint64_t h = 14695981039346656037ull;
        for (const char c : key) {
            h ^= static_cast<unsigned char>(c);
            h *= 1099511628211ull;
        }
        return static_cast<size_t>(h);
    }
};

template <typename T>
class OrderedDict {
public:
    // Adds value under key unless the key is present; returns the stored record, or nullptr when
    // the key was already there (the first record stays).
    T* add(std::string_view key, T value) {
        if (m_index.find(key) != m_index.end())
            return nullptr;
        m_items.push_back({std::string(key), std::make_unique<T>(std::move(value))});
        m_index.emplace(m_items.back().key, m_items.size() - 1);
        return m_items.back().value.get();
    }

    T* find(std::string_view key) {
        const auto it = m_index.find(key);
        return it == m_index.end() ? nullptr : m_items[it->second].value.get();
    }
    const T* find(std::string_view key) const {
        const auto it = m_index.find(key);
        return it == m_index.end() ? nullptr : m_items[it->second].value.get();
    }
    bool contains(std::string_view key) const { return m_index.find(key) != m_index.end(); }

    // The i-th entry in insertion order, 0-based.
    int count() const { return static_cast<int>(m_items.size()); }
    const std::string& keyAt(int i) const { return m_items.at(static_cast<size_t>(i)).key; }
    T& at(int i) { return *m_items.at(static_cast<size_t>(i)).value; }
    const T& at(int i) const { return *m_items.at(static_cast<size_t>(i)).value; }

    void clear() {
        m_index.clear();
        m_items.clear();
    }

private:
    struct Entry {
        std::string key;
        std::unique_ptr<T> value;
    };
    std::vector<Entry> m_items;
    std::unordered_map<std::string, size_t, TextKeyHash, std::equal_to<>> m_index;
};

}  // namespace qv
