#include "dealing/add_trade_window.h"

#include <QIcon>
#include <QMdiSubWindow>
#include <algorithm>
#include <cmath>

#include "market/market_data.h"
#include "session/client_socket.h"
#include "session/session_state.h"
#include "shell/error_report.h"
#include "shell/units.h"
#include "shell/word_dict.h"
#include "trading/trading_tables.h"

namespace {

using qv::twipsToPixels;

const QString kForm = QStringLiteral("frmAddTrade");

const QColor kOrange(255, 128, 0);
const QColor kLiquidationYellow(255, 255, 128);

QString latin1(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

std::string bytes(const QString& text) {
    return text.toLatin1().toStdString();
}

// NULs as blanks, trimmed.
std::string cleaned(std::string_view raw) {
    return qv::cleanText(raw);
}

QString cleanedText(const QString& text) {
    return QString(text).replace(QChar(0), QLatin1Char(' ')).trimmed();
}

void setBackColour(QPushButton* button, const QColor& colour) {
    button->setStyleSheet(QStringLiteral("background-color: rgb(%1, %2, %3);")
                              .arg(colour.red())
                              .arg(colour.green())
                              .arg(colour.blue()));
}

QRect twips(int left, int top, int width, int height) {
    return {twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height)};
}

// The rate a price text stands for: its numeric value, or nothing when it has none to deal on.
std::optional<double> rateOf(std::string_view text) {
    bool ok = false;
    const double value = latin1(text).trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value) || value <= 0)
        return std::nullopt;
    return value;
}

qv::ErrorScope form() {
    return qv::ErrorScope::ofForm(kForm);
}

// Client-area layout in twips.
constexpr int kMargin = 120;
constexpr int kColumnWidth = 4020;
constexpr int kAskLeft = kMargin + kColumnWidth + 120;
constexpr int kLiquidationTop = 4200;
constexpr int kLiquidationHeight = 2040;

}  // namespace

frmAddTrade::frmAddTrade(qv::DealWindowContext& context, QWidget* parent)
    : qv::ChildFrame(context.errors, kForm, parent), m_ctx(context) {
    createControls();
    m_quotedBid.reserve(48);
    m_quotedAsk.reserve(48);
    l_QuoteRef.reserve(130);
    m_trmAddTrade.setObjectName(QStringLiteral("trmAddTrade"));
    m_trmAddTrade.setInterval(10000);
    connect(&m_trmAddTrade, &QTimer::timeout, this, [this] { trmAddTrade_Timer(); });
    m_tmrRefreshQuote.setObjectName(QStringLiteral("tmrRefreshQuote"));
    m_tmrRefreshQuote.setInterval(kRefreshMs);
    connect(&m_tmrRefreshQuote, &QTimer::timeout, this, [this] { tmrRefreshQuote_Timer(); });
    connect(m_btnRequest, &QPushButton::clicked, this, [this] { btnRequest_Click(); });
    connect(m_btnCancel, &QPushButton::clicked, this, [this] { btnCancel_Click(); });
    connect(m_btnClose, &QPushButton::clicked, this, [this] { btnClose_Click(); });
    connect(m_btnBid, &QPushButton::clicked, this, [this] { btnBid_Click(); });
    connect(m_btnAsk, &QPushButton::clicked, this, [this] { btnAsk_Click(); });
    connect(m_btnBuySellLiquidation, &QPushButton::clicked, this, [this] { btnBuySellLiquidation_Click(); });
    connect(m_txtLots, &QLineEdit::returnPressed, this, [this] {
        if (m_btnRequest->isEnabled())
            btnRequest_Click();
    });
}

