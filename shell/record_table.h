// RecordTable, the one in-memory row set behind every table of the terminal (rates, trades, orders,
// open positions, enquiry lists). Rows keep insertion order; callers narrow them with a filter
// expression, order them by one column and walk them with a cursor that has two ends (BOF, EOF).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace qv {

// A misuse of a table: an unknown column, a value of the wrong kind or too long for its column, a
// filter that cannot be read, a field read with no current row.
class TableError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class ColumnKind { Text, Double, DateTime, Int64 };

struct ColumnDef {
    std::string name;
    ColumnKind kind = ColumnKind::Text;
    int width = 0;          // text columns: at most this many characters (bytes of the code page)
    bool nullable = false;  // may the column stay empty when a row is added

    static ColumnDef text(std::string name, int width, bool nullable = false) {
        return {std::move(name), ColumnKind::Text, width, nullable};
    }
    static ColumnDef number(std::string name, bool nullable = false) {
        return {std::move(name), ColumnKind::Double, 0, nullable};
    }
    static ColumnDef dateTime(std::string name, bool nullable = false) {
        return {std::move(name), ColumnKind::DateTime, 0, nullable};
    }
    static ColumnDef int64(std::string name, bool nullable = false) {
        return {std::move(name), ColumnKind::Int64, 0, nullable};
    }
};

// A date/time cell value: days since 1899-12-30, the fraction being the time of day (the same
// form as the wire's DATE fields).
struct OleDate {
    double days = 0.0;
    friend bool operator==(const OleDate&, const OleDate&) = default;
};

// One cell: null, text, double, 64-bit integer or date/time.
class FieldValue {
public:
    FieldValue() = default;
    FieldValue(std::nullopt_t) {}
    FieldValue(std::string text) : m_value(std::move(text)) {}
    FieldValue(std::string_view text) : m_value(std::string(text)) {}
    FieldValue(const char* text) : m_value(std::string(text)) {}
    FieldValue(double number) : m_value(number) {}
    FieldValue(int64_t integer) : m_value(integer) {}
    FieldValue(int integer) : m_value(static_cast<int64_t>(integer)) {}
    FieldValue(OleDate date) : m_value(date) {}

    bool isNull() const { return std::holds_alternative<std::monostate>(m_value); }
    bool isText() const { return std::holds_alternative<std::string>(m_value); }
    bool isDouble() const { return std::holds_alternative<double>(m_value); }
    bool isInt64() const { return std::holds_alternative<int64_t>(m_value); }
    bool isDateTime() const { return std::holds_alternative<OleDate>(m_value); }

    // Each throws TableError when the cell holds another kind (a null included).
    const std::string& text() const;
    double number() const;  // a double, an integer or a date/time as its day count
    int64_t integer() const;
    OleDate dateTime() const;

    friend bool operator==(const FieldValue&, const FieldValue&) = default;

private:
    std::variant<std::monostate, std::string, double, int64_t, OleDate> m_value;
};

// The row set. Filter expressions are one or more comparisons joined by AND:
//   Column op value   with op one of = <> < > <= >=
// where value is quoted ('X', '' for a quote inside) or bare (1234, X). Column names are matched
// without regard to case. Text comparisons ignore trailing blanks and NULs on both sides, so a
// stored fixed-width text "EURUSD" padded with blanks or NULs equals 'EURUSD'. A number column
// compares numerically with a quoted or bare number. A null cell matches no comparison.
//
// The cursor stands on a row of the visible set (filtered, then sorted), before the first row
// (BOF) or after the last (EOF). Deleting the current row leaves the cursor on the deleted row until
// it moves; moveNext then goes to the row that followed it.
class RecordTable {
public:
    struct NamedValue {
        std::string_view column;
        FieldValue value;
    };

    RecordTable(std::string name, std::vector<ColumnDef> columns);
    RecordTable(RecordTable&&) noexcept;
    RecordTable& operator=(RecordTable&&) noexcept;
    ~RecordTable();

    const std::string& name() const { return m_name; }

    // Columns
    int columnCount() const { return static_cast<int>(m_columns.size()); }
    const ColumnDef& column(int index) const { return m_columns.at(static_cast<size_t>(index)); }
    // -1 when the table has no such column.
    int findColumn(std::string_view name) const;
    // Throws TableError when the table has no such column.
    int columnIndex(std::string_view name) const;

    // Rows
    size_t recordCount() const;  // rows of the visible set
    size_t totalRowCount() const { return m_liveRows; }
    bool empty() const { return m_liveRows == 0; }

    // Filter: the empty text shows every row. Throws TableError on an expression it cannot read
    // (the previous filter stays). Setting a filter moves the cursor to the first visible row.
    void setFilter(std::string_view expression);
    void clearFilter() { setFilter({}); }
    const std::string& filter() const { return m_filterText; }

    // Sort on one column: "RefNum", "RefNum ASC" or "RefNum DESC"; the empty text restores
    // insertion order. The sort stays in force, across filters, appends and deletes, until it is
    // set again. Rows with equal keys keep insertion order; nulls come first.
    void setSort(std::string_view expression);
    const std::string& sort() const { return m_sortText; }

    // Cursor
    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();
    bool bof() const;
    bool eof() const;
    // Whether the cursor stands on a row that can be read (neither end, not deleted).
    bool hasCurrent() const;
    // Moves to the visible row at 0-based position; past the end gives EOF.
    void moveTo(size_t position);
    // 0-based position of the current row in the visible set (or of the row the cursor stands
    // before); recordCount() at EOF.
    size_t position() const;

