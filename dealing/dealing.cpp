#include "dealing/dealing.h"

#include "dealing/deal_outcome.h"
#include "market/market_data.h"
#include "protocol/dispatch.h"
#include "session/session_state.h"
#include "shell/error_report.h"
#include "shell/msgbox_window.h"
#include "shell/rate_text.h"
#include "shell/word_dict.h"
#include "trading/list_window_common.h"

namespace qv {

namespace {

const QString kNoQuoteManager = QStringLiteral("No Quote Manager available");
const QString kRollingPriceOutTime = QStringLiteral("RollingPriceOutTime");

QString latin1(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

QString cleaned(const QString& text) {
    return QString(text).replace(QChar(0), QLatin1Char(' ')).trimmed();
}

// Whether a reply names the contract the window is waiting on.
bool waitingOn(const frmAddTrade* window, const std::string& replyContract) {
    return window && window->l_Request == QLatin1String("A") &&
           cleaned(window->l_Contract) == latin1(replyContract);
}

}  // namespace

void takeOpenPosition(frmAddTrade& window, const QString& passRefNum, double passLots) {
    window.txtLots()->setText(shortestText(passLots));
    window.chkLock()->setEnabled(false);
    window.l_RefNum = cleaned(passRefNum);
    window.l_IsOpenPos = QStringLiteral("Y");
    window.l_RefLots = passLots;
}

Dealing::Dealing(SessionState& session, MarketData& market, TradingTables& tables, const WordDict& words,
                 ErrorReporter& errors, ClientSocket& socket, MessageWindow& messages, QString imgFolder)
    : m_context{m_state, session, market, tables, words, errors, socket, std::move(imgFolder)},
      m_messages(messages),
      m_openPositionSetting([](frmAddTrade& window, const QString& refNum, double lots, const QString&,
                               const QString&, bool) { takeOpenPosition(window, refNum, lots); }) {}

frmAddTrade* Dealing::openDealWindow() const {
    if (!m_state.DealWindowOpen || !m_windows.dealWindow)
        return nullptr;
    frmAddTrade* window = m_windows.dealWindow();
    return window && !window->isUnloaded() ? window : nullptr;
}

void Dealing::registerMessages(MessageDispatcher& dispatcher) {
    dispatcher.on(msg::AutoQuote, decodeQuoteReply, [this](const CQuoteReply& reply) {
        m_quoteReply = reply;
        CAction::Act_QM_AutoQuoteReply(*this, openDealWindow(), m_quoteReply);
    });
    dispatcher.on(msg::NoQuoteManager,
                  [this](const FieldReader&) { CAction::Act_NoQuoteManager(*this, openDealWindow()); });
    dispatcher.on(msg::DealerQuote, decodeQMQuoteReply, [this](const CQMQuoteReply& reply) {
        m_qmQuoteReply = reply;
        CAction::Act_QMQuoteReply(*this, openDealWindow(), m_qmQuoteReply);
    });
    dispatcher.on(msg::AddTradeReply, [this](const FieldReader& body) {
        CAction::Act_AddTradeReply(*this, decodeAddTradeReply(body, m_context.session.codePage));
    });
    dispatcher.on(msg::PositionNotice, decodePosChange, [this](const CPosChange& notice) {
        m_posChange = notice;
        CAction::Act_PosChangeReminder(*this, m_posChange);
    });
}

}  // namespace qv

namespace CAction {

using namespace qv;

void Act_Click_PriceFeed(Dealing& dealing, const QString& gridContract, const PriceFeedClick& click) {
    DealWindowContext& ctx = dealing.context();
    ctx.errors.guard(qv::ErrorScope::ofCAction(), [&] {
        const bool openPosition = click.IsOpenPos != QLatin1String("N");
        const QString contract = !click.passOpenPosContract.isEmpty() || openPosition
                                     ? cleaned(click.passOpenPosContract)
                                     : gridContract.trimmed();
        const Dealing::Windows& windows = dealing.windows();
        if (dealing.state().DealWindowOpen) {
            if (frmAddTrade* open = windows.dealWindow())
                open->l_Request = QStringLiteral("S");
            windows.unloadDealWindow();
        } else if (windows.dealWindow()) {
            // A window that closed itself is only deleted when control returns to the event loop;
            // until then it must not be shown again unloaded. Every opening gets a fresh window.
            windows.unloadDealWindow();
        }
        const std::string key = contract.toLatin1().toStdString();
        const CFxRecord* price = ctx.market.RateDict.find(key);
        if (!price || price->status().view() != "A")
            return;
        // A price for a contract whose details never came: no deal window can be set up for it, and
        // the message window says so; the client meets this, it is no fault of the terminal.
        const CContractInfo* info = ctx.market.ContractDict.find(key);
        if (!info)
            return dealing.messages().showMessage(
                refusalText(ctx.words, {DealRefusal::NoContractRecord, contract}));
        const int contractType = price->ContractType();
        const QString typeText = QString::number(contractType);

        frmAddTrade& window = windows.showDealWindow();
        if (openPosition) {
            dealing.openPositionSetting()(window, click.passRefNum, click.passLots, click.passBuySellCode,
                                          typeText, false);
        } else {
            window.l_IsOpenPos = QStringLiteral("N");
            if (click.passLots != 0)
                window.txtLots()->setText(shortestText(click.passLots));
        }
        window.l_BoContract = latin1(CleanText<10>(info->BoContractCode()).view());
        window.lblClientNo()->setText(cleaned(ctx.session.CurrentClientCode));
        window.l_Contract = contract;
        window.lblContract()->setText(contract);
        window.setPriceButtons(priceButtonFace(ctx.words.G_ReturnWords(QStringLiteral("C086")),
                                               ctx.words.G_ReturnWords(QStringLiteral("C087")), info->CCY1(),
                                               info->CCY2(), info->RateDisplayNotationCode(), contractType));
        if (click.open_position_liquidation_mode) {
            window.showLiquidationLists(click.open_position_buy.value_or(QStringList()),
                                        click.open_position_sell.value_or(QStringList()));
            dealing.openPositionSetting()(window, click.passRefNum, click.passLots, click.passBuySellCode,
                                          typeText, false);
        }
    });
}

void Act_QM_AutoQuoteReply(Dealing& dealing, frmAddTrade* w, const CQuoteReply& reply) {
    DealWindowContext& ctx = dealing.context();
    ctx.errors.guard(qv::ErrorScope::ofCAction(), [&] {
        // A late answer for a window that was cancelled, closed or opened on another contract is
        // not this window's quote.
        if (!waitingOn(w, reply.ContractID()))
            return;
        ctx.dealing.QuoteState = QuoteMode::Auto;
        const SystemParamDictionary& params = ctx.session.SystemParamDict;
        std::optional<int> interval;
        if (params.contains(kRollingPriceOutTime)) {
            interval = rollingPriceOutTime(params.value(kRollingPriceOutTime));
            w->l_RollingPriceOutTime = interval.value_or(0);
        }
        const QString live = ctx.words.G_ReturnWords(QStringLiteral("A171"));
        w->lblMessage()->setText(live);
        if (interval)
            w->startQuoteTimeOut(*interval, live);
        const CFxRecord* record = w->priceRecord();
        if (!record || record->status().view() != "A")
            return;
        RateText bid;
        RateText ask;
        bid.format(record->Bid(), record->PriceDecimalPlace());
        ask.format(record->Ask(), record->PriceDecimalPlace());
        const std::string contract = w->l_Contract.toLatin1().toStdString();
        Act_UpdatePrice_AddTrade(*w, bid.view(), ask.view(), contract, record->quoteRefText().view());
        bool ok = false;
        const double shown = latin1(w->quotedBid()).toDouble(&ok);
        if (ok && shown > 0) {
            w->setDealButtonsEnabled(true);
        } else {
            w->btnBid()->setEnabled(false);
            w->btnAsk()->setEnabled(false);
        }
    });
}

void Act_NoQuoteManager(Dealing& dealing, frmAddTrade* w) {
    DealWindowContext& ctx = dealing.context();
    ctx.errors.guard(qv::ErrorScope::ofCAction(), [&] {
        if (!w || w->l_Request != QLatin1String("A"))
            return;
        ctx.dealing.QuoteState = QuoteMode::Manager;
        w->lblError()->setText(kNoQuoteManager);
    });
}

void Act_QMQuoteReply(Dealing& dealing, frmAddTrade* w, const CQMQuoteReply& reply) {
    DealWindowContext& ctx = dealing.context();
    ctx.errors.guard(qv::ErrorScope::ofCAction(), [&] {
        if (!ctx.dealing.DealWindowOpen || !waitingOn(w, reply.ContractID()))
            return;
        ctx.dealing.QuoteState = QuoteMode::Manager;
        if (reply.Action() == 'A') {
            if (!w->priceRecord())
                return;
            const QByteArray bid = shortestText(reply.Bid()).toLatin1();
            const QByteArray ask = shortestText(reply.Ask()).toLatin1();
            w->showQuote(std::string_view(bid.constData(), size_t(bid.size())),
                         std::string_view(ask.constData(), size_t(ask.size())), std::string_view());
            w->setDealButtonsEnabled(true);
        } else if (reply.Action() == 'R') {
            // The dealer refused: the window is idle again and a new request can go.
            w->l_Request = QStringLiteral("S");
            w->trmAddTrade().stop();
            w->lblMessage()->clear();
            ctx.dealing.QuoteState = QuoteMode::Nothing;
            w->clearQuote();
            w->setDealButtonsEnabled(false);
            w->btnCancel()->setEnabled(false);
            w->btnRequest()->setEnabled(true);
            w->txtLots()->setEnabled(true);
            w->chkLock()->setEnabled(w->l_IsOpenPos.isEmpty() || w->l_IsOpenPos == QLatin1String("N"));
        }
    });
}

void Act_PosChangeReminder(Dealing& dealing, const CPosChange& notice) {
    DealWindowContext& ctx = dealing.context();
    ctx.errors.guard(qv::ErrorScope::ofCAction(), [&] {
        frmWarning& window = dealing.windows().showWarning();
        window.lblWaring()->setText(ctx.words.G_ReturnWords(QStringLiteral("M178")) +
                                    QString::number(notice.OrderNumber()) + QLatin1Char(' ') +
                                    ctx.words.G_ReturnWords(QStringLiteral("M179")));
    });
}

void Act_AddTradeReply(Dealing& dealing, const AddTradeReply& reply) {
    const WordDict& words = dealing.context().words;
    const QString body = reply.accepted
                             ? words.G_ReturnWords(QStringLiteral("M143"))
                             : words.G_ReturnWords(QStringLiteral("M144")) + QLatin1Char(' ') + reply.reason;
    dealing.messages().showMessage(noticeText(words, body));
}

}  // namespace CAction
