// The deal window's deals: the side a price button deals, the requests 1535 of a new deal (opposite
// positions closed first), of one open position and of the listed positions, the liquidation
// button, and the refusals that send nothing (a suspended contract, no price, no side, a position no
// longer held, no lots).
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <cmath>

#include "dealing/add_trade_window.h"
#include "dealing/window_support.h"
#include "market/market_data.h"
#include "session/client_socket.h"
#include "session/session_state.h"
#include "shell/error_report.h"
#include "shell/word_dict.h"
#include "trading/trading_tables.h"

using namespace qv::window_support;

namespace {

qv::ErrorScope form() {
    return qv::ErrorScope::ofForm(QStringLiteral("frmAddTrade"));
}

// The rate a price text stands for: its numeric value, or nothing when it has none to deal on.
std::optional<double> rateOf(std::string_view text) {
    bool ok = false;
    const double value = latin1(text).trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value) || value <= 0)
        return std::nullopt;
    return value;
}

}  // namespace

void frmAddTrade::btnBid_Click() {
    m_ctx.errors.guard(form(), [&] { deal(qv::PriceButton::Bid); });
}

void frmAddTrade::btnAsk_Click() {
    m_ctx.errors.guard(form(), [&] { deal(qv::PriceButton::Ask); });
}

void frmAddTrade::Act_CheckBuySell_AddTrade(const QString& tmpContract, qv::PriceButton tmpBidAsk) {
    m_ctx.errors.guard(qv::ErrorScope::ofCAction(), [&] {
        const CFxRecord* record = m_ctx.market.RateDict.find(bytes(cleanedText(tmpContract)));
        if (!record)
            return;
        if (const auto side = qv::sideForButton(record->ContractType(), tmpBidAsk))
            m_side = side;
    });
}

void frmAddTrade::deal(qv::PriceButton button) {
    if (refuseSuspended())
        return;
    Act_CheckBuySell_AddTrade(m_contract, button);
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
    Act_CancelClick_AddTrade();
    m_trmAddTrade->stop();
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
        return v.isText() ? qv::cleanText(v.text()) : std::string();
    };
    std::vector<qv::PositionLine> positions;
    for (size_t row = 0; row < table.recordCount(); ++row) {
        const qv::FieldValue& held = table.valueAt(row, lots);
        positions.push_back({text(row, ref), text(row, contract), qv::sideFromCode(text(row, side)),
                             held.isNull() || held.isText() ? 0.0 : held.number()});
    }
    return positions;
}

std::optional<qv::PositionLine> frmAddTrade::listedPosition(const QString& refNum) const {
    const std::string ref = qv::cleanText(bytes(refNum));
    for (qv::PositionLine& p : openPositions())
        if (p.refNum == ref)
            return p;
    return std::nullopt;
}

qv::Refused frmAddTrade::positionGone(const QString& refNum) {
    return {qv::DealRefusal::PositionGone, cleanedText(refNum)};
}

qv::Outcome<double> frmAddTrade::listedLots() const {
    double sum = 0;
    for (const QStringList& refs : {listed(m_lstOpenPositionBuy), listed(m_lstOpenPositionSell)})
        for (const QString& ref : refs) {
            const auto held = listedPosition(ref);
            if (!held)
                return positionGone(ref);
            sum += std::fabs(held->lots);
        }
    return sum;
}

qv::AddTradeRequest frmAddTrade::request(const qv::TradeLeg& leg, const QString& contract, qv::Side side,
                                         double rate) const {
    qv::AddTradeRequest r;
    r.ClientCode = m_ctx.session.CurrentClientCode;
    r.ContractFx = contract;
    r.BuySellCode = side;
    r.Lots = leg.lots;
    r.Rate = rate;
    r.BoContractCode = m_boContract;
    r.isLockTrade = leg.locked;
    r.RefNum = latin1(leg.refNum);
    r.QuoteRef = m_quoteRef;
    return r;
}

// Every request of the deal is made and checked before the first goes, so a deal is either sent
// whole or not at all.
qv::Outcome<std::vector<qv::AddTradeRequest>> frmAddTrade::planDeal(qv::PriceButton button) const {
    if (!m_side)
        return qv::Refused{qv::DealRefusal::NoSide, {}};
    const qv::Side side = *m_side;
    const auto rate = rateOf(button == qv::PriceButton::Bid ? m_quotedBid : m_quotedAsk);
    if (!rate)
        return qv::Refused{qv::DealRefusal::NoPrice, {}};
    const bool lock = m_chkLock->isChecked();
    const double lots = qv::numericValue(m_txtLots->text()).value_or(0);

    std::vector<qv::AddTradeRequest> requests;
    if (m_openPosition == qv::OpenPositionMode::New) {
        for (const qv::TradeLeg& leg : qv::planNewTrade(lots, lock, side, bytes(m_contract), openPositions()))
            requests.push_back(request(leg, m_contract, side, *rate));
    } else if (m_liquidation == qv::LiquidationMode::Multi) {
        const bool buyList = qv::buttonClosesBuyList(contractType(), button);
        for (const QString& ref : listed(buyList ? m_lstOpenPositionBuy : m_lstOpenPositionSell)) {
            const auto p = listedPosition(ref);
            if (!p)
                return positionGone(ref);
            requests.push_back(
                request({std::fabs(p->lots), p->refNum, false}, latin1(p->contract), side, *rate));
        }
    } else {
        // The split is by the lots the window was opened with, whatever the position holds now: a
        // position an order cut meanwhile is closed as far as it goes, and only lots typed beyond
        // the window's own are a new locked deal, never lots the user did not ask for.
        const auto p = listedPosition(m_refNum);
        if (!p)
            return positionGone(m_refNum);
        for (const qv::TradeLeg& leg : qv::planOpenPositionDeal(lots, m_refLots, p->refNum, lock))
            requests.push_back(request(leg, m_contract, side, *rate));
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
        const bool multi = m_liquidation == qv::LiquidationMode::Multi;
        if (multi && refuseSuspended())
            return;
        // Outside multi-liquidation the button only closes the window.
        const auto requests = multi ? planLiquidation() : qv::Outcome(std::vector<qv::AddTradeRequest>());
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
         {std::pair{m_lstOpenPositionSell, qv::Side::Buy}, std::pair{m_lstOpenPositionBuy, qv::Side::Sell}}) {
        const QStringList refs = listed(list);
        if (refs.isEmpty())
            continue;
        const bool onBid = qv::priceButtonForSide(type, side) == qv::PriceButton::Bid;
        const auto rate = rateOf(onBid ? m_quotedBid : m_quotedAsk);
        if (!rate)
            return qv::Refused{qv::DealRefusal::NoPrice, {}};
        for (const QString& ref : refs) {
            const auto p = listedPosition(ref);
            if (!p)
                return positionGone(ref);
            requests.push_back(
                request({std::fabs(p->lots), p->refNum, false}, latin1(p->contract), side, *rate));
        }
    }
    return requests;
}
