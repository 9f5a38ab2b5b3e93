// What the trade, order and open position list windows share: the owners they are built from, the
// cell texts of their grids, the row index that finds a grid row by its number or reference without
// scanning, and ListWindow, the base of the five windows (close button, placement, resize rule).
// Used by frmViewTraders, frmViewOrders, frmViewInactiveTraders, frmViewInactiveOrders and
// frmViewAllOpenPos.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "market/ordered_dict.h"
#include "shell/child_frame.h"
#include "shell/figure_text.h"
#include "shell/format.h"
#include "shell/record_table.h"

class QDateTimeEdit;
class QFrame;
class QLabel;
class QPushButton;

namespace qv {

class Clock;
class CodePage;
class ContractDictionary;
class ErrorReporter;
class Grid;
class GridView;
class ImageList;
class MessageSink;
class MessageWindow;
class TradingTables;
class WordDict;

// The owners a list window reads and writes. Each must outlive the windows built on it. codePage
// decodes the free texts of a record (AcceptedBy, Creator, LastModifiedBy); without one they are
// shown byte for byte.
struct ListWindowContext {
    TradingTables& tables;
    const WordDict& words;
    ErrorReporter& errors;
    const ImageList& buttons;  // the main window's ButtonImageList
    MessageWindow& messages;
    const Clock& clock;
    const ContractDictionary& contracts;
    MessageSink& sink;
    QString imgFolder;  // holds osmeria.ico and tick.gif
    const CodePage* codePage = nullptr;
};

// Cell texts of the list grids. Figures (lots, rates, amounts, dates) are written by figure_text.h.
namespace listcell {

// A stored text as the lists show it: up to its first NUL, byte for byte.
QString stored(std::string_view text);
// A free text decoded in the code page when there is one, up to its first NUL.
QString decoded(std::string_view text, const CodePage* codePage);
// NULs as blanks, trimmed.
QString clean(std::string_view text);
bool isBuy(std::string_view side);

// Table cells as the lists read them: a null cell is the empty text, 0, or nothing.
std::string_view textOf(const FieldValue& value);
// Inline: the open position refresh reads two numbers of every position on each price update.
inline double numberOf(const FieldValue& value) {
    return value.isNull() || value.isText() ? 0.0 : value.number();
}
int64_t integerOf(const FieldValue& value);
std::optional<double> optionalNumber(const FieldValue& value);
std::optional<int64_t> optionalInteger(const FieldValue& value);

}  // namespace listcell

// The rate format of each contract ("##0." and DecimalPlace zeros, 4 decimals for a contract that
// ContractDict does not know), asked once per contract through G_CalExpressDP_All and kept.
class ContractRateFormat {
public:
    ContractRateFormat(ErrorReporter& errors, const ContractDictionary& contracts);

    // The rate in the format of the contract (NULs as blanks, trimmed) through rateText; a format
    // that cannot be had shows the rate as a plain number.
    QString format(std::string_view contract, double rate);
    int decimals(std::string_view contract);
    // Forgets what was asked: a contract may have arrived since.
    void reset() { m_decimals.clear(); }

private:
    ErrorReporter& m_errors;
    DecimalPlacesLookup m_lookup;
    std::unordered_map<std::string, int> m_decimals;
};

// Finds the grid row of a key in a list whose rows are all inserted at row 1 and removed one at a
// time: every row gets a sequence number when inserted, and its row is 1 plus the number of rows
// inserted after it that are still there. Those removed are counted in a Fenwick tree, so a look-up
// is a hash look-up and a logarithmic count, never a scan of the grid. Where a key stands on
// several rows the upper one (the newest) is found first, as a search from row 1 finds it.
template <typename Key, typename Hash = std::hash<Key>, typename Eq = std::equal_to<>>
class GridRowIndex {
public:
    using Seq = uint32_t;

    void clear() {
        m_keys.clear();
        m_removed.clear();
        m_tree.clear();
        m_next = 0;
        m_removedCount = 0;
    }

    // A row holding key was inserted at row 1. Returns its sequence number.
    Seq insertTop(Key key) {
        const Seq seq = m_next++;
        if (seq >= m_removed.size())
            grow();
        m_keys[std::move(key)].push_back(seq);
        return seq;
    }

    // The rows that hold key, oldest first (the last is the upper one); null when none.
    template <typename K>
    const std::vector<Seq>* seqsOf(const K& key) const {
        const auto it = m_keys.find(key);
        return it == m_keys.end() || it->second.empty() ? nullptr : &it->second;
    }

    // The grid row of the upper row holding key; 0 when none.
    template <typename K>
    int rowOf(const K& key) const {
        const std::vector<Seq>* seqs = seqsOf(key);
        return seqs ? rowOfSeq(seqs->back()) : 0;
    }

    int rowOfSeq(Seq seq) const {
        const uint64_t after = uint64_t{m_next} - 1 - seq;
        const uint64_t removedAfter = m_removedCount - removedUpTo(seq);
        return static_cast<int>(1 + after - removedAfter);
    }

