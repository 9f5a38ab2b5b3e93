#include "trading/view_inactive_orders_window.h"

#include <QDateTimeEdit>
#include <QFrame>
#include <QPushButton>

#include "shell/error_report.h"
#include "shell/grid_view.h"
#include "shell/word_dict.h"
#include "trading/trading_messages.h"
#include "trading/trading_tables.h"
#include "trading/view_orders_window.h"

using qv::ErrorScope;

namespace {

// The error texts of this window name it as it was always named.
const QString kErrorFormName = QStringLiteral("frmViewInactiveOrder");

}  // namespace

frmViewInactiveOrders::frmViewInactiveOrders(const qv::ListWindowContext& context, QWidget* parent)
    : ListWindow(context, QStringLiteral("frmViewInactiveOrders"), QStringLiteral("gridViewInactiveOrders"),
                 parent),
      m_search(this, QStringLiteral("lblEndDatae"), false),
      m_rates(context.errors, context.contracts) {
    m_grid->setCols(kColumnCount);
    m_search.frame->move(0, m_btnClose->height());
    setGridTop(m_btnClose->height() + m_search.height());
    setResizeRule(1350, 7851, 7860);
    connect(m_search.btnSearch, &QPushButton::clicked, this, [this] { btnSearch_Click(); });
    connect(&m_ctx.tables, &qv::TradingTables::inactiveListComplete, this, [this](qv::TradingList list) {
        if (list == qv::TradingList::InactiveOrders && m_loaded) {
            CAction::Act_ClearGrid_All(m_ctx.errors, *m_grid);
            Act_LoadOrderToGrid_ViewInactiveOrders();
        }
    });
}

void frmViewInactiveOrders::Form_Load() {
    m_ctx.errors.guard(ErrorScope::ofForm(formName()), [&] {
        Act_Init_ViewInactiveOrders();
        m_grid->setColWidthTwips(kHiddenColumn, 0);
        m_grid->setText(0, 1, QStringLiteral("Contract"));
        CAction::Act_Init_DTDate_Inactive(m_ctx.errors, m_ctx.clock, *m_search.DTStartDate,
                                          *m_search.DTEndDate);
        m_loaded = true;
        loadFrame(kLeft, -1, kWidth, kHeight);
    });
}

void frmViewInactiveOrders::setSearchEnabled(bool enabled) {
    m_search.btnSearch->setEnabled(enabled);
}

void frmViewInactiveOrders::Act_Init_ViewInactiveOrders() {
    m_ctx.errors.guard(ErrorScope::ofCAction(), [&] {
        setColumnWidths({1100, 1000, 1000, 1000, 750, 950, 1800, 1400, 1400, 1100, 1100, 1800, 1300, 1100,
                         1800, 1100, 1300, 1800, 1400});
        setWindowTitle(m_ctx.words.G_ReturnWords(QStringLiteral("G108")));
        m_btnClose->setText(m_ctx.words.G_ReturnWords(QStringLiteral("A045")));
        m_search.setTexts(m_ctx.words);
        const QString keys = QStringLiteral("R013, T001, T003, T004, T005, R014, R015,") +
                             QStringLiteral("R016, R191, R192, R019, R020,") +
                             QStringLiteral("R022, R023, R024, R025, R026,") + QStringLiteral("R027, R028");
        initHeader(keys.split(QLatin1Char(',')));
    });
}

void frmViewInactiveOrders::Act_LoadOrderToGrid_ViewInactiveOrders() {
    m_ctx.errors.guard(ErrorScope::ofCAction(), [&] {
        m_rates.reset();
        qv::loadOrderTable(*m_grid, m_ctx.tables.InactiveOrderTable(), false, m_rates, m_ctx, nullptr);
    });
}

void frmViewInactiveOrders::btnSearch_Click() {
    m_ctx.errors.guard(ErrorScope::ofForm(kErrorFormName), [&] {
        CMsgSender::SendInactiveOrderRecoveryRequest(m_ctx.sink,
                                                     qv::oleDateOf(m_search.DTStartDate->dateTime()),
                                                     qv::oleDateOf(m_search.DTEndDate->dateTime()));
    });
}

void frmViewInactiveOrders::layoutExtra(int width) {
    m_search.frame->resize(width, m_search.frame->height());
}
