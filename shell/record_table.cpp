/*
 * An in-memory table of typed rows with a cursor that walks a visible set, which a filter and a
 * sort derive from the rows. Rows sit in slots that deletion only marks, and the visible set lists
 * slot numbers; it is rebuilt lazily once m_viewValid is cleared and may hold dead entries until
 * compacted. A new row is built by addNew, filled by setValue and committed by update; cursor
 * moves, finds, setFilter and setSort commit a pending row first. An optional key index on one
 * column maps each cell's key text to its slots, kept in ascending order, and narrows filtering
 * and find when a clause tests that column with "=".
 */
#include "shell/record_table.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace qv {

namespace {

// Marks an absent position or slot: in m_viewPos a row outside the visible set, in the renumbering
// of compactRows a deleted row, and in find or locate a search that met nothing.
constexpr size_t kNoPosition = std::numeric_limits<size_t>::max();

// Lowers byte by byte through std::tolower; the column map is keyed by this form, so "Bid" and
// "BID" name the same column.
std::string lowerCase(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Fixed-width texts arrive padded with blanks or with the NULs of the wire; neither is part of the
// value when texts are compared.
std::string_view trimRightPadding(std::string_view text) {
    size_t end = text.size();
    while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\0'))
        --end;
    return text.substr(0, end);
}

// Unlike trimRightPadding, trims both ends and every isspace character, but not NULs; it is used
// on expressions and operands, not on stored cells.
std::string_view trimBlanks(std::string_view text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin])))
        ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1])))
        --end;
    return text.substr(begin, end - begin);
}

// Case-insensitive equality of two texts; texts of different lengths are never equal, so "AND "
// against "AND" is false.
bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// std::from_chars rejects a leading '+', so it is removed here first. The whole trimmed text must
// be read and the value must be finite: "  +3.5 " gives 3.5, while "12abc", "", "inf" and "nan"
// give nullopt.
std::optional<double> parseNumber(std::string_view text) {
    text = trimBlanks(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty())
        return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// %.17g writes enough digits to tell any two doubles apart, so equal values give one key and
// different values different keys; for example 0.1 gives "0.10000000000000001". The assignment
// turns -0 into +0, because -0 == 0 holds.
std::string numberKey(double value) {
    if (value == 0)
        value = 0;  // -0 and 0 are one key
    char buffer[32];
    const int n = std::snprintf(buffer, sizeof buffer, "%.17g", value);
    return std::string(buffer, static_cast<size_t>(n));
}

const char* kindName(ColumnKind kind) {
    switch (kind) {
        case ColumnKind::Text:
            return "text";
        case ColumnKind::Double:
            return "double";
        case ColumnKind::DateTime:
            return "date/time";
        case ColumnKind::Int64:
            return "64-bit integer";
    }
    return "?";
}

// The comparison operators a filter clause can carry.
enum class Op { Eq, Ne, Lt, Gt, Le, Ge };

template <typename T>
bool compareWith(Op op, const T& a, const T& b) {
    switch (op) {
        case Op::Eq:
            return a == b;
        case Op::Ne:
            return a != b;
        case Op::Lt:
            return a < b;
        case Op::Gt:
            return a > b;
        case Op::Le:
            return a <= b;
        case Op::Ge:
            return a >= b;
    }
    return false;
}

// -1, 0, 1 in the order of the sort: nulls first, texts by their bytes without the padding.
int compareCells(const FieldValue& a, const FieldValue& b) {
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull() ? 0 : (a.isNull() ? -1 : 1);
    if (a.isText()) {
        const int c = trimRightPadding(a.text()).compare(trimRightPadding(b.text()));
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    if (a.isInt64())
        return a.integer() < b.integer() ? -1 : (a.integer() > b.integer() ? 1 : 0);
    const double x = a.number();
    const double y = b.number();
    return x < y ? -1 : (x > y ? 1 : 0);
}

}  // namespace

// Text only: a number or a date in this field throws, so callers test isText() first where the
// kind is not known.
const std::string& FieldValue::text() const {
    if (const auto* value = std::get_if<std::string>(&m_value))
        return *value;
    throw TableError(isNull() ? "field is null" : "field is not text");
}

// Widens Int64 cells and date/time cells (their days) to double; an integer beyond 2^53 loses its
// low digits here.
double FieldValue::number() const {
    if (const auto* value = std::get_if<double>(&m_value))
        return *value;
    if (const auto* value = std::get_if<int64_t>(&m_value))
        return static_cast<double>(*value);
    if (const auto* value = std::get_if<OleDate>(&m_value))
        return value->days;
    throw TableError(isNull() ? "field is null" : "field is not a number");
}

// Only an Int64 cell answers; a whole-valued double does not.
int64_t FieldValue::integer() const {
    if (const auto* value = std::get_if<int64_t>(&m_value))
        return *value;
    throw TableError(isNull() ? "field is null" : "field is not an integer");
}

// Only a date/time cell answers; a plain double holding days throws.
OleDate FieldValue::dateTime() const {
    if (const auto* value = std::get_if<OleDate>(&m_value))
        return *value;
    throw TableError(isNull() ? "field is null" : "field is not a date/time");
}

// One cell per column. A deleted row keeps its slot until compactRows, so slot numbers held
// elsewhere stay meaningful until then.
struct RecordTable::Row {
    std::vector<FieldValue> cells;
    bool deleted = false;
};

// key is empty for an Int64 clause whose operand is not a whole number, which candidateRows takes
// as "nothing can be equal".
struct RecordTable::Clause {
    int column = -1;
    Op op = Op::Eq;
    FieldValue operand;  // already of the column's kind; null when no cell can match (12.5 = int)
    std::string key;     // the operand as an index key
};

struct RecordTable::Condition {
    std::vector<Clause> clauses;
};

// Rejects unnamed columns, text columns with no width and names that differ only by case ("Bid"
// and "bid" collide). With no rows the empty visible set is already correct, hence valid.
RecordTable::RecordTable(std::string name, std::vector<ColumnDef> columns)
    : m_name(std::move(name)), m_columns(std::move(columns)) {
    for (int i = 0; i < columnCount(); ++i) {
        const ColumnDef& def = m_columns[static_cast<size_t>(i)];
        if (def.name.empty())
            throw TableError("table " + m_name + ": a column has no name");
        if (def.kind == ColumnKind::Text && def.width <= 0)
            throw TableError("table " + m_name + ": text column " + def.name + " has no width");
        if (!m_columnByName.emplace(lowerCase(def.name), i).second)
            throw TableError("table " + m_name + ": column " + def.name + " named twice");
    }
    m_viewValid = true;
}

RecordTable::RecordTable(RecordTable&&) noexcept = default;
RecordTable& RecordTable::operator=(RecordTable&&) noexcept = default;
RecordTable::~RecordTable() = default;

// An exact match is tried first; failing that, the name is trimmed and lower-cased for the map, so
// " PRICE " finds a column named "Price". Returns -1 when no column matches.
int RecordTable::findColumn(std::string_view name) const {
    // Callers name columns as they are defined almost always: that needs no lower-cased copy.
    for (size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].name == name)
            return static_cast<int>(i);
    const auto it = m_columnByName.find(lowerCase(trimBlanks(name)));
    return it == m_columnByName.end() ? -1 : it->second;
}

