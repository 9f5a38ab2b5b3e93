/*
 * Declares the order list's columns once for both order windows and runs the active orders window
 * over them. Each column pairs a caption key with its active and inactive widths and a function
 * that turns a CSTOrderRecord into cell text through the ListCellContext's rates, words and code
 * page. The window's OrderListModel follows ActiveOrderTable row by row. Form_Load reloads it, and
 * a double click is passed on as a signal with the order number under the mouse.
 */
#include "trading/view_orders_window.h"

#include <QPushButton>

#include "shell/error_report.h"
#include "shell/figure_text.h"
#include "shell/grid_view.h"
#include "shell/word_dict.h"
#include "trading/code_words.h"
#include "trading/trading_records.h"

namespace qv {

namespace {

using Order = CSTOrderRecord;
using Cell = ListCellContext;

// Rates are formatted by the order's contract. The buy and sell columns call this on opposite
// sides of isBuy, so each row fills exactly one of the two.
QString rateOf(const Order& o, double rate, Cell& c) {
    return c.rates.format(o.ContractFx(), rate);
}

// The inactive window leaves out the close position column, and its rate columns are wider.
constexpr ListColumn<Order> kOrderColumns[] = {
    {"R013", 1100, 1100, [](const Order& o, Cell&) { return QString::number(o.OrderNum()); }},
    {"T002", 1000, 1000, [](const Order& o, Cell&) { return listcell::stored(o.ContractFx()); }},
    {"T003", 850, 1000,
     [](const Order& o, Cell& c) { return listcell::isBuy(o.BSCode()) ? rateOf(o, o.Rate(), c) : QString(); }},
    {"T004", 850, 1000,
     [](const Order& o, Cell& c) { return listcell::isBuy(o.BSCode()) ? QString() : rateOf(o, o.Rate(), c); }},
    {"T005", 750, 750, [](const Order& o, Cell&) { return lotsText(o.Lots()); }},
    {"R014", 950, 950,
     [](const Order& o, Cell& c) { return CAction::Act_MatchingOrderType_Order(c.words, o.OrderType()); }},
    {"R015", 1800, 1800, [](const Order& o, Cell&) { return dateTimeText(o.OrderDate()); }},
    {"R016", 1400, 1400,
     [](const Order& o, Cell& c) { return CAction::Act_MatchingOrderStatus_Order(c.words, o.OrderStatus()); }},
    {"R191", 1400, 1400, [](const Order& o, Cell&) { return QString::number(o.OCOOrderNum()); }},
    {"R192", 1100, 1100,
     [](const Order& o, Cell& c) { return CAction::Act_MatchingIsLock_Both(c.words, o.isLockTrade()); }},
    {"R019", 1100, 1100,
     [](const Order& o, Cell& c) {
         return CAction::Act_MatchingOrderExpiryMode_Order(c.words, o.ExpiryMode());
     }},
    {"R020", 1800, 1800, [](const Order& o, Cell&) { return dateTimeText(o.ExpiryDate()); }},
    {"R021", 1400, 0, [](const Order& o, Cell&) { return listcell::clean(o.ClosingPosition()); }},
    {"R022", 1300, 1300, [](const Order& o, Cell& c) { return rateOf(o, o.ReferenceRate(), c); }},
    {"R023", 1100, 1100, [](const Order& o, Cell& c) { return listcell::decoded(o.AcceptedBy(), c.codePage); }},
    {"R024", 1800, 1800, [](const Order& o, Cell&) { return dateTimeText(o.PriceHitDate()); }},
    {"R025", 1100, 1100, [](const Order& o, Cell& c) { return listcell::decoded(o.Creator(), c.codePage); }},
    {"R026", 1300, 1300, [](const Order& o, Cell& c) { return rateOf(o, o.ExecutionRate(), c); }},
    {"R027", 1800, 1800, [](const Order& o, Cell&) { return dateTimeText(o.LastModifiedDate()); }},
    {"R028", 1400, 1400,
     [](const Order& o, Cell& c) { return listcell::decoded(o.LastModifiedBy(), c.codePage); }},
};
// The table needs one entry per OrderCol value, in that order, since windows index columns by
// OrderCol. This check fails the build if an entry is added or dropped.
static_assert(std::size(kOrderColumns) == OrderCol::Count);

}  // namespace

// The span views a static array, so it stays valid for the whole program.
std::span<const ListColumn<CSTOrderRecord>> orderColumns() {
    return kOrderColumns;
}

}  // namespace qv

using qv::ErrorScope;

// EveryRow makes the model follow each table change, unlike the inactive lists, which wait for a
// complete list.
frmViewOrders::frmViewOrders(const qv::ListWindowContext& context, QWidget* parent)
    : ListWindow(context, QStringLiteral("frmViewOrders"), QStringLiteral("gridViewOrders"), new qv::GridView(),
                 parent),
      m_model(new qv::OrderListModel(context.tables, qv::TradingList::ActiveOrders,
                                     qv::TradingListModel::Follow::EveryRow, qv::orderColumns(), context.words,
                                     context.errors, context.contracts, context.codePage, this)) {
    m_grid->setGridModel(m_model);
    setGridTop(m_btnClose->height());
    setResizeRule(750);
    connect(m_grid, &qv::GridView::gridDoubleClicked, this,
            [this](int row, int col) { gridViewOrders_DblClick(row, col); });
}

std::optional<int32_t> frmViewOrders::orderNumberAt(int row) const {
    // Grid row 1 is record 0, because the header takes one grid row above the data. A null record,
    // as for the blank bottom row, gives no number.
    const CSTOrderRecord* order = m_model->recordAt(row - 1);
    return order ? std::optional<int32_t>(order->OrderNum()) : std::nullopt;
}

void frmViewOrders::gridViewOrders_DblClick(int row, int col) {
    // The signal goes out even with no order under the mouse; receivers then get an empty
    // optional.
    m_ctx.errors.guard(ErrorScope::ofForm(formName()),
                       [&] { emit orderDoubleClicked(row, col, orderNumberAt(row)); });
}

void frmViewOrders::Form_Load() {
    m_ctx.errors.guard(ErrorScope::ofForm(formName()), [&] {
        Act_Init_ViewOrders();
        m_loaded = true;
        Act_LoadOrderToGrid_ViewOrders();
        // Column 13, ReferenceRate, is zeroed after Act_Init_ViewOrders has set all widths, so
        // that call cannot undo it.
        m_grid->setColWidthTwips(kHiddenColumn, 0);
        loadFrame(kLeft, kTop, kWidth, kHeight);
    });
}

void frmViewOrders::Act_InitTypeOneEnd_ReConnect() {
    // Only the reload happens here; widths, texts and the hidden column stay as Form_Load left
    // them.
    m_ctx.errors.guard(ErrorScope::ofCAction(), [&] { Act_LoadOrderToGrid_ViewOrders(); });
}

void frmViewOrders::Act_Init_ViewOrders() {
    m_ctx.errors.guard(ErrorScope::ofCAction(), [&] {
        // true picks the active widths, including 1400 for the close position column.
        setColumnWidths(qv::columnWidths(qv::orderColumns(), true));
        setWindowTitle(m_ctx.words.G_ReturnWords(QStringLiteral("G107")));
        m_btnClose->setText(m_ctx.words.G_ReturnWords(QStringLiteral("A045")));
    });
}

void frmViewOrders::Act_LoadOrderToGrid_ViewOrders() {
    m_ctx.errors.guard(ErrorScope::ofCAction(), [&] { m_model->reload(); });
}
