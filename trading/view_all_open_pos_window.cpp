#include "trading/view_all_open_pos_window.h"

#include <QLocale>
#include <QPushButton>
#include <cmath>
#include <limits>

#include "market/fixed_text.h"
#include "shell/error_report.h"
#include "shell/grid_view.h"
#include "shell/image_list.h"
#include "shell/word_dict.h"
#include "trading/floating_pl.h"
#include "trading/trading_records.h"
#include "trading/trading_tables.h"

using qv::ErrorScope;
namespace PositionCol = qv::PositionCol;

namespace {


// A cell text read back as a number; the refresh re-formats what it cannot match to a position.
bool readNumber(const QString& text, double& value) {
    bool ok = false;
    value = QLocale(QLocale::English).toDouble(text.trimmed(), &ok);
    return ok;
}

}  // namespace

frmViewAllOpenPos::frmViewAllOpenPos(const qv::ListWindowContext& context, QWidget* parent)
    : ListWindow(context, QStringLiteral("frmViewAllOpenPos"), QStringLiteral("gridViewAllOpenPos"), parent),
      m_rates(context.errors, context.contracts) {
    m_grid->setCols(PositionCol::Count);
    setGridTop(m_btnClose->height());
    setResizeRule(750);
    qv::TradingTables& tables = m_ctx.tables;
    connect(&tables, &qv::TradingTables::positionAdded, this,
            [this](const COpenPosition& record, qv::RecordOrigin origin) {
                if (origin == qv::RecordOrigin::New && m_loaded)
                    Act_AddOneOpenPosToGrid_ViewAllOpenPos(record);
            });
    connect(&tables, &qv::TradingTables::positionRemoved, this,
            [this](const std::string& reference) { removePositionRow(reference); });
    // Freed table rows may be reused for others: what the refresh knew of table positions goes.
    connect(&tables, &qv::TradingTables::tableEmptied, this, [this](qv::TradingList list) {
        if (list == qv::TradingList::OpenPositions)
            m_byPosition.clear();
    });
    connect(&tables, &qv::TradingTables::floatingPLRecalculated, this, [this] { DisplayOpenPositions(); });
    connect(&tables, &qv::TradingTables::newTradeArriving, this, [this] {
        if (!m_loaded)
            return;
        QWidget* frame = frameWidget();
        frame->show();
        frame->raise();
    });
    connect(m_grid, &qv::Grid::gridClicked, this,
            [this](int row, int col) { gridViewAllOpenPos_Click(row, col); });
    connect(m_grid, &qv::Grid::gridDoubleClicked, this,
            [this](int row, int col) { gridViewAllOpenPos_DblClick(row, col); });
}

void frmViewAllOpenPos::Form_Load() {
    m_ctx.errors.guard(ErrorScope::ofForm(formName()), QStringLiteral("Form_Load"), [&] {
        CAction::Act_ClearGrid_All(m_ctx.errors, *m_grid);
        resetIndex();
        Act_Init_ViewAllOpenPos();
        m_loaded = true;
        Act_LoadAllOpenPosToGrid_ViewAllOpenPos();
        loadFrame(kLeft, kTop, kWidth, kHeight);
    });
}

void frmViewAllOpenPos::clearAndRefill() {
    m_ctx.errors.guard(ErrorScope::ofCAction(), QStringLiteral("Act_InitTypeOneEnd_ReConnect"), [&] {
        CAction::Act_ClearGrid_All(m_ctx.errors, *m_grid);
        resetIndex();
        m_rates.reset();
        Act_LoadAllOpenPosToGrid_ViewAllOpenPos();
    });
}

void frmViewAllOpenPos::setGridEnabled(bool enabled) {
    m_grid->setEnabled(enabled);
}

void frmViewAllOpenPos::resetIndex() {
    m_byPosition.clear();
    m_rows.clear();
    m_shown.clear();
    m_unrefreshed.clear();
    m_tickCount = 0;
}