int RecordTable::columnIndex(std::string_view name) const {
    const int index = findColumn(name);
    if (index < 0)
        throw TableError("table " + m_name + " has no column " + std::string(name));
    return index;
}

// The visible set may still hold dead entries left by deleteCurrent, so they are subtracted to
// count visible live rows only.
size_t RecordTable::recordCount() const {
    ensureView();
    return m_view.size() - m_viewDead;
}

// Takes a position in the visible set, not a slot number.
bool RecordTable::isLive(size_t viewEntry) const {
    return !m_rows[m_view[viewEntry]].deleted;
}

// ---- filter parsing and matching

RecordTable::Condition RecordTable::parseCondition(std::string_view expression) const {
    Condition condition;
    std::string_view rest = trimBlanks(expression);
    const auto fail = [&](const std::string& why) {
        return TableError("filter \"" + std::string(expression) + "\" on " + m_name + ": " + why);
    };
    while (!rest.empty()) {
        Clause clause;
        std::string_view name;
        if (rest.front() == '[') {
            const size_t close = rest.find(']');
            if (close == std::string_view::npos)
                throw fail("unclosed [");
            name = rest.substr(1, close - 1);
            rest.remove_prefix(close + 1);
        } else {
            size_t n = 0;
            while (n < rest.size() && (std::isalnum(static_cast<unsigned char>(rest[n])) || rest[n] == '_'))
                ++n;
            name = rest.substr(0, n);
            rest.remove_prefix(n);
        }
        if (name.empty())
            throw fail("a column name is missing");
        clause.column = findColumn(name);
        if (clause.column < 0)
            throw fail("no column " + std::string(name));
        rest = trimBlanks(rest);

        // Two-character operators come before their one-character prefixes, so "<=" is never read
        // as "<" followed by a value beginning with "=".
        static constexpr std::pair<std::string_view, Op> kOps[] = {
            {"<>", Op::Ne}, {"<=", Op::Le}, {">=", Op::Ge}, {"=", Op::Eq}, {"<", Op::Lt}, {">", Op::Gt}};
        bool found = false;
        for (const auto& [text, op] : kOps) {
            if (rest.starts_with(text)) {
                clause.op = op;
                rest.remove_prefix(text.size());
                found = true;
                break;
            }
        }
        if (!found)
            throw fail("a comparison operator is missing");
        rest = trimBlanks(rest);

        std::string operand;
        if (!rest.empty() && rest.front() == '\'') {
            size_t i = 1;
            bool closed = false;
            while (i < rest.size()) {
                if (rest[i] == '\'') {
                    if (i + 1 < rest.size() && rest[i + 1] == '\'') {
                        operand.push_back('\'');
                        i += 2;
                        continue;
                    }
                    closed = true;
                    ++i;
                    break;
                }
                operand.push_back(rest[i++]);
            }
            if (!closed)
                throw fail("unclosed quote");
            rest.remove_prefix(i);
        } else {
            size_t n = 0;
            while (n < rest.size() && !std::isspace(static_cast<unsigned char>(rest[n])))
                ++n;
            if (n == 0)
                throw fail("a value is missing");
            operand = std::string(rest.substr(0, n));
            rest.remove_prefix(n);
        }

        const ColumnDef& def = m_columns[static_cast<size_t>(clause.column)];
        // Trailing blanks and NULs are dropped from text operands, since cells are compared
        // without their padding; "EURUSD  " matches a cell "EURUSD".
        if (def.kind == ColumnKind::Text) {
            const std::string_view value = trimRightPadding(operand);
            clause.operand = std::string(value);
            clause.key = std::string(value);
        } else {
            const auto number = parseNumber(operand);
            if (!number)
                throw fail("\"" + operand + "\" is not a number");
            if (def.kind == ColumnKind::Int64) {
                // 9.2e18 keeps the cast inside the int64 range. For example, 12 becomes an integer
                // with key "12", while 12.5 stays a double with an empty key, so "=" finds nothing
                // but "<" and ">" still compare as numbers.
                if (*number == std::floor(*number) && std::fabs(*number) < 9.2e18) {
                    clause.operand = static_cast<int64_t>(*number);
                    clause.key = std::to_string(static_cast<int64_t>(*number));
                } else {
                    clause.operand = *number;  // compared as a double; no whole number equals it
                    clause.key.clear();
                }
            } else {
                clause.operand = *number;
                clause.key = numberKey(*number);
            }
        }
        condition.clauses.push_back(std::move(clause));

        rest = trimBlanks(rest);
        if (rest.empty())
            break;
        // AND is matched case-insensitively and must be followed by whitespace, so "and Qty=1" is
        // accepted while "ANDQty=1" or a trailing "AND" is rejected.
        if (rest.size() < 4 || !equalsNoCase(rest.substr(0, 3), "AND") ||
            !std::isspace(static_cast<unsigned char>(rest[3])))
            throw fail("only AND may join comparisons");
        rest = trimBlanks(rest.substr(3));
        if (rest.empty())
            throw fail("a comparison is missing after AND");
    }
    return condition;
}

