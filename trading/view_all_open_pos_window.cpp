/*
 * Shows the open position table in a grid, one row per position under a header row, with one row
 * kept below the last position. It follows TradingTables' announcements: a new position goes in at
 * row 1, a removed one leaves, a floating P&L pass rewrites only the rate and P&L cells, and a new
 * trade brings the window forward. An index ties each grid row to a sequence number (m_rows,
 * m_seqOfRow); m_info and m_shown hold, per sequence number, what the row stands for and the
 * figures it last showed. Ticks are kept per reference, limited to one contract, and a
 * double-click sends the ticked references on.
 */
#include "trading/view_all_open_pos_window.h"

#include <QPushButton>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "market/fixed_text.h"
#include "shell/error_report.h"
#include "shell/grid_view.h"
#include "shell/image_list.h"
#include "shell/pictures.h"
#include "shell/word_dict.h"
#include "trading/floating_pl.h"
#include "trading/trading_records.h"
#include "trading/trading_tables.h"

using qv::ErrorScope;
namespace PositionCol = qv::PositionCol;

namespace {

// The colour of a P&L as its cell shows it: red below zero, green above, the grid's own colour for a
// figure that rounds to zero. Decided on the shown text, so a loss too small to show is not red.
constexpr QRgb kLossRgb = qRgb(192, 0, 0);
constexpr QRgb kProfitRgb = qRgb(0, 128, 0);

// Any nonzero digit means the shown figure is not zero: "-0.00" takes the grid's colour, "-12.50"
// is red and "3.10" is green.
void showPL(qv::GridModel& cells, int row, std::string_view text) {
    cells.setTextLatin1(row, PositionCol::FloatingPL, text);
    if (text.find_first_of("123456789") == std::string_view::npos)
        cells.setForeColor(row, PositionCol::FloatingPL, QColor());
    else
        cells.setForeRgb(row, PositionCol::FloatingPL,
                         !text.empty() && text.front() == '-' ? kLossRgb : kProfitRgb);
}

}  // namespace

// m_cells is the same grid that ListWindow holds as m_grid, seen as a qv::Grid.
frmViewAllOpenPos::frmViewAllOpenPos(const qv::ListWindowContext& context, QWidget* parent)
    : ListWindow(context, QStringLiteral("frmViewAllOpenPos"), QStringLiteral("gridViewAllOpenPos"),
                 new qv::Grid(), parent),
      m_cells(static_cast<qv::Grid*>(m_grid)),
      m_rates(context.errors, context.contracts) {
    // The header row and the trailing row below the data; a loaded grid always has the position
    // count plus these two.
    m_cells->setRows(2);
    m_cells->setCols(PositionCol::Count);
    setGridTop(m_btnClose->height());
    setResizeRule(750);
    qv::TradingTables& tables = m_ctx.tables;
    connect(&tables, &qv::TradingTables::positionAdded, this,
            [this](const COpenPosition& record, qv::RecordOrigin origin) {
        // Table row places may have shifted, so the cache from table row to grid rows is dropped
        // on every added position, whatever its origin.
        m_byPosition.clear();
        // Only a position new in the session is drawn here, and only once the grid is loaded; list
        // positions reach the grid through a full load from the table.
        if (origin == qv::RecordOrigin::New && m_loaded)
            Act_AddOneOpenPosToGrid_ViewAllOpenPos(record);
    });
    connect(&tables, &qv::TradingTables::tableEmptied, this, [this](qv::TradingList list) {
        if (list == qv::TradingList::OpenPositions)
            m_byPosition.clear();
    });
    // The table has already dropped its row; this removes the matching grid row.
    connect(&tables, &qv::TradingTables::positionRemoved, this,
            [this](const std::string& reference) { Act_RemoveOpenPos_ViewAllOpenPos(reference); });
    connect(&tables, &qv::TradingTables::floatingPLRecalculated, this, [this] { DisplayOpenPositions(); });
    connect(&tables, &qv::TradingTables::newTradeArriving, this, [this] {
        // Before Form_Load there is no loaded frame to bring forward.
        if (!m_loaded)
            return;
        QWidget* frame = frameWidget();
        frame->show();
        frame->raise();
    });
    connect(m_cells, &qv::Grid::gridClicked, this,
            [this](int row, int col) { gridViewAllOpenPos_Click(row, col); });
    connect(m_cells, &qv::Grid::gridDoubleClicked, this,
            [this](int row, int col) { gridViewAllOpenPos_DblClick(row, col); });
}

