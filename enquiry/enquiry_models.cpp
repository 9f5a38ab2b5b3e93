/*
 * Implements the two grid models. ListModel keeps a span of column descriptions and the current
 * lines. It reports one row past the lines, and data() returns nothing for that row, which leaves
 * it blank. CurrencyBalanceModel has one row per entry of kBalanceFigures and, after a title
 * column, one column per balance. Each figure cell calls the figure's member function on its
 * column's balance. Captions and titles come from the word dictionary; new data replaces old
 * inside one model reset.
 */
#include "enquiry/enquiry_models.h"

#include <iterator>

#include "shell/figure_text.h"
#include "shell/word_dict.h"

namespace qv {

namespace {

constexpr Qt::Alignment kFigure = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment kText = Qt::AlignLeft | Qt::AlignVCenter;

// Text and date columns are left-aligned; every other kind of column is right-aligned as a figure.
Qt::Alignment alignmentOf(enquiry::Shown shown) {
    return shown == enquiry::Shown::Text || shown == enquiry::Shown::Date ? kText : kFigure;
}

constexpr Qt::ItemFlags kCellFlags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
// The number of figures, taken from the table's size, fixes the balance grid's row count.
constexpr int kFigureCount = static_cast<int>(std::size(enquiry::kBalanceFigures));

}  // namespace

// The span does not own its columns, so the column array must outlive the model. Q_ASSERT checks
// the column limit only in debug builds.
ListModel::ListModel(std::span<const enquiry::ListColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), m_columns(columns) {
    Q_ASSERT(columns.size() <= enquiry::kMaxListColumns);
}

void ListModel::setCaptions(const WordDict& words) {
    m_captions.clear();
    for (const enquiry::ListColumn& column : m_columns)
        m_captions << words.G_ReturnWords(QLatin1String(column.captionKey));
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

void ListModel::show(enquiry::Lines lines) {
    beginResetModel();
    m_lines = std::move(lines);
    endResetModel();
}

int ListModel::rowCount(const QModelIndex& parent) const {
    // With three lines there are four rows; row 3 is past lineCount, so data() leaves it blank.
    return parent.isValid() ? 0 : lineCount() + 1;
}

int ListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant ListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= lineCount() || index.column() >= columnCount())
        return {};
    const auto col = static_cast<size_t>(index.column());
    switch (role) {
        case Qt::DisplayRole:
            // The text is made on demand from the stored line, the column's description and the
            // column index.
            return enquiry::shownText(m_lines[static_cast<size_t>(index.row())], m_columns[col], col);
        case Qt::TextAlignmentRole:
            return static_cast<int>(alignmentOf(m_columns[col].shown));
        default:
            return {};
    }
}

QVariant ListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    if (role == Qt::DisplayRole)
        return section < m_captions.size() ? m_captions[section] : QString();
    if (role == Qt::TextAlignmentRole)
        return static_cast<int>(Qt::AlignCenter);
    return {};
}

Qt::ItemFlags ListModel::flags(const QModelIndex& index) const {
    return index.isValid() ? kCellFlags : Qt::NoItemFlags;
}

CurrencyBalanceModel::CurrencyBalanceModel(QObject* parent) : QAbstractTableModel(parent) {}

void CurrencyBalanceModel::setTitles(const WordDict& words) {
    m_titles.clear();
    for (const enquiry::BalanceFigure& figure : enquiry::kBalanceFigures)
        m_titles << words.G_ReturnWords(QLatin1String(figure.titleKey));
    // Titles live only in column 0, so only that column's rows are announced as changed.
    emit dataChanged(index(0, 0), index(kFigureCount - 1, 0), {Qt::DisplayRole});
}

void CurrencyBalanceModel::show(std::vector<CClientCCYBalance> balances) {
    beginResetModel();
    m_balances = std::move(balances);
    endResetModel();
}

int CurrencyBalanceModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kFigureCount;
}

int CurrencyBalanceModel::columnCount(const QModelIndex& parent) const {
    // With two balances there are three columns, and column 1 shows balances[0].
    return parent.isValid() ? 0 : currencyCount() + 1;
}

QVariant CurrencyBalanceModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= kFigureCount || index.column() >= columnCount())
        return {};
    const bool title = index.column() == 0;
    if (role == Qt::TextAlignmentRole)
        return static_cast<int>(title ? kText : kFigure);
    if (role != Qt::DisplayRole)
        return {};
    if (title)
        return index.row() < m_titles.size() ? m_titles[index.row()] : QString();
    const CClientCCYBalance& balance = m_balances[static_cast<size_t>(index.column() - 1)];
    // The row selects a member-function pointer from kBalanceFigures, which is called on the
    // column's balance and formatted as an amount.
    return amountText((balance.*enquiry::kBalanceFigures[index.row()].figure)());
}

QVariant CurrencyBalanceModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Section 0, the title column, has no header. Section 2 shows the trimmed currency of the
    // second balance.
    if (orientation != Qt::Horizontal || section <= 0 || section >= columnCount())
        return {};
    if (role == Qt::DisplayRole)
        return m_balances[static_cast<size_t>(section - 1)].CCY().trimmed();
    if (role == Qt::TextAlignmentRole)
        return static_cast<int>(Qt::AlignCenter);
    return {};
}

Qt::ItemFlags CurrencyBalanceModel::flags(const QModelIndex& index) const {
    return index.isValid() ? kCellFlags : Qt::NoItemFlags;
}

}  // namespace qv