frmAddTrade::~frmAddTrade() {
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
    frameWidget()->setWindowTitle(title);
    m_lblTitle->setText(title);
    m_lblClient->setText(w.G_ReturnWords(QStringLiteral("A040")));
    m_lblLots->setText(w.G_ReturnWords(QStringLiteral("A041")));
    m_lblLockTrade->setText(w.G_ReturnWords(QStringLiteral("A193")));
    m_btnRequest->setText(w.G_ReturnWords(QStringLiteral("A043")));
    m_btnCancel->setText(w.G_ReturnWords(QStringLiteral("A044")));
    m_btnClose->setText(w.G_ReturnWords(QStringLiteral("A045")));
    const QString position = w.G_ReturnWords(QStringLiteral("G187"));
    m_lblOSBuyList->setText(position + QStringLiteral(" (") + w.G_ReturnWords(QStringLiteral("T003")) +
                            QLatin1Char(')'));
    m_lblOSSellList->setText(position + QStringLiteral(" (") + w.G_ReturnWords(QStringLiteral("T004")) +
                             QLatin1Char(')'));
    m_frmLiquidationTrade->setToolTip(w.G_ReturnWords(QStringLiteral("G188")));
}

void frmAddTrade::Form_Load() {
    m_ctx.errors.guard(form(), [&] {
        m_loaded = true;
        l_Request = QStringLiteral("S");
        l_MultiLiquidation = false;
        m_ctx.dealing.DealWindowOpen = true;
        applyWords();
        m_chkLock->setChecked(false);
        m_btnRequest->setEnabled(true);
        m_btnCancel->setEnabled(false);
        m_btnBid->setEnabled(false);
        m_btnAsk->setEnabled(false);
        m_btnBuySellLiquidation->setVisible(false);
        m_btnBuySellLiquidation->setEnabled(false);
        m_trmAddTrade.stop();
        setFrameIcon(m_ctx.imgFolder);
        QWidget* frame = frameWidget();
        if (frame != this) {
            frame->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                  Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
            frame->installEventFilter(this);
        }
        placeTwips(kLeft, kTop, kWidth, kHeight);
        frame->setFixedSize(frame->size());
        m_ctx.market.priceListeners().setListener(qv::PriceSlot::DealWindow, this);
        m_tmrRefreshQuote.start();
    });
}

void frmAddTrade::Form_Unload() {
    if (!m_loaded || m_unloaded)
        return;
    m_unloaded = true;
    m_trmAddTrade.stop();
    m_tmrRefreshQuote.stop();
    auto& listeners = m_ctx.market.priceListeners();
    if (listeners.listener(qv::PriceSlot::DealWindow) == this)
        listeners.setListener(qv::PriceSlot::DealWindow, nullptr);
    qv::DealingState& dealing = m_ctx.dealing;
    dealing.DealWindowOpen = false;
    m_ctx.errors.guard(form(), [&] {
        const auto lots = qv::numericValue(m_txtLots->text());
        if (dealing.quoteNeedsWithdrawal() && m_ctx.socket.state() == qv::ClientSocket::State::Connected &&
            lots)
            CMsgSender::SendCancelQuoteRequest(m_ctx.socket, l_Contract, m_ctx.session.CurrentClientCode,
                                               *lots, m_ctx.session.codePage);
    });
    dealing.QuoteState = qv::QuoteMode::Nothing;
}

bool frmAddTrade::eventFilter(QObject* watched, QEvent* event) {
    // The title bar's close box: the unload rule runs as the window closes, not when it is deleted.
    if (watched == frameWidget() && event->type() == QEvent::Close)
        Form_Unload();
    return qv::ChildFrame::eventFilter(watched, event);
}

void frmAddTrade::closeWindow() {
    l_Request = QStringLiteral("S");
    Form_Unload();
    QWidget* frame = frameWidget();
    frame->hide();
    frame->deleteLater();
}

const CFxRecord* frmAddTrade::priceRecord() const {
    const std::string key = bytes(l_Contract);
    return m_ctx.market.RateDict.find(key);
}

int frmAddTrade::contractType() const {
    const CFxRecord* record = priceRecord();
    return record ? record->ContractType() : 0;
}

void frmAddTrade::setPriceButtons(const qv::PriceButtonFace& face) {
    m_btnBid->setText(face.bidCaption);
    m_btnAsk->setText(face.askCaption);
    setBackColour(m_btnBid, face.bidColour);
    setBackColour(m_btnAsk, face.askColour);
}