void frmViewAllOpenPos::Form_Load() {
    m_ctx.errors.guard(ErrorScope::ofForm(formName()), [&] {
        // The grid is cleared and the index reset before the rows are loaded, so no sequence
        // number survives from an earlier load.
        CAction::Act_ClearGrid_All(m_ctx.errors, *m_cells);
        resetIndex();
        Act_Init_ViewAllOpenPos();
        // Set before the load, so that from here on new positions and P&L passes are drawn on this
        // grid.
        m_loaded = true;
        Act_LoadAllOpenPosToGrid_ViewAllOpenPos();
        loadFrame(kLeft, kTop, kWidth, kHeight);
    });
}

void frmViewAllOpenPos::Act_InitTypeOneEnd_ReConnect() {
    m_ctx.errors.guard(ErrorScope::ofCAction(), [&] {
        CAction::Act_ClearGrid_All(m_ctx.errors, *m_cells);
        resetIndex();
        // The rate formatting is reset as well, so the rows below are formatted afresh.
        m_rates.reset();
        Act_LoadAllOpenPosToGrid_ViewAllOpenPos();
    });
}

void frmViewAllOpenPos::setGridEnabled(bool enabled) {
    m_cells->setEnabled(enabled);
}

// Every per-row structure is emptied together; a sequence number left in one of them would point
// into the others.
void frmViewAllOpenPos::resetIndex() {
    m_byPosition.clear();
    m_rows.clear();
    m_seqOfRow.clear();
    m_info.clear();
    m_shown.clear();
    m_unrefreshed.clear();
    m_ticked.clear();
}

void frmViewAllOpenPos::Act_Init_ViewAllOpenPos() {
    m_ctx.errors.guard(ErrorScope::ofCAction(), [&] {
        // One width per column, matching the eleven header words below.
        setColumnWidths({1980, 1360, 1400, 1100, 1000, 1000, 900, 1200, 1800, 1200, 1200});
        setWindowTitle(m_ctx.words.G_ReturnWords(QStringLiteral("G109")));
        m_btnClose->setText(m_ctx.words.G_ReturnWords(QStringLiteral("A045")));
        initHeader(*m_cells, QStringLiteral("E034, E035, E036, T002, T003, T004, T005, E037, E038, T010, T011")
                       .split(QLatin1Char(',')));
        m_FieldColumn.clear();
        // Maps each header word to its column; when two headers share a word, the leftmost column
        // keeps it.
        for (int col = 0; col < m_cells->cols(); ++col) {
            const QString word = m_cells->text(0, col);
            if (!m_FieldColumn.contains(word))
                m_FieldColumn.insert(word, col);
        }
    });
}

void frmViewAllOpenPos::writeRow(int row, const COpenPosition& p, bool loading) {
    using namespace qv::listcell;
    const qv::WordDict& w = m_ctx.words;
    // Rows drawn by a full load centre their close pictures; rows added one at a time put them at
    // the left.
    const Qt::Alignment pictureAlignment = loading ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignVCenter);
    m_cells->setText(row, PositionCol::CloseByOrder, w.G_ReturnWords(QStringLiteral("E194")));
    m_cells->setPicture(row, PositionCol::CloseByOrder, m_ctx.buttons.image(kCloseByOrderImage));
    m_cells->setPictureAlignment(row, PositionCol::CloseByOrder, pictureAlignment);
    m_cells->setText(row, PositionCol::CloseByDeal, w.G_ReturnWords(QStringLiteral("E195")));
    m_cells->setPicture(row, PositionCol::CloseByDeal, m_ctx.buttons.image(kCloseByDealImage));
    m_cells->setPictureAlignment(row, PositionCol::CloseByDeal, pictureAlignment);
    m_cells->setText(row, PositionCol::RefNum, stored(p.ReferenceID()));
    m_cells->setText(row, PositionCol::Contract, stored(p.ContractFx()));
    // The rate goes into the buy or the sell column by the position's side; the other column stays
    // empty.
    m_cells->setText(row, isBuy(p.BuySellCode()) ? PositionCol::BuyRate : PositionCol::SellRate,
                    m_rates.format(p.ContractFx(), p.Rate()));
    m_cells->setText(row, PositionCol::Lots, qv::lotsText(p.Lots()));
    m_cells->setText(row, PositionCol::CurrentRate, m_rates.format(p.ContractFx(), p.CurrentRate()));
    // The P&L goes through showPL, so it is coloured from the text as written.
    showPL(m_cells->cells(), row, qv::amountText(p.FloatingPL()).toStdString());
    m_cells->setText(row, PositionCol::TradeDate, qv::dateText(p.TradeDate()));
    m_cells->setText(row, PositionCol::ValueDate, qv::dateText(p.ValueDate()));
}

