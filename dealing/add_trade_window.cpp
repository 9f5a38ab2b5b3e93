/*
 * Builds the deal window: creates its controls, positions them in twips and fills their texts from
 * the word dictionary. Form_Load marks the window open in the shared dealing state, registers it
 * as the deal window's price listener and starts the repaint timer. Form_Unload is reached from
 * the title bar's close event, from closeWindow and from the destructor, and undoes this once: it
 * withdraws an outstanding quote when connected. The set-up calls fix the mode (new deal, one
 * listed position, or multi-liquidation), which decides which controls show and which plan the
 * deal code builds.
 */
#include "dealing/add_trade_window.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>

#include "dealing/window_support.h"
#include "market/market_data.h"
#include "session/client_socket.h"
#include "session/session_state.h"
#include "shell/error_report.h"
#include "shell/word_dict.h"

using namespace qv::window_support;

namespace {

using qv::twipsToPixels;

// Names both the error scope and the child frame.
const QString kForm = QStringLiteral("frmAddTrade");

// Back colour of the Close button; the yellow below marks the liquidation button.
const QColor kOrange(255, 128, 0);
const QColor kLiquidationYellow(255, 255, 128);

qv::ErrorScope form() {
    return qv::ErrorScope::ofForm(kForm);
}

// Disabled as well as hidden, so a hidden control does not act on clicks or keys.
void hideControl(QWidget* control) {
    control->setEnabled(false);
    control->setVisible(false);
}

void showControl(QWidget* control) {
    control->setEnabled(true);
    control->setVisible(true);
}

// Client-area layout in twips.
constexpr int kMargin = 120;
constexpr int kColumnWidth = 4020;
// The ask column starts one gap after the bid column: 120 + 4020 + 120 = 4260.
constexpr int kAskLeft = kMargin + kColumnWidth + 120;
constexpr int kLiquidationTop = 4200;
// Used twice: as the liquidation frame's height less a 120 margin, and as the height the window
// grows by when the lists are shown.
constexpr int kLiquidationHeight = 2040;

}  // namespace

frmAddTrade::frmAddTrade(qv::DealWindowContext& context, QWidget* parent)
    : qv::ChildFrame(context.errors, kForm, parent), m_ctx(context) {
    // The controls must exist before the connects below refer to them.
    createControls();
    m_quotedBid.reserve(48);
    m_quotedAsk.reserve(48);
    m_quoteRef.reserve(130);
    m_trmAddTrade = new QTimer(this);
    m_trmAddTrade->setObjectName(QStringLiteral("trmAddTrade"));
    // Only a starting value; startQuoteTimeOut sets the real interval from the system parameter.
    m_trmAddTrade->setInterval(10000);
    connect(m_trmAddTrade, &QTimer::timeout, this, &frmAddTrade::trmAddTrade_Timer);
    m_tmrRefreshQuote = new QTimer(this);
    m_tmrRefreshQuote->setObjectName(QStringLiteral("tmrRefreshQuote"));
    m_tmrRefreshQuote->setInterval(kRefreshMs);
    connect(m_tmrRefreshQuote, &QTimer::timeout, this, &frmAddTrade::tmrRefreshQuote_Timer);
    connect(m_btnRequest, &QPushButton::clicked, this, &frmAddTrade::btnRequest_Click);
    connect(m_btnCancel, &QPushButton::clicked, this, &frmAddTrade::btnCancel_Click);
    connect(m_btnClose, &QPushButton::clicked, this, &frmAddTrade::btnClose_Click);
    connect(m_btnBid, &QPushButton::clicked, this, &frmAddTrade::btnBid_Click);
    connect(m_btnAsk, &QPushButton::clicked, this, &frmAddTrade::btnAsk_Click);
    connect(m_btnBuySellLiquidation, &QPushButton::clicked, this, &frmAddTrade::btnBuySellLiquidation_Click);
    // Enter in the lots field requests only while Request is enabled, so it cannot ask again while
    // a quote is outstanding.
    connect(m_txtLots, &QLineEdit::returnPressed, this, [this] {
        if (m_btnRequest->isEnabled())
            btnRequest_Click();
    });
}

frmAddTrade::~frmAddTrade() {
    // Form_Unload's flags make this a no-op when the window was never loaded or was already
    // unloaded.
    Form_Unload();
}