bool RecordTable::matches(const Row& row, const Condition& condition) const {
    for (const Clause& clause : condition.clauses) {
        const FieldValue& cell = row.cells[static_cast<size_t>(clause.column)];
        if (cell.isNull())
            return false;
        bool ok = false;
        if (cell.isText()) {
            ok = compareWith(clause.op, trimRightPadding(cell.text()),
                             std::string_view(clause.operand.text()));
        } else if (cell.isInt64() && clause.operand.isInt64()) {
            ok = compareWith(clause.op, cell.integer(), clause.operand.integer());
        } else {
            ok = compareWith(clause.op, cell.number(), clause.operand.number());
        }
        if (!ok)
            return false;
    }
    return true;
}

std::string RecordTable::indexKey(const FieldValue& value) const {
    if (value.isNull())
        return std::string(1, '\x01');  // no operand key is ever this
    if (value.isText())
        return std::string(trimRightPadding(value.text()));
    if (value.isInt64())
        return std::to_string(value.integer());
    return numberKey(value.number());
}

// The index serves only the first "=" clause on the key column; its slot list is filtered by the
// whole condition, including that clause again. Both that path and the full scan return slots in
// ascending order, which rebuildView's stable sort then keeps for equal keys. An empty key on a
// non-text key column means no cell can equal the operand; on a text column the empty text is a
// real key.
std::vector<RecordTable::RowIndex> RecordTable::candidateRows(const Condition& condition) const {
    std::vector<RowIndex> rows;
    if (m_indexColumn >= 0) {
        for (const Clause& clause : condition.clauses) {
            if (clause.column != m_indexColumn || clause.op != Op::Eq)
                continue;
            if (clause.key.empty() && m_columns[static_cast<size_t>(m_indexColumn)].kind != ColumnKind::Text)
                return rows;
            const auto it = m_index.find(clause.key);
            if (it == m_index.end())
                return rows;
            for (RowIndex row : it->second) {
                if (matches(m_rows[row], condition))
                    rows.push_back(row);
            }
            return rows;
        }
    }
    rows.reserve(m_liveRows);
    for (RowIndex row = 0; row < m_rows.size(); ++row) {
        if (!m_rows[row].deleted && matches(m_rows[row], condition))
            rows.push_back(row);
    }
    return rows;
}

// ---- the visible set

void RecordTable::ensureView() const {
    if (!m_viewValid)
        rebuildView();
}

