// In-memory tables whose rows are typed records: TypedTable keeps its rows in the order they were
// added, and KeyedTable adds an index from a key of each row (a contract code, a reference) to the
// rows that carry it, so a view walks the rows of one key without a pass over the whole table.
// The client enquiry's tables are built on them; they need neither widgets nor Qt.
#pragma once

#include <cstddef>
#include <functional>
#include <iterator>
#include <ranges>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace qv {

template <typename Row>
class TypedTable {
public:
    using value_type = Row;
    using const_iterator = typename std::vector<Row>::const_iterator;

    explicit TypedTable(std::string name = {}) : m_name(std::move(name)) {}

    const std::string& name() const { return m_name; }
    size_t size() const { return m_rows.size(); }
    bool empty() const { return m_rows.empty(); }
    const Row& operator[](size_t row) const { return m_rows[row]; }
    const Row& at(size_t row) const { return m_rows.at(row); }
    const_iterator begin() const { return m_rows.begin(); }
    const_iterator end() const { return m_rows.end(); }
    const std::vector<Row>& rows() const { return m_rows; }

    void append(Row row) { m_rows.push_back(std::move(row)); }
    // Rows that arrive together (a load, a reload): the store grows once.
    template <std::ranges::input_range Rows>
    void appendBatch(Rows&& rows) {
        if constexpr (std::ranges::sized_range<Rows>)
            m_rows.reserve(m_rows.size() + std::ranges::size(rows));
        for (auto&& row : rows)
            m_rows.push_back(std::forward<decltype(row)>(row));
    }
    void clear() { m_rows.clear(); }

private:
    std::string m_name;
    std::vector<Row> m_rows;
};

// Lets an index keyed by std::string be searched with a std::string_view, without a copy.
struct RowKeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
};

// A TypedTable with its rows indexed by KeyOf(row), a std::string. rowsOf(key) lists the row
// numbers that carry the key, in table order.
template <typename Row, typename KeyOf>
class KeyedTable {
public:
    using value_type = Row;
    using const_iterator = typename TypedTable<Row>::const_iterator;

    explicit KeyedTable(std::string name = {}) : m_table(std::move(name)) {}

    const std::string& name() const { return m_table.name(); }
    size_t size() const { return m_table.size(); }
    bool empty() const { return m_table.empty(); }
    const Row& operator[](size_t row) const { return m_table[row]; }
    const Row& at(size_t row) const { return m_table.at(row); }
    const_iterator begin() const { return m_table.begin(); }
    const_iterator end() const { return m_table.end(); }
    const std::vector<Row>& rows() const { return m_table.rows(); }

    void append(Row row) {
        index(row, m_table.size());
        m_table.append(std::move(row));
    }
    template <std::ranges::input_range Rows>
    void appendBatch(Rows&& rows) {
        const size_t first = m_table.size();
        m_table.appendBatch(std::forward<Rows>(rows));
        for (size_t i = first; i < m_table.size(); ++i)
            index(m_table[i], i);
    }
    void clear() {
        m_table.clear();
        m_index.clear();
    }

    // The rows whose key is `key`, in table order; empty when none.
    const std::vector<size_t>& rowsOf(std::string_view key) const {
        static const std::vector<size_t> none;
        const auto it = m_index.find(key);
        return it == m_index.end() ? none : it->second;
    }

private:
    void index(const Row& row, size_t at) { m_index[KeyOf{}(row)].push_back(at); }

    TypedTable<Row> m_table;
    std::unordered_map<std::string, std::vector<size_t>, RowKeyHash, std::equal_to<>> m_index;
};

}  // namespace qv