// The index takes a row inserted at row 1, with what the window knows of it.
frmViewAllOpenPos::RowIndex::Seq frmViewAllOpenPos::appendIndexTop(Row row) {
    // Any new row changes which grid rows a reference has, so the cache from table row to grid
    // rows is no longer valid.
    m_byPosition.clear();
    const RowIndex::Seq seq = m_rows.insertTop(row.info.reference);
    // m_info and m_shown grow only when the sequence number is past their end; a smaller one
    // reuses its slot.
    if (seq >= m_info.size()) {
        m_info.resize(seq + 1);
        m_shown.resize(seq + 1);
    }
    // Pushed at the front because the grid row was inserted at row 1: entry r of m_seqOfRow
    // belongs to grid row r + 1.
    m_seqOfRow.push_front(seq);
    m_info[seq] = std::move(row.info);
    m_shown[seq] = row.shown;
    return seq;
}

// A new row at the top: the grid shows the position, the window remembers what the row shows.
void frmViewAllOpenPos::addTopRow(const COpenPosition& p, bool loading) {
    using namespace qv::listcell;
    Row row;
    // The index key uses the whole reference; listedReference stops at the first NUL and is the
    // form sent on by a double-click.
    row.info.reference = qv::cleanText(p.ReferenceID());
    const std::string_view reference = p.ReferenceID();
    row.info.listedReference = clean(reference.substr(0, reference.find('\0')));
    row.info.contract = stored(p.ContractFx());
    row.info.rateDecimals = m_rates.decimals(p.ContractFx());
    // refreshed is false, so the next P&L pass writes this row's figures even if they are
    // unchanged.
    row.shown = {p.CurrentRate(), p.FloatingPL(), false};

    m_cells->insertRow(1);
    const RowIndex::Seq seq = appendIndexTop(std::move(row));
    // Remembered so that, if no table row matches it at the next pass, refreshRows still rewrites
    // its own figures in the pass's format.
    m_unrefreshed.push_back(seq);
    writeRow(1, p, loading);
    // Ticks belong to the reference, so a new row of a ticked position shows the tick at once.
    if (m_ticked.count(m_info[seq].reference))
        showTick(1, true);
}

void frmViewAllOpenPos::Act_LoadAllOpenPosToGrid_ViewAllOpenPos() {
    m_ctx.errors.guard(ErrorScope::ofCAction(), [&] {
        // Each table row is inserted at row 1, so the grid shows the table upside down: rows A, B,
        // C are drawn as C, B, A.
        qv::RedrawPause pause(*m_cells);
        const qv::RecordTable& table = m_ctx.tables.OpenPositionTable();
        const int refCol = qv::col(qv::PositionField::RefNum);
        const int contractCol = qv::col(qv::PositionField::ContractFx);
        const int sideCol = qv::col(qv::PositionField::BuySellCode);
        const int lotsCol = qv::col(qv::PositionField::Lots);
        const int rateCol = qv::col(qv::PositionField::Rate);
        const int tradeDateCol = qv::col(qv::PositionField::TradeDate);
        const int valueDateCol = qv::col(qv::PositionField::ValueDate);
        const int currentCol = qv::col(qv::PositionField::CurrentRate);
        const int plCol = qv::col(qv::PositionField::FloatingPL);
        using namespace qv::listcell;
        const size_t count = table.recordCount();
        for (size_t i = 0; i < count; ++i) {
            COpenPosition p;
            p.setReferenceID(textOf(table.valueAt(i, refCol)));
            p.setContractFx(textOf(table.valueAt(i, contractCol)));
            p.setBuySellCode(textOf(table.valueAt(i, sideCol)));
            p.setLots(numberOf(table.valueAt(i, lotsCol)));
            p.setRate(numberOf(table.valueAt(i, rateCol)));
            p.setTradeDate(numberOf(table.valueAt(i, tradeDateCol)));
            p.setValueDate(numberOf(table.valueAt(i, valueDateCol)));
            p.setCurrentRate(numberOf(table.valueAt(i, currentCol)));
            p.setFloatingPL(numberOf(table.valueAt(i, plCol)));
            addTopRow(p, true);
        }
    });
}