void frmAddTrade::showLiquidationLists(const QStringList& buy, const QStringList& sell) {
    for (const QString& ref : buy)
        if (!ref.isEmpty())
            m_lstOpenPositionBuy->addItem(ref);
    for (const QString& ref : sell)
        if (!ref.isEmpty())
            m_lstOpenPositionSell->addItem(ref);
    QWidget* frame = frameWidget();
    frame->setFixedSize(frame->width(), frame->height() + twipsToPixels(kLiquidationHeight));
    l_MultiLiquidation = true;
    m_btnBuySellLiquidation->setText(m_ctx.words.G_ReturnWords(QStringLiteral("C185")));
    setBackColour(m_btnBuySellLiquidation, kLiquidationYellow);
}

void frmAddTrade::showQuote(std::string_view bid, std::string_view ask, std::string_view quoteRef) {
    m_quotedBid.assign(bid);
    m_quotedAsk.assign(ask);
    m_lblBid->setText(bid);
    m_lblAsk->setText(ask);
    m_listBid->pushFront(bid);
    m_listAsk->pushFront(ask);
    l_QuoteRef.assign(quoteRef);
}

void frmAddTrade::clearQuote() {
    m_quotedBid.clear();
    m_quotedAsk.clear();
    m_lblBid->clear();
    m_lblAsk->clear();
    m_listBid->pushFront(std::string_view());
    m_listAsk->pushFront(std::string_view());
}

void frmAddTrade::setDealButtonsEnabled(bool enabled) {
    m_btnBid->setEnabled(enabled);
    m_btnAsk->setEnabled(enabled);
    m_btnBuySellLiquidation->setEnabled(enabled);
}

void frmAddTrade::onPriceUpdate(const qv::PriceTick& tick) {
    const qv::DealingState& dealing = m_ctx.dealing;
    if (dealing.QuoteState != qv::QuoteMode::Auto || !dealing.DealWindowOpen || !tick.stored)
        return;
    if (l_Request != QLatin1Char('A') ||
        l_Contract != QLatin1StringView(tick.contract.data(), static_cast<qsizetype>(tick.contract.size())))
        return;
    CAction::Act_UpdatePrice_AddTrade(*this, tick);
}

// ---- Buttons ----------------------------------------------------------------------------------

void frmAddTrade::btnRequest_Click() {
    m_ctx.errors.guard(form(), [&] {
        if (l_MultiLiquidation) {
            double sum = 0;
            for (const QStringList& refs : {listed(m_lstOpenPositionBuy), listed(m_lstOpenPositionSell)})
                for (const QString& ref : refs) {
                    const auto held = listedPosition(ref);
                    if (!held)
                        return showRefusal(positionGone(ref));
                    sum += std::fabs(held->lots);
                }
            m_txtLots->setText(qv::shortestText(sum));
        }
        CAction::Act_RequestClick_AddTrade(*this);
    });
}

void frmAddTrade::btnCancel_Click() {
    m_ctx.errors.guard(form(), [&] {
        CAction::Act_CancelClick_AddTrade(*this);
        m_trmAddTrade.stop();
    });
}

void frmAddTrade::trmAddTrade_Timer() {
    m_ctx.errors.guard(form(), [&] {
        CAction::Act_CancelClick_AddTrade(*this);
        m_trmAddTrade.stop();
        // The quote ran out while the user watched: the window (until the next request) and the
        // journal say so, rather than the price buttons only greying out.
        const QString expired = m_ctx.words.G_ReturnWords(QStringLiteral("A172"));
        m_lblError->setText(expired);
        if (m_ctx.note)
            m_ctx.note(l_Contract + QStringLiteral(": ") + expired);
    });
}

void frmAddTrade::showSecondsLeft() {
    if (!m_trmAddTrade.isActive() || m_quoteWords.isEmpty())
        return;
    // A coarse timer may be scheduled a little past its interval; the count never starts above it.
    const int remaining = std::clamp(m_trmAddTrade.remainingTime(), 0, m_trmAddTrade.interval());
    const int left = (remaining + 999) / 1000;
    if (left == m_secondsShown)
        return;
    m_secondsShown = left;
    m_lblMessage->setText(m_quoteWords + QStringLiteral(" (") + QString::number(left) + QLatin1Char(' ') +
                          m_ctx.words.G_ReturnWords(QStringLiteral("A173")) + QLatin1Char(')'));
}

