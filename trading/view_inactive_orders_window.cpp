/*
 * Runs the inactive orders window. A search frame with two date pickers sits under the close
 * button, and an OrderListModel over InactiveOrderTable fills the grid only from complete lists.
 * The constructor joins the model to the grid and the search button to btnSearch_Click. Form_Load
 * then sets widths and texts, hides the reference rate column, starts the date range and places
 * the window. A search only sends the request; its rows reach the grid through the model.
 */
#include "trading/view_inactive_orders_window.h"

#include <QDateTimeEdit>
#include <QFrame>
#include <QPushButton>

#include "shell/error_report.h"
#include "shell/grid_view.h"
#include "shell/word_dict.h"
#include "trading/trading_messages.h"
#include "trading/trading_records.h"
#include "trading/trading_tables.h"
#include "trading/view_orders_window.h"

using qv::ErrorScope;

namespace {

// The error texts of this window name it as it was always named.
const QString kErrorFormName = QStringLiteral("frmViewInactiveOrder");

// The order list without the close position column, column 1 headed "Contract".
std::vector<qv::ListColumn<CSTOrderRecord>> inactiveOrderColumns() {
    // Passing false keeps the inactive set, which lacks the close position column (inactive width
    // 0). Entries from ReferenceRate on therefore sit one index lower than their OrderCol value.
    std::vector<qv::ListColumn<CSTOrderRecord>> columns = qv::columnsOn(qv::orderColumns(), false);
    // Contract comes before the dropped column, so its OrderCol index still fits this shortened
    // list.
    columns[qv::OrderCol::Contract].fixedCaption = "Contract";
    return columns;
}

}  // namespace

frmViewInactiveOrders::frmViewInactiveOrders(const qv::ListWindowContext& context, QWidget* parent)
    : ListWindow(context, QStringLiteral("frmViewInactiveOrders"), QStringLiteral("gridViewInactiveOrders"),
                 new qv::GridView(), parent),
      m_search(this, QStringLiteral("lblEndDatae"), false),
      m_model(new qv::OrderListModel(context.tables, qv::TradingList::InactiveOrders,
                                     qv::TradingListModel::Follow::CompleteLists, inactiveOrderColumns(),
                                     context.words, context.errors, context.contracts, context.codePage, this)) {
    m_grid->setGridModel(m_model);
    m_search.frame->move(0, m_btnClose->height());
    // The grid starts below both the close button and the search frame placed just above it.
    setGridTop(m_btnClose->height() + m_search.height());
    setResizeRule(1350, 7851, 7860);
    connect(m_search.btnSearch, &QPushButton::clicked, this, [this] { btnSearch_Click(); });
}

void frmViewInactiveOrders::Form_Load() {
    m_ctx.errors.guard(ErrorScope::ofForm(formName()), [&] {
        Act_Init_ViewInactiveOrders();
        // Column 12 here is the reference rate: OrderCol::ReferenceRate is 13, less one for the
        // dropped column. It is zeroed after Act_Init_ViewInactiveOrders so the widths set there
        // do not show it again.
        m_grid->setColWidthTwips(kHiddenColumn, 0);
        CAction::Act_Init_DTDate_Inactive(m_ctx.errors, m_ctx.clock, *m_search.DTStartDate,
                                          *m_search.DTEndDate);
        m_loaded = true;
        loadFrame(kLeft, -1, kWidth, kHeight);
    });
}

// Only the button goes off; the date pickers stay editable.
void frmViewInactiveOrders::setSearchEnabled(bool enabled) {
    m_search.btnSearch->setEnabled(enabled);
}

void frmViewInactiveOrders::Act_Init_ViewInactiveOrders() {
    m_ctx.errors.guard(ErrorScope::ofCAction(), [&] {
        setColumnWidths(qv::columnWidths<CSTOrderRecord>(inactiveOrderColumns(), false));
        setWindowTitle(m_ctx.words.G_ReturnWords(QStringLiteral("G108")));
        m_btnClose->setText(m_ctx.words.G_ReturnWords(QStringLiteral("A045")));
        m_search.setTexts(m_ctx.words);
    });
}

void frmViewInactiveOrders::Act_LoadOrderToGrid_ViewInactiveOrders() {
    m_ctx.errors.guard(ErrorScope::ofCAction(), [&] { m_model->reload(); });
}

void frmViewInactiveOrders::btnSearch_Click() {
    m_ctx.errors.guard(ErrorScope::ofForm(kErrorFormName), [&] {
        // The dates go as picked, with no check of their order, unlike the inactive trades window.
        CMsgSender::SendInactiveOrderRecoveryRequest(m_ctx.sink,
                                                     qv::oleDateOf(m_search.DTStartDate->dateTime()),
                                                     qv::oleDateOf(m_search.DTEndDate->dateTime()));
    });
}

void frmViewInactiveOrders::layoutExtra(int width) {
    m_search.frame->resize(width, m_search.frame->height());
}
