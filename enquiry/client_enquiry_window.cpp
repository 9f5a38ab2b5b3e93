#include "enquiry/client_enquiry_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

#include "enquiry/enquiry_messages.h"
#include "enquiry/enquiry_tables.h"
#include "enquiry/enquiry_views.h"
#include "session/session_state.h"
#include "shell/error_report.h"
#include "shell/figure_text.h"
#include "shell/grid_view.h"
#include "shell/units.h"
#include "shell/word_dict.h"

namespace {

using qv::ErrorScope;

const QString kFormName = QStringLiteral("frmClientEnquiry");
const QString kYellow = QStringLiteral("background-color: rgb(255, 255, 0);");

// Twips of the account page: two columns of label and box pairs.
constexpr int kBoxTop = 150;
constexpr int kBoxPitch = 450;
constexpr int kBoxHeight = 375;
constexpr int kLabelWidth = 1700;
constexpr int kBoxWidth = 3400;
constexpr int kLeftColumn = 150;
constexpr int kRightColumn = 5500;

// Twips of the portfolio grids' columns.
const std::vector<int> kDayTradeWidths{1500, 1500, 1500, 1500, 1800};
const std::vector<int> kLiquidationWidths{1500, 1400, 1700, 1700, 2100};
const std::vector<int> kOutstandingWidths{1100, 1100, 1000, 1000, 1200, 1200, 1600, 1300};
const std::vector<int> kInOutWidths{1500, 1500, 1500, 1000, 2000, 1500};
constexpr int kBalanceColumnWidth = 2000;

// Which columns hold numbers, shown right-aligned as the grids align figures.
const std::vector<bool> kDayTradeNumeric{false, false, true, true, true};
const std::vector<bool> kLiquidationNumeric{false, true, true, true, true};
const std::vector<bool> kOutstandingNumeric{false, false, true, true, true, true, true, false};
const std::vector<bool> kInOutNumeric{false, false, false, false, true, false};

QFont arial(double points, bool bold) {
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// The header row of a list grid: the word of each key, centred.
void setHeader(qv::Grid& grid, const qv::WordDict& words, const QStringList& keys) {
    for (int col = 0; col < grid.cols() && col < keys.size(); ++col) {
        grid.setText(0, col, words.G_ReturnWords(keys[col]));
        grid.setAlignment(0, col, Qt::AlignCenter);
    }
}

void setWidths(qv::Grid& grid, const std::vector<int>& twips) {
    for (int col = 0; col < grid.cols() && col < static_cast<int>(twips.size()); ++col)
        grid.setColWidthTwips(col, twips[static_cast<size_t>(col)]);
}

// Writes a view's rows into a list grid as the view makes them, each above the blank last row, so a
// view that fails half way leaves the grid as far as it was drawn. The grid grows in steps rather
// than a row at a time (each growth moves every row already there); the blank rows of the last step
// that no row filled are taken off again when the writer goes, however the view ended.
class ListRowWriter {
public:
    ListRowWriter(qv::Grid& grid, const std::vector<bool>& numeric)
        : m_grid(grid), m_numeric(numeric), m_next(grid.rows() - 1) {}
    ~ListRowWriter() {
        if (m_grid.rows() > m_next + 1)
            m_grid.setRows(m_next + 1);
    }
    ListRowWriter(const ListRowWriter&) = delete;
    ListRowWriter& operator=(const ListRowWriter&) = delete;

    void add(const std::vector<QString>& cells) {
        if (m_grid.rows() < m_next + 2)
            m_grid.setRows(std::max(m_next + 2, 2 * m_grid.rows()));
        for (size_t c = 0; c < cells.size() && static_cast<int>(c) < m_grid.cols(); ++c) {
            const int col = static_cast<int>(c);
            if (!cells[c].isEmpty())
                m_grid.setText(m_next, col, cells[c]);
            if (c < m_numeric.size() && m_numeric[c])
                m_grid.setAlignment(m_next, col, Qt::AlignRight | Qt::AlignVCenter);
        }
        ++m_next;
    }

private:
    qv::Grid& m_grid;
    const std::vector<bool>& m_numeric;
    int m_next;  // the row the next one goes to; the blank last row once the view ends
};

}  // namespace

FrmClientEnquiry::FrmClientEnquiry(const qv::ClientEnquiryContext& context, QWidget* parent)
    : ChildFrame(context.errors, kFormName, parent),
      m_ctx(context),
      m_rates(context.errors, context.contracts),
      m_lblTitle(new QLabel(this)),
      m_lblDispaceACNum(new QLabel(this)),
      m_lblACNum(new QLabel(this)),
      m_cmdEnquiry(new QPushButton(this)),
      m_btnClose(new QPushButton(this)),
      m_tab(new QTabWidget(this)) {
    // The window's own name; its error reports keep the form name they have always carried.
    setObjectName(QStringLiteral("FrmClientEnquiry"));
    m_tmrLoading.setObjectName(QStringLiteral("tmrLoading"));
    m_tmrLoading.setInterval(kLoadingInterval);
    connect(&m_tmrLoading, &QTimer::timeout, this, [this] { tmrLoading_Timer(); });
    buildControls();

    qv::ClientEnquiryTables& enquiry = m_ctx.enquiry;
    connect(&enquiry, &qv::ClientEnquiryTables::accountRecordArrived, this,
            [this](const CClientRecord& record) { Act_LoadClientInfo_ClientEnquiry(record); });
    connect(&enquiry, &qv::ClientEnquiryTables::currencyBalancesEnded, this, [this] { CCYBalDisplayAll(); });
    connect(&enquiry, &qv::ClientEnquiryTables::dayTradesEnded, this,
            [this] { Act_DTDisplaySum_ClientEnquiry(); });
    connect(&enquiry, &qv::ClientEnquiryTables::dailyLiquidationsEnded, this,
            [this] { Act_DLDisplaySum_ClientEnquiry(); });
    connect(&enquiry, &qv::ClientEnquiryTables::outstandingPositionsEnded, this,
            [this] { Act_OPDisplaySum_ClientEnquiry(); });
    connect(&enquiry, &qv::ClientEnquiryTables::depositsEnded, this,
            [this] { Act_IODisplayAll_ClientEnquiryInOutDisplayAll(); });
    connect(&enquiry, &qv::ClientEnquiryTables::enquiryEnded, this,
            [this] { Act_EndGetData_ClientEnquiry(); });
}

FrmClientEnquiry::~FrmClientEnquiry() {
    Form_Unload();
}

void FrmClientEnquiry::Form_Unload() {
    m_ctx.errors.guard(ErrorScope::ofForm(kFormName), [&] {
        m_tmrLoading.stop();
        m_ctx.enquiry.cleanAll(m_ctx.errors);
    });
}

void FrmClientEnquiry::buildControls() {
    m_lblTitle->setObjectName(QStringLiteral("lblTitle"));
    m_lblTitle->setAlignment(Qt::AlignCenter);
    m_lblTitle->setFont(arial(14.25, true));
    m_lblTitle->setAutoFillBackground(true);
    m_lblTitle->setStyleSheet(
        QStringLiteral("background-color: palette(button-text); color: palette(highlighted-text);"));
    m_lblDispaceACNum->setObjectName(QStringLiteral("lblDispaceACNum"));
    m_lblACNum->setObjectName(QStringLiteral("lblACNum"));
    m_lblACNum->setFont(arial(11.25, true));
    m_lblACNum->setStyleSheet(QStringLiteral("color: rgb(0, 0, 255);"));
    m_cmdEnquiry->setObjectName(QStringLiteral("cmdEnquiry"));
    m_btnClose->setObjectName(QStringLiteral("btnClose"));
    m_tab->setObjectName(QStringLiteral("tabClientPortfolio"));
    connect(m_cmdEnquiry, &QPushButton::clicked, this, [this] { cmdEnquiry_Click(); });
    connect(m_btnClose, &QPushButton::clicked, this, [this] { btnClose_Click(); });

    QWidget* general = addPage(QStringLiteral("General"));
    m_boxes = {
        {"lblClientName", "C068", "txtClientName", false},
        {"lblHKID", "C069", "txtHKID", false},
        {"lblCCY", "C070", "txtCCY", false},
        {"lblACBalance", "C071", "txtBalance", true},
        {"lblFPL", "C072", "txtProfitLoss", true},
        {"lblEquity", "C073", "txtEquity", true},
        {"lblInitMargin", "C074", "txtInitialMargin", true},
        {"lblFreeMargin", "C075", "txtFreeMargin", true},
        {"lblHomeTel", "C076", "txtHomeTel", false},
        {"lblCollateral", "C077", "txtCollateral", true},
        {"lblExposure", "C196", "txtExposure", true},
        {"lblPostDated", "C079", "txtPostDateAmount", true},
        {"lblMaintMargin", "C080", "txtMaintenanceMargin", true},
        {"lblAvailFund", "C081", "txtAvailableFund", true},
    };
    constexpr int kLeftCount = 8;
    for (size_t i = 0; i < m_boxes.size(); ++i) {
        AccountBox& b = m_boxes[i];
        const bool left = static_cast<int>(i) < kLeftCount;
        const int row = left ? static_cast<int>(i) : static_cast<int>(i) - kLeftCount;
        const int x = left ? kLeftColumn : kRightColumn;
        const int y = kBoxTop + row * kBoxPitch;
        b.lbl = new QLabel(general);
        b.lbl->setObjectName(QLatin1String(b.label));
        b.lbl->setGeometry(qv::twipsToPixels(x), qv::twipsToPixels(y), qv::twipsToPixels(kLabelWidth),
                           qv::twipsToPixels(kBoxHeight));
        b.txt = new QLineEdit(general);
        b.txt->setObjectName(QLatin1String(b.box));
        b.txt->setReadOnly(true);
        b.txt->setFont(arial(12, true));
        b.txt->setAlignment((b.amount ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        b.txt->setGeometry(qv::twipsToPixels(x + kLabelWidth), qv::twipsToPixels(y),
                           qv::twipsToPixels(kBoxWidth), qv::twipsToPixels(kBoxHeight));
    }

    QWidget* balances = addPage(QStringLiteral("CCYBalance"));
    m_grdCCYBalance = new qv::Grid(balances);
    m_grdCCYBalance->setObjectName(QStringLiteral("grdCCYBalance"));
    (new QVBoxLayout(balances))->addWidget(m_grdCCYBalance);

    m_lists[0] =
        buildListPage(QStringLiteral("DayTrade"), QStringLiteral("grdDayTradeList"),
                      QStringLiteral("btnDTSum"), QStringLiteral("btnDTDetail"), qv::enquiry::kDayTradeCols);
    m_lists[1] = buildListPage(QStringLiteral("DailyLiquidation"), QStringLiteral("grdDailyLiquidationList"),
                               QStringLiteral("btnDLSum"), QStringLiteral("btnDLDetail"),
                               qv::enquiry::kLiquidationCols);
    m_lists[2] = buildListPage(QStringLiteral("Outstanding"), QStringLiteral("grdOutstandingPosition"),
                               QStringLiteral("btnOPSum"), QStringLiteral("btnOPDetail"),
                               qv::enquiry::kOutstandingCols);
    m_grdDayTradeList = m_lists[0].grid;
    m_grdDailyLiquidationList = m_lists[1].grid;
    m_grdOutstandingPosition = m_lists[2].grid;
    connect(m_lists[0].btnSum, &QPushButton::clicked, this, [this] { Act_DTDisplaySum_ClientEnquiry(); });
    connect(m_lists[0].btnDetail, &QPushButton::clicked, this, [this] { Act_DTDisplayAll_ClientEnquiry(); });
    connect(m_lists[1].btnSum, &QPushButton::clicked, this, [this] { Act_DLDisplaySum_ClientEnquiry(); });
    connect(m_lists[1].btnDetail, &QPushButton::clicked, this, [this] { Act_DLDisplayAll_ClientEnquiry(); });
    connect(m_lists[2].btnSum, &QPushButton::clicked, this, [this] { Act_OPDisplaySum_ClientEnquiry(); });
    connect(m_lists[2].btnDetail, &QPushButton::clicked, this, [this] { Act_OPDisplayAll_ClientEnquiry(); });

    QWidget* inOut = addPage(QStringLiteral("InOut"));
    m_grdInOut = new qv::Grid(inOut);
    m_grdInOut->setObjectName(QStringLiteral("grdInOut"));
    m_grdInOut->setCols(qv::enquiry::kInOutCols);
    m_grdInOut->setRows(2);
    (new QVBoxLayout(inOut))->addWidget(m_grdInOut);
}

QWidget* FrmClientEnquiry::addPage(const QString& name) {
    auto* page = new QWidget(m_tab);
    page->setObjectName(QStringLiteral("page") + name);
    m_tab->addTab(page, name);
    return page;
}

FrmClientEnquiry::ListPage FrmClientEnquiry::buildListPage(const QString& pageName, const QString& gridName,
                                                           const QString& sumName, const QString& detailName,
                                                           int cols) {
    ListPage p;
    p.page = addPage(pageName);
    p.btnSum = new QPushButton(p.page);
    p.btnSum->setObjectName(sumName);
    p.btnDetail = new QPushButton(p.page);
    p.btnDetail->setObjectName(detailName);
    p.grid = new qv::Grid(p.page);
    p.grid->setObjectName(gridName);
    p.grid->setCols(cols);
    p.grid->setRows(2);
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

QString FrmClientEnquiry::word(const char* key) const {
    return m_ctx.words.G_ReturnWords(QLatin1String(key));
}

QLineEdit* FrmClientEnquiry::box(const char* name) const {
    for (const AccountBox& b : m_boxes)
        if (qstrcmp(b.box, name) == 0)
            return b.txt;
    return nullptr;
}

void FrmClientEnquiry::Form_Load() {
    m_ctx.errors.guard(ErrorScope::ofForm(kFormName), [&] {
        // A fixed size: no minimise or maximise box and no resizing border; then no close box.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(frameWidget()))
            sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        disableCloseBox();
        m_btnClose->setStyleSheet(QStringLiteral("background-color: rgb(255, 128, 0);"));
        setFrameIcon(m_ctx.imgFolder);
        placeTwips(kLeft, kTop, kWidth, kHeight);
        frameWidget()->setFixedSize(frameWidget()->size());
        Act_InitGrid_ClientEnquiry();
        setTexts();
        // Rows left from an answer that came in while no window was there to show it would be
        // drawn with this one's.
        m_ctx.enquiry.cleanAll(m_ctx.errors);
        startWaiting();
    });
}

void FrmClientEnquiry::setTexts() {
    m_lblTitle->setText(word("C064"));
    m_lblACNum->setText(m_ctx.session.CurrentClientCode);
    setWindowTitle(word("C062"));
    m_lblDispaceACNum->setText(word("C065"));
    m_cmdEnquiry->setText(word("C066"));
    m_btnClose->setText(word("A045"));
    for (const AccountBox& b : m_boxes)
        b.lbl->setText(m_ctx.words.G_ReturnWords(QLatin1String(b.labelKey)));
    const char* pageKeys[] = {"C067", "C102", "C082", "C089", "C093", "C097"};
    for (int i = 0; i < m_tab->count(); ++i)
        m_tab->setTabText(i, word(pageKeys[i]));
    for (const ListPage& p : m_lists) {
        p.btnSum->setText(word("C083"));
        p.btnDetail->setText(word("C084"));
    }
}

// The request goes out with the window disabled and the title animating; only the answer's end
// (139) undoes it. Setting the flag here as well keeps a second request from going out before the
// first answer is complete, whatever calls the refresh.
void FrmClientEnquiry::startWaiting() {
    m_ctx.enquiry.EnquiryInProgress = true;
    m_cmdEnquiry->setEnabled(false);
    m_btnClose->setEnabled(false);
    setEnabled(false);
    m_tmrLoading.start();
    CMsgSender::SendClientEnquiryRequest(m_ctx.errors, m_ctx.sink, m_ctx.session.CurrentClientCode,
                                         m_ctx.session.codePage);
}

void FrmClientEnquiry::tmrLoading_Timer() {
    m_ctx.errors.guard(ErrorScope::ofForm(kFormName), [&] {
        const QString title = m_lblTitle->text();
        m_lblTitle->setText(title.size() >= kTitleLimit ? word("C064") : title + QLatin1Char('>'));
    });
}

void FrmClientEnquiry::cmdEnquiry_Click() {
    m_ctx.errors.guard(ErrorScope::ofForm(kFormName), [&] {
        if (m_ctx.enquiry.EnquiryInProgress)
            return;
        m_lblTitle->setText(word("C064"));
        m_ctx.enquiry.cleanAll(m_ctx.errors);
        blankAccountBoxes();
        // The currency grid keeps the last answer's columns until the next end of the balances.
        for (qv::Grid* grid :
             {m_grdDayTradeList, m_grdDailyLiquidationList, m_grdOutstandingPosition, m_grdInOut})
            CAction::Act_ClearGrid_All(m_ctx.errors, *grid);
        startWaiting();
    });
}

void FrmClientEnquiry::btnClose_Click() {
    m_ctx.errors.guard(ErrorScope::ofForm(kFormName), [&] {
        frameWidget()->hide();
        emit closeRequested();
    });
}

void FrmClientEnquiry::blankAccountBoxes() {
    for (const AccountBox& b : m_boxes)
        b.txt->clear();
}

void FrmClientEnquiry::Act_LoadClientInfo_ClientEnquiry(const CClientRecord& r) {
    m_ctx.errors.guard(ErrorScope::ofCAction(), [&] {
        using qv::amountText;
        using qv::listcell::stored;
        box("txtClientName")->setText(r.ClientName());
        box("txtHKID")->setText(stored(r.HKID()));
        box("txtHomeTel")->setText(stored(r.HomeTel()));
        box("txtCCY")->setText(stored(r.CCY()));
        box("txtBalance")->setText(amountText(r.Balance()));
        box("txtCollateral")->setText(amountText(r.Collateral()));
        box("txtProfitLoss")->setText(amountText(r.ProfitLoss()));
        box("txtExposure")->setText(amountText(r.Exposure()));
        box("txtEquity")->setText(amountText(r.Equity()));
        box("txtPostDateAmount")->setText(amountText(r.PostDateAmount()));
        box("txtInitialMargin")->setText(amountText(r.InitialMargin()));
        box("txtMaintenanceMargin")->setText(amountText(r.MaintenMargin()));
        box("txtFreeMargin")->setText(amountText(r.FreeMargin()));
        box("txtAvailableFund")->setText(amountText(r.AvailFund()));
        // Boxes show the start of a long text, not its end.
        for (const AccountBox& b : m_boxes)
            b.txt->setCursorPosition(0);
    });
}

void FrmClientEnquiry::Act_EndGetData_ClientEnquiry() {
    m_ctx.errors.guard(ErrorScope::ofCAction(), [&] {
        m_lblTitle->setText(word("C063"));
        m_tmrLoading.stop();
        m_cmdEnquiry->setEnabled(true);
        m_btnClose->setEnabled(true);
        setEnabled(true);
        m_ctx.enquiry.EnquiryInProgress = false;
    });
}

void FrmClientEnquiry::Act_InitGrid_ClientEnquiry() {
    m_ctx.errors.guard(ErrorScope::ofCAction(), [&] {
        qv::Grid& balances = *m_grdCCYBalance;
        balances.setCols(1);
        balances.setRows(14);
        balances.setColWidthTwips(0, kBalanceColumnWidth);
        for (int k = 1; k <= 13; ++k)
            balances.setText(k, 0, m_ctx.words.G_ReturnWords(QStringLiteral("C%1").arg(196 + k)));

        const auto keys = [](const char* list) { return QString::fromLatin1(list).split(QLatin1Char(',')); };
        setHeader(*m_grdDayTradeList, m_ctx.words, keys("T002,C085,T003,T004,C088"));
        setHeader(*m_grdDailyLiquidationList, m_ctx.words, keys("T002,T005,C090,C091,C092"));
        setHeader(*m_grdOutstandingPosition, m_ctx.words, keys("T002,E036,T003,T004,C088,C094,C095,C096"));
        setHeader(*m_grdInOut, m_ctx.words, keys("C098,C099,C100,C070,C101,T011"));
        setWidths(*m_grdDayTradeList, kDayTradeWidths);
        setWidths(*m_grdDailyLiquidationList, kLiquidationWidths);
        setWidths(*m_grdOutstandingPosition, kOutstandingWidths);
        setWidths(*m_grdInOut, kInOutWidths);
    });
}

// An answer without a currency record blanks the grid, so that no column of an earlier answer is
// taken for this one's.
void FrmClientEnquiry::CCYBalDisplayAll() {
    m_ctx.errors.guardToLog(QStringLiteral("CMsgHandler"), [&] {
        const auto columns =
            qv::enquiry::currencyColumns(m_ctx.enquiry.CCYBalanceTable(), m_ctx.session.codePage);
        qv::Grid& grid = *m_grdCCYBalance;
        qv::RedrawPause pause(grid);
        grid.setCols(static_cast<int>(columns.size()) + 1);
        for (size_t i = 0; i < columns.size(); ++i) {
            const int col = static_cast<int>(i) + 1;
            grid.setColWidthTwips(col, kBalanceColumnWidth);
            grid.setText(0, col, columns[i].code);
            grid.setAlignment(0, col, Qt::AlignCenter);
            for (int k = 0; k < 13; ++k) {
                grid.setText(k + 1, col, columns[i].figures[static_cast<size_t>(k)]);
                grid.setAlignment(k + 1, col, Qt::AlignRight | Qt::AlignVCenter);
            }
        }
    });
}

void FrmClientEnquiry::colourButtons(PortfolioList list, ListView view) {
    const ListPage& p = m_lists[static_cast<int>(list)];
    p.btnSum->setStyleSheet(view == ListView::Summary ? kYellow : QString());
    p.btnDetail->setStyleSheet(view == ListView::Detail ? kYellow : QString());
}

void FrmClientEnquiry::fillGrid(qv::Grid& grid, const std::vector<bool>& numeric,
                                const std::function<void(const qv::enquiry::RowSink&)>& view) {
    qv::RedrawPause pause(grid);
    ListRowWriter writer(grid, numeric);
    view([&writer](std::vector<QString>&& cells) { writer.add(cells); });
}

void FrmClientEnquiry::drawList(PortfolioList list, ListView view, qv::SourceLocation caller) {
    const auto drawView = [&] {
        namespace views = qv::enquiry;
        using Sink = views::RowSink;
        const int i = static_cast<int>(list);
        m_views[i] = view;
        colourButtons(list, view);
        qv::Grid& grid = *m_lists[i].grid;
        CAction::Act_ClearGrid_All(m_ctx.errors, grid);
        m_rates.reset();
        qv::ClientEnquiryTables& e = m_ctx.enquiry;
        const bool summary = view == ListView::Summary;
        switch (list) {
            case PortfolioList::DayTrades:
                fillGrid(grid, kDayTradeNumeric, [&](const Sink& draw) {
                    summary ? views::dayTradeSummary(e.DayTradeTable(), e.DTSumDict(), m_rates, draw)
                            : views::dayTradeDetail(e.DayTradeTable(), e.DTSumDict(), m_rates, draw);
                });
                break;
            case PortfolioList::Liquidations:
                fillGrid(grid, kLiquidationNumeric, [&](const Sink& draw) {
                    summary
                        ? views::liquidationSummary(e.DailyLiquidationTable(), e.DLSumDict(), m_rates, draw)
                        : views::liquidationDetail(e.DailyLiquidationTable(), e.DLSumDict(), m_rates, draw);
                });
                break;
            case PortfolioList::Outstanding:
                fillGrid(grid, kOutstandingNumeric, [&](const Sink& draw) {
                    summary ? views::outstandingSummary(e.OutstandingPositionTable(), e.OPSumDict(), m_rates,
                                                        m_ctx.contracts, draw)
                            : views::outstandingDetail(e.OutstandingPositionTable(), e.OPSumDict(), m_rates,
                                                       draw);
                });
                break;
        }
    };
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
        CAction::Act_ClearGrid_All(m_ctx.errors, *m_grdInOut);
        fillGrid(*m_grdInOut, kInOutNumeric, [&](const qv::enquiry::RowSink& draw) {
            qv::enquiry::depositsInOut(m_ctx.enquiry.DepositInOutTable(), draw);
        });
    });
}

void FrmClientEnquiry::layoutControls() {
    const int width = this->width();
    const int height = this->height();
    const int titleHeight = qv::twipsToPixels(420);
    m_lblTitle->setGeometry(0, 0, width, titleHeight);
    const int rowTop = titleHeight + 4;
    const int rowHeight = qv::twipsToPixels(360);
    m_lblDispaceACNum->setGeometry(8, rowTop, qv::twipsToPixels(1500), rowHeight);
    m_lblACNum->setGeometry(8 + qv::twipsToPixels(1500), rowTop, qv::twipsToPixels(3000), rowHeight);
    const int buttonWidth = qv::twipsToPixels(1300);
    m_btnClose->setGeometry(width - 8 - buttonWidth, rowTop, buttonWidth, rowHeight);
    m_cmdEnquiry->setGeometry(width - 16 - 2 * buttonWidth, rowTop, buttonWidth, rowHeight);
    const int tabTop = rowTop + rowHeight + 6;
    m_tab->setGeometry(4, tabTop, std::max(0, width - 8), std::max(0, height - tabTop - 4));
}
