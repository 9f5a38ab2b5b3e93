// FrmClientEnquiry's grids: the currency page and the four portfolio lists, their models and
// captions, and the views that draw each list as a summary or row by row.
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "enquiry/client_enquiry_window.h"
#include "enquiry/enquiry_models.h"
#include "enquiry/enquiry_tables.h"
#include "shell/error_report.h"
#include "shell/grid_look.h"
#include "shell/units.h"

namespace {

using qv::ErrorScope;

// This style is set on the button of the view now shown; the other button gets an empty style
// sheet.
const QString kYellow = QStringLiteral("background-color: rgb(255, 255, 0);");

// Column c of the grid takes the width of the c-th entry in columns, so the span's order must
// match the model's column order.
void setColumnWidths(QTableView& grid, std::span<const qv::enquiry::ListColumn> columns) {
    for (size_t c = 0; c < columns.size(); ++c)
        qv::setColumnWidthTwips(grid, static_cast<int>(c), columns[c].widthTwips);
}

}  // namespace

void FrmClientEnquiry::buildGridPages() {
    QWidget* balances = addPage(QStringLiteral("CCYBalance"));
    m_balances = new qv::CurrencyBalanceModel(this);
    m_grdCCYBalance = addGrid(balances, QStringLiteral("grdCCYBalance"), m_balances);
    (new QVBoxLayout(balances))->addWidget(m_grdCCYBalance);

    // The indices 0 to 2 here are the ones colourButtons and drawList reach through the
    // PortfolioList value, so this order must match that enum's values.
    m_lists[0] = buildListPage(QStringLiteral("DayTrade"), QStringLiteral("grdDayTradeList"),
                               QStringLiteral("btnDTSum"), QStringLiteral("btnDTDetail"),
                               qv::enquiry::kDayTradeColumns);
    m_lists[1] = buildListPage(QStringLiteral("DailyLiquidation"), QStringLiteral("grdDailyLiquidationList"),
                               QStringLiteral("btnDLSum"), QStringLiteral("btnDLDetail"),
                               qv::enquiry::kLiquidationColumns);
    m_lists[2] = buildListPage(QStringLiteral("Outstanding"), QStringLiteral("grdOutstandingPosition"),
                               QStringLiteral("btnOPSum"), QStringLiteral("btnOPDetail"),
                               qv::enquiry::kOutstandingColumns);
    connect(m_lists[0].btnSum, &QPushButton::clicked, this, [this] { Act_DTDisplaySum_ClientEnquiry(); });
    connect(m_lists[0].btnDetail, &QPushButton::clicked, this, [this] { Act_DTDisplayAll_ClientEnquiry(); });
    connect(m_lists[1].btnSum, &QPushButton::clicked, this, [this] { Act_DLDisplaySum_ClientEnquiry(); });
    connect(m_lists[1].btnDetail, &QPushButton::clicked, this, [this] { Act_DLDisplayAll_ClientEnquiry(); });
    connect(m_lists[2].btnSum, &QPushButton::clicked, this, [this] { Act_OPDisplaySum_ClientEnquiry(); });
    connect(m_lists[2].btnDetail, &QPushButton::clicked, this, [this] { Act_OPDisplayAll_ClientEnquiry(); });

    // The in/out page has no summary or detail buttons; it is only ever drawn row by row by
    // Act_IODisplayAll_ClientEnquiryInOutDisplayAll.
    QWidget* inOut = addPage(QStringLiteral("InOut"));
    m_inOut = new qv::ListModel(qv::enquiry::kInOutColumns, this);
    m_grdInOut = addGrid(inOut, QStringLiteral("grdInOut"), m_inOut);
    (new QVBoxLayout(inOut))->addWidget(m_grdInOut);
}

// The grid is parented to the page but not laid out; each caller adds it to the page's layout.
QTableView* FrmClientEnquiry::addGrid(QWidget* page, const QString& name, QAbstractItemModel* model) {
    auto* grid = new QTableView(page);
    grid->setObjectName(name);
    qv::applyGridLook(*grid);
    grid->setModel(model);
    return grid;
}

// Builds one portfolio page: a row with the summary and detail buttons above a grid on its own
// ListModel. It returns the widgets so the caller can connect the buttons to that list's actions.
FrmClientEnquiry::ListPage FrmClientEnquiry::buildListPage(const QString& pageName, const QString& gridName,
                                                           const QString& sumName, const QString& detailName,
                                                           std::span<const qv::enquiry::ListColumn> columns) {
    ListPage p;
    p.page = addPage(pageName);
    p.btnSum = new QPushButton(p.page);
    p.btnSum->setObjectName(sumName);
    p.btnDetail = new QPushButton(p.page);
    p.btnDetail->setObjectName(detailName);
    p.model = new qv::ListModel(columns, this);
    p.grid = addGrid(p.page, gridName, p.model);
    // Both buttons are 1300 × 330 twips, converted to pixels. The stretch after them keeps the
    // pair at the left of the row.
    const QSize button = qv::twipsToPixels(1300, 330);
    p.btnSum->setFixedSize(button);
    p.btnDetail->setFixedSize(button);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(p.btnSum);
    buttons->addWidget(p.btnDetail);
    buttons->addStretch();
    auto* column = new QVBoxLayout(p.page);
    column->addLayout(buttons);
    column->addWidget(p.grid);
    return p;
}

