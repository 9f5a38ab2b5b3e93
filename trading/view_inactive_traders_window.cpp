/*
 * Runs the inactive trades window on the same plan as the inactive orders one. A search frame sits
 * under the close button, and a TradeListModel over InactiveTradeTable fills the grid from
 * complete lists. The search button sends the date range. Here the search first checks the order
 * of the two dates and shows the outcome in the frame's message label.
 */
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
                 new qv::GridView(), parent),
      m_search(this, QStringLiteral("lblEndDate"), true),
      m_model(new qv::TradeListModel(context.tables, qv::TradingList::InactiveTrades,
                                     qv::TradingListModel::Follow::CompleteLists, qv::tradeColumns(),
                                     context.words, context.errors, context.contracts, context.codePage, this)) {
    m_grid->setGridModel(m_model);
    m_search.frame->move(0, m_btnClose->height());
    // The grid top clears the close button and the search frame stacked above it.
    setGridTop(m_btnClose->height() + m_search.height());
    setResizeRule(1350, 7851, 7860);
    connect(m_search.btnSearch, &QPushButton::clicked, this, [this] { btnSearch_Click(); });
}

void frmViewInactiveTraders::Form_Load() {
    m_ctx.errors.guard(ErrorScope::ofForm(formName()), [&] {
        Act_Init_ViewInactiveTraders();
        CAction::Act_Init_DTDate_Inactive(m_ctx.errors, m_ctx.clock, *m_search.DTStartDate,
                                          *m_search.DTEndDate);
        m_loaded = true;
        // The window is placed at its own top, kTop, unlike the inactive orders window, which
        // passes -1.
        loadFrame(kLeft, kTop, kWidth, kHeight);
    });
}

void frmViewInactiveTraders::setSearchEnabled(bool enabled) {
    m_search.btnSearch->setEnabled(enabled);
}

void frmViewInactiveTraders::Act_Init_ViewInactiveTraders() {
    m_ctx.errors.guard(ErrorScope::ofCAction(), [&] {
        // The trade columns are used whole; false picks their inactive widths, such as 1300
        // instead of 1500 for the trade number.
        setColumnWidths(qv::columnWidths(qv::tradeColumns(), false));
        setWindowTitle(m_ctx.words.G_ReturnWords(QStringLiteral("G106")));
        m_btnClose->setText(m_ctx.words.G_ReturnWords(QStringLiteral("A045")));
        m_search.setTexts(m_ctx.words);
    });
}

void frmViewInactiveTraders::Act_LoadTradeToGrid_ViewInactiveTraders() {
    m_ctx.errors.guard(ErrorScope::ofCAction(), [&] { m_model->reload(); });
}

void frmViewInactiveTraders::btnSearch_Click() {
    m_ctx.errors.guard(ErrorScope::ofForm(kErrorFormName), [&] {
        const QDateTime start = m_search.DTStartDate->dateTime();
        const QDateTime end = m_search.DTEndDate->dateTime();
        // A start one day after the end shows M170 and returns before anything is sent; equal
        // dates pass.
        if (start > end) {
            m_search.lblMessage->setText(m_ctx.words.G_ReturnWords(QStringLiteral("M170")));
            return;
        }
        // A valid search clears any earlier M170, so the label no longer shows an old warning.
        m_search.lblMessage->clear();
        CMsgSender::SendInactiveTradeRecoveryRequest(m_ctx.sink, qv::oleDateOf(start), qv::oleDateOf(end));
    });
}

void frmViewInactiveTraders::layoutExtra(int width) {
    m_search.frame->resize(width, m_search.frame->height());
}