// The position is drawn from the record as announced, not read back from the table.
void frmViewAllOpenPos::Act_AddOneOpenPosToGrid_ViewAllOpenPos(const COpenPosition& record) {
    m_ctx.errors.guard(ErrorScope::ofCAction(), [&] { addTopRow(record, false); });
}

void frmViewAllOpenPos::Act_RemoveOpenPos_ViewAllOpenPos(const std::string& reference) {
    m_ctx.errors.guard(ErrorScope::ofCAction(), [&] {
        // Drops the cached link from table rows to grid rows before the index changes.
        m_byPosition.clear();
        const std::string key = qv::cleanText(reference);
        // m_rows drops one row of the reference from the index and gives its grid row; other rows
        // of the same reference stay.
        const int row = m_rows.removeTop(key);
        if (isDataRow(row))
            m_seqOfRow.erase(m_seqOfRow.begin() + (row - 1));
        // The header row and the trailing row are never removed from the grid.
        if (row > 0 && row < m_cells->rows() - 1)
            m_cells->removeRow(row);
        // A position that has left the list is no longer ticked.
        if (!m_rows.seqsOf(key))
            m_ticked.erase(key);
    });
}

void frmViewAllOpenPos::DisplayOpenPositions() {
    if (!m_loaded)
        return;
    // With no positions there is nothing to match: the grid keeps what it shows.
    if (m_ctx.tables.OpenPositionTable().empty())
        return;
    m_ctx.errors.guardToLog(QStringLiteral("CMsgHandler"), [&] {
        // When the grid no longer has one row per position, the whole grid is rebuilt instead.
        if (!refreshRows())
            refreshWholeGrid();
    });
}

// The grid holds one row per position (the index knows each row's reference): only the rows whose
// figures changed since they were last shown are written, found through the index.
bool frmViewAllOpenPos::refreshRows() {
    qv::RecordTable& positions = m_ctx.tables.OpenPositionTable();
    const size_t count = positions.recordCount();
    // Both the grid (count plus header and trailing row) and the index must hold exactly one row
    // per table row for the row-by-row pass to apply.
    if (static_cast<size_t>(m_cells->rows()) != count + 2 || static_cast<size_t>(m_rows.size()) != count)
        return false;
    const int tableRef = qv::col(qv::PositionField::RefNum);
    const int tableRate = qv::col(qv::PositionField::CurrentRate);
    const int tablePL = qv::col(qv::PositionField::FloatingPL);
    qv::GridModel& cells = m_cells->cells();
    qv::RedrawPause pause(*m_cells);

    qv::PositionFigureText text;
    // The cache holds, per table row place, the grid rows of its reference; a new filter or sort
    // changes which position sits at each place, so the cache is rebuilt.
    if (positions.filter() != m_byPositionFilter || positions.sort() != m_byPositionSort) {
        m_byPosition.clear();
        m_byPositionFilter = positions.filter();
        m_byPositionSort = positions.sort();
    }
    m_byPosition.resize(count);
    for (size_t i = 0; i < count; ++i) {
        KnownPosition& known = m_byPosition[i];
        if (!known.known) {
            const std::string_view reference = qv::listcell::textOf(positions.valueAt(i, tableRef));
            known.known = true;
            // Looked up once per table row place until the cache is dropped; a reference with no
            // grid row leaves seqs empty and is skipped below.
            known.seqs = m_rows.seqsOf(qv::CleanText<10>(reference).view());
        }
        if (!known.seqs)
            continue;
        const double rate = qv::listcell::numberOf(positions.valueAt(i, tableRate));
        const double pl = qv::listcell::numberOf(positions.valueAt(i, tablePL));
        for (const RowIndex::Seq seq : *known.seqs) {
            ShownFigures& shown = m_shown[seq];
            // A row already refreshed with the same figures is left alone; a NaN set by
            // showReformatted never compares equal, so that row is written.
            if (shown.refreshed && shown.rate == rate && shown.pl == pl)
                continue;
            const int row = m_rows.rowOfSeq(seq);
            cells.setTextLatin1(row, PositionCol::CurrentRate, text.rate(rate, m_info[seq].rateDecimals));
            showPL(cells, row, text.amount(pl));
            shown.rate = rate;
            shown.pl = pl;
            shown.refreshed = true;
        }
    }
    // Rows that no position matched keep their figures.
    for (const RowIndex::Seq seq : m_unrefreshed) {
        // A row removed since it was added is no longer live and is skipped.
        if (m_rows.isLive(seq) && !m_shown[seq].refreshed)
            showReformatted(m_rows.rowOfSeq(seq), m_info[seq], m_shown[seq], text);
    }
    m_unrefreshed.clear();
    return true;
}