void frmAddTrade::createControls() {
    const auto label = [](QWidget* parent, const char* name) {
        auto* l = new QLabel(parent);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    const auto button = [](QWidget* parent, const char* name) {
        auto* b = new QPushButton(parent);
        b->setObjectName(QLatin1String(name));
        // Strong focus lets the buttons take focus from the keyboard as well as by click.
        b->setFocusPolicy(Qt::StrongFocus);
        return b;
    };
    m_lblTitle = label(this, "lblTitle");
    m_lblClient = label(this, "lblClient");
    m_lblClientNo = label(this, "lblClientNo");
    m_lblLots = label(this, "lblLots");
    m_txtLots = new QLineEdit(this);
    m_txtLots->setObjectName(QStringLiteral("txtLots"));
    m_lblLockTrade = label(this, "lblLockTrade");
    m_chkLock = new QCheckBox(this);
    m_chkLock->setObjectName(QStringLiteral("chkLock"));
    m_btnRequest = button(this, "btnRequest");
    m_btnCancel = button(this, "btnCancel");
    m_btnClose = button(this, "btnClose");
    m_lblContract = label(this, "lblContract");
    m_btnBid = button(this, "btnBid");
    m_btnAsk = button(this, "btnAsk");
    m_lblBid = new qv::QuoteLabel(this);
    m_lblBid->setObjectName(QStringLiteral("lblBid"));
    m_lblAsk = new qv::QuoteLabel(this);
    m_lblAsk->setObjectName(QStringLiteral("lblAsk"));
    m_listBid = new qv::QuoteHistory(this);
    m_listBid->setObjectName(QStringLiteral("listBid"));
    m_listAsk = new qv::QuoteHistory(this);
    m_listAsk->setObjectName(QStringLiteral("listAsk"));
    m_lblMessage = label(this, "lblMessage");
    m_lblError = label(this, "lblError");

    // The liquidation controls are children of this frame, so their geometry in layoutControls is
    // relative to it.
    m_frmLiquidationTrade = new QFrame(this);
    m_frmLiquidationTrade->setObjectName(QStringLiteral("frmLiquidationTrade"));
    m_frmLiquidationTrade->setFrameShape(QFrame::Box);
    m_lblOSBuyList = label(m_frmLiquidationTrade, "lblOSBuyList");
    m_lstOpenPositionBuy = new QListWidget(m_frmLiquidationTrade);
    m_lstOpenPositionBuy->setObjectName(QStringLiteral("lstOpenPositionBuy"));
    m_lblOSSellList = label(m_frmLiquidationTrade, "lblOSSellList");
    m_lstOpenPositionSell = new QListWidget(m_frmLiquidationTrade);
    m_lstOpenPositionSell->setObjectName(QStringLiteral("lstOpenPositionSell"));
    m_btnBuySellLiquidation = button(m_frmLiquidationTrade, "btnBuySellLiquidation");

    QFont title = font();
    title.setPointSize(12);
    title.setBold(true);
    m_lblTitle->setFont(title);
    QFont contract = font();
    contract.setPointSize(14);
    contract.setBold(true);
    m_lblContract->setFont(contract);
    m_lblContract->setStyleSheet(QStringLiteral("color: rgb(0, 0, 160);"));
    QFont price = font();
    price.setPointSize(16);
    price.setBold(true);
    m_lblBid->setFont(price);
    m_lblAsk->setFont(price);
    QFont bold = font();
    bold.setBold(true);
    m_btnBid->setFont(bold);
    m_btnAsk->setFont(bold);
    m_lblClientNo->setFont(bold);
    m_lblError->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
    m_lblMessage->setStyleSheet(QStringLiteral("color: rgb(0, 128, 0);"));
    m_lblMessage->setFont(bold);
    setBackColour(m_btnClose, kOrange);
}

void frmAddTrade::layoutControls() {
    // twips converts each rectangle to pixels.
    m_lblTitle->setGeometry(twips(kMargin, 60, 4400, 380));
    m_lblClient->setGeometry(twips(4700, 110, 900, 285));
    m_lblClientNo->setGeometry(twips(5650, 110, 2600, 285));
    m_lblContract->setGeometry(twips(kMargin, 500, 2000, 400));
    m_lblLots->setGeometry(twips(2280, 560, 700, 285));
    m_txtLots->setGeometry(twips(3000, 500, 1100, 360));
    m_lblLockTrade->setGeometry(twips(4400, 560, 1500, 285));
    m_chkLock->setGeometry(twips(5950, 540, 300, 300));
    m_btnRequest->setGeometry(twips(kMargin, 1000, 1800, 420));
    m_btnCancel->setGeometry(twips(2040, 1000, 1800, 420));
    m_btnClose->setGeometry(twips(6360, 1000, 1800, 420));
    m_btnBid->setGeometry(twips(kMargin, 1560, kColumnWidth, 450));
    m_btnAsk->setGeometry(twips(kAskLeft, 1560, kColumnWidth, 450));
    m_lblBid->setGeometry(twips(kMargin, 2070, kColumnWidth, 480));
    m_lblAsk->setGeometry(twips(kAskLeft, 2070, kColumnWidth, 480));
    m_listBid->setGeometry(twips(kMargin, 2610, kColumnWidth, 900));
    m_listAsk->setGeometry(twips(kAskLeft, 2610, kColumnWidth, 900));
    m_lblMessage->setGeometry(twips(kMargin, 3570, 8160, 285));
    m_lblError->setGeometry(twips(kMargin, 3870, 8160, 285));

    m_frmLiquidationTrade->setGeometry(twips(kMargin, kLiquidationTop, 8160, kLiquidationHeight - 120));
    m_lblOSBuyList->setGeometry(twips(60, 60, 3900, 285));
    m_lstOpenPositionBuy->setGeometry(twips(60, 360, 3900, 1000));
    m_lblOSSellList->setGeometry(twips(4140, 60, 3900, 285));
    m_lstOpenPositionSell->setGeometry(twips(4140, 360, 3900, 1000));
    m_btnBuySellLiquidation->setGeometry(twips(60, 1420, 7980, 420));
}

void frmAddTrade::applyWords() {
    const qv::WordDict& w = m_ctx.words;
    const QString title = w.G_ReturnWords(QStringLiteral("G112"));
    setWindowTitle(title);
    // The title goes on the widget and on its frame, which differ when the window sits in a
    // sub-window.
    frameWidget()->setWindowTitle(title);
    m_lblTitle->setText(title);
    m_lblClient->setText(w.G_ReturnWords(QStringLiteral("A040")));
    m_lblLots->setText(w.G_ReturnWords(QStringLiteral("A041")));
    m_lblLockTrade->setText(w.G_ReturnWords(QStringLiteral("A193")));
    m_btnRequest->setText(w.G_ReturnWords(QStringLiteral("A043")));
    m_btnCancel->setText(w.G_ReturnWords(QStringLiteral("A044")));
    m_btnClose->setText(w.G_ReturnWords(QStringLiteral("A045")));
    const QString position = w.G_ReturnWords(QStringLiteral("G187"));
    // Each list heading combines the position word with the side word in brackets, as in "G187
    // (T003)".
    m_lblOSBuyList->setText(position + QStringLiteral(" (") + w.G_ReturnWords(QStringLiteral("T003")) +
                            QLatin1Char(')'));
    m_lblOSSellList->setText(position + QStringLiteral(" (") + w.G_ReturnWords(QStringLiteral("T004")) +
                             QLatin1Char(')'));
    m_frmLiquidationTrade->setToolTip(w.G_ReturnWords(QStringLiteral("G188")));
}

void frmAddTrade::Form_Load() {
    m_ctx.errors.guard(form(), [&] {
        // Set first, so Form_Unload knows there is something to undo.
        m_loaded = true;
        m_request = qv::RequestState::Idle;
        // This reset means showLiquidationLists takes effect only if it is called after Form_Load.
        m_liquidation = qv::LiquidationMode::Single;
        // Act_QMQuoteReply and onPriceUpdate act only while this flag is set.
        m_ctx.dealing.DealWindowOpen = true;
        applyWords();
        m_chkLock->setChecked(false);
        m_btnRequest->setEnabled(true);
        m_btnCancel->setEnabled(false);
        m_btnBid->setEnabled(false);
        m_btnAsk->setEnabled(false);
        // Only Act_AddTradeFormSetting_ViewAllOpenPos shows this button again, when both lists
        // hold positions.
        m_btnBuySellLiquidation->setVisible(false);
        m_btnBuySellLiquidation->setEnabled(false);
        m_trmAddTrade->stop();
        setFrameIcon(m_ctx.imgFolder);
        QWidget* frame = frameWidget();
        // The frame differs from the window inside a sub-window. Its close box is then watched
        // here, so unloading happens as the frame closes.
        if (frame != this) {
            frame->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                  Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
            frame->installEventFilter(this);
        }
        placeTwips(kLeft, kTop, kWidth, kHeight);
        // The size is fixed after placing; showLiquidationLists later raises it by the liquidation
        // height.
        frame->setFixedSize(frame->size());
        // This registration is how onPriceUpdate receives ticks; Form_Unload removes it.
        m_ctx.market.priceListeners().setListener(qv::PriceSlot::DealWindow, this);
        m_tmrRefreshQuote->start();
    });
}

void frmAddTrade::Form_Unload() {
    // This runs once, and only after Form_Load.
    if (!m_loaded || m_unloaded)
        return;
    // Set before anything else, so the later calls from the close event, closeWindow and the
    // destructor return at once.
    m_unloaded = true;
    m_trmAddTrade->stop();
    m_tmrRefreshQuote->stop();
    auto& listeners = m_ctx.market.priceListeners();
    // The slot is cleared only if it still points at this window, so another window's registration
    // is left in place.
    if (listeners.listener(qv::PriceSlot::DealWindow) == this)
        listeners.setListener(qv::PriceSlot::DealWindow, nullptr);
    qv::DealingState& dealing = m_ctx.dealing;
    dealing.DealWindowOpen = false;
    m_ctx.errors.guard(form(), [&] {
        const auto lots = qv::numericValue(m_txtLots->text());
        // A withdrawal goes only for a quote that needs one, over a live connection, and with lots
        // that parse.
        if (dealing.quoteNeedsWithdrawal() && m_ctx.socket.state() == qv::ClientSocket::State::Connected &&
            lots)
            CMsgSender::SendCancelQuoteRequest(m_ctx.socket, m_contract, m_ctx.session.CurrentClientCode,
                                               *lots, m_ctx.session.codePage);
    });
    // Outside the guard, so the quote state is reset even when sending the withdrawal fails.
    dealing.QuoteState = qv::QuoteMode::Nothing;
}

bool frmAddTrade::eventFilter(QObject* watched, QEvent* event) {
    // The title bar's close box: the unload rule runs as the window closes, not when it is deleted.
    if (watched == frameWidget() && event->type() == QEvent::Close)
        Form_Unload();
    return qv::ChildFrame::eventFilter(watched, event);
}

void frmAddTrade::closeWindow() {
    // Idle before unloading makes waitingOn reject any answer that arrives while the frame waits
    // for deletion.
    m_request = qv::RequestState::Idle;
    Form_Unload();
    QWidget* frame = frameWidget();
    frame->hide();
    // The frame is deleted later; the destructor's own Form_Unload call then returns at once.
    frame->deleteLater();
}

void frmAddTrade::btnClose_Click() {
    m_ctx.errors.guard(form(), [&] { closeWindow(); });
}

const CFxRecord* frmAddTrade::priceRecord() const {
    // Gives null before setContract has run or for a contract the rate dictionary lacks.
    return m_ctx.market.RateDict.find(bytes(m_contract));
}

int frmAddTrade::contractType() const {
    const CFxRecord* record = priceRecord();
    // 0 when there is no price record, and then no contract type of 1 or 2 matches.
    return record ? record->ContractType() : 0;
}

// ---- Set-up -----------------------------------------------------------------------------------

void frmAddTrade::setContract(const QString& contract, const QString& boContract, const QString& clientCode,
                              const qv::PriceButtonFace& face) {
    m_boContract = boContract;
    m_lblClientNo->setText(clientCode);
    m_contract = contract;
    m_lblContract->setText(contract);
    m_btnBid->setText(face.bidCaption);
    m_btnAsk->setText(face.askCaption);
    setBackColour(m_btnBid, face.bidColour);
    setBackColour(m_btnAsk, face.askColour);
}

void frmAddTrade::setNewDeal(double lots) {
    m_openPosition = qv::OpenPositionMode::New;
    // A lots value of 0 leaves the field as it was.
    if (lots != 0)
        m_txtLots->setText(qv::shortestText(lots));
}

void frmAddTrade::showLiquidationLists(const QStringList& buy, const QStringList& sell) {
    // Empty references are skipped, so they never reach the deal plans as positions.
    for (const QString& ref : buy)
        if (!ref.isEmpty())
            m_lstOpenPositionBuy->addItem(ref);
    for (const QString& ref : sell)
        if (!ref.isEmpty())
            m_lstOpenPositionSell->addItem(ref);
    QWidget* frame = frameWidget();
    // The liquidation height is in twips and is converted to pixels before the fixed size is
    // raised.
    frame->setFixedSize(frame->width(), frame->height() + twipsToPixels(kLiquidationHeight));
    m_liquidation = qv::LiquidationMode::Multi;
    m_btnBuySellLiquidation->setText(m_ctx.words.G_ReturnWords(QStringLiteral("C185")));
    setBackColour(m_btnBuySellLiquidation, kLiquidationYellow);
}

void frmAddTrade::Act_AddTradeFormSetting_ViewAllOpenPos(const QString& passRefNum, double passLots,
                                                         std::optional<qv::Side> passBuySellCode,
                                                         int passContractType) {
    const qv::WordDict& words = m_ctx.words;
    // m_refLots keeps the lots the window opened with; planOpenPositionDeal splits the typed lots
    // against this value.
    m_txtLots->setText(qv::shortestText(passLots));
    m_chkLock->setEnabled(false);
    m_refNum = cleanedText(passRefNum);
    m_openPosition = qv::OpenPositionMode::OnPosition;
    m_refLots = passLots;
    const QString liquidation = words.G_ReturnWords(QStringLiteral("G186"));
    m_lblTitle->setText(liquidation + QStringLiteral(" (") + words.G_ReturnWords(QStringLiteral("G187")) +
                        QStringLiteral(": ") + cleanedText(passRefNum) + QLatin1Char(')'));
    // Only the side that closes the position shows: a sell position is closed by buying, which a
    // contract of type 1 does at the ask.
    const bool typeOne = passContractType == 1;
    // A position given with no side counts as closed by buying. Type 1 sell: buying and typeOne
    // are both true, so Bid hides and the ask buys. Type 2 sell: Ask hides and the bid buys. Type
    // 1 buy: Ask hides and the bid sells.
    const bool buying = passBuySellCode != qv::Side::Buy;
    if (buying == typeOne) {
        hideControl(m_lblBid);
        hideControl(m_btnBid);
        hideControl(m_listBid);
    } else {
        hideControl(m_lblAsk);
        hideControl(m_btnAsk);
        hideControl(m_listAsk);
    }
    // The lists are read here, so showLiquidationLists must have filled them before this call.
    const int buys = m_lstOpenPositionBuy->count();
    const int sells = m_lstOpenPositionSell->count();
    const QString several =
        liquidation + QStringLiteral(" (") + words.G_ReturnWords(QStringLiteral("G188")) + QLatin1Char(')');
    const auto hideLots = [this] {
        for (QWidget* control : {static_cast<QWidget*>(m_lblLots), static_cast<QWidget*>(m_txtLots),
                                 static_cast<QWidget*>(m_lblLockTrade), static_cast<QWidget*>(m_chkLock)})
            control->setVisible(false);
    };
    // With both lists in use, all four price displays show again, undoing the hide above. The two
    // price buttons give way to the liquidation button, and the lots control hides because Request
    // fills the lots from the lists.
    if (buys > 0 && sells > 0) {
        m_lblTitle->setText(several);
        for (QWidget* control : {static_cast<QWidget*>(m_lblBid), static_cast<QWidget*>(m_lblAsk),
                                 static_cast<QWidget*>(m_listBid), static_cast<QWidget*>(m_listAsk)})
            showControl(control);
        m_btnBid->setVisible(false);
        m_btnAsk->setVisible(false);
        hideLots();
        m_btnBuySellLiquidation->setVisible(true);
    } else if (buys >= 2 || sells >= 2) {
        m_lblTitle->setText(several);
        hideLots();
    }
}