void frmViewAllOpenPos::Act_Init_ViewAllOpenPos() {
    m_ctx.errors.guard(ErrorScope::ofCAction(), QStringLiteral("Act_Init_ViewAllOpenPos"), [&] {
        setColumnWidths({1980, 1360, 1400, 1100, 1000, 1000, 900, 1200, 1800, 1200, 1200});
        setWindowTitle(m_ctx.words.G_ReturnWords(QStringLiteral("G109")));
        m_btnClose->setText(m_ctx.words.G_ReturnWords(QStringLiteral("A045")));
        initHeader(QStringLiteral("E034, E035, E036, T002, T003, T004, T005, E037, E038, T010, T011")
                       .split(QLatin1Char(',')));
        m_FieldColumn.clear();
        for (int col = 0; col < m_grid->cols(); ++col) {
            const QString word = m_grid->text(0, col);
            if (!m_FieldColumn.contains(word))
                m_FieldColumn.insert(word, col);
        }
    });
}

void frmViewAllOpenPos::writeRow(int row, const COpenPosition& p, bool loading) {
    using namespace qv::listcell;
    const qv::WordDict& w = m_ctx.words;
    const Qt::Alignment pictureAlignment = loading ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignVCenter);
    m_grid->setText(row, PositionCol::CloseByOrder, w.G_ReturnWords(QStringLiteral("E194")));
    m_grid->setPicture(row, PositionCol::CloseByOrder, m_ctx.buttons.image(kCloseByOrderImage));
    m_grid->setPictureAlignment(row, PositionCol::CloseByOrder, pictureAlignment);
    m_grid->setText(row, PositionCol::CloseByDeal, w.G_ReturnWords(QStringLiteral("E195")));
    m_grid->setPicture(row, PositionCol::CloseByDeal, m_ctx.buttons.image(kCloseByDealImage));
    m_grid->setPictureAlignment(row, PositionCol::CloseByDeal, pictureAlignment);
    m_grid->setText(row, PositionCol::RefNum, stored(p.ReferenceID()));
    m_grid->setText(row, PositionCol::Contract, stored(p.ContractFx()));
    m_grid->setText(row, isBuy(p.BuySellCode()) ? PositionCol::BuyRate : PositionCol::SellRate,
                    m_rates.format(p.ContractFx(), p.Rate()));
    m_grid->setText(row, PositionCol::Lots, fixed(p.Lots(), 1));
    m_grid->setText(row, PositionCol::CurrentRate,
                    loading ? m_rates.format(p.ContractFx(), p.CurrentRate()) : plainNumber(p.CurrentRate()));
    m_grid->setText(row, PositionCol::FloatingPL, fixed(p.FloatingPL(), 2));
    m_grid->setText(row, PositionCol::TradeDate, date(p.TradeDate()));
    m_grid->setText(row, PositionCol::ValueDate, date(p.ValueDate()));
}

void frmViewAllOpenPos::indexTopRow(const std::string& reference, double rate, double pl) {
    m_byPosition.clear();
    const RowIndex::Seq seq = m_rows.insertTop(reference);
    if (seq >= m_shown.size())
        m_shown.resize(seq + 1);
    m_shown[seq] = {rate, pl, false};
    m_unrefreshed.push_back(seq);
}

void frmViewAllOpenPos::Act_LoadAllOpenPosToGrid_ViewAllOpenPos() {
    m_ctx.errors.guard(ErrorScope::ofCAction(),
                       QStringLiteral("Act_LoadAllOpenPosToGrid_ViewAllOpenPos"), [&] {
                           struct RedrawOn {
                               qv::Grid& grid;
                               ~RedrawOn() { grid.setRedraw(true); }
                           } redrawOn{*m_grid};
                           m_grid->setRedraw(false);
                           const qv::RecordTable& table = m_ctx.tables.OpenPositionTable();
                           const int refCol = table.columnIndex("RefNum");
                           const int contractCol = table.columnIndex("ContractFx");
                           const int sideCol = table.columnIndex("BuySellCode");
                           const int lotsCol = table.columnIndex("Lots");
                           const int rateCol = table.columnIndex("Rate");
                           const int tradeDateCol = table.columnIndex("TradeDate");
                           const int valueDateCol = table.columnIndex("ValueDate");
                           const int currentCol = table.columnIndex("CurrentRate");
                           const int plCol = table.columnIndex("FloatingPL");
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
                               m_grid->insertRow(1);
                               indexTopRow(qv::cleanText(p.ReferenceID()), p.CurrentRate(), p.FloatingPL());
                               writeRow(1, p, true);
                           }
                       });
}

