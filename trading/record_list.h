// RecordList, a trading table as typed rows: the records in the order they arrived, with a hash
// index on the record's key (an order or trade number) that finds the first row holding it. Rows
// are never removed one by one (the lists only grow during a session), so a row's place in the
// list is its identity for as long as the list is not cleared.
#pragma once

#include <cstddef>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace qv {

template <typename Record, typename Key, Key (*KeyOf)(const Record&)>
class RecordList {
public:
    using value_type = Record;

    size_t size() const { return m_rows.size(); }
    bool empty() const { return m_rows.empty(); }
    const Record& operator[](size_t index) const { return m_rows[index]; }
    const Record& at(size_t index) const { return m_rows.at(index); }
    auto begin() const { return m_rows.begin(); }
    auto end() const { return m_rows.end(); }

    // Appends one row; returns its place.
    size_t append(Record record) {
        const size_t index = m_rows.size();
        m_first.try_emplace(KeyOf(record), index);
        m_rows.push_back(std::move(record));
        return index;
    }

    // The place of the first row holding key, if any.
    std::optional<size_t> indexOf(const Key& key) const {
        const auto it = m_first.find(key);
        if (it == m_first.end())
            return std::nullopt;
        return it->second;
    }
    const Record* find(const Key& key) const {
        const std::optional<size_t> index = indexOf(key);
        return index ? &m_rows[*index] : nullptr;
    }

    // Changes a row in place. The change must leave the row's key as it was.
    template <typename Change>
    void modify(size_t index, Change change) {
        change(m_rows.at(index));
    }

    void clear() {
        m_rows.clear();
        m_first.clear();
    }

private:
    std::vector<Record> m_rows;
    std::unordered_map<Key, size_t> m_first;
};

}  // namespace qv