void FrmClientEnquiry::Act_InitGrid_ClientEnquiry() {
    m_ctx.errors.guard(ErrorScope::ofCAction(), [&] {
        // Every column of the currency grid, the titles' and each currency's, is as wide.
        m_grdCCYBalance->horizontalHeader()->setDefaultSectionSize(
            qv::twipsToPixels(qv::enquiry::kBalanceColumnTwips));
        qv::setColumnWidthTwips(*m_grdCCYBalance, 0, qv::enquiry::kBalanceColumnTwips);
        m_balances->setTitles(m_ctx.words);
        // Captions come from the word dictionary before the widths are set, for each of the three
        // portfolio grids.
        for (const ListPage& p : m_lists) {
            p.model->setCaptions(m_ctx.words);
            setColumnWidths(*p.grid, p.model->columns());
        }
        m_inOut->setCaptions(m_ctx.words);
        setColumnWidths(*m_grdInOut, m_inOut->columns());
    });
}

// An answer without a currency record blanks the grid, so that no column of an earlier answer is
// taken for this one's.
void FrmClientEnquiry::CCYBalDisplayAll() {
    m_ctx.errors.guardToLog(QStringLiteral("CMsgHandler"),
                            [&] { m_balances->show(m_ctx.enquiry.CCYBalanceTable().rows()); });
}

// The page index is the enum's integer value, so an unknown value would index past m_lists.
void FrmClientEnquiry::colourButtons(PortfolioList list, ListView view) {
    const ListPage& p = m_lists[static_cast<int>(list)];
    p.btnSum->setStyleSheet(view == ListView::Summary ? kYellow : QString());
    p.btnDetail->setStyleSheet(view == ListView::Detail ? kYellow : QString());
}

// view feeds each line it draws to the sink, and the lines are gathered, then handed to the model
// in one call.
void FrmClientEnquiry::fill(qv::ListModel& model,
                            const std::function<void(const qv::enquiry::LineSink&)>& view) {
    qv::enquiry::Lines lines;
    // If view throws, the lines drawn so far are still shown before the error goes on. The grid
    // then holds the part of this answer that was drawn, not the rows of an earlier view.
    try {
        view([&lines](qv::enquiry::ListLine&& line) { lines.push_back(std::move(line)); });
    } catch (...) {
        model.show(std::move(lines));
        throw;
    }
    model.show(std::move(lines));
}

void FrmClientEnquiry::drawList(PortfolioList list, ListView view, qv::SourceLocation caller) {
    const auto drawView = [&] {
        namespace views = qv::enquiry;
        using Sink = views::LineSink;
        const int i = static_cast<int>(list);
        // The chosen view and the button colours change before drawing, so they follow the user's
        // click even when drawing then fails inside the guard.
        m_views[i] = view;
        colourButtons(list, view);
        // m_rates is reset before each draw, so no list is drawn with what an earlier draw left in
        // it.
        m_rates.reset();
        const qv::ClientEnquiryTables& e = m_ctx.enquiry;
        const bool summary = view == ListView::Summary;
        qv::ListModel& model = *m_lists[i].model;
        switch (list) {
            case PortfolioList::DayTrades:
                fill(model, [&](const Sink& draw) {
                    summary ? views::dayTradeSummary(e.DayTradeTable(), e.DTSumDict(), m_rates, draw)
                            : views::dayTradeDetail(e.DayTradeTable(), e.DTSumDict(), m_rates, draw);
                });
                break;
            case PortfolioList::Liquidations:
                fill(model, [&](const Sink& draw) {
                    summary
                        ? views::liquidationSummary(e.DailyLiquidationTable(), e.DLSumDict(), m_rates, draw)
                        : views::liquidationDetail(e.DailyLiquidationTable(), e.DLSumDict(), m_rates, draw);
                });
                break;
            case PortfolioList::Outstanding:
                // Only the outstanding summary also takes the contract list, besides its table,
                // its sum dictionary and the rates.
                fill(model, [&](const Sink& draw) {
                    summary ? views::outstandingSummary(e.OutstandingPositionTable(), e.OPSumDict(), m_rates,
                                                        m_ctx.contracts, draw)
                            : views::outstandingDetail(e.OutstandingPositionTable(), e.OPSumDict(), m_rates,
                                                       draw);
                });
                break;
        }
    };
    // caller goes on to the guard with drawView, so a failure is reported with the location the
    // Act_ method passed, not this line's.
    m_ctx.errors.guard(ErrorScope::ofCAction(), drawView, caller);
}

void FrmClientEnquiry::Act_DTDisplayAll_ClientEnquiry() {
    drawList(PortfolioList::DayTrades, ListView::Detail);
}

void FrmClientEnquiry::Act_DTDisplaySum_ClientEnquiry() {
    drawList(PortfolioList::DayTrades, ListView::Summary);
}

void FrmClientEnquiry::Act_DLDisplayAll_ClientEnquiry() {
    drawList(PortfolioList::Liquidations, ListView::Detail);
}

void FrmClientEnquiry::Act_DLDisplaySum_ClientEnquiry() {
    drawList(PortfolioList::Liquidations, ListView::Summary);
}

void FrmClientEnquiry::Act_OPDisplayAll_ClientEnquiry() {
    drawList(PortfolioList::Outstanding, ListView::Detail);
}

void FrmClientEnquiry::Act_OPDisplaySum_ClientEnquiry() {
    drawList(PortfolioList::Outstanding, ListView::Summary);
}

void FrmClientEnquiry::Act_IODisplayAll_ClientEnquiryInOutDisplayAll() {
    m_ctx.errors.guard(ErrorScope::ofCAction(), [&] {
        // Deposits in and out have one view only, straight from the deposit table, without sums or
        // rates.
        fill(*m_inOut, [&](const qv::enquiry::LineSink& draw) {
            qv::enquiry::depositsInOut(m_ctx.enquiry.DepositInOutTable(), draw);
        });
    });
}