void frmViewAllOpenPos::Act_AddOneOpenPosToGrid_ViewAllOpenPos(const COpenPosition& record) {
    m_ctx.errors.guard(
        ErrorScope::ofCAction(), QStringLiteral("Act_AddOneOpenPosToGrid_ViewAllOpenPos"), [&] {
            m_grid->insertRow(1);
            indexTopRow(qv::cleanText(record.ReferenceID()), record.CurrentRate(), record.FloatingPL());
            writeRow(1, record, false);
        });
}

void frmViewAllOpenPos::removePositionRow(const std::string& reference) {
    m_ctx.errors.guard(ErrorScope::ofCAction(), QStringLiteral("Act_RemoveOpenPos_ViewAllOpenPos"),
                       [&] {
                           m_byPosition.clear();
                           const int row = m_rows.removeTop(qv::cleanText(reference));
                           if (row > 0 && row < m_grid->rows() - 1)
                               m_grid->removeRow(row);
                       });
}

void frmViewAllOpenPos::DisplayOpenPositions() {
    if (!m_loaded)
        return;
    qv::RecordTable& positions = m_ctx.tables.OpenPositionTable();
    if (positions.empty())
        return;
    const qv::WordDict& w = m_ctx.words;
    const int refCol = m_FieldColumn.value(w.G_ReturnWords(QStringLiteral("E036")), -1);
    const int rateCol = m_FieldColumn.value(w.G_ReturnWords(QStringLiteral("E037")), -1);
    const int plCol = m_FieldColumn.value(w.G_ReturnWords(QStringLiteral("E038")), -1);
    if (refCol < 0 || rateCol < 0 || plCol < 0)
        return;
    bool done = false;
    if (!m_ctx.errors.guardToLog(QStringLiteral("CMsgHandler"), QStringLiteral("DisplayOpenPositions"),
                                 [&] { done = refreshRows(refCol, rateCol, plCol); }))
        return;
    if (done)
        return;
    // The grid no longer mirrors the table row for row (a reconnect is filling it again): the full
    // routine sizes the grid to the table and matches every row by its reference.
    CMsgHandler::DisplayOpenPositions(m_ctx.errors, m_grid->cells(), positions, refCol, rateCol, plCol);
    rebuildIndexFromGrid();
}

// The grid holds one row per position (the index knows each row's reference): only the rows whose
// figures changed since they were last shown are written, found through the index.
bool frmViewAllOpenPos::refreshRows(int refCol, int rateCol, int plCol) {
    qv::RecordTable& positions = m_ctx.tables.OpenPositionTable();
    const size_t count = positions.recordCount();
    // The index knows the references of the reference column only.
    if (refCol != PositionCol::RefNum || static_cast<size_t>(m_grid->rows()) != count + 2 ||
        static_cast<size_t>(m_rows.size()) != count)
        return false;
    const int tableRef = positions.columnIndex("RefNum");
    const int tableRate = positions.columnIndex("CurrentRate");
    const int tablePL = positions.columnIndex("FloatingPL");
    qv::GridModel& cells = m_grid->cells();
    const bool redraw = cells.redraw();
    cells.setRedraw(false);
    struct RestoreRedraw {
        qv::GridModel& cells;
        bool on;
        ~RestoreRedraw() { cells.setRedraw(on); }
    } restore{cells, redraw};

    qv::PositionFigureText text;
    m_byPosition.resize(count);
    for (size_t i = 0; i < count; ++i) {
        PositionRows& known = m_byPosition[i];
        const qv::FieldValue* refCell = &positions.valueAt(i, tableRef);
        if (known.refCell != refCell) {
            known.refCell = refCell;
            known.rateCell = &positions.valueAt(i, tableRate);
            known.plCell = &positions.valueAt(i, tablePL);
            known.seqs = m_rows.seqsOf(qv::CleanText<10>(qv::listcell::textOf(*refCell)).view());
        }
        const auto* seqs = known.seqs;
        if (!seqs)
            continue;
        const double rate = qv::listcell::numberOf(*known.rateCell);
        const double pl = qv::listcell::numberOf(*known.plCell);
        for (const RowIndex::Seq seq : *seqs) {
            ShownFigures& shown = m_shown[seq];
            if (shown.refreshed && shown.rate == rate && shown.pl == pl)
                continue;
            const int row = m_rows.rowOfSeq(seq);
            cells.setTextLatin1(row, rateCol, text.rate(rate));
            cells.setTextLatin1(row, plCol, text.amount(pl));
            shown = {rate, pl, true};
        }
    }
    // Rows that no position matched keep their figures, in the refresh's formats.
    for (const RowIndex::Seq seq : m_unrefreshed) {
        if (!m_rows.isLive(seq) || m_shown[seq].refreshed)
            continue;
        const int row = m_rows.rowOfSeq(seq);
        double value = 0;
        if (readNumber(cells.cell(row, rateCol).text, value))
            cells.setTextLatin1(row, rateCol, text.rate(value));
        if (readNumber(cells.cell(row, plCol).text, value))
            cells.setTextLatin1(row, plCol, text.amount(value));
        m_shown[seq].refreshed = true;
        m_shown[seq].rate = m_shown[seq].pl = std::numeric_limits<double>::quiet_NaN();
    }
    m_unrefreshed.clear();
    return true;
}

