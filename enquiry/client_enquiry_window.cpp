/*
 * Builds and drives the client enquiry window. The constructor creates the controls and connects
 * the enquiry tables' signals, so each part of the answer is drawn as its end arrives. Form_Load
 * fixes the frame and sets the captions. It then empties the tables and calls startWaiting, which
 * disables the window, starts the title animation and sends the request. The refresh button
 * repeats that path only while no enquiry is in progress, and the enquiry-ended signal enables
 * everything again. EnquiryInProgress on the shared enquiry tables gates both paths.
 */
#include "enquiry/client_enquiry_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <algorithm>

#include "enquiry/enquiry_messages.h"
#include "enquiry/enquiry_models.h"
#include "enquiry/enquiry_tables.h"
#include "session/session_state.h"
#include "shell/error_report.h"
#include "shell/figure_text.h"
#include "shell/units.h"
#include "shell/word_dict.h"

namespace {

using qv::ErrorScope;

const QString kFormName = QStringLiteral("frmClientEnquiry");

// Twips of the account page: two columns of label and box pairs.
constexpr int kBoxTop = 150;
// Each row sits 450 twips below the one above, so the 375-twip boxes are 75 twips apart.
constexpr int kBoxPitch = 450;
constexpr int kBoxHeight = 375;
constexpr int kLabelWidth = 1700;
constexpr int kBoxWidth = 3400;
constexpr int kLeftColumn = 150;
// The left column ends at 150 + 1700 + 3400 = 5250 twips, so the right column leaves a 250-twip
// gap after it.
constexpr int kRightColumn = 5500;

// Takes a fractional point size, so sizes such as 14.25 are kept as given.
QFont arial(double points, bool bold) {
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

}  // namespace

// Each control is created with the window as parent, so Qt deletes it with the window. The
// controls are built before the tables' signals are connected, so the handlers have their widgets
// to write into.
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
    // The timer ticks every kLoadingInterval milliseconds while an answer is awaited, and each
    // tick lengthens the title.
    m_tmrLoading.setObjectName(QStringLiteral("tmrLoading"));
    m_tmrLoading.setInterval(kLoadingInterval);
    connect(&m_tmrLoading, &QTimer::timeout, this, [this] { tmrLoading_Timer(); });
    buildControls();

    // The end of the day trades, the liquidations or the positions draws that list's summary view.
    // The deposits have a single full view.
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
    // Only the end of the whole answer re-enables the window.
    connect(&enquiry, &qv::ClientEnquiryTables::enquiryEnded, this,
            [this] { Act_EndGetData_ClientEnquiry(); });
}

// Destroying the window also stops the timer and empties the tables, even if Form_Unload was never
// called.
FrmClientEnquiry::~FrmClientEnquiry() {
    Form_Unload();
}

void FrmClientEnquiry::Form_Unload() {
    m_ctx.errors.guard(ErrorScope::ofForm(kFormName), [&] {
        // The timer is stopped first, so no further tick writes to the title.
        m_tmrLoading.stop();
        // Emptying the tables leaves none of this answer's rows for the next window that shows
        // them.
        m_ctx.enquiry.cleanAll(m_ctx.errors);
    });
}

void FrmClientEnquiry::buildControls() {
    m_lblTitle->setObjectName(QStringLiteral("lblTitle"));
    m_lblTitle->setAlignment(Qt::AlignCenter);
    m_lblTitle->setFont(arial(14.25, true));
    m_lblTitle->setAutoFillBackground(true);
    // The title's colours come from the palette's button-text and highlighted-text roles, so it
    // follows the current theme.
    m_lblTitle->setStyleSheet(
        QStringLiteral("background-color: palette(button-text); color: palette(highlighted-text);"));
    m_lblDispaceACNum->setObjectName(QStringLiteral("lblDispaceACNum"));
    m_lblACNum->setObjectName(QStringLiteral("lblACNum"));
    m_lblACNum->setFont(arial(11.25, true));
    m_lblACNum->setStyleSheet(QStringLiteral("color: rgb(0, 0, 255);"));
    m_cmdEnquiry->setObjectName(QStringLiteral("cmdEnquiry"));
    m_btnClose->setObjectName(QStringLiteral("btnClose"));
    m_tab->setObjectName(QStringLiteral("tabClientPortfolio"));
    // The click handlers are reached through lambdas, so tests can still call them directly as
    // plain methods.
    connect(m_cmdEnquiry, &QPushButton::clicked, this, [this] { cmdEnquiry_Click(); });
    connect(m_btnClose, &QPushButton::clicked, this, [this] { btnClose_Click(); });

    // The account page is added first, so it is tab 0. setTexts gives tab i the caption of
    // pageKeys[i].
    buildAccountPage();
    buildGridPages();
}