void frmAddTrade::startQuoteTimeOut(int ms, const QString& words) {
    m_quoteWords = words;
    m_secondsShown = -1;
    m_trmAddTrade.setInterval(ms);
    m_trmAddTrade.start();
    showSecondsLeft();
}

void frmAddTrade::tmrRefreshQuote_Timer() {
    showSecondsLeft();
    m_lblBid->refresh();
    m_lblAsk->refresh();
    m_listBid->refresh();
    m_listAsk->refresh();
}

void frmAddTrade::btnClose_Click() {
    m_ctx.errors.guard(form(), [&] { closeWindow(); });
}

void frmAddTrade::btnBid_Click() {
    m_ctx.errors.guard(form(), [&] { deal('B'); });
}

void frmAddTrade::btnAsk_Click() {
    m_ctx.errors.guard(form(), [&] { deal('A'); });
}

// ---- Deals ------------------------------------------------------------------------------------

void frmAddTrade::deal(char button) {
    if (refuseSuspended())
        return;
    CAction::Act_CheckBuySell_AddTrade(*this, l_Contract, button);
    const auto requests = planDeal(button);
    if (!requests)
        return showRefusal(requests.refusal());
    send(*requests);
    closeWindow();
}

// The deal does not go: the window says why and stays as it is, so the user can cancel or close it.
void frmAddTrade::showRefusal(const qv::Refused& refused) {
    m_lblError->setText(qv::refusalText(m_ctx.words, refused));
}

// A suspension reaches the deal window only as a price it no longer gets, so the quote on screen can
// outlive it: a deal on a contract that lost its price or is no longer active is refused as a quote
// request is, nothing is sent, and the window goes back to idle for a new request.
bool frmAddTrade::refuseSuspended() {
    const CFxRecord* record = priceRecord();
    if (record && record->status().view() == "A")
        return false;
    CAction::Act_CancelClick_AddTrade(*this);
    m_trmAddTrade.stop();
    return true;
}

QStringList frmAddTrade::listed(const QListWidget* list) const {
    QStringList refs;
    for (int i = 0; i < list->count(); ++i)
        refs << list->item(i)->text();
    return refs;
}

std::vector<qv::PositionLine> frmAddTrade::openPositions() const {
    qv::RecordTable& table = m_ctx.tables.OpenPositionTable();
    table.clearFilter();
    const int ref = qv::col(qv::PositionField::RefNum);
    const int contract = qv::col(qv::PositionField::ContractFx);
    const int side = qv::col(qv::PositionField::BuySellCode);
    const int lots = qv::col(qv::PositionField::Lots);
    const auto text = [&](size_t row, int col) {
        const qv::FieldValue& v = table.valueAt(row, col);
        return v.isText() ? cleaned(v.text()) : std::string();
    };
    std::vector<qv::PositionLine> positions;
    for (size_t row = 0; row < table.recordCount(); ++row) {
        const qv::FieldValue& held = table.valueAt(row, lots);
        positions.push_back({text(row, ref), text(row, contract), text(row, side),
                             held.isNull() || held.isText() ? 0.0 : held.number()});
    }
    return positions;
}

std::optional<qv::PositionLine> frmAddTrade::listedPosition(const QString& refNum) const {
    const std::string ref = cleaned(bytes(refNum));
    for (qv::PositionLine& p : openPositions())
        if (p.refNum == ref)
            return p;
    return std::nullopt;
}

qv::Refused frmAddTrade::positionGone(const QString& refNum) {
    return {qv::DealRefusal::PositionGone, cleanedText(refNum)};
}

qv::AddTradeRequest frmAddTrade::request(const qv::TradeLeg& leg, const QString& contract,
                                         const QString& side, double rate) const {
    qv::AddTradeRequest r;
    r.ClientCode = m_ctx.session.CurrentClientCode;
    r.ContractFx = contract;
    r.BuySellCode = side;
    r.Lots = leg.lots;
    r.Rate = rate;
    r.BoContractCode = l_BoContract;
    r.isLockTrade = QString(QLatin1Char(leg.isLockTrade));
    r.RefNum = latin1(leg.refNum);
    r.QuoteRef = l_QuoteRef;
    return r;
}

