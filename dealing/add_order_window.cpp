#include "dealing/add_order_window.h"

#include <QSignalBlocker>
#include <iterator>

#include "dealing/deal_rules.h"
#include "dealing/order_messages.h"
#include "market/market_data.h"
#include "session/client_socket.h"
#include "session/session_controller.h"
#include "session/session_state.h"
#include "shell/error_report.h"
#include "shell/units.h"
#include "shell/word_dict.h"

namespace {

using qv::twipsToPixels;

const QString kForm = QStringLiteral("frmAddOrder");
const QString kDayEndTime = QStringLiteral("DayEndTime");
const QColor kOrange(255, 128, 0);
const QColor kBlue(0, 0, 255);

qv::ErrorScope form() {
    return qv::ErrorScope::ofForm(kForm);
}

QString latin1(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

QString cleaned(const QString& text) {
    return QString(text).replace(QChar(0), QLatin1Char(' ')).trimmed();
}

std::string key(const QString& contract) {
    return cleaned(contract).toLatin1().toStdString();
}

QString colourRule(const char* selector, const char* property, const QColor& c) {
    return QStringLiteral("%1 { %2: rgb(%3, %4, %5); }")
        .arg(QLatin1String(selector), QLatin1String(property))
        .arg(c.red())
        .arg(c.green())
        .arg(c.blue());
}

QRect twips(int left, int top, int width, int height) {
    return {twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height)};
}

// The one character a comparison variable holds, or 0.
char charOf(const QString& text) {
    return text.size() == 1 ? text.at(0).toLatin1() : 0;
}

void setIfChanged(QLabel* label, const QString& text) {
    if (label->text() != text)
        label->setText(text);
}

// Client-area layout in twips.
constexpr int kMargin = 120;
constexpr int kFieldLeft = 1650;
constexpr int kFieldWidth = 1750;
constexpr int kRightLeft = 3600;
constexpr int kRowHeight = 330;

}  // namespace

frmAddOrder::frmAddOrder(qv::DealWindowContext& context, const qv::Clock& clock, QWidget* parent)
    : qv::ChildFrame(context.errors, kForm, parent), m_ctx(context), m_clock(clock) {
    createControls();
    connect(m_comboContract, &QComboBox::currentIndexChanged, this, [this] { comboContract_Click(); });
    connect(m_comboOrderType, &QComboBox::currentIndexChanged, this, [this] { comboOrderType_Click(); });
    connect(m_comboBuySell, &QComboBox::currentIndexChanged, this, [this] { comboBuySell_Click(); });
    connect(m_btnSubmit, &QPushButton::clicked, this, [this] { btnSubmit_Click(); });
    connect(m_btnClose, &QPushButton::clicked, this, [this] { btnClose_Click(); });
}

frmAddOrder::~frmAddOrder() {
    Form_Unload();
}

