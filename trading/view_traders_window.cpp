/*
 * Declares the trade list's columns once for both trade windows and runs the active trades window
 * over them. The columns are the same on both windows and only some widths differ; each column
 * turns a CSTTradeRecord into cell text through the ListCellContext. The window's TradeListModel
 * follows ActiveTradeTable row by row. Form_Load and the end of a reconnect reload it, and unlike
 * the orders window, no double click is connected.
 */
#include "trading/view_traders_window.h"

#include <QPushButton>

#include "shell/error_report.h"
#include "shell/figure_text.h"
#include "shell/grid_view.h"
#include "shell/word_dict.h"
#include "trading/code_words.h"
#include "trading/trading_records.h"

namespace qv {

namespace {

using Trade = CSTTradeRecord;
using Cell = ListCellContext;

// The text is empty when the side does not match. The buy and sell columns pass opposite isBuy
// results, so a buy trade's rate shows only under T003.
QString rateIf(bool shown, const Trade& t, Cell& c) {
    return shown ? c.rates.format(t.ContractFx(), t.Rate()) : QString();
}

// Widths from the list's layout: the inactive window's trade number and status are narrower.
constexpr ListColumn<Trade> kTradeColumns[] = {
    {"T001", 1500, 1300, [](const Trade& t, Cell&) { return QString::number(t.TradeNum()); }},
    {"T002", 1000, 1000, [](const Trade& t, Cell&) { return listcell::stored(t.ContractFx()); }},
    {"T003", 800, 800, [](const Trade& t, Cell& c) { return rateIf(listcell::isBuy(t.BSCode()), t, c); }},
    {"T004", 800, 800, [](const Trade& t, Cell& c) { return rateIf(!listcell::isBuy(t.BSCode()), t, c); }},
    {"T005", 800, 800, [](const Trade& t, Cell&) { return lotsText(t.Lots()); }},
    {"T006", 1000, 1000, [](const Trade& t, Cell&) { return lotsText(t.ExecutedLots()); }},
    {"T007", 1800, 1800, [](const Trade& t, Cell&) { return dateTimeText(t.EntryDate()); }},
    {"T008", 1300, 1200,
     [](const Trade& t, Cell& c) { return CAction::Act_MatchingTradeStatus_Trade(c.words, t.TradeStatus()); }},
    {"T009", 1500, 1500,
     [](const Trade& t, Cell& c) { return CAction::Act_MatchingTradeType_Trade(c.words, t.TradeType()); }},
    {"T010", 1200, 1200, [](const Trade& t, Cell&) { return dateText(t.TradeDate()); }},
    {"T011", 1200, 1200, [](const Trade& t, Cell&) { return dateText(t.ValueDate()); }},
    {"T012", 1400, 1400, [](const Trade& t, Cell&) { return QString::number(t.RelatedOrderNum()); }},
};
// There is one entry per TradeCol value, in order; this check fails the build if the two drift
// apart.
static_assert(std::size(kTradeColumns) == TradeCol::Count);

}  // namespace

// A view of a static array, valid for the whole program; the inactive window takes it whole.
std::span<const ListColumn<CSTTradeRecord>> tradeColumns() {
    return kTradeColumns;
}

}  // namespace qv

using qv::ErrorScope;

// EveryRow makes the model follow each change of ActiveTradeTable, whereas the inactive list waits
// for complete lists.
frmViewTraders::frmViewTraders(const qv::ListWindowContext& context, QWidget* parent)
    : ListWindow(context, QStringLiteral("frmViewTraders"), QStringLiteral("gridViewTraders"), new qv::GridView(),
                 parent),
      m_model(new qv::TradeListModel(context.tables, qv::TradingList::ActiveTrades,
                                     qv::TradingListModel::Follow::EveryRow, qv::tradeColumns(), context.words,
                                     context.errors, context.contracts, context.codePage, this)) {
    m_grid->setGridModel(m_model);
    setGridTop(m_btnClose->height());
    setResizeRule(750);
}

void frmViewTraders::Form_Load() {
    m_ctx.errors.guard(ErrorScope::ofForm(formName()), [&] {
        Act_Init_ViewTraders();
        m_loaded = true;
        // No column is hidden afterwards, unlike the orders window: every trade column keeps its
        // width.
        Act_LoadTradeToGrid_ViewTraders();
        loadFrame(kLeft, kTop, kWidth, kHeight);
    });
}

void frmViewTraders::Act_InitTypeOneEnd_ReConnect() {
    m_ctx.errors.guard(ErrorScope::ofCAction(), [&] { Act_LoadTradeToGrid_ViewTraders(); });
}

void frmViewTraders::Act_Init_ViewTraders() {
    m_ctx.errors.guard(ErrorScope::ofCAction(), [&] {
        // true picks the active widths, such as 1500 for the trade number.
        setColumnWidths(qv::columnWidths(qv::tradeColumns(), true));
        setWindowTitle(m_ctx.words.G_ReturnWords(QStringLiteral("G105")));
        m_btnClose->setText(m_ctx.words.G_ReturnWords(QStringLiteral("A045")));
    });
}

void frmViewTraders::Act_LoadTradeToGrid_ViewTraders() {
    m_ctx.errors.guard(ErrorScope::ofCAction(), [&] { m_model->reload(); });
}