// Every request of the deal is made and checked before the first goes, so a deal is either sent
// whole or not at all.
qv::Outcome<std::vector<qv::AddTradeRequest>> frmAddTrade::planDeal(char button) const {
    const QString side = l_TradeBuySell;
    if (side != QLatin1String("B") && side != QLatin1String("S"))
        return qv::Refused{qv::DealRefusal::NoSide, {}};
    const auto rate = rateOf(button == 'B' ? m_quotedBid : m_quotedAsk);
    if (!rate)
        return qv::Refused{qv::DealRefusal::NoPrice, {}};
    const char lock = m_chkLock->isChecked() ? 'Y' : 'N';
    const double lots = qv::numericValue(m_txtLots->text()).value_or(0);

    std::vector<qv::AddTradeRequest> requests;
    if (l_IsOpenPos == QLatin1String("N")) {
        for (const qv::TradeLeg& leg :
             qv::planNewTrade(lots, lock, bytes(side), bytes(l_Contract), openPositions()))
            requests.push_back(request(leg, l_Contract, side, *rate));
    } else if (l_MultiLiquidation) {
        const bool buyList = qv::buttonClosesBuyList(contractType(), button);
        for (const QString& ref : listed(buyList ? m_lstOpenPositionBuy : m_lstOpenPositionSell)) {
            const auto p = listedPosition(ref);
            if (!p)
                return positionGone(ref);
            requests.push_back(
                request({std::fabs(p->lots), p->refNum, 'N'}, latin1(p->contract), side, *rate));
        }
    } else {
        // The split is by the lots the window was opened with, whatever the position holds now: a
        // position an order cut meanwhile is closed as far as it goes, and only lots typed beyond
        // the window's own are a new locked deal, never lots the user did not ask for.
        const auto p = listedPosition(l_RefNum);
        if (!p)
            return positionGone(l_RefNum);
        for (const qv::TradeLeg& leg : qv::planOpenPositionDeal(lots, l_RefLots, p->refNum, lock))
            requests.push_back(request(leg, l_Contract, side, *rate));
    }
    for (const qv::AddTradeRequest& r : requests)
        if (!(r.Lots > 0) || !std::isfinite(r.Lots))
            return qv::Refused{qv::DealRefusal::NoLots, {}};
    return requests;
}

void frmAddTrade::send(const std::vector<qv::AddTradeRequest>& requests) {
    for (const qv::AddTradeRequest& r : requests)
        CMsgSender::SendAddNewTradeRequest(m_ctx.socket, r, m_ctx.session.codePage);
}

void frmAddTrade::btnBuySellLiquidation_Click() {
    m_ctx.errors.guard(form(), [&] {
        if (l_MultiLiquidation && refuseSuspended())
            return;
        // Outside multi-liquidation the button only closes the window.
        const auto requests =
            l_MultiLiquidation ? planLiquidation() : qv::Outcome(std::vector<qv::AddTradeRequest>());
        if (!requests)
            return showRefusal(requests.refusal());
        send(*requests);
        closeWindow();
    });
}

// Each side deals at the price the contract type gives it, as the price buttons do: type 1 buys at
// the ask and sells at the bid, type 2 buys at the bid and sells at the ask. The sell list is bought
// back first, then the buy list sold.
qv::Outcome<std::vector<qv::AddTradeRequest>> frmAddTrade::planLiquidation() const {
    const int type = contractType();
    std::vector<qv::AddTradeRequest> requests;
    for (const auto& [list, side] :
         {std::pair{m_lstOpenPositionSell, "B"}, std::pair{m_lstOpenPositionBuy, "S"}}) {
        const QStringList refs = listed(list);
        if (refs.isEmpty())
            continue;
        const bool onBid = qv::priceButtonForSide(type, side[0]) == 'B';
        const auto rate = rateOf(onBid ? m_quotedBid : m_quotedAsk);
        if (!rate)
            return qv::Refused{qv::DealRefusal::NoPrice, {}};
        for (const QString& ref : refs) {
            const auto p = listedPosition(ref);
            if (!p)
                return positionGone(ref);
            requests.push_back(request({std::fabs(p->lots), p->refNum, 'N'}, latin1(p->contract),
                                       QLatin1String(side), *rate));
        }
    }
    return requests;
}

