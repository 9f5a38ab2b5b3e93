// The deal window's quote: Request and its lots check, the server's three answers (auto quote 12, no
// dealer 110, a dealer's price 801), the live prices of an auto quote and its time-out, Cancel, and
// the repaint tick of the prices.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "dealing/add_trade_window.h"
#include "dealing/window_support.h"
#include "market/market_data.h"
#include "session/client_socket.h"
#include "session/session_state.h"
#include "shell/error_report.h"
#include "shell/rate_text.h"
#include "shell/word_dict.h"

using namespace qv::window_support;

namespace {

// Shown as it stands, without a word dictionary lookup, when the server answers that no dealer can
// quote.
const QString kNoQuoteManager = QStringLiteral("No Quote Manager available");
// Key of the system parameter that sets the auto quote's time-out; when the session's parameters
// lack it, the quote runs with no time-out.
const QString kRollingPriceOutTime = QStringLiteral("RollingPriceOutTime");

// The button and timer handlers report errors under the form's scope, the Act_ routines under the
// C-action scope.
qv::ErrorScope form() {
    return qv::ErrorScope::ofForm(QStringLiteral("frmAddTrade"));
}

qv::ErrorScope cAction() {
    return qv::ErrorScope::ofCAction();
}

}  // namespace

// ---- Request and Cancel -----------------------------------------------------------------------

void frmAddTrade::btnRequest_Click() {
    // In multi-liquidation the typed lots are replaced by the listed positions' absolute lots
    // summed: positions of 2 and -3 lots give 5. If a listed position is no longer held, the
    // refusal shows and no quote is asked.
    m_ctx.errors.guard(form(), [&] {
        if (m_liquidation == qv::LiquidationMode::Multi) {
            const auto lots = listedLots();
            if (!lots)
                return showRefusal(lots.refusal());
            m_txtLots->setText(qv::shortestText(*lots));
        }
        Act_RequestClick_AddTrade();
    });
}

void frmAddTrade::Act_RequestClick_AddTrade() {
    m_ctx.errors.guard(cAction(), [&] {
        // A refusal or expiry text from an earlier attempt is cleared first, so only this
        // attempt's outcome shows.
        m_lblError->clear();
        // When the lots text gives no usable lots, message M169 shows and the field is emptied for
        // a new entry.
        const auto lots = qv::requestLots(m_ctx.errors, m_txtLots->text());
        if (!lots) {
            m_lblError->setText(m_ctx.words.G_ReturnWords(QStringLiteral("M169")));
            m_txtLots->clear();
            m_txtLots->setFocus();
            return;
        }
        // A contract with no price record or a status other than "A" sends nothing and leaves the
        // window idle, without a message.
        const CFxRecord* record = priceRecord();
        if (!record || record->status().view() != "A")
            return;
        // QuoteAsked is what waitingOn needs before any answer is taken. The lots and lock
        // controls are locked before the request goes, so they cannot change while the quote is
        // outstanding.
        m_request = qv::RequestState::QuoteAsked;
        m_btnCancel->setEnabled(true);
        m_btnRequest->setEnabled(false);
        m_txtLots->setEnabled(false);
        m_chkLock->setEnabled(false);
        CMsgSender::SendQuoteRequest(m_ctx.socket, m_contract, m_ctx.session.CurrentClientCode, *lots,
                                     m_ctx.session.codePage);
    });
}

void frmAddTrade::btnCancel_Click() {
    m_ctx.errors.guard(form(), [&] {
        Act_CancelClick_AddTrade();
        m_trmAddTrade->stop();
    });
}

void frmAddTrade::Act_CancelClick_AddTrade() {
    m_ctx.errors.guard(cAction(), [&] {
        // Without a connection there is nobody to tell; the window still returns to idle.
        if (m_ctx.dealing.quoteNeedsWithdrawal() &&
            m_ctx.socket.state() == qv::ClientSocket::State::Connected)
            CMsgSender::SendCancelQuoteRequest(
                m_ctx.socket, cleanedText(m_contract), m_ctx.session.CurrentClientCode,
                qv::numericValue(m_txtLots->text()).value_or(0), m_ctx.session.codePage);
        m_lblError->clear();
        returnToIdle();
    });
}

void frmAddTrade::returnToIdle() {
    // Idle makes waitingOn reject late answers, and QuoteMode::Nothing makes onPriceUpdate ignore
    // ticks. clearQuote empties the stored prices, so a deal attempted now finds no rate.
    m_request = qv::RequestState::Idle;
    m_lblMessage->clear();
    m_ctx.dealing.QuoteState = qv::QuoteMode::Nothing;
    clearQuote();
    setDealButtonsEnabled(false);
    m_btnCancel->setEnabled(false);
    m_btnRequest->setEnabled(true);
    m_txtLots->setEnabled(true);
    // The lock box is offered again only for a new deal; a deal on a listed position keeps it
    // disabled.
    m_chkLock->setEnabled(m_openPosition == qv::OpenPositionMode::New);
}

