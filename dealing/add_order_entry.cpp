// The order window's entry: the handlers of its three lists, the live prices of its contract, the
// advice (where the rate must lie and the rate it must not pass) and OK with its checks and the
// order request 1525.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "dealing/add_order_window.h"
#include "dealing/deal_rules.h"
#include "dealing/order_messages.h"
#include "dealing/window_support.h"
#include "market/market_data.h"
#include "session/session_controller.h"
#include "session/session_state.h"
#include "shell/error_report.h"
#include "shell/word_dict.h"

using namespace qv::window_support;

namespace {

// Key of the system parameter holding the day end, looked up only when the order is not
// good-till-cancelled.
const QString kDayEndTime = QStringLiteral("DayEndTime");
// Text colour of the Buy/Sell list for a sell; kBlue below is the colour for a buy.
const QColor kOrange(255, 128, 0);
const QColor kBlue(0, 0, 255);

// Every handler below runs its body under this scope through m_ctx.errors.guard.
qv::ErrorScope cAction() {
    return qv::ErrorScope::ofCAction();
}

// The form of a contract name used for every RateDict and ContractDict lookup in this file: the
// cleaned text as bytes.
std::string key(const QString& contract) {
    return bytes(cleanedText(contract));
}

// For example, kBlue gives "QComboBox { color: rgb(0, 0, 255); }".
QString textColour(const QColor& c) {
    return QStringLiteral("QComboBox { color: rgb(%1, %2, %3); }").arg(c.red()).arg(c.green()).arg(c.blue());
}

// A tick that repeats the text a label already shows leaves the label untouched.
void setIfChanged(QLabel* label, const QString& text) {
    if (label->text() != text)
        label->setText(text);
}

}  // namespace

// ---- The lists --------------------------------------------------------------------------------

void frmAddOrder::Act_comboContractClick_AddOrder() {
    m_ctx.errors.guard(cAction(), [&] {
        // Ticks are held while the contract changes so onPriceUpdate cannot write the old
        // contract's price into the labels halfway; the last step allows them again.
        m_updates = qv::UpdateMode::Held;
        m_contract = m_comboContract->currentText().trimmed();
        // A contract without a price shows none rather than the last contract's.
        const CFxRecord* record = priceRecord();
        m_lblBid->setText(record ? qv::shortestText(record->Bid()) : QString());
        m_lblAsk->setText(record ? qv::shortestText(record->Ask()) : QString());
        m_lblContractDis->setText(m_contract);
        // The advice is worked out from the new contract and the prices just shown, or cleared
        // when those labels are empty.
        advise();
        m_updates = qv::UpdateMode::Allowed;
    });
}

void frmAddOrder::Act_comboOrderTypeClick_AddOrder() {
    m_ctx.errors.guard(cAction(), [&] {
        // Index 0 is Limit, 1 is Stop and 2 is OCO; any other index keeps the previous order type
        // but still hides the OCO rate.
        const int index = m_comboOrderType->currentIndex();
        const bool oco = index == 2;
        m_lblocoRate->setVisible(oco);
        m_txtocoRate->setVisible(oco);
        // The OCO rate box is emptied each time OCO is chosen, so no rate typed earlier is sent
        // unseen.
        if (oco)
            m_txtocoRate->clear();
        if (index == 0)
            m_orderType = qv::OrderType::Limit;
        else if (index == 1)
            m_orderType = qv::OrderType::Stop;
        else if (oco)
            m_orderType = qv::OrderType::Oco;
        advise();
    });
}

void frmAddOrder::Act_comboBuySellClick_AddOrder() {
    m_ctx.errors.guard(cAction(), [&] {
        // Index 0 is Buy; anything else counts as Sell.
        const bool buy = m_comboBuySell->currentIndex() == 0;
        m_side = buy ? qv::Side::Buy : qv::Side::Sell;
        m_comboBuySell->setStyleSheet(textColour(buy ? kBlue : kOrange));
        advise();
    });
}

// ---- Live prices ------------------------------------------------------------------------------

void frmAddOrder::onPriceUpdate(const qv::PriceTick& tick) {
    // Ticks are dropped while the window is closed, while updates are held or when the tick was
    // not stored.
    if (!m_ctx.dealing.OrderWindowOpen || m_updates != qv::UpdateMode::Allowed || !tick.stored)
        return;
    // The name is compared as a Latin-1 view, so ticks of other contracts cost no QString.
    if (m_contract != QLatin1StringView(tick.contract.data(), static_cast<qsizetype>(tick.contract.size())))
        return;
    Act_UpdatePrice_AddOrder(latin1(tick.bidText), latin1(tick.askText), latin1(tick.contract));
}