// ---- CAction ----------------------------------------------------------------------------------

namespace CAction {

void Act_RequestClick_AddTrade(frmAddTrade& w) {
    qv::DealWindowContext& ctx = w.context();
    ctx.errors.guard(qv::ErrorScope::ofCAction(), [&] {
        w.lblError()->clear();
        const auto lots = qv::requestLots(ctx.errors, w.txtLots()->text());
        if (!lots) {
            w.lblError()->setText(ctx.words.G_ReturnWords(QStringLiteral("M169")));
            w.txtLots()->clear();
            w.txtLots()->setFocus();
            return;
        }
        const CFxRecord* record = w.priceRecord();
        if (!record || record->status().view() != "A")
            return;
        w.l_Request = QStringLiteral("A");
        w.btnCancel()->setEnabled(true);
        w.btnRequest()->setEnabled(false);
        w.txtLots()->setEnabled(false);
        w.chkLock()->setEnabled(false);
        CMsgSender::SendQuoteRequest(ctx.socket, w.l_Contract, ctx.session.CurrentClientCode, *lots,
                                     ctx.session.codePage);
    });
}

void Act_CancelClick_AddTrade(frmAddTrade& w) {
    qv::DealWindowContext& ctx = w.context();
    ctx.errors.guard(qv::ErrorScope::ofCAction(), [&] {
        // Without a connection there is nobody to tell; the window still returns to idle.
        if (ctx.dealing.quoteNeedsWithdrawal() && ctx.socket.state() == qv::ClientSocket::State::Connected)
            CMsgSender::SendCancelQuoteRequest(
                ctx.socket, cleanedText(w.l_Contract), ctx.session.CurrentClientCode,
                qv::numericValue(w.txtLots()->text()).value_or(0), ctx.session.codePage);
        w.l_Request = QStringLiteral("S");
        w.lblMessage()->clear();
        w.lblError()->clear();
        ctx.dealing.QuoteState = qv::QuoteMode::Nothing;
        w.clearQuote();
        w.setDealButtonsEnabled(false);
        w.btnCancel()->setEnabled(false);
        w.btnRequest()->setEnabled(true);
        w.txtLots()->setEnabled(true);
        w.chkLock()->setEnabled(w.l_IsOpenPos.isEmpty() || w.l_IsOpenPos == QLatin1String("N"));
    });
}

void Act_CheckBuySell_AddTrade(frmAddTrade& w, const QString& tmpContract, char tmpBidAsk) {
    qv::DealWindowContext& ctx = w.context();
    ctx.errors.guard(qv::ErrorScope::ofCAction(), [&] {
        const CFxRecord* record = ctx.market.RateDict.find(bytes(cleanedText(tmpContract)));
        if (record)
            w.l_TradeBuySell = qv::sideForButton(record->ContractType(), tmpBidAsk, w.l_TradeBuySell);
    });
}

void Act_UpdatePrice_AddTrade(frmAddTrade& w, std::string_view passBid, std::string_view passAsk,
                              std::string_view passContract, std::string_view passQuoteRef) {
    qv::DealWindowContext& ctx = w.context();
    ctx.errors.guard(qv::ErrorScope::ofCAction(), [&] {
        if (ctx.market.RateDict.contains(qv::CleanText<10>(passContract).view()))
            w.showQuote(passBid, passAsk, passQuoteRef);
    });
}

void Act_UpdatePrice_AddTrade(frmAddTrade& w, const qv::PriceTick& tick) {
    w.context().errors.guard(qv::ErrorScope::ofCAction(),
                             [&] { w.showQuote(tick.bidText, tick.askText, tick.quoteRef); });
}

}  // namespace CAction