void frmAddTrade::trmAddTrade_Timer() {
    m_ctx.errors.guard(form(), [&] {
        Act_CancelClick_AddTrade();
        // The timer repeats unless stopped, so it is stopped once the quote has been withdrawn.
        m_trmAddTrade->stop();
        // The quote ran out while the user watched: the window (until the next request) and the
        // journal say so, rather than the price buttons only greying out.
        const QString expired = m_ctx.words.G_ReturnWords(QStringLiteral("A172"));
        // Set after Act_CancelClick_AddTrade, because that call clears the error label.
        m_lblError->setText(expired);
        // The journal callback is optional and is called only when set.
        if (m_ctx.note)
            m_ctx.note(m_contract + QStringLiteral(": ") + expired);
    });
}

// ---- The server's answers ---------------------------------------------------------------------

// A late answer for a window that was cancelled, closed or opened on another contract is not this
// window's quote.
bool frmAddTrade::waitingOn(const std::string& replyContract) const {
    return m_request == qv::RequestState::QuoteAsked && cleanedText(m_contract) == latin1(replyContract);
}

void frmAddTrade::Act_QM_AutoQuoteReply(const CQuoteReply& reply) {
    m_ctx.errors.guard(cAction(), [&] {
        if (!waitingOn(reply.ContractID()))
            return;
        // From here on onPriceUpdate passes live ticks for this contract to the window.
        m_ctx.dealing.QuoteState = qv::QuoteMode::Auto;
        const qv::SystemParamDictionary& params = m_ctx.session.SystemParamDict;
        std::optional<int> interval;
        // rollingPriceOutTime may give no interval, and then no time-out starts either.
        if (params.contains(kRollingPriceOutTime))
            interval = qv::rollingPriceOutTime(params.value(kRollingPriceOutTime));
        const QString live = m_ctx.words.G_ReturnWords(QStringLiteral("A171"));
        m_lblMessage->setText(live);
        if (interval)
            startQuoteTimeOut(*interval, live);
        // The "live" message and any time-out are already running when this check fails; the
        // window then shows no price and keeps the deal buttons disabled.
        const CFxRecord* record = priceRecord();
        if (!record || record->status().view() != "A")
            return;
        qv::RateText bid;
        qv::RateText ask;
        // Both prices are formatted to the record's own decimal places.
        bid.format(record->Bid(), record->PriceDecimalPlace());
        ask.format(record->Ask(), record->PriceDecimalPlace());
        Act_UpdatePrice_AddTrade(bid.view(), ask.view(), bytes(m_contract), record->quoteRefText().view());
        bool ok = false;
        // m_quotedBid was just set by showQuote, unless the rate dictionary lookup skipped it. The
        // deal buttons open only on a bid that parses to a positive number, for example "1.2345".
        const double shown = latin1(m_quotedBid).toDouble(&ok);
        if (ok && shown > 0) {
            setDealButtonsEnabled(true);
        } else {
            m_btnBid->setEnabled(false);
            m_btnAsk->setEnabled(false);
        }
    });
}

void frmAddTrade::Act_NoQuoteManager() {
    m_ctx.errors.guard(cAction(), [&] {
        // Only a window that has asked for a quote shows the message. The request stays
        // outstanding, so Cancel still withdraws it.
        if (m_request != qv::RequestState::QuoteAsked)
            return;
        m_ctx.dealing.QuoteState = qv::QuoteMode::Manager;
        m_lblError->setText(kNoQuoteManager);
    });
}

void frmAddTrade::Act_QMQuoteReply(const CQMQuoteReply& reply) {
    m_ctx.errors.guard(cAction(), [&] {
        // This handler also requires the dealing state to say a deal window is open.
        if (!m_ctx.dealing.DealWindowOpen || !waitingOn(reply.ContractID()))
            return;
        m_ctx.dealing.QuoteState = qv::QuoteMode::Manager;
        if (reply.Action() == 'A') {
            if (!priceRecord())
                return;
            // A dealer's price carries no quote reference, so showQuote clears the stored one. No
            // time-out is started for it.
            const QByteArray bid = qv::shortestText(reply.Bid()).toLatin1();
            const QByteArray ask = qv::shortestText(reply.Ask()).toLatin1();
            showQuote(std::string_view(bid.constData(), size_t(bid.size())),
                      std::string_view(ask.constData(), size_t(ask.size())), std::string_view());
            setDealButtonsEnabled(true);
        } else if (reply.Action() == 'R') {
            // The dealer refused: the window is idle again and a new request can go.
            m_trmAddTrade->stop();
            // No cancel message is sent, since the dealer has already closed the request.
            returnToIdle();
        }
    });
}