    // Forgets the upper row holding key and returns the grid row it stood on (0 when none).
    template <typename K>
    int removeTop(const K& key) {
        const auto it = m_keys.find(key);
        if (it == m_keys.end() || it->second.empty())
            return 0;
        const Seq seq = it->second.back();
        const int row = rowOfSeq(seq);
        it->second.pop_back();
        if (it->second.empty())
            m_keys.erase(it);
        m_removed[seq] = 1;
        ++m_removedCount;
        for (size_t i = size_t{seq} + 1; i <= m_tree.size(); i += i & (~i + 1))
            ++m_tree[i - 1];
        return row;
    }

    bool isLive(Seq seq) const { return seq < m_next && !m_removed[seq]; }
    // Rows held.
    int size() const { return static_cast<int>(m_next - m_removedCount); }
    Seq nextSeq() const { return m_next; }

private:
    uint64_t removedUpTo(Seq seq) const {
        uint64_t sum = 0;
        for (size_t i = size_t{seq} + 1; i > 0; i -= i & (~i + 1))
            sum += m_tree[i - 1];
        return sum;
    }

    // Doubles the room and rebuilds the tree from the removal flags in linear time.
    void grow() {
        const size_t capacity = std::max<size_t>(64, m_removed.size() * 2);
        m_removed.resize(capacity, 0);
        m_tree.assign(capacity, 0);
        for (size_t i = 1; i <= capacity; ++i) {
            m_tree[i - 1] += m_removed[i - 1];
            const size_t parent = i + (i & (~i + 1));
            if (parent <= capacity)
                m_tree[parent - 1] += m_tree[i - 1];
        }
    }

    std::unordered_map<Key, std::vector<Seq>, Hash, Eq> m_keys;
    std::vector<uint8_t> m_removed;
    std::vector<uint32_t> m_tree;
    Seq m_next = 0;
    uint64_t m_removedCount = 0;
};

// The base of the list windows: the child window frame with its close strip, the grid below it
// (a view of the list's model, or a cell grid), the column widths, the placement at load and the
// resize rule (strip and grid (width - 125) wide, the grid (height - heightMargin) high).
class ListWindow : public ChildFrame {
    Q_OBJECT
public:
    static constexpr int kButtonHeightTwips = kCloseStripHeightTwips;

    // The window takes the grid (a GridView for a model, a Grid for cells) as its child.
    ListWindow(const ListWindowContext& context, const QString& formName, const QString& gridName,
               GridView* grid, QWidget* parent = nullptr);

    GridView* grid() const { return m_grid; }
    const ListWindowContext& context() const { return m_ctx; }
    bool isLoaded() const { return m_loaded; }

    // The header row of a cell grid: for each column the word of its key (keys trimmed), not bold,
    // centred, 9 points.
    void initHeader(Grid& grid, const QStringList& keys);
    void setColumnWidths(const std::vector<int>& twips);

protected:
    // Icon, disabled close box and placement (twips; a negative top keeps the top). The window is
    // widened until every column of its grid shows, as far as the work area allows; a saved layout
    // takes over from this first place.
    void loadFrame(int left, int top, int width, int height);
    // The outer width in twips at which every column shows beside the vertical scroll bar.
    int widthShowingEveryColumn() const;
    // The grid is (height - heightMargin) high; a window narrower than narrowerThan becomes widenTo
    // wide (0: no such rule).
    void setResizeRule(int heightMargin, int narrowerThan = 0, int widenTo = 0);
    // Top of the grid inside the window, in pixels; the controls above it are laid out by the window.
    void setGridTop(int pixels) { setBodyTop(pixels); }

    ListWindowContext m_ctx;
    QPushButton* m_btnClose;
    GridView* m_grid;
    bool m_loaded = false;
};

// The search frame of the inactive windows: start and end date pickers with their labels, the
// Search button and, on the inactive trades window, a red message label.
struct SearchFrame {
    // endLabelName is the end label's objectName, which differs between the two windows.
    SearchFrame(QWidget* parent, const QString& endLabelName, bool withMessage);

    QFrame* frame;
    QLabel* lblStartDate;
    QDateTimeEdit* DTStartDate;
    QLabel* lblEndDate;
    QDateTimeEdit* DTEndDate;
    QPushButton* btnSearch;
    QLabel* lblMessage = nullptr;

    void setTexts(const WordDict& words);
    // Height of the frame in pixels.
    int height() const;
};

// A date picker's value as an OLE automation date (days since 1899-12-30, the time of day as the
// fraction), as the search requests carry it.
double oleDateOf(const QDateTime& when);

// The notices of the message window: word "M127", a line break, then the message's own lines.
QString noticeText(const WordDict& words, const QString& body);

}  // namespace qv

namespace CAction {

// Empties a list grid down to its header row and its blank bottom row.
void Act_ClearGrid_All(qv::ErrorReporter& errors, qv::Grid& grid);

// The search range at load: start on the first day of this month at the present time of day,
// selectable from 60 days ago up to now; end now, selectable from 60 days ago.
void Act_Init_DTDate_Inactive(qv::ErrorReporter& errors, const qv::Clock& clock, QDateTimeEdit& start,
                              QDateTimeEdit& end);

}  // namespace CAction