// The cursor is first noted as a row: onRow when it stands on a live entry, otherwise beforeRow,
// the first live entry at or after it. BOF and EOF survive the rebuild, EOF moving to the new end.
// A vanished onRow leaves the cursor between entries at the old position clamped to the new size;
// a vanished beforeRow puts it at the end, where moveNext gives EOF.
void RecordTable::rebuildView() const {
    // Where the cursor stands, as a row, so that it can be found again in the new set.
    std::optional<RowIndex> onRow;
    std::optional<RowIndex> beforeRow;
    const size_t oldPos = m_pos;
    if (!m_bof && !m_eof && m_pos < m_view.size()) {
        if (!m_between && isLive(m_pos)) {
            onRow = m_view[m_pos];
        } else {
            for (size_t i = m_pos; i < m_view.size(); ++i) {
                if (isLive(i)) {
                    beforeRow = m_view[i];
                    break;
                }
            }
        }
    }

    std::vector<RowIndex> view;
    if (m_filter) {
        view = candidateRows(*m_filter);
    } else {
        view.reserve(m_liveRows);
        for (RowIndex row = 0; row < m_rows.size(); ++row) {
            if (!m_rows[row].deleted)
                view.push_back(row);
        }
    }
    if (m_sortColumn >= 0) {
        const auto column = static_cast<size_t>(m_sortColumn);
        // The sort is stable, so rows with equal keys keep ascending slot order, in either
        // direction; placeInView relies on this when it inserts after equal keys.
        std::stable_sort(view.begin(), view.end(), [&](RowIndex a, RowIndex b) {
            const int c = compareCells(m_rows[a].cells[column], m_rows[b].cells[column]);
            return m_sortDescending ? c > 0 : c < 0;
        });
    }
    m_view = std::move(view);
    m_viewDead = 0;
    m_viewValid = true;
    m_viewPosValid = false;

    if (m_bof || m_eof) {
        if (m_eof)
            m_pos = m_view.size();
        return;
    }
    // A linear search over the new set, run at most once per rebuild.
    const auto locate = [&](RowIndex row) -> size_t {
        const auto it = std::find(m_view.begin(), m_view.end(), row);
        return it == m_view.end() ? kNoPosition : static_cast<size_t>(it - m_view.begin());
    };
    if (onRow) {
        const size_t at = locate(*onRow);
        if (at != kNoPosition) {
            m_pos = at;
            m_between = false;
            return;
        }
        // The row left the visible set: stand before whatever now fills its place.
        m_pos = std::min(oldPos, m_view.size());
        m_between = true;
        return;
    }
    const size_t at = beforeRow ? locate(*beforeRow) : kNoPosition;
    m_pos = at == kNoPosition ? m_view.size() : at;
    m_between = true;
}

// Removes dead entries while keeping the cursor at the same entry. If the cursor was on a dead
// entry it moves to the live entry that followed: for [a, x(dead), b] with the cursor at 1, the
// result is [a, b] with the cursor still at 1, now on b. Positions at or past the end map to the
// new end.
void RecordTable::compactView() const {
    if (m_viewDead == 0)
        return;
    size_t out = 0;
    size_t newPos = m_pos;
    for (size_t i = 0; i < m_view.size(); ++i) {
        if (i == m_pos)
            newPos = out;
        if (isLive(i))
            m_view[out++] = m_view[i];
    }
    if (m_pos >= m_view.size())
        newPos = out;
    m_view.resize(out);
    m_pos = newPos;
    m_viewDead = 0;
    m_viewPosValid = false;
}

// m_viewPos is indexed by slot and holds the visible position, or kNoPosition for rows not in the
// set; it goes stale whenever positions shift.
void RecordTable::ensureViewPos() const {
    ensureView();
    if (m_viewPosValid)
        return;
    m_viewPos.assign(m_rows.size(), kNoPosition);
    for (size_t i = 0; i < m_view.size(); ++i)
        m_viewPos[m_view[i]] = i;
    m_viewPosValid = true;
}

// Puts a newly committed row into the visible set without rebuilding it, and the cursor on it.
void RecordTable::placeInView(RowIndex row) {
    // A committed row that fails the filter stays in the table but not in the visible set, and the
    // cursor goes to EOF.
    if (m_filter && !matches(m_rows[row], *m_filter)) {
        m_bof = false;
        m_eof = true;
        m_between = false;
        m_pos = m_view.size();
        return;
    }
    size_t at = m_view.size();
    if (m_sortColumn >= 0) {
        const auto column = static_cast<size_t>(m_sortColumn);
        const FieldValue& key = m_rows[row].cells[column];
        // upper_bound places the row after every equal key; since the new row has the highest
        // slot, this is where a stable rebuild would put it. The row argument is ignored, the key
        // being captured instead.
        const auto it = std::upper_bound(m_view.begin(), m_view.end(), row, [&](RowIndex, RowIndex other) {
            const int c = compareCells(key, m_rows[other].cells[column]);
            return m_sortDescending ? c > 0 : c < 0;
        });
        at = static_cast<size_t>(it - m_view.begin());
    }
    m_view.insert(m_view.begin() + static_cast<std::ptrdiff_t>(at), row);
    // Only an append at the end leaves earlier positions unchanged, so only then is the
    // slot-to-position map patched instead of dropped.
    if (at + 1 == m_view.size() && m_viewPosValid) {
        m_viewPos.resize(m_rows.size(), kNoPosition);
        m_viewPos[row] = at;
    } else {
        m_viewPosValid = false;
    }
    m_pos = at;
    m_between = false;
    m_bof = false;
    m_eof = false;
}