void frmAddOrder::createControls() {
    const auto label = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    const auto list = [this](const char* name) {
        auto* c = new QComboBox(this);
        c->setObjectName(QLatin1String(name));
        c->setEditable(false);
        return c;
    };
    const auto box = [this](const char* name) {
        auto* t = new QLineEdit(this);
        t->setObjectName(QLatin1String(name));
        return t;
    };
    const auto option = [this](const char* name) {
        auto* o = new QRadioButton(this);
        o->setObjectName(QLatin1String(name));
        return o;
    };
    const auto button = [this](const char* name) {
        auto* b = new QPushButton(this);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    m_lblTrade = label("lblTrade");
    m_lblContractCode = label("lblContractCode");
    m_comboContract = list("comboContract");
    m_lblOrderType = label("lblOrderType");
    m_comboOrderType = list("comboOrderType");
    m_lblBuySell = label("lblBuySell");
    m_comboBuySell = list("comboBuySell");
    m_optDO = option("optDO");
    m_optGTF = option("optGTF");
    m_optGTC = option("optGTC");
    m_chkLockOrder = new QCheckBox(this);
    m_chkLockOrder->setObjectName(QStringLiteral("chkLockOrder"));
    m_lblBid = label("lblBid");
    m_lblAsk = label("lblAsk");
    m_lblContractDis = label("lblContractDis");
    m_lblLots = label("lblLots");
    m_txtLots = box("txtLots");
    m_lblRate = label("lblRate");
    m_txtRate = box("txtRate");
    m_lblComparisionAction = label("lblComparisionAction");
    m_lblAdviceRate = label("lblAdviceRate");
    m_lblAskBid = label("lblAskBid");
    m_lblocoRate = label("lblocoRate");
    m_txtocoRate = box("txtocoRate");
    m_lblComparisionOCOAction = label("lblComparisionOCOAction");
    m_lblAdviceOCORate = label("lblAdviceOCORate");
    m_lblOCOAskBid = label("lblOCOAskBid");
    m_lblMessage = label("lblMessage");
    m_btnSubmit = button("btnSubmit");
    m_btnClose = button("btnClose");

    QFont title = font();
    title.setPointSize(12);
    title.setBold(true);
    m_lblTrade->setFont(title);
    QFont bold = font();
    bold.setBold(true);
    m_lblContractDis->setFont(title);
    m_lblContractDis->setStyleSheet(QStringLiteral("color: rgb(0, 0, 160);"));
    QFont price = font();
    price.setPointSize(13);
    price.setBold(true);
    for (QLabel* l : {m_lblBid, m_lblAsk}) {
        l->setFont(price);
        l->setAlignment(Qt::AlignCenter);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
    }
    for (QLabel* l : {m_lblComparisionAction, m_lblAdviceRate, m_lblComparisionOCOAction, m_lblAdviceOCORate})
        l->setFont(bold);
    m_lblComparisionAction->setAlignment(Qt::AlignCenter);
    m_lblComparisionOCOAction->setAlignment(Qt::AlignCenter);
    m_lblMessage->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
    m_lblMessage->setWordWrap(true);
    m_btnClose->setStyleSheet(colourRule("QPushButton", "background-color", kOrange));

    // Tab follows the layout: the left column's fields top to bottom, then the validity and the
    // lock on the right, then the buttons.
    QWidget* const chain[] = {m_comboContract, m_comboOrderType, m_comboBuySell, m_txtLots, m_txtRate,
                              m_txtocoRate,    m_optDO,          m_optGTF,       m_optGTC,  m_chkLockOrder,
                              m_btnSubmit,     m_btnClose};
    for (size_t i = 1; i < std::size(chain); ++i)
        setTabOrder(chain[i - 1], chain[i]);
}

void frmAddOrder::layoutControls() {
    const auto row = [](int index) { return 560 + index * 440; };
    m_lblTrade->setGeometry(twips(kMargin, 80, 3300, 380));
    m_lblContractDis->setGeometry(twips(kRightLeft, 80, 3500, 380));
    m_lblContractCode->setGeometry(twips(kMargin, row(0) + 40, 1500, 285));
    m_comboContract->setGeometry(twips(kFieldLeft, row(0), kFieldWidth, kRowHeight));
    m_lblBid->setGeometry(twips(kRightLeft, row(0) - 20, 1700, 420));
    m_lblAsk->setGeometry(twips(kRightLeft + 1800, row(0) - 20, 1700, 420));
    m_lblOrderType->setGeometry(twips(kMargin, row(1) + 40, 1500, 285));
    m_comboOrderType->setGeometry(twips(kFieldLeft, row(1), kFieldWidth, kRowHeight));
    m_optDO->setGeometry(twips(kRightLeft, row(1), 3500, kRowHeight));
    m_lblBuySell->setGeometry(twips(kMargin, row(2) + 40, 1500, 285));
    m_comboBuySell->setGeometry(twips(kFieldLeft, row(2), kFieldWidth, kRowHeight));
    m_optGTF->setGeometry(twips(kRightLeft, row(2), 3500, kRowHeight));
    m_lblLots->setGeometry(twips(kMargin, row(3) + 40, 1500, 285));
    m_txtLots->setGeometry(twips(kFieldLeft, row(3), kFieldWidth, kRowHeight));
    m_optGTC->setGeometry(twips(kRightLeft, row(3), 3500, kRowHeight));
    m_chkLockOrder->setGeometry(twips(kRightLeft, row(3), 3500, kRowHeight));
    m_lblRate->setGeometry(twips(kMargin, row(4) + 40, 1500, 285));
    m_txtRate->setGeometry(twips(kFieldLeft, row(4), kFieldWidth, kRowHeight));
    m_lblComparisionAction->setGeometry(twips(kRightLeft, row(4) + 20, 300, 285));
    m_lblAdviceRate->setGeometry(twips(kRightLeft + 360, row(4) + 20, 1700, 285));
    m_lblAskBid->setGeometry(twips(kRightLeft + 2100, row(4) + 20, 1300, 285));
    m_lblocoRate->setGeometry(twips(kMargin, row(5) + 40, 1500, 285));
    m_txtocoRate->setGeometry(twips(kFieldLeft, row(5), kFieldWidth, kRowHeight));
    m_lblComparisionOCOAction->setGeometry(twips(kRightLeft, row(5) + 20, 300, 285));
    m_lblAdviceOCORate->setGeometry(twips(kRightLeft + 360, row(5) + 20, 1700, 285));
    m_lblOCOAskBid->setGeometry(twips(kRightLeft + 2100, row(5) + 20, 1300, 285));
    m_lblMessage->setGeometry(twips(kMargin, row(6), 7000, 420));
    m_btnSubmit->setGeometry(twips(kMargin, row(7), 1800, 420));
    m_btnClose->setGeometry(twips(5300, row(7), 1800, 420));
}

void frmAddOrder::applyWords() {
    const qv::WordDict& w = m_ctx.words;
    const auto word = [&w](const char* key) { return w.G_ReturnWords(QLatin1String(key)); };
    const QString title = word("G110");
    setWindowTitle(title);
    frameWidget()->setWindowTitle(title);
    m_lblTrade->setText(title);
    m_lblContractCode->setText(word("A047"));
    m_lblOrderType->setText(word("A048"));
    m_lblBuySell->setText(word("A049"));
    m_optDO->setText(word("A050"));
    m_optGTF->setText(word("A051"));
    m_optGTC->setText(word("A052"));
    m_chkLockOrder->setText(word("A053"));
    m_lblLots->setText(word("A041"));
    m_lblRate->setText(word("A054") + QLatin1Char(':'));
    m_lblocoRate->setText(word("A115") + QLatin1Char(':'));
    m_btnSubmit->setText(word("A055"));
    m_btnClose->setText(word("A045"));
}

void frmAddOrder::Form_Load() {
    m_ctx.errors.guard(form(), [&] {
        m_loaded = true;
        m_ctx.dealing.OrderWindowOpen = true;
        l_AllowUpdate = QStringLiteral("S");
        applyWords();
        m_optDO->setChecked(true);
        m_optGTC->setVisible(false);
        m_lblocoRate->setVisible(false);
        m_txtocoRate->setVisible(false);
        setFrameIcon(m_ctx.imgFolder);
        QWidget* frame = frameWidget();
        if (frame != this) {
            frame->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                  Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
            frame->installEventFilter(this);
        }
        placeTwips(kLeft, kTop, kWidth, kHeight);
        frame->setFixedSize(frame->size());
        m_ctx.market.priceListeners().setListener(qv::PriceSlot::OrderWindow, this);
    });
}

void frmAddOrder::Form_Unload() {
    if (!m_loaded || m_unloaded)
        return;
    m_unloaded = true;
    auto& listeners = m_ctx.market.priceListeners();
    if (listeners.listener(qv::PriceSlot::OrderWindow) == this)
        listeners.setListener(qv::PriceSlot::OrderWindow, nullptr);
    m_ctx.dealing.OrderWindowOpen = false;
    l_AllowUpdate = QStringLiteral("S");
}

bool frmAddOrder::eventFilter(QObject* watched, QEvent* event) {
    // The title bar's close box: the unload rule runs as the window closes.
    if (watched == frameWidget() && event->type() == QEvent::Close)
        Form_Unload();
    return qv::ChildFrame::eventFilter(watched, event);
}

void frmAddOrder::closeWindow() {
    Form_Unload();
    QWidget* frame = frameWidget();
    frame->hide();
    frame->deleteLater();
}

const CFxRecord* frmAddOrder::priceRecord() const {
    return m_ctx.market.RateDict.find(key(l_Contract));
}

void frmAddOrder::selectEntry(QComboBox* list, int index) {
    {
        const QSignalBlocker quiet(list);
        list->setCurrentIndex(index);
    }
    if (list == m_comboContract)
        comboContract_Click();
    else if (list == m_comboOrderType)
        comboOrderType_Click();
    else if (list == m_comboBuySell)
        comboBuySell_Click();
}

void frmAddOrder::comboContract_Click() {
    m_ctx.errors.guard(form(), [&] { CAction::Act_comboContractClick_AddOrder(*this); });
}

void frmAddOrder::comboOrderType_Click() {
    m_ctx.errors.guard(form(), [&] { CAction::Act_comboOrderTypeClick_AddOrder(*this); });
}

void frmAddOrder::comboBuySell_Click() {
    m_ctx.errors.guard(form(), [&] { CAction::Act_comboBuySellClick_AddOrder(*this); });
}

void frmAddOrder::btnSubmit_Click() {
    m_ctx.errors.guard(form(), [&] { CAction::Act_CheckErrorSend_AddOrder(*this); });
}

void frmAddOrder::btnClose_Click() {
    m_ctx.errors.guard(form(), [&] { closeWindow(); });
}

void frmAddOrder::onPriceUpdate(const qv::PriceTick& tick) {
    if (!m_ctx.dealing.OrderWindowOpen || l_AllowUpdate != QLatin1String("A") || !tick.stored)
        return;
    if (l_Contract != QLatin1StringView(tick.contract.data(), static_cast<qsizetype>(tick.contract.size())))
        return;
    CAction::Act_UpdatePrice_AddOrder(*this, latin1(tick.bidText), latin1(tick.askText),
                                      latin1(tick.contract));
}

// ---- CAction ----------------------------------------------------------------------------------

namespace CAction {

namespace {

qv::ErrorScope cAction() {
    return qv::ErrorScope::ofCAction();
}

// The advice (the comparison, then its rates) for the window's present contract, side and order type.
void advise(frmAddOrder& w) {
    Act_CheckOrderAdvice_AddOrder(w, w.l_Contract, w.l_BuySell, w.l_OrderType);
    Act_DisplayAdvice_AddOrder(w);
}

void clearAdvice(frmAddOrder& w, bool oco) {
    if (oco) {
        w.lblComparisionOCOAction()->clear();
        w.lblAdviceOCORate()->clear();
        w.lblOCOAskBid()->clear();
        return;
    }
    w.lblComparisionAction()->clear();
    w.lblAdviceRate()->clear();
    w.lblAskBid()->clear();
}

QString askBidText(frmAddOrder& w, const QString& side) {
    const qv::WordDict& words = w.context().words;
    return side == QLatin1String("A") ? words.wordOr(QStringLiteral("D001"), QStringLiteral("(Ask)"))
                                      : words.wordOr(QStringLiteral("D002"), QStringLiteral("(Bid)"));
}

}  // namespace

void Act_comboContractClick_AddOrder(frmAddOrder& w) {
    qv::DealWindowContext& ctx = w.context();
    ctx.errors.guard(cAction(), [&] {
        w.l_AllowUpdate = QStringLiteral("S");
        w.l_Contract = w.comboContract()->currentText().trimmed();
        // A contract without a price shows none rather than the last contract's.
        const CFxRecord* record = w.priceRecord();
        w.lblBid()->setText(record ? qv::shortestText(record->Bid()) : QString());
        w.lblAsk()->setText(record ? qv::shortestText(record->Ask()) : QString());
        w.lblContractDis()->setText(w.l_Contract);
        advise(w);
        w.l_AllowUpdate = QStringLiteral("A");
    });
}

void Act_comboOrderTypeClick_AddOrder(frmAddOrder& w) {
    qv::DealWindowContext& ctx = w.context();
    ctx.errors.guard(cAction(), [&] {
        const int index = w.comboOrderType()->currentIndex();
        const bool oco = index == 2;
        w.lblocoRate()->setVisible(oco);
        w.txtocoRate()->setVisible(oco);
        if (oco)
            w.txtocoRate()->clear();
        if (index == 0)
            w.l_OrderType = QStringLiteral("L");
        else if (index == 1)
            w.l_OrderType = QStringLiteral("S");
        else if (oco)
            w.l_OrderType = QStringLiteral("O");
        advise(w);
    });
}

void Act_comboBuySellClick_AddOrder(frmAddOrder& w) {
    qv::DealWindowContext& ctx = w.context();
    ctx.errors.guard(cAction(), [&] {
        const bool buy = w.comboBuySell()->currentIndex() == 0;
        w.l_BuySell = buy ? QStringLiteral("B") : QStringLiteral("S");
        w.comboBuySell()->setStyleSheet(colourRule("QComboBox", "color", buy ? kBlue : kOrange));
        advise(w);
    });
}

void Act_UpdatePrice_AddOrder(frmAddOrder& w, const QString& passBid, const QString& passAsk,
                              const QString& passContract) {
    qv::DealWindowContext& ctx = w.context();
    ctx.errors.guard(cAction(), [&] {
        if (ctx.market.RateDict.contains(key(passContract))) {
            setIfChanged(w.lblBid(), passBid);
            setIfChanged(w.lblAsk(), passAsk);
        }
        advise(w);
    });
}

void Act_CheckOrderAdvice_AddOrder(frmAddOrder& w, const QString& passContract, const QString& passBuySell,
                                   const QString& passOrderType) {
    qv::DealWindowContext& ctx = w.context();
    ctx.errors.guard(cAction(), [&] {
        const CFxRecord* record = ctx.market.RateDict.find(key(passContract));
        const auto comparisons = qv::orderComparisons(record ? record->ContractType() : 0,
                                                      charOf(passBuySell), charOf(passOrderType));
        if (!comparisons)
            return;
        w.l_ComparisonAction = QString(QLatin1Char(comparisons->main.sign));
        w.l_ComparisonRate = QString(QLatin1Char(comparisons->main.side));
        if (comparisons->oco) {
            w.l_ComparisonOCOAction = QString(QLatin1Char(comparisons->oco->sign));
            w.l_ComparisonOCORate = QString(QLatin1Char(comparisons->oco->side));
        }
    });
}

void Act_DisplayAdvice_AddOrder(frmAddOrder& w) {
    qv::DealWindowContext& ctx = w.context();
    ctx.errors.guard(cAction(), [&] {
        const double distance = qv::minimumOrderDistance(ctx.session.SystemParamDict,
                                                         ctx.market.ContractDict.find(key(w.l_Contract)));
        w.l_AllowUpdate = QStringLiteral("S");
        const bool oco = w.l_OrderType == QLatin1String("O");
        qv::OrderComparisons comparisons{{charOf(w.l_ComparisonAction), charOf(w.l_ComparisonRate)}, {}};
        if (oco)
            comparisons.oco = qv::Comparison{charOf(w.l_ComparisonOCOAction), charOf(w.l_ComparisonOCORate)};
        const QLabel* measured = w.l_ComparisonRate == QLatin1String("A")   ? w.lblAsk()
                                 : w.l_ComparisonRate == QLatin1String("B") ? w.lblBid()
                                                                            : nullptr;
        const auto price = measured ? qv::numericValue(measured->text()) : std::nullopt;
        const auto rates = price ? qv::adviceRates(comparisons, *price, distance) : std::nullopt;
        if (!rates) {
            // Nothing to measure from: no advice rather than one worked out from zero.
            clearAdvice(w, false);
            clearAdvice(w, true);
        } else {
            setIfChanged(w.lblComparisionAction(), w.l_ComparisonAction);
            setIfChanged(w.lblAdviceRate(), qv::shortestText(rates->main));
            setIfChanged(w.lblAskBid(), askBidText(w, w.l_ComparisonRate));
            if (oco && rates->oco) {
                setIfChanged(w.lblComparisionOCOAction(), w.l_ComparisonOCOAction);
                setIfChanged(w.lblAdviceOCORate(), qv::shortestText(*rates->oco));
                setIfChanged(w.lblOCOAskBid(), askBidText(w, w.l_ComparisonRate));
            } else {
                clearAdvice(w, true);
            }
        }
        w.l_AllowUpdate = QStringLiteral("A");
    });
}

void Act_CheckErrorSend_AddOrder(frmAddOrder& w) {
    qv::DealWindowContext& ctx = w.context();
    ctx.errors.guard(cAction(), [&] {
        w.lblMessage()->clear();
        const bool onPosition = w.l_IsOpenPos != QLatin1String("N");
        const CFxRecord* record = w.priceRecord();
        qv::OrderEntry entry;
        entry.lotsText = w.txtLots()->text();
        entry.rateText = w.txtRate()->text();
        entry.ocoRateText = w.txtocoRate()->text();
        entry.orderType = charOf(w.l_OrderType);
        entry.main = {charOf(w.l_ComparisonAction), charOf(w.l_ComparisonRate)};
        entry.oco = {charOf(w.l_ComparisonOCOAction), charOf(w.l_ComparisonOCORate)};
        entry.adviceText = w.lblAdviceRate()->text();
        entry.ocoAdviceText = w.lblAdviceOCORate()->text();
        if (record)
            entry.priceDecimals = record->PriceDecimalPlace();
        entry.onOpenPosition = onPosition;
        entry.positionLots = w.l_RefNumLots;
        const qv::OrderCheckResult checked = qv::checkOrderEntry(ctx.errors, entry);
        if (checked.check == qv::OrderCheck::Invalid) {
            w.lblMessage()->setText(ctx.words.G_ReturnWords(QStringLiteral("M170")));
            return;
        }
        const QString mode = w.optDO()->isChecked()    ? QStringLiteral("D")
                             : w.optGTC()->isChecked() ? QStringLiteral("C")
                             : w.optGTF()->isChecked() ? QStringLiteral("G")
                                                       : QString();
        if (checked.check == qv::OrderCheck::AbovePositionLots) {
            const QString limitText = QLatin1String(frmAddOrder::kLotsLimitText);
            w.lblMessage()->setText(w.context().words.wordOr(QStringLiteral("D003"), limitText.trimmed()) +
                                    QLatin1Char(' ') + qv::shortestText(w.l_RefNumLots));
            return;
        }
        const CContractInfo* info = ctx.market.ContractDict.find(key(w.l_Contract));
        qv::AddOrderRequest request;
        request.ClientCode = ctx.session.CurrentClientCode;
        request.OrderTypeCode = w.l_OrderType;
        request.ContractFx = w.l_Contract;
        request.BuySellCode = w.l_BuySell;
        request.Lots = checked.lots;
        request.Rate = checked.rate;
        request.ExpiryMode = mode;
        request.BoContractCode =
            info ? latin1(qv::CleanText<10>(info->BoContractCode()).view()) : w.l_Contract;
        request.isLockTrade =
            !onPosition && w.chkLockOrder()->isChecked() ? QStringLiteral("Y") : QStringLiteral("N");
        request.RefNum = onPosition ? w.l_RefNum : QString();
        request.OCOStopRate = w.l_OrderType == QLatin1String("O") ? checked.ocoRate : 0.0;
        request.TriggerOrder = 0;
        // A good-till-cancelled order has no expiry, so it needs no day end.
        const qv::SystemParamDictionary& params = ctx.session.SystemParamDict;
        const QTime dayEnd = mode == QLatin1String("C")
                                 ? QTime(0, 0)
                                 : qv::dayEndTime(params.contains(kDayEndTime)
                                                      ? std::optional<QString>(params.value(kDayEndTime))
                                                      : std::nullopt);
        CMsgSender::SendAddNewOrderRequest(ctx.socket, request, qv::G_CalSystemTime(w.clock(), ctx.session),
                                           dayEnd, ctx.session.codePage);
        w.closeWindow();
    });
}

}  // namespace CAction
