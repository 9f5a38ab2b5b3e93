// The table models of the trade and order lists: each shows one trading table (TradingTables) as
// its list window draws it, the newest row on top and one blank row at the bottom, with the cell
// texts made in data() only for the cells a view asks for. A list's columns are declared once, as
// ListColumn entries beside the list (caption key, widths, cell text); the model, the header and
// the window's widths all come from that declaration.
//
// An active list follows its table row by row (one inserted row per record, the status updates as
// changed cells); an inactive list shows its table as it was when the server's list ended, and is
// emptied with it. Either is complete from the moment it is made, whenever its window opens.
#pragma once

#include <QAbstractTableModel>
#include <QFont>
#include <QString>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <type_traits>
#include <vector>

#include "trading/list_window_common.h"
#include "trading/trading_tables.h"

namespace qv {

class CodePage;
class ContractDictionary;
class ErrorReporter;
class WordDict;

// What a cell text needs besides its record.
struct ListCellContext {
    const WordDict& words;
    ContractRateFormat& rates;
    const CodePage* codePage = nullptr;
};

// One column of a list: its caption (the word of key, or a fixed text), its widths in twips on the
// active and the inactive window (0: the column is not on that window), and its cell text.
template <typename Record>
struct ListColumn {
    const char* key;
    int activeWidthTwips;
    int inactiveWidthTwips;
    QString (*text)(const Record& record, ListCellContext& context);
    const char* fixedCaption = nullptr;
};

// The part of a list model that does not depend on the record type.
class TradingListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum class Follow { EveryRow, CompleteLists };

    TradingListModel(TradingTables& tables, TradingList list, Follow follow, const WordDict& words,
                     ErrorReporter& errors, const ContractDictionary& contracts, const CodePage* codePage,
                     QObject* parent = nullptr);

    TradingList list() const { return m_list; }
    // Table rows shown (the blank bottom row not counted).
    int shownRows() const { return m_shown; }
    // The table row shown on model row `row`; -1 for the blank bottom row or outside.
    int tableRowAt(int row) const;

    // Shows the table as it is now, asking the contracts' rate formats again (the reload after a
    // reconnect).
    void reload();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

protected:
    // A column's caption: the word of its key (looked up when painted, so it follows the language),
    // or a fixed text.
    struct Caption {
        const char* key;
        const char* fixed;
    };
    // The captions of the columns, set once by the derived model.
    void setCaptions(std::vector<Caption> captions);
    virtual int tableSize() const = 0;
    virtual QString cellText(int tableRow, int column) const = 0;
    // The model shows the table as it is again: what it showed differently is forgotten.
    virtual void forgetShownChanges() {}
    // Tells the views that a table row's cells changed.
    void tableRowChanged(int tableRow);

    TradingTables& m_tables;
    mutable ContractRateFormat m_rates;
    mutable ListCellContext m_cellContext;

private:
    void rowAppended(TradingList list, int index);
    void rowChanged(TradingList list, int index);
    void tableEmptied(TradingList list);
    void listComplete(TradingList list);

    const TradingList m_list;
    const Follow m_follow;
    ErrorReporter& m_errors;
    std::vector<Caption> m_captions;
    QFont m_headerFont;
    int m_shown = 0;
};

// A list model over one trade or order table with its declared columns.
template <typename List>
class RecordListModel : public TradingListModel {
public:
    using Record = typename List::value_type;
    using Column = ListColumn<Record>;

    RecordListModel(TradingTables& tables, TradingList list, Follow follow, std::span<const Column> columns,
                    const WordDict& words, ErrorReporter& errors, const ContractDictionary& contracts,
                    const CodePage* codePage, QObject* parent = nullptr)
        : TradingListModel(tables, list, follow, words, errors, contracts, codePage, parent),
          m_columns(columns.begin(), columns.end()) {
        std::vector<Caption> captions;
        for (const Column& column : m_columns)
            captions.push_back({column.key, column.fixedCaption});
        setCaptions(std::move(captions));
        if constexpr (std::is_same_v<List, TradeList>) {
            // A trade's status update shows the executed lots it carries, which the table does not
            // keep: the row shows them until the list is shown again from the table.
            connect(&tables, &TradingTables::tradeStatusChanged, this,
                    [this](int32_t tradeNum, const std::string&, double executedLots) {
                const std::optional<size_t> index = rows().indexOf(tradeNum);
                if (!index || static_cast<int>(*index) >= shownRows())
                    return;
                Record shown = rows()[*index];
                shown.setExecutedLots(executedLots);
                m_shownAs.insert_or_assign(static_cast<int>(*index), std::move(shown));
                tableRowChanged(static_cast<int>(*index));
            });
        }
        reload();
    }

    // The record shown on model row `row`; null for the blank bottom row.
    const Record* recordAt(int row) const {
        const int index = tableRowAt(row);
        return index < 0 ? nullptr : &rows()[static_cast<size_t>(index)];
    }

protected:
    int tableSize() const override { return static_cast<int>(rows().size()); }
    QString cellText(int tableRow, int column) const override {
        const auto shown = m_shownAs.find(tableRow);
        const Record& record = shown != m_shownAs.end() ? shown->second : rows()[static_cast<size_t>(tableRow)];
        return m_columns[static_cast<size_t>(column)].text(record, m_cellContext);
    }
    void forgetShownChanges() override { m_shownAs.clear(); }

private:
    const List& rows() const {
        if constexpr (std::is_same_v<List, TradeList>)
            return m_tables.trades(list());
        else
            return m_tables.orders(list());
    }

    std::vector<Column> m_columns;
    // Rows shown otherwise than the table holds them, by table row.
    std::unordered_map<int, Record> m_shownAs;
};

using TradeListModel = RecordListModel<TradeList>;
using OrderListModel = RecordListModel<OrderList>;

// The columns of a list on the active or the inactive window, in their order there.
template <typename Record>
std::vector<ListColumn<Record>> columnsOn(std::span<const ListColumn<Record>> all, bool active) {
    std::vector<ListColumn<Record>> on;
    for (const ListColumn<Record>& column : all)
        if ((active ? column.activeWidthTwips : column.inactiveWidthTwips) > 0)
            on.push_back(column);
    return on;
}

// The column widths of a list on its window, in column order.
template <typename Record>
std::vector<int> columnWidths(std::span<const ListColumn<Record>> columns, bool active) {
    std::vector<int> twips;
    for (const ListColumn<Record>& column : columns)
        twips.push_back(active ? column.activeWidthTwips : column.inactiveWidthTwips);
    return twips;
}

}  // namespace qv