void frmViewAllOpenPos::showReformatted(int row, const RowInfo& info, ShownFigures& shown,
                                        qv::PositionFigureText& text) {
    // A blank row has no figures, and a refreshed row already shows the pass's figures.
    if (info.blank || shown.refreshed)
        return;
    m_cells->cells().setTextLatin1(row, PositionCol::CurrentRate, text.rate(shown.rate, info.rateDecimals));
    showPL(m_cells->cells(), row, text.amount(shown.pl));
    // What the cells show now is rounded: the next refresh writes them whatever the figures are.
    shown = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN(), true};
}

// The grid no longer holds one row per position (the table was emptied and is being filled again
// by a reload): as many rows as positions, the surplus going from the bottom or blank rows added
// there; each row shows the figures of the position of its reference, or its own figures when no
// position has it. The ticks of the rows that stay are kept.
void frmViewAllOpenPos::refreshWholeGrid() {
    qv::RecordTable& positions = m_ctx.tables.OpenPositionTable();
    const size_t count = positions.recordCount();
    struct Figures {
        double rate;
        double pl;
    };
    // Figures by cleaned reference, so each grid row finds its position without a scan of the
    // table.
    std::unordered_map<std::string, Figures> byReference;
    const int tableRef = qv::col(qv::PositionField::RefNum);
    const int tableRate = qv::col(qv::PositionField::CurrentRate);
    const int tablePL = qv::col(qv::PositionField::FloatingPL);
    byReference.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        // The last of two rows with one reference wins, as a scan of the whole table would.
        byReference[qv::cleanText(qv::listcell::textOf(positions.valueAt(i, tableRef)))] = {
            qv::listcell::numberOf(positions.valueAt(i, tableRate)),
            qv::listcell::numberOf(positions.valueAt(i, tablePL))};
    }

    std::vector<Row> rows;
    rows.reserve(count);
    // Rows are kept from the top down; when the table holds fewer positions than the grid, the
    // lowest rows are the ones dropped.
    for (size_t r = 0; r < m_seqOfRow.size() && rows.size() < count; ++r) {
        const RowIndex::Seq seq = m_seqOfRow[r];
        rows.push_back({std::move(m_info[seq]), m_shown[seq]});
    }
    while (rows.size() < count) {
        Row blank;
        blank.info.blank = true;
        // Marked refreshed so that showReformatted leaves its empty cells alone.
        blank.shown.refreshed = true;
        rows.push_back(std::move(blank));
    }

    qv::RedrawPause pause(*m_cells);
    qv::GridModel& cells = m_cells->cells();
    qv::PositionFigureText text;
    // The header and count data rows; the second setRows call below adds back the trailing row
    // that refreshRows' count check expects.
    cells.setRows(static_cast<int>(count) + 1);
    for (int row = 1; row <= static_cast<int>(count); ++row) {
        Row& state = rows[static_cast<size_t>(row - 1)];
        const auto found = state.info.blank ? byReference.end() : byReference.find(state.info.reference);
        if (found == byReference.end()) {
            showReformatted(row, state.info, state.shown, text);
            continue;
        }
        cells.setTextLatin1(row, PositionCol::CurrentRate,
                            text.rate(found->second.rate, state.info.rateDecimals));
        showPL(cells, row, text.amount(found->second.pl));
        state.shown = {found->second.rate, found->second.pl, true};
    }
    cells.setRows(static_cast<int>(count) + 2);

    // The index again, from the bottom up, so that the upper of two rows with one reference is the
    // newer; a ticked position whose rows all went is no longer ticked.
    const std::set<std::string> ticked = std::move(m_ticked);
    resetIndex();
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        if (ticked.count(it->info.reference))
            m_ticked.insert(it->info.reference);
        appendIndexTop(std::move(*it));
    }
}