// ---- filter and sort

void RecordTable::setFilter(std::string_view expression) {
    // update may throw if the pending row lacks a required value; the filter is then left
    // unchanged.
    if (m_pending)
        update();
    const std::string_view text = trimBlanks(expression);
    std::unique_ptr<Condition> condition;
    // The expression is parsed before any state changes, so a bad filter throws and leaves the old
    // one in force.
    if (!text.empty())
        condition = std::make_unique<Condition>(parseCondition(text));
    m_filter = std::move(condition);
    m_filterText = std::string(text);
    m_viewValid = false;
    // Setting BOF and EOF makes the rebuild skip restoring the cursor; moveFirst then puts it on
    // the first visible row.
    m_bof = true;
    m_eof = true;
    moveFirst();
}

void RecordTable::setSort(std::string_view expression) {
    if (m_pending)
        update();
    std::string_view text = trimBlanks(expression);
    int column = -1;
    bool descending = false;
    if (!text.empty()) {
        // Reads "name", "name ASC" or "name DESC", split at the first blank or tab; a bracketed
        // name loses its brackets. Errors throw before any state changes.
        std::string_view name = text;
        const size_t blank = text.find_first_of(" \t");
        if (blank != std::string_view::npos) {
            name = text.substr(0, blank);
            const std::string_view order = trimBlanks(text.substr(blank));
            if (equalsNoCase(order, "DESC"))
                descending = true;
            else if (!equalsNoCase(order, "ASC"))
                throw TableError("sort \"" + std::string(text) + "\" on " + m_name +
                                 ": ASC or DESC expected");
        }
        if (name.size() >= 2 && name.front() == '[' && name.back() == ']')
            name = name.substr(1, name.size() - 2);
        column = columnIndex(name);
    }
    m_sortColumn = column;
    m_sortDescending = descending;
    m_sortText = std::string(text);
    ++m_changes;
    m_viewValid = false;
    m_bof = true;
    m_eof = true;
    moveFirst();
}

// ---- cursor

void RecordTable::moveFirst() {
    if (m_pending)
        update();
    ensureView();
    m_between = false;
    for (size_t i = 0; i < m_view.size(); ++i) {
        if (isLive(i)) {
            m_pos = i;
            m_bof = m_eof = false;
            return;
        }
    }
    m_pos = m_view.size();
    m_bof = m_eof = true;
}

void RecordTable::moveLast() {
    if (m_pending)
        update();
    ensureView();
    m_between = false;
    for (size_t i = m_view.size(); i-- > 0;) {
        if (isLive(i)) {
            m_pos = i;
            m_bof = m_eof = false;
            return;
        }
    }
    m_pos = m_view.size();
    m_bof = m_eof = true;
}

void RecordTable::moveNext() {
    if (m_pending)
        update();
    ensureView();
    if (m_eof)
        return;
    // From BOF the search starts at 0. When the cursor stands between entries, m_pos already names
    // the next entry; otherwise it is the entry after the current one.
    size_t i = m_bof ? 0 : (m_between ? m_pos : m_pos + 1);
    while (i < m_view.size() && !isLive(i))
        ++i;
    m_between = false;
    m_bof = false;
    m_pos = i;
    m_eof = i >= m_view.size();
}

void RecordTable::movePrevious() {
    if (m_pending)
        update();
    ensureView();
    if (m_bof)
        return;
    // The loop steps back before testing, so the entry at m_pos is excluded; when the cursor is
    // between entries that entry lies after it anyway. Running off the start gives BOF at 0.
    size_t i = m_eof ? m_view.size() : m_pos;
    m_between = false;
    m_eof = false;
    while (i > 0) {
        --i;
        if (isLive(i)) {
            m_pos = i;
            return;
        }
    }
    m_pos = 0;
    m_bof = true;
}

bool RecordTable::bof() const {
    ensureView();
    return m_bof;
}

bool RecordTable::eof() const {
    ensureView();
    return m_eof;
}

bool RecordTable::hasCurrent() const {
    ensureView();
    // False while the cursor stands between entries, as after deleteCurrent, or on an entry that
    // has since died.
    return !m_bof && !m_eof && !m_between && m_pos < m_view.size() && isLive(m_pos);
}

// Compacting first makes position count live visible rows only, as position() reports. A position
// past the end gives EOF, and gives BOF as well only when nothing is visible.
void RecordTable::moveTo(size_t position) {
    if (m_pending)
        update();
    ensureView();
    compactView();
    m_between = false;
    if (position >= m_view.size()) {
        m_pos = m_view.size();
        m_eof = true;
        m_bof = m_view.empty();
        return;
    }
    m_pos = position;
    m_bof = m_eof = false;
}