// ---- Live prices ------------------------------------------------------------------------------

void frmAddTrade::onPriceUpdate(const qv::PriceTick& tick) {
    const qv::DealingState& dealing = m_ctx.dealing;
    // Ticks reach the window only during an auto quote, while the window is open, and only for
    // ticks marked stored.
    if (dealing.QuoteState != qv::QuoteMode::Auto || !dealing.DealWindowOpen || !tick.stored)
        return;
    // The tick's contract must equal m_contract exactly; unlike waitingOn, no cleaning is applied.
    if (m_request != qv::RequestState::QuoteAsked ||
        m_contract != QLatin1StringView(tick.contract.data(), static_cast<qsizetype>(tick.contract.size())))
        return;
    Act_UpdatePrice_AddTrade(tick);
}

void frmAddTrade::Act_UpdatePrice_AddTrade(std::string_view passBid, std::string_view passAsk,
                                           std::string_view passContract, std::string_view passQuoteRef) {
    m_ctx.errors.guard(cAction(), [&] {
        // Prices show only when the cleaned contract is in the rate dictionary.
        if (m_ctx.market.RateDict.contains(qv::CleanText<10>(passContract).view()))
            showQuote(passBid, passAsk, passQuoteRef);
    });
}

void frmAddTrade::Act_UpdatePrice_AddTrade(const qv::PriceTick& tick) {
    // Unlike the text overload, a tick is shown without the rate dictionary check.
    m_ctx.errors.guard(cAction(), [&] { showQuote(tick.bidText, tick.askText, tick.quoteRef); });
}

void frmAddTrade::showQuote(std::string_view bid, std::string_view ask, std::string_view quoteRef) {
    // These stored texts are the rates planDeal and planLiquidation parse, so a deal goes at the
    // last shown price and quote reference.
    m_quotedBid.assign(bid);
    m_quotedAsk.assign(ask);
    m_lblBid->setText(bid);
    m_lblAsk->setText(ask);
    m_listBid->pushFront(bid);
    m_listAsk->pushFront(ask);
    m_quoteRef.assign(quoteRef);
}

void frmAddTrade::clearQuote() {
    m_quotedBid.clear();
    m_quotedAsk.clear();
    m_lblBid->clear();
    m_lblAsk->clear();
    // The histories are not emptied: each gets an empty entry on top.
    m_listBid->pushFront(std::string_view());
    m_listAsk->pushFront(std::string_view());
}

void frmAddTrade::setDealButtonsEnabled(bool enabled) {
    m_btnBid->setEnabled(enabled);
    m_btnAsk->setEnabled(enabled);
    // The liquidation button follows the price buttons, so it is usable only while a price is
    // shown.
    m_btnBuySellLiquidation->setEnabled(enabled);
}

// ---- The time-out and the repaint tick --------------------------------------------------------

void frmAddTrade::showSecondsLeft() {
    // The countdown shows only while a time-out is running with a message to append to.
    if (!m_trmAddTrade->isActive() || m_quoteWords.isEmpty())
        return;
    // A coarse timer may be scheduled a little past its interval; the count never starts above it.
    const int remaining = std::clamp(m_trmAddTrade->remainingTime(), 0, m_trmAddTrade->interval());
    // Seconds round up: 9001 ms shows 10, 9000 shows 9, and 0 shows 0.
    const int left = (remaining + 999) / 1000;
    // The label is rewritten only when the whole-second count changes, not on every refresh tick.
    if (left == m_secondsShown)
        return;
    m_secondsShown = left;
    m_lblMessage->setText(m_quoteWords + QStringLiteral(" (") + QString::number(left) + QLatin1Char(' ') +
                          m_ctx.words.G_ReturnWords(QStringLiteral("A173")) + QLatin1Char(')'));
}

void frmAddTrade::startQuoteTimeOut(int ms, const QString& words) {
    m_quoteWords = words;
    // -1 never equals a computed count, so the first call always writes the label.
    m_secondsShown = -1;
    m_trmAddTrade->setInterval(ms);
    m_trmAddTrade->start();
    showSecondsLeft();
}

void frmAddTrade::tmrRefreshQuote_Timer() {
    // Each refresh tick both advances the countdown and repaints the four price displays.
    showSecondsLeft();
    m_lblBid->refresh();
    m_lblAsk->refresh();
    m_listBid->refresh();
    m_listAsk->refresh();
}