bool frmViewAllOpenPos::isTicked(int row) const {
    return isDataRow(row) && m_ticked.count(infoOfRow(row).reference) > 0;
}

// Counts rows, not references: a ticked reference with two rows counts two.
int frmViewAllOpenPos::tickCount() const {
    int rows = 0;
    for (const std::string& reference : m_ticked) {
        if (const auto* seqs = m_rows.seqsOf(reference))
            rows += static_cast<int>(seqs->size());
    }
    return rows;
}

void frmViewAllOpenPos::showTick(int row, bool on) {
    m_cells->setPicture(row, PositionCol::RefNum, on ? m_tick : QPixmap());
    m_cells->setPictureAlignment(row, PositionCol::RefNum, Qt::AlignRight | Qt::AlignVCenter);
}

// Ticks or unticks a position: every row of its reference shows it.
void frmViewAllOpenPos::setTicked(const std::string& reference, bool on) {
    if (on)
        m_ticked.insert(reference);
    else
        m_ticked.erase(reference);
    if (const auto* seqs = m_rows.seqsOf(reference)) {
        for (const RowIndex::Seq seq : *seqs)
            showTick(m_rows.rowOfSeq(seq), on);
    }
}

void frmViewAllOpenPos::clearTicks() {
    // Moved out first so that setTicked's erase does not change the set being walked; the clear
    // makes the moved-from set certainly empty.
    const std::set<std::string> ticked = std::move(m_ticked);
    m_ticked.clear();
    for (const std::string& reference : ticked)
        setTicked(reference, false);
}

// A failing click shows nothing: it only leaves the ticks as they were.
void frmViewAllOpenPos::gridViewAllOpenPos_Click(int row, int col) {
    try {
        if (m_tick.isNull()) {
            // The tick picture is loaded on the first click; if it cannot be loaded, clicks do
            // nothing.
            m_tick = qv::loadPicture(m_ctx.imgFolder + QStringLiteral("/tick.gif"));
            if (m_tick.isNull())
                return;
        }
        if (col != PositionCol::RefNum)
            return;
        // A click on the RefNum header clears every tick.
        if (row == 0) {
            clearTicks();
            return;
        }
        if (!isDataRow(row))
            return;
        const RowInfo& info = infoOfRow(row);
        // The first tick sets the contract: with contract X ticked, a click on a row of another
        // contract does nothing, while unticking is always allowed.
        if (m_ticked.empty())
            m_selectedContract = info.contract;
        if (m_ticked.count(info.reference))
            setTicked(info.reference, false);
        else if (info.contract == m_selectedContract)
            setTicked(info.reference, true);
    } catch (...) {
    }
}

void frmViewAllOpenPos::gridViewAllOpenPos_DblClick(int row, int col) {
    m_ctx.errors.guard(ErrorScope::ofForm(formName()), [&] {
        if (!isTicked(row)) {
            // With nothing ticked, the order and deal columns of a position act on that position
            // alone, as if it were the one ticked: closing a position is one gesture.
            if (m_ticked.empty() && isDataRow(row) &&
                (col == PositionCol::CloseByOrder || col == PositionCol::CloseByDeal))
                emit tickedPositionDoubleClicked(row, col, {infoOfRow(row).listedReference});
            return;
        }
        QStringList references;
        // Walks the grid top down while rows are data rows; a reference with two ticked rows is
        // sent twice.
        for (int r = 1; isDataRow(r); ++r) {
            if (isTicked(r))
                references << infoOfRow(r).listedReference;
        }
        // The clicked row and column go along with the references, so the receiver knows which
        // column was double-clicked.
        emit tickedPositionDoubleClicked(row, col, references);
    });
}