void frmViewAllOpenPos::rebuildIndexFromGrid() {
    resetIndex();
    // From the bottom up, so that the upper of two rows with one reference is the newer.
    for (int row = m_grid->rows() - 2; row >= 1; --row) {
        const RowIndex::Seq seq =
            m_rows.insertTop(qv::cleanText(m_grid->text(row, PositionCol::RefNum).toStdString()));
        m_shown.resize(seq + 1);
        m_shown[seq] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN(),
                        true};
    }
    m_tickCount = countTicks();
}

bool frmViewAllOpenPos::isTicked(int row) const {
    return row >= 1 && row < m_grid->rows() && !m_grid->picture(row, PositionCol::RefNum).isNull();
}

int frmViewAllOpenPos::countTicks() const {
    int ticked = 0;
    for (int row = 1; row < m_grid->rows(); ++row)
        ticked += isTicked(row) ? 1 : 0;
    return ticked;
}

void frmViewAllOpenPos::setTick(int row, bool on) {
    m_grid->setPicture(row, PositionCol::RefNum, on ? m_tick : QPixmap());
    m_grid->setPictureAlignment(row, PositionCol::RefNum, Qt::AlignRight | Qt::AlignVCenter);
}

// A failing click shows nothing: it only leaves the ticks as they were.
void frmViewAllOpenPos::gridViewAllOpenPos_Click(int row, int col) {
    try {
        if (m_tick.isNull()) {
            m_tick = QPixmap(m_ctx.imgFolder + QStringLiteral("/tick.gif"));
            if (m_tick.isNull())
                return;
        }
        m_tickCount = countTicks();
        if (col != PositionCol::RefNum)
            return;
        const int lastRow = m_grid->rows() - 1;
        if (row == 0) {
            for (int r = 1; r <= lastRow; ++r)
                setTick(r, false);
            m_tickCount = 0;
            return;
        }
        if (row < 1 || row >= lastRow)
            return;
        if (m_tickCount == 0)
            m_selectedContract = m_grid->text(row, PositionCol::Contract);
        if (isTicked(row)) {
            setTick(row, false);
            --m_tickCount;
        } else if (m_grid->text(row, PositionCol::Contract) == m_selectedContract) {
            setTick(row, true);
            ++m_tickCount;
        }
    } catch (...) {
    }
}

void frmViewAllOpenPos::gridViewAllOpenPos_DblClick(int row, int col) {
    m_ctx.errors.guard(ErrorScope::ofForm(formName()), QStringLiteral("gridViewAllOpenPos_DblClick"), [&] {
        m_tickCount = countTicks();
        if (!isTicked(row))
            return;
        QStringList references;
        for (int r = 1; r < m_grid->rows(); ++r)
            if (isTicked(r))
                references << qv::listcell::clean(m_grid->text(r, PositionCol::RefNum).toStdString());
        emit tickedPositionDoubleClicked(row, col, references);
    });
}
