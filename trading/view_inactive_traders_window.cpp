#include "trading/view_inactive_traders_window.h"

#include <QDateTimeEdit>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "shell/error_report.h"
#include "shell/grid_view.h"
#include "shell/word_dict.h"
#include "trading/trading_messages.h"
#include "trading/trading_tables.h"
#include "trading/view_traders_window.h"

using qv::ErrorScope;

namespace {

// The error texts of this window name it as it was always named.
const QString kErrorFormName = QStringLiteral("frmInactiveTrade");

}  // namespace

frmViewInactiveTraders::frmViewInactiveTraders(const qv::ListWindowContext& context, QWidget* parent)
    : ListWindow(context, QStringLiteral("frmViewInactiveTraders"), QStringLiteral("gridViewInactiveTraders"),
                 parent),
      m_search(this, QStringLiteral("lblEndDate"), true),
      m_rates(context.errors, context.contracts) {
    m_grid->setCols(qv::TradeCol::Count);
    m_search.frame->move(0, m_btnClose->height());
    setGridTop(m_btnClose->height() + m_search.height());
    setResizeRule(1350, 7851, 7860);
    connect(m_search.btnSearch, &QPushButton::clicked, this, [this] { btnSearch_Click(); });
    connect(&m_ctx.tables, &qv::TradingTables::inactiveListComplete, this, [this](qv::TradingList list) {
        if (list == qv::TradingList::InactiveTrades && m_loaded) {
            CAction::Act_ClearGrid_All(m_ctx.errors, *m_grid);
            Act_LoadTradeToGrid_ViewInactiveTraders();
        }
    });
}

void frmViewInactiveTraders::Form_Load() {
    m_ctx.errors.guard(ErrorScope::ofForm(formName()), [&] {
        Act_Init_ViewInactiveTraders();
        CAction::Act_Init_DTDate_Inactive(m_ctx.errors, m_ctx.clock, *m_search.DTStartDate,
                                          *m_search.DTEndDate);
        m_loaded = true;
        loadFrame(kLeft, kTop, kWidth, kHeight);
    });
}

void frmViewInactiveTraders::setSearchEnabled(bool enabled) {
    m_search.btnSearch->setEnabled(enabled);
}

void frmViewInactiveTraders::Act_Init_ViewInactiveTraders() {
    m_ctx.errors.guard(ErrorScope::ofCAction(), [&] {
        setColumnWidths({1300, 1000, 800, 800, 800, 1000, 1800, 1200, 1500, 1200, 1200, 1400});
        setWindowTitle(m_ctx.words.G_ReturnWords(QStringLiteral("G106")));
        m_btnClose->setText(m_ctx.words.G_ReturnWords(QStringLiteral("A045")));
        m_search.setTexts(m_ctx.words);
        initHeader(QStringLiteral("T001, T002, T003, T004, T005, T006, T007, T008, T009, T010, T011, T012")
                       .split(QLatin1Char(',')));
    });
}

void frmViewInactiveTraders::Act_LoadTradeToGrid_ViewInactiveTraders() {
    m_ctx.errors.guard(ErrorScope::ofCAction(), [&] {
        m_rates.reset();
        qv::loadTradeTable(*m_grid, m_ctx.tables.InactiveTradeTable(), m_rates, m_ctx.words, nullptr);
    });
}

void frmViewInactiveTraders::btnSearch_Click() {
    m_ctx.errors.guard(ErrorScope::ofForm(kErrorFormName), [&] {
        const QDateTime start = m_search.DTStartDate->dateTime();
        const QDateTime end = m_search.DTEndDate->dateTime();
        if (start > end) {
            m_search.lblMessage->setText(m_ctx.words.G_ReturnWords(QStringLiteral("M170")));
            return;
        }
        m_search.lblMessage->clear();
        CMsgSender::SendInactiveTradeRecoveryRequest(m_ctx.sink, qv::oleDateOf(start), qv::oleDateOf(end));
    });
}

void frmViewInactiveTraders::layoutExtra(int width) {
    m_search.frame->resize(width, m_search.frame->height());
}