    // Searches the visible set from the current row forwards (the current row included) for the
    // first row meeting one comparison ("RefNum = '123'"); stops there and returns true, else
    // leaves the cursor at EOF and returns false.
    bool find(std::string_view criterion);

    // Fields of the current row. Throws TableError when there is none (an end or a deleted row).
    const FieldValue& value(int column) const;
    const FieldValue& value(std::string_view column) const { return value(columnIndex(column)); }
    bool isNull(std::string_view column) const { return value(column).isNull(); }
    const std::string& text(std::string_view column) const { return value(column).text(); }
    double number(std::string_view column) const { return value(column).number(); }
    int64_t integer(std::string_view column) const { return value(column).integer(); }
    OleDate dateTime(std::string_view column) const { return value(column).dateTime(); }

    // Writes a field of the current row, or of the new row after addNew. The value is converted
    // to the column's kind (an integer into a double column, a double day count into a date/time
    // column); a text longer than its column, a null in a column that takes none, or a value of
    // another kind throws TableError and changes nothing.
    void setValue(int column, const FieldValue& value);
    void setValue(std::string_view column, const FieldValue& value) { setValue(columnIndex(column), value); }

    // Starts a new row, held apart until update(); its fields start null.
    void addNew();
    bool editingNew() const { return m_pending != nullptr; }
    // Commits: a new row is checked (every column that takes no null has a value), appended at the
    // end of the insertion order and becomes the current row. Changes to an existing row take
    // effect when written, so for them update() only ends the edit.
    void update();
    void cancelUpdate();
    // addNew, one setValue per pair, update; on any failure the new row is dropped.
    void append(std::initializer_list<NamedValue> values);
    // The same with one value per column, in column order (a declared record's row).
    void appendRow(std::initializer_list<FieldValue> values);

    // Deletes the current row (throws TableError when there is none).
    void deleteCurrent();
    // Removes every row at once; filter and sort stay.
    void clearRows();

    // Keeps a hash index on one column so that equality filters and finds on it do not scan the
    // table. What callers observe is the same with or without it.
    void setKeyIndex(std::string_view column);

    // The first row, in insertion order and whatever the filter, whose key column (setKeyIndex)
    // equals the key as an equality filter on it would (texts without their trailing blanks and
    // NULs); none when no row does or the table keeps no key index. The cursor stays.
    std::optional<size_t> findKey(const FieldValue& key) const;
    // Deletes a live slot's row (throws TableError for any other); the cursor then stands on the
    // first visible row, as after a new filter.
    void deleteSlot(size_t slot);

    // Visible rows by position, for readers that walk the whole set without moving the cursor.
    const FieldValue& valueAt(size_t position, int column) const;

    // Rows by slot, whatever the filter, the sort and the cursor: for a reader that keeps its own
    // index of rows between passes. A slot stays the same row until changeCount() moves; slots of
    // deleted rows are not live. Slots run from 0 to slotCount() - 1.
    using Slot = size_t;
    size_t slotCount() const;
    bool slotLive(Slot slot) const;
    const FieldValue& valueOfSlot(Slot slot, int column) const;
    // Writes a field of a live slot's row as setValue writes the current row's; the cursor stays.
    void setValueOfSlot(Slot slot, int column, const FieldValue& value);
    // Moves with every change of the rows or their values (rows added, deleted, emptied or
    // renumbered, a field written) and of the order; filters and the cursor leave it. A reader
    // that wrote fields itself reads it again afterwards.
    uint64_t changeCount() const { return m_changes; }

private:
    struct Row;
    struct Clause;
    struct Condition;

    using RowIndex = size_t;

    void ensureView() const;
    void rebuildView() const;
    void compactView() const;
    void ensureViewPos() const;
    void placeInView(RowIndex row);
    void compactRows();
    bool isLive(size_t viewEntry) const;
    bool matches(const Row& row, const Condition& condition) const;
    std::vector<RowIndex> candidateRows(const Condition& condition) const;
    Condition parseCondition(std::string_view expression) const;
    FieldValue coerce(int column, const FieldValue& value) const;
    Row& currentRow();
    const Row& currentRow() const;
    void indexInsert(RowIndex row);
    void indexErase(RowIndex row);
    void writeCell(RowIndex row, int column, const FieldValue& value);
    void compactIfWorthIt();
    std::string indexKey(const FieldValue& value) const;

    std::string m_name;
    std::vector<ColumnDef> m_columns;
    std::unordered_map<std::string, int> m_columnByName;  // lower-cased names

    std::vector<Row> m_rows;  // insertion order; deleted rows stay as holes until compaction
    size_t m_liveRows = 0;

    std::string m_filterText;
    std::unique_ptr<Condition> m_filter;
    std::string m_sortText;
    int m_sortColumn = -1;
    bool m_sortDescending = false;

    int m_indexColumn = -1;
    std::unordered_map<std::string, std::vector<RowIndex>> m_index;

    // The visible set, rebuilt lazily after anything that can change it. Deleted rows stay in it
    // as dead entries until it is compacted, so that deleting while walking stays linear.
    mutable std::vector<RowIndex> m_view;
    mutable bool m_viewValid = false;
    mutable size_t m_viewDead = 0;
    // Position of each row in m_view (npos when not visible), rebuilt when needed by find().
    mutable std::vector<size_t> m_viewPos;
    mutable bool m_viewPosValid = false;

    // The cursor: on m_view[m_pos], or just before it (m_between) after its row was deleted or
    // left the visible set; BOF and EOF are flags of their own.
    mutable size_t m_pos = 0;
    mutable bool m_between = false;
    mutable bool m_bof = true;
    mutable bool m_eof = true;

    std::unique_ptr<Row> m_pending;
    uint64_t m_changes = 0;
};

}  // namespace qv