void frmAddOrder::Act_UpdatePrice_AddOrder(const QString& passBid, const QString& passAsk,
                                           const QString& passContract) {
    m_ctx.errors.guard(cAction(), [&] {
        // The prices are shown only for a contract still in RateDict, but the advice is recomputed
        // either way.
        if (m_ctx.market.RateDict.contains(key(passContract))) {
            setIfChanged(m_lblBid, passBid);
            setIfChanged(m_lblAsk, passAsk);
        }
        advise();
    });
}

// ---- The advice -------------------------------------------------------------------------------

void frmAddOrder::advise() {
    // Order matters: the check sets m_comparison and m_ocoComparison, which the display then
    // reads.
    Act_CheckOrderAdvice_AddOrder(m_contract, m_side, m_orderType);
    Act_DisplayAdvice_AddOrder();
}

void frmAddOrder::Act_CheckOrderAdvice_AddOrder(const QString& passContract,
                                                std::optional<qv::Side> passBuySell,
                                                std::optional<qv::OrderType> passOrderType) {
    m_ctx.errors.guard(cAction(), [&] {
        // Until both a side and an order type are chosen, the comparisons keep whatever they held
        // before.
        if (!passBuySell || !passOrderType)
            return;
        const CFxRecord* record = m_ctx.market.RateDict.find(key(passContract));
        const qv::OrderComparisons comparisons =
            qv::orderComparisons(record ? record->ContractType() : 0, *passBuySell, *passOrderType);
        m_comparison = comparisons.main;
        if (comparisons.oco)
            m_ocoComparison = comparisons.oco;
    });
}

void frmAddOrder::Act_DisplayAdvice_AddOrder() {
    m_ctx.errors.guard(cAction(), [&] {
        const double distance = qv::minimumOrderDistance(m_ctx.session.SystemParamDict,
                                                         m_ctx.market.ContractDict.find(key(m_contract)));
        // Held here as well, so a tick arriving while the advice labels are rewritten does not
        // start another update.
        m_updates = qv::UpdateMode::Held;
        const bool oco = m_orderType == qv::OrderType::Oco;
        // The advice is measured from the Ask label when the comparison is on the ask side,
        // otherwise from the Bid label, and from neither when there is no comparison.
        const QLabel* measured = !m_comparison                                   ? nullptr
                                 : m_comparison->side == qv::ComparisonSide::Ask ? m_lblAsk
                                                                                 : m_lblBid;
        const auto price = measured ? qv::numericValue(measured->text()) : std::nullopt;
        if (!price) {
            // Nothing to measure from: no advice rather than one worked out from zero.
            clearAdvice(false);
            clearAdvice(true);
        } else {
            // The OCO comparison is passed only for an OCO order.
            const qv::OrderComparisons comparisons{*m_comparison, oco ? m_ocoComparison : std::nullopt};
            const qv::AdviceRates rates = qv::adviceRates(comparisons, *price, distance);
            setIfChanged(m_lblComparisionAction, qv::comparisonSign(m_comparison->action));
            setIfChanged(m_lblAdviceRate, qv::shortestText(rates.main));
            setIfChanged(m_lblAskBid, askBidText(m_comparison->side));
            if (rates.oco) {
                setIfChanged(m_lblComparisionOCOAction, qv::comparisonSign(m_ocoComparison->action));
                setIfChanged(m_lblAdviceOCORate, qv::shortestText(*rates.oco));
                setIfChanged(m_lblOCOAskBid, askBidText(m_comparison->side));
            } else {
                clearAdvice(true);
            }
        }
        m_updates = qv::UpdateMode::Allowed;
    });
}

// True clears the OCO row of the advice, false the main row.
void frmAddOrder::clearAdvice(bool oco) {
    if (oco) {
        m_lblComparisionOCOAction->clear();
        m_lblAdviceOCORate->clear();
        m_lblOCOAskBid->clear();
        return;
    }
    m_lblComparisionAction->clear();
    m_lblAdviceRate->clear();
    m_lblAskBid->clear();
}

QString frmAddOrder::askBidText(qv::ComparisonSide side) const {
    const qv::WordDict& words = m_ctx.words;
    // The dictionary words D001 and D002, falling back to "(Ask)" and "(Bid)".
    return side == qv::ComparisonSide::Ask ? words.wordOr(QStringLiteral("D001"), QStringLiteral("(Ask)"))
                                           : words.wordOr(QStringLiteral("D002"), QStringLiteral("(Bid)"));
}

// ---- OK ---------------------------------------------------------------------------------------

