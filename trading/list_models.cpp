/*
 * Maps one trading table onto a view upside down, with model row r showing table row m_shown-1-r
 * and one blank row below. m_shown counts the table rows the views have been told about. It
 * changes only through an insert or a reset, and the signal handlers act only for this model's
 * list. Cell texts are made only when data() asks for them, through the derived cellText, under
 * the error guard.
 */
#include "trading/list_models.h"

#include "shell/error_report.h"
#include "shell/word_dict.h"

namespace qv {

TradingListModel::TradingListModel(TradingTables& tables, TradingList list, Follow follow,
                                   const WordDict& words, ErrorReporter& errors,
                                   const ContractDictionary& contracts, const CodePage* codePage,
                                   QObject* parent)
    : QAbstractTableModel(parent),
      m_tables(tables),
      m_rates(errors, contracts),
      m_cellContext{words, m_rates, codePage},
      m_list(list),
      m_follow(follow),
      m_errors(errors) {
    // The header cells: not bold, 9 points.
    m_headerFont.setPointSize(9);
    m_headerFont.setBold(false);
    connect(&tables, &TradingTables::rowAppended, this, &TradingListModel::rowAppended);
    connect(&tables, &TradingTables::rowChanged, this, &TradingListModel::rowChanged);
    connect(&tables, &TradingTables::tableEmptied, this, &TradingListModel::tableEmptied);
    connect(&tables, &TradingTables::inactiveListComplete, this, &TradingListModel::listComplete);
}

void TradingListModel::setCaptions(std::vector<Caption> captions) {
    m_captions = std::move(captions);
}

// For example, with m_shown 3, model rows 0, 1 and 2 give table rows 2, 1 and 0, while row 3 (the
// blank row) gives -1.
int TradingListModel::tableRowAt(int row) const {
    return row >= 0 && row < m_shown ? m_shown - 1 - row : -1;
}

void TradingListModel::reload() {
    beginResetModel();
    // Rate formats and shown overrides are dropped before the count is taken, so every row is
    // redrawn from the table as it is now.
    m_rates.reset();
    forgetShownChanges();
    m_shown = tableSize();
    endResetModel();
}

void TradingListModel::tableRowChanged(int tableRow) {
    if (tableRow < 0 || tableRow >= m_shown)
        return;
    // This is the same inversion as tableRowAt: the last table row is model row 0.
    const int row = m_shown - 1 - tableRow;
    emit dataChanged(index(row, 0), index(row, columnCount() - 1), {Qt::DisplayRole});
}

void TradingListModel::rowAppended(TradingList list, int index) {
    // A CompleteLists model ignores appends and takes new rows only through reload, on the list's
    // completion.
    if (list != m_list || m_follow != Follow::EveryRow)
        return;
    // For example, if the model shows 3 rows and an append arrives at index 5, an earlier append
    // was missed and inserting one row would leave m_shown wrong.
    if (index != m_shown) {  // the model missed a change: show the table as it is
        reload();
        return;
    }
    // The newest row goes on top.
    beginInsertRows(QModelIndex(), 0, 0);
    ++m_shown;
    endInsertRows();
}

void TradingListModel::rowChanged(TradingList list, int index) {
    if (list == m_list)
        tableRowChanged(index);
}

void TradingListModel::tableEmptied(TradingList list) {
    if (list != m_list)
        return;
    beginResetModel();
    forgetShownChanges();
    m_shown = 0;
    endResetModel();
}

void TradingListModel::listComplete(TradingList list) {
    if (list == m_list)
        reload();
}

int TradingListModel::rowCount(const QModelIndex& parent) const {
    // The extra row is the blank bottom row, so an empty table still shows one row.
    return parent.isValid() ? 0 : m_shown + 1;
}

int TradingListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_captions.size());
}

QVariant TradingListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    const int tableRow = tableRowAt(index.row());
    // m_shown can be larger than the table's present size, and such rows show as empty text rather
    // than reading past the table.
    if (tableRow < 0 || tableRow >= tableSize() || index.column() >= columnCount())
        return QString();
    // A text that cannot be made shows empty; what went wrong goes to the error log.
    QString text;
    m_errors.guardToLog(QStringLiteral("TradingListModel"), [&] { text = cellText(tableRow, index.column()); });
    return text;
}

QVariant TradingListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    switch (role) {
        case Qt::DisplayRole: {
            const Caption& caption = m_captions[static_cast<size_t>(section)];
            // A fixed caption takes precedence over the key.
            if (caption.fixed)
                return QString::fromLatin1(caption.fixed);
            return m_cellContext.words.G_ReturnWords(QString::fromLatin1(caption.key).trimmed());
        }
        case Qt::TextAlignmentRole:
            return static_cast<int>(Qt::AlignCenter);
        case Qt::FontRole:
            return m_headerFont;
        default:
            return {};
    }
}

Qt::ItemFlags TradingListModel::flags(const QModelIndex& index) const {
    // Cells can be selected but not edited.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

}  // namespace qv