// Compaction here makes the number returned the count of live visible rows before the cursor. The
// const methods change only the view's mutable bookkeeping.
size_t RecordTable::position() const {
    ensureView();
    compactView();
    return m_eof ? m_view.size() : (m_bof ? 0 : m_pos);
}

// Searches forward from the current row inclusive, or from the first row at BOF; the criterion is
// parsed before the cursor is touched, so a bad one throws without moving. A miss leaves the
// cursor at EOF.
bool RecordTable::find(std::string_view criterion) {
    if (m_pending)
        update();
    const Condition condition = parseCondition(criterion);
    ensureView();
    if (m_eof)
        return false;
    const size_t start = m_bof ? 0 : m_pos;
    size_t found = kNoPosition;
    const bool indexed = m_indexColumn >= 0 && std::any_of(condition.clauses.begin(), condition.clauses.end(),
                                                           [&](const Clause& c) {
        return c.column == m_indexColumn && c.op == Op::Eq;
                         });
    if (indexed) {
        // On the indexed path, the candidate slots are mapped to visible positions and the
        // smallest at or after the start wins. Slots outside the visible set map to kNoPosition
        // and drop out. The positions count dead entries, as m_pos does, since nothing is
        // compacted here.
        ensureViewPos();
        for (RowIndex row : candidateRows(condition)) {
            const size_t at = row < m_viewPos.size() ? m_viewPos[row] : kNoPosition;
            if (at != kNoPosition && at >= start && at < found)
                found = at;
        }
    } else {
        for (size_t i = start; i < m_view.size(); ++i) {
            if (isLive(i) && matches(m_rows[m_view[i]], condition)) {
                found = i;
                break;
            }
        }
    }
    m_between = false;
    if (found == kNoPosition) {
        m_pos = m_view.size();
        m_bof = false;
        m_eof = true;
        return false;
    }
    m_pos = found;
    m_bof = m_eof = false;
    return true;
}

// ---- fields

const RecordTable::Row& RecordTable::currentRow() const {
    // Throws instead of returning a row when the cursor stands at BOF, at EOF, between entries or
    // on a dead entry.
    if (!hasCurrent())
        throw TableError("table " + m_name + ": no current row");
    return m_rows[m_view[m_pos]];
}

RecordTable::Row& RecordTable::currentRow() {
    return const_cast<Row&>(static_cast<const RecordTable&>(*this).currentRow());
}

const FieldValue& RecordTable::value(int column) const {
    if (column < 0 || column >= columnCount())
        throw TableError("table " + m_name + ": no column number " + std::to_string(column));
    // While addNew is in progress, reads go to the pending row, not to the row under the cursor.
    const Row& row = m_pending ? *m_pending : currentRow();
    return row.cells[static_cast<size_t>(column)];
}

// position counts visible live rows after compaction, as moveTo and position() do, and ignores the
// cursor.
const FieldValue& RecordTable::valueAt(size_t position, int column) const {
    ensureView();
    compactView();
    if (position >= m_view.size())
        throw TableError("table " + m_name + ": no row at position " + std::to_string(position));
    if (column < 0 || column >= columnCount())
        throw TableError("table " + m_name + ": no column number " + std::to_string(column));
    return m_rows[m_view[position]].cells[static_cast<size_t>(column)];
}

// Converts a value to the column's kind or throws. Double takes integers, DateTime takes doubles
// or integers as days, Int64 takes whole doubles within range (3.0 gives 3, 3.5 throws), and Text
// must fit the width in bytes. A null passes only for nullable columns.
FieldValue RecordTable::coerce(int column, const FieldValue& value) const {
    const ColumnDef& def = m_columns[static_cast<size_t>(column)];
    const auto wrongKind = [&] {
        return TableError("table " + m_name + ": column " + def.name + " takes a " + kindName(def.kind) +
                          " value");
    };
    if (value.isNull()) {
        if (!def.nullable)
            throw TableError("table " + m_name + ": column " + def.name + " cannot be empty");
        return value;
    }
    switch (def.kind) {
        case ColumnKind::Text:
            if (!value.isText())
                throw wrongKind();
            if (value.text().size() > static_cast<size_t>(def.width))
                throw TableError("table " + m_name + ": text too long for column " + def.name + " (at most " +
                                 std::to_string(def.width) + ")");
            return value;
        case ColumnKind::Double:
            if (value.isDouble())
                return value;
            if (value.isInt64())
                return FieldValue(static_cast<double>(value.integer()));
            throw wrongKind();
        case ColumnKind::DateTime:
            if (value.isDateTime())
                return value;
            if (value.isDouble() || value.isInt64())
                return FieldValue(OleDate{value.number()});
            throw wrongKind();
        case ColumnKind::Int64:
            if (value.isInt64())
                return value;
            if (value.isDouble()) {
                const double number = value.number();
                if (number == std::floor(number) && std::fabs(number) < 9.2e18)
                    return FieldValue(static_cast<int64_t>(number));
            }
            throw wrongKind();
    }
    throw wrongKind();
}