std::optional<qv::ExpiryMode> frmAddOrder::expiryMode() const {
    // The first checked of Day, good-till-cancelled and good-till-Friday wins; with none checked
    // there is no expiry mode.
    if (m_optDO->isChecked())
        return qv::ExpiryMode::Day;
    if (m_optGTC->isChecked())
        return qv::ExpiryMode::GoodTillCancelled;
    if (m_optGTF->isChecked())
        return qv::ExpiryMode::GoodTillFriday;
    return std::nullopt;
}

void frmAddOrder::Act_CheckErrorSend_AddOrder() {
    m_ctx.errors.guard(cAction(), [&] {
        // Cleared first, so an entry that passes leaves no message from an earlier attempt.
        m_lblMessage->clear();
        const bool onPosition = m_openPosition == qv::OpenPositionMode::OnPosition;
        const CFxRecord* record = priceRecord();
        qv::OrderEntry entry;
        entry.lotsText = m_txtLots->text();
        entry.rateText = m_txtRate->text();
        entry.ocoRateText = m_txtocoRate->text();
        entry.orderType = m_orderType;
        entry.main = m_comparison;
        entry.oco = m_ocoComparison;
        entry.adviceText = m_lblAdviceRate->text();
        entry.ocoAdviceText = m_lblAdviceOCORate->text();
        if (record)
            entry.priceDecimals = record->PriceDecimalPlace();
        entry.onOpenPosition = onPosition;
        entry.positionLots = m_refNumLots;
        // The check parses the typed lots and rates and compares them with the advice texts shown,
        // so the advice must be current before OK.
        const qv::OrderCheckResult checked = qv::checkOrderEntry(m_ctx.errors, entry);
        // A comparison is only worked out once a side and an order type are chosen, so an entry
        // that passes has both.
        if (checked.check == qv::OrderCheck::Invalid || !m_side || !m_orderType) {
            // The entry stays open with message M170; nothing is sent.
            m_lblMessage->setText(m_ctx.words.G_ReturnWords(QStringLiteral("M170")));
            return;
        }
        const std::optional<qv::ExpiryMode> mode = expiryMode();
        // For example, with 5 lots on the position the message reads the D003 word followed by "
        // 5", and the window stays open.
        if (checked.check == qv::OrderCheck::AbovePositionLots) {
            const QString limitText = QLatin1String(kLotsLimitText);
            m_lblMessage->setText(m_ctx.words.wordOr(QStringLiteral("D003"), limitText.trimmed()) +
                                  QLatin1Char(' ') + qv::shortestText(m_refNumLots));
            return;
        }
        const CContractInfo* info = m_ctx.market.ContractDict.find(key(m_contract));
        qv::AddOrderRequest request;
        request.ClientCode = m_ctx.session.CurrentClientCode;
        request.OrderTypeCode = *m_orderType;
        request.ContractFx = m_contract;
        request.BuySellCode = *m_side;
        request.Lots = checked.lots;
        request.Rate = checked.rate;
        request.ExpiryMode = mode;
        // The back-office code is taken from the contract's info, trimmed to at most 10
        // characters; without info the contract name is sent.
        request.BoContractCode = info ? latin1(qv::CleanText<10>(info->BoContractCode()).view()) : m_contract;
        // A lock applies only to an order not placed on a position, and a reference number is sent
        // only for one that is.
        request.isLockTrade = !onPosition && m_chkLockOrder->isChecked();
        request.RefNum = onPosition ? m_refNum : QString();
        // The OCO stop rate is 0 for every type but OCO.
        request.OCOStopRate = m_orderType == qv::OrderType::Oco ? checked.ocoRate : 0.0;
        request.TriggerOrder = 0;
        // A good-till-cancelled order has no expiry, so it needs no day end.
        const qv::SystemParamDictionary& params = m_ctx.session.SystemParamDict;
        // Without a DayEndTime parameter, dayEndTime is given no value; a missing expiry mode
        // still takes this branch.
        const QTime dayEnd = mode == qv::ExpiryMode::GoodTillCancelled
                                 ? QTime(0, 0)
                                 : qv::dayEndTime(params.contains(kDayEndTime)
                                                      ? std::optional<QString>(params.value(kDayEndTime))
                                                      : std::nullopt);
        CMsgSender::SendAddNewOrderRequest(m_ctx.socket, request, qv::G_CalSystemTime(m_clock, m_ctx.session),
                                           dayEnd, m_ctx.session.codePage);
        // The window closes only after the request is sent; every failed check above returns first
        // and leaves it open.
        closeWindow();
    });
}