void FrmClientEnquiry::buildAccountPage() {
    QWidget* general = addPage(QStringLiteral("General"));
    // Each entry lists a label name, its caption key, a box name, and whether the box holds an
    // amount (right-aligned). The first eight entries fill the left column and the last six the
    // right. box() looks entries up by the third field, so box names must stay unique and match
    // the names used in Act_LoadClientInfo_ClientEnquiry.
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
        // For i = 9 (lblCollateral): left is false, row = 1, x = 5500 and y = 150 + 450 = 600
        // twips.
        const int row = left ? static_cast<int>(i) : static_cast<int>(i) - kLeftCount;
        const int x = left ? kLeftColumn : kRightColumn;
        const int y = kBoxTop + row * kBoxPitch;
        b.lbl = new QLabel(general);
        b.lbl->setObjectName(QLatin1String(b.label));
        b.lbl->setGeometry(qv::twipsToPixels(x), qv::twipsToPixels(y), qv::twipsToPixels(kLabelWidth),
                           qv::twipsToPixels(kBoxHeight));
        b.txt = new QLineEdit(general);
        b.txt->setObjectName(QLatin1String(b.box));
        // The boxes only display the answer; the user cannot edit them.
        b.txt->setReadOnly(true);
        b.txt->setFont(arial(12, true));
        b.txt->setAlignment((b.amount ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        b.txt->setGeometry(qv::twipsToPixels(x + kLabelWidth), qv::twipsToPixels(y),
                           qv::twipsToPixels(kBoxWidth), qv::twipsToPixels(kBoxHeight));
    }
}

// The page's object name is "page" plus the name, e.g. pageGeneral. The name also serves as the
// tab caption until setTexts replaces it.
QWidget* FrmClientEnquiry::addPage(const QString& name) {
    auto* page = new QWidget(m_tab);
    page->setObjectName(QStringLiteral("page") + name);
    m_tab->addTab(page, name);
    return page;
}

// Looks up a caption key in the session's word dictionary.
QString FrmClientEnquiry::word(const char* key) const {
    return m_ctx.words.G_ReturnWords(QLatin1String(key));
}

// A linear search by box name that returns nullptr when the name is not found. Callers use the
// result without checking it, so every name they pass must be in m_boxes.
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
        // The frame is placed in twips first. The next line then fixes the size that placement
        // produced; in the other order, the old size would be fixed.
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

// pageKeys has six entries indexed by tab position, so the tab widget must hold no more than six
// pages. The account number shown is the session's current client code.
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
    // The flag is raised before the request is sent, so a refresh during the send is already
    // refused.
    m_ctx.enquiry.EnquiryInProgress = true;
    m_cmdEnquiry->setEnabled(false);
    m_btnClose->setEnabled(false);
    // Disabling the window also disables its children. The buttons are disabled separately as
    // well, and Act_EndGetData_ClientEnquiry re-enables each one, so these calls must stay paired
    // with those.
    setEnabled(false);
    m_tmrLoading.start();
    // The client code is encoded in the session's code page.
    CMsgSender::SendClientEnquiryRequest(m_ctx.errors, m_ctx.sink, m_ctx.session.CurrentClientCode,
                                         m_ctx.session.codePage);
}

void FrmClientEnquiry::tmrLoading_Timer() {
    m_ctx.errors.guard(ErrorScope::ofForm(kFormName), [&] {
        const QString title = m_lblTitle->text();
        // Each tick appends '>'. Once the title reaches kTitleLimit (20) characters, the next tick
        // restores the plain word. For a six-character word, 14 ticks reach 20 characters and the
        // 15th resets it.
        m_lblTitle->setText(title.size() >= kTitleLimit ? word("C064") : title + QLatin1Char('>'));
    });
}

void FrmClientEnquiry::cmdEnquiry_Click() {
    m_ctx.errors.guard(ErrorScope::ofForm(kFormName), [&] {
        // A refresh pressed while an answer is still arriving is ignored.
        if (m_ctx.enquiry.EnquiryInProgress)
            return;
        // Replaces the end-of-answer caption with the plain title the animation starts from.
        m_lblTitle->setText(word("C064"));
        // The tables, boxes and lists are emptied before the new request, so rows from two answers
        // never mix.
        m_ctx.enquiry.cleanAll(m_ctx.errors);
        blankAccountBoxes();
        // The currency grid keeps the last answer's columns until the next end of the balances.
        for (qv::ListModel* list : {m_lists[0].model, m_lists[1].model, m_lists[2].model, m_inOut})
            list->clear();
        startWaiting();
    });
}

void FrmClientEnquiry::btnClose_Click() {
    m_ctx.errors.guard(ErrorScope::ofForm(kFormName), [&] {
        // The window leaves the screen at once, whatever the receiver of closeRequested does
        // later.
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
        // Only the client name is set as received. The other text fields pass through stored(),
        // and every amount passes through amountText.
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

// The dispatcher's EnquiryEnd handler has already cleared the flag before this signal arrives.
// Clearing it here as well lets a direct call end the wait on its own.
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

void FrmClientEnquiry::layoutControls() {
    const int width = this->width();
    const int height = this->height();
    // The title row is 420 twips high and spans the full width.
    const int titleHeight = qv::twipsToPixels(420);
    m_lblTitle->setGeometry(0, 0, width, titleHeight);
    const int rowTop = titleHeight + 4;
    const int rowHeight = qv::twipsToPixels(360);
    m_lblDispaceACNum->setGeometry(8, rowTop, qv::twipsToPixels(1500), rowHeight);
    m_lblACNum->setGeometry(8 + qv::twipsToPixels(1500), rowTop, qv::twipsToPixels(3000), rowHeight);
    const int buttonWidth = qv::twipsToPixels(1300);
    // For buttons of width w, the close button starts at width - 8 - w and the refresh at width -
    // 16 - 2w. That leaves 8 pixels between them and 8 at the right edge.
    m_btnClose->setGeometry(width - 8 - buttonWidth, rowTop, buttonWidth, rowHeight);
    m_cmdEnquiry->setGeometry(width - 16 - 2 * buttonWidth, rowTop, buttonWidth, rowHeight);
    const int tabTop = rowTop + rowHeight + 6;
    // std::max keeps the tab's size from going negative when the window is smaller than the rows
    // above it.
    m_tab->setGeometry(4, tabTop, std::max(0, width - 8), std::max(0, height - tabTop - 4));
}