void RecordTable::setValue(int column, const FieldValue& value) {
    if (column < 0 || column >= columnCount())
        throw TableError("table " + m_name + ": no column number " + std::to_string(column));
    // A pending row is only coerced; the index and the visible set learn of it at update.
    if (m_pending) {
        m_pending->cells[static_cast<size_t>(column)] = coerce(column, value);
        return;
    }
    // Called for its check alone: it throws when there is no current row.
    currentRow();
    writeCell(m_view[m_pos], column, value);
}

void RecordTable::writeCell(RowIndex rowIndex, int column, const FieldValue& value) {
    // Coercing first means a rejected value leaves the row and the index as they were.
    FieldValue converted = coerce(column, value);
    const bool keyed = column == m_indexColumn;
    // The index entry must be erased while the cell still holds the old key, and inserted again
    // under the new one.
    if (keyed)
        indexErase(rowIndex);
    m_rows[rowIndex].cells[static_cast<size_t>(column)] = std::move(converted);
    if (keyed)
        indexInsert(rowIndex);
    ++m_changes;
    const bool inFilter = m_filter && std::any_of(m_filter->clauses.begin(), m_filter->clauses.end(),
                                                  [&](const Clause& c) { return c.column == column; });
    // Only a column the filter or the sort reads can move or hide the row, so other writes keep
    // positions and the cursor as they are.
    if (inFilter || column == m_sortColumn)
        m_viewValid = false;
}

// Slot numbers are indices into m_rows; compactRows changes them and raises m_changes.
size_t RecordTable::slotCount() const {
    return m_rows.size();
}

bool RecordTable::slotLive(Slot slot) const {
    return slot < m_rows.size() && !m_rows[slot].deleted;
}

const FieldValue& RecordTable::valueOfSlot(Slot slot, int column) const {
    if (!slotLive(slot))
        throw TableError("table " + m_name + ": no row in slot " + std::to_string(slot));
    if (column < 0 || column >= columnCount())
        throw TableError("table " + m_name + ": no column number " + std::to_string(column));
    return m_rows[slot].cells[static_cast<size_t>(column)];
}

void RecordTable::setValueOfSlot(Slot slot, int column, const FieldValue& value) {
    if (!slotLive(slot))
        throw TableError("table " + m_name + ": no row in slot " + std::to_string(slot));
    if (column < 0 || column >= columnCount())
        throw TableError("table " + m_name + ": no column number " + std::to_string(column));
    writeCell(slot, column, value);
}

// ---- adding and removing rows

void RecordTable::addNew() {
    // An earlier pending row is committed first and may throw, leaving that row pending. New cells
    // start null.
    if (m_pending)
        update();
    m_pending = std::make_unique<Row>();
    m_pending->cells.resize(m_columns.size());
}

void RecordTable::update() {
    if (!m_pending)
        return;
    // Required columns are checked before the row is moved, so a failure leaves the pending row
    // intact for more setValue calls.
    for (size_t i = 0; i < m_columns.size(); ++i) {
        if (!m_columns[i].nullable && m_pending->cells[i].isNull())
            throw TableError("table " + m_name + ": column " + m_columns[i].name + " has no value");
    }
    // Bringing a stale view up to date before the row is stored keeps the rebuild from listing the
    // new row, which placeInView then adds exactly once.
    ensureView();
    m_rows.push_back(std::move(*m_pending));
    m_pending.reset();
    const RowIndex row = m_rows.size() - 1;
    ++m_liveRows;
    ++m_changes;
    indexInsert(row);
    placeInView(row);
}

void RecordTable::cancelUpdate() {
    m_pending.reset();
}

// Any failure discards the new row and rethrows. A row already pending before the call was
// committed by addNew and stays committed.
void RecordTable::append(std::initializer_list<NamedValue> values) {
    addNew();
    try {
        for (const NamedValue& item : values)
            setValue(item.column, item.value);
        update();
    } catch (...) {
        cancelUpdate();
        throw;
    }
}

void RecordTable::appendRow(std::initializer_list<FieldValue> values) {
    // Values go to the columns in order, one per column; a row of any other length throws before
    // anything changes.
    if (values.size() != m_columns.size())
        throw TableError("table " + m_name + ": a row of " + std::to_string(values.size()) + " values for " +
                         std::to_string(m_columns.size()) + " columns");
    addNew();
    try {
        int column = 0;
        for (const FieldValue& value : values)
            setValue(column++, value);
        update();
    } catch (...) {
        cancelUpdate();
        throw;
    }
}

