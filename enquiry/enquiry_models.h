// The client enquiry's grids as Qt models. ListModel shows the rows of a portfolio list under the
// list's declared columns and ends, as the lists always do, with one blank row; CurrencyBalanceModel
// shows one column per currency balance with the figures as its rows. Both keep figures, not texts:
// a text is made in data() when a view asks for it. Each drawing of a grid is one model reset.
// The enquiry window holds one model per grid.
#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <span>
#include <vector>

#include "enquiry/enquiry_views.h"

namespace qv {

class WordDict;

class ListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ListModel(std::span<const enquiry::ListColumn> columns, QObject* parent = nullptr);

    std::span<const enquiry::ListColumn> columns() const { return m_columns; }
    // The header: the word of each column's caption key.
    void setCaptions(const WordDict& words);
    // The rows shown from now on, from the top, in place of those shown before.
    void show(enquiry::Lines lines);
    // Down to the blank last row.
    void clear() { show({}); }
    int lineCount() const { return static_cast<int>(m_lines.size()); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    std::span<const enquiry::ListColumn> m_columns;
    QStringList m_captions;
    enquiry::Lines m_lines;
};

class CurrencyBalanceModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit CurrencyBalanceModel(QObject* parent = nullptr);

    // The title column: the word of each figure's key.
    void setTitles(const WordDict& words);
    // One column per balance, in order, in place of those shown before.
    void show(std::vector<CClientCCYBalance> balances);
    int currencyCount() const { return static_cast<int>(m_balances.size()); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QStringList m_titles;
    std::vector<CClientCCYBalance> m_balances;
};

}  // namespace qv