// The row stays in the visible set as a dead entry, and the cursor stands between entries, before
// the entry that followed, so moveNext reaches it without skipping a row.
void RecordTable::deleteCurrent() {
    if (m_pending)
        throw TableError("table " + m_name + ": a new row is being added");
    currentRow();
    const RowIndex row = m_view[m_pos];
    indexErase(row);
    m_rows[row].deleted = true;  // its cells stay: dead entries of a sorted set still order by them
    --m_liveRows;
    ++m_changes;
    ++m_viewDead;
    m_between = true;
    ++m_pos;  // stand before the row that followed
    // When the last live row goes, every structure is emptied instead of left full of dead
    // entries.
    if (m_liveRows == 0) {
        m_rows.clear();
        m_view.clear();
        m_viewDead = 0;
        m_index.clear();
        m_viewPosValid = false;
        m_pos = 0;
        return;
    }
    // Compaction is amortised: the visible set is compacted only after more than 64 dead entries
    // that outnumber the live ones, and rows only after more than 1024 holes that outnumber the
    // live rows.
    if (m_viewDead > 64 && m_viewDead * 2 > m_view.size())
        compactView();
    if (m_rows.size() - m_liveRows > 1024 && m_rows.size() - m_liveRows > m_liveRows)
        compactRows();
}

// Ignores the filter and the cursor and returns the lowest slot holding the key, as index lists
// run in ascending order. The key is first coerced to the column's kind, so 3.0 finds the Int64
// key "3".
std::optional<size_t> RecordTable::findKey(const FieldValue& key) const {
    if (m_indexColumn < 0 || key.isNull())
        return std::nullopt;
    FieldValue stored;
    try {
        stored = coerce(m_indexColumn, key);
    } catch (const TableError&) {
        return std::nullopt;  // a value the column could not hold equals none of its cells
    }
    const auto it = m_index.find(indexKey(stored));
    if (it == m_index.end() || it->second.empty())
        return std::nullopt;
    return it->second.front();
}

// Unlike deleteCurrent, this invalidates the visible set and puts the cursor back on the first
// row.
void RecordTable::deleteSlot(size_t slot) {
    if (m_pending)
        throw TableError("table " + m_name + ": a new row is being added");
    if (!slotLive(slot))
        throw TableError("table " + m_name + ": no row in slot " + std::to_string(slot));
    indexErase(slot);
    m_rows[slot].deleted = true;
    --m_liveRows;
    ++m_changes;
    m_viewValid = false;
    if (m_liveRows == 0) {
        clearRows();
        return;
    }
    if (m_rows.size() - m_liveRows > 1024 && m_rows.size() - m_liveRows > m_liveRows)
        compactRows();
    moveFirst();
}

// Drops the holes that deleted rows leave; row numbers change, so the index and the visible set
// are renumbered with them.
void RecordTable::compactRows() {
    // The visible set is compacted first, so none of its entries names a deleted row when it is
    // renumbered.
    ensureView();
    compactView();
    std::vector<RowIndex> renumber(m_rows.size(), kNoPosition);
    size_t out = 0;
    // Live rows move down in their existing order, so index lists stay ascending and tied rows
    // keep their relative order.
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].deleted)
            continue;
        renumber[i] = out;
        if (out != i)
            m_rows[out] = std::move(m_rows[i]);
        ++out;
    }
    m_rows.resize(out);
    ++m_changes;
    for (RowIndex& row : m_view)
        row = renumber[row];
    for (auto& [key, rows] : m_index) {
        for (RowIndex& row : rows)
            row = renumber[row];
    }
    m_viewPosValid = false;
}

// Also drops a pending row and leaves the cursor at BOF and EOF over an empty, valid visible set.
void RecordTable::clearRows() {
    ++m_changes;
    m_pending.reset();
    m_rows.clear();
    m_liveRows = 0;
    m_index.clear();
    m_view.clear();
    m_viewDead = 0;
    m_viewValid = true;
    m_viewPosValid = false;
    m_pos = 0;
    m_between = false;
    m_bof = m_eof = true;
}

// ---- index

void RecordTable::setKeyIndex(std::string_view column) {
    m_index.clear();
    // An empty name removes the key index. Otherwise every live row is inserted in ascending slot
    // order, which keeps each list sorted.
    m_indexColumn = column.empty() ? -1 : columnIndex(column);
    if (m_indexColumn < 0)
        return;
    for (RowIndex row = 0; row < m_rows.size(); ++row) {
        if (!m_rows[row].deleted)
            indexInsert(row);
    }
}

void RecordTable::indexInsert(RowIndex row) {
    if (m_indexColumn < 0)
        return;
    auto& rows = m_index[indexKey(m_rows[row].cells[static_cast<size_t>(m_indexColumn)])];
    // The insertion keeps each key's slot list ascending; many rows may share a key.
    rows.insert(std::upper_bound(rows.begin(), rows.end(), row), row);
}

void RecordTable::indexErase(RowIndex row) {
    if (m_indexColumn < 0)
        return;
    const auto it = m_index.find(indexKey(m_rows[row].cells[static_cast<size_t>(m_indexColumn)]));
    if (it == m_index.end())
        return;
    auto& rows = it->second;
    rows.erase(std::remove(rows.begin(), rows.end(), row), rows.end());
    // An emptied list is removed, so a lookup for that key misses instead of finding an empty
    // list.
    if (rows.empty())
        m_index.erase(it);
}

}  // namespace qv
