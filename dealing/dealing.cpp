/*
 * Builds the dealing subsystem and routes its server messages. The quote replies (12 and 801) and
 * the position notice (69) are kept in the Dealing record, and the quote replies and the
 * no-quote-manager notice reach the deal window only while it is open. Deal replies go to the
 * message window and position notices to the warning window. Act_Click_PriceFeed closes any deal
 * window, checks the contract's price and details, then shows a fresh window set up for a new
 * deal, one position or several. The click path calls the Windows functions directly, so
 * setWindows must come before the first click.
 */
#include "dealing/dealing.h"

#include "dealing/deal_outcome.h"
#include "market/market_data.h"
#include "protocol/dispatch.h"
#include "session/session_state.h"
#include "shell/error_report.h"
#include "shell/msgbox_window.h"
#include "shell/word_dict.h"
#include "trading/list_window_common.h"

namespace qv {

namespace {

QString latin1(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// Fixed-width fields may be padded with NULs, so they become blanks before trimming: "EURUSD\0\0"
// gives "EURUSD".
QString cleaned(const QString& text) {
    return QString(text).replace(QChar(0), QLatin1Char(' ')).trimmed();
}

}  // namespace

// m_context holds a reference to m_state, which is why Dealing cannot be copied: a copy's context
// would still point at the original's state.
Dealing::Dealing(SessionState& session, MarketData& market, TradingTables& tables, const WordDict& words,
                 ErrorReporter& errors, ClientSocket& socket, MessageWindow& messages, QString imgFolder)
    : m_context{m_state, session, market, tables, words, errors, socket, std::move(imgFolder)},
      m_messages(messages) {}

frmAddTrade* Dealing::openDealWindow() const {
    // The function slot is tested because it stays empty until setWindows. A window that unloaded
    // itself but is not yet deleted also gives null.
    if (!m_state.DealWindowOpen || !m_windows.dealWindow)
        return nullptr;
    frmAddTrade* window = m_windows.dealWindow();
    return window && !window->isUnloaded() ? window : nullptr;
}

void Dealing::registerMessages(MessageDispatcher& dispatcher) {
    // The reply is stored before the window sees it, so quoteReply() holds the last 12 even when
    // no deal window is open.
    dispatcher.on(msg::AutoQuote, decodeQuoteReply, [this](const CQuoteReply& reply) {
        m_quoteReply = reply;
        if (frmAddTrade* window = openDealWindow())
            window->Act_QM_AutoQuoteReply(m_quoteReply);
    });
    dispatcher.on(msg::NoQuoteManager, [this](const FieldReader&) {
        if (frmAddTrade* window = openDealWindow())
            window->Act_NoQuoteManager();
    });
    dispatcher.on(msg::DealerQuote, decodeQMQuoteReply, [this](const CQMQuoteReply& reply) {
        m_qmQuoteReply = reply;
        if (frmAddTrade* window = openDealWindow())
            window->Act_QMQuoteReply(m_qmQuoteReply);
    });
    // 1536 is not kept; its text is decoded with the session's current code page.
    dispatcher.on(msg::AddTradeReply, [this](const FieldReader& body) {
        CAction::Act_AddTradeReply(*this, decodeAddTradeReply(body, m_context.session.codePage));
    });
    dispatcher.on(msg::PositionNotice, decodePosChange, [this](const CPosChange& notice) {
        m_posChange = notice;
        CAction::Act_PosChangeReminder(*this, m_posChange);
    });
}

void Dealing::Act_Click_PriceFeed(const QString& gridContract, const PriceFeedClick& click) {
    m_context.errors.guard(ErrorScope::ofCAction(), [&] {
        // Any mode other than New, including the multi-liquidation clicks, counts as working on a
        // position.
        const bool openPosition = click.IsOpenPos != OpenPositionMode::New;
        // A passed contract wins whenever it is non-empty or a position is given. A rate tile
        // passing "EURUSD" in New mode uses it over the grid row's text.
        const QString contract = !click.passOpenPosContract.isEmpty() || openPosition
                                     ? cleaned(click.passOpenPosContract)
                                     : gridContract.trimmed();
        if (m_state.DealWindowOpen || m_windows.dealWindow()) {
            // An open window is closed as its Close button does. One that closed itself is only
            // deleted when control returns to the event loop; until then it must not be shown again
            // unloaded. Every opening gets a fresh window.
            m_windows.unloadDealWindow();
        }
        const std::string key = contract.toLatin1().toStdString();
        const CFxRecord* price = m_context.market.RateDict.find(key);
        // Only status exactly "A" opens a window. Any other status returns silently, after any old
        // deal window has already been unloaded.
        if (!price || price->status().view() != "A")
            return;
        // A price for a contract whose details never came: no deal window can be set up for it, and
        // the message window says so; the client meets this, it is no fault of the terminal.
        const CContractInfo* info = m_context.market.ContractDict.find(key);
        if (!info)
            return m_messages.showMessage(
                refusalText(m_context.words, {DealRefusal::NoContractRecord, contract}));
        // The contract type comes from the price record and drives both the button faces and the
        // side each button deals.
        const int contractType = price->ContractType();

        frmAddTrade& window = m_windows.showDealWindow();
        // The position setup runs before setContract, so setContract is applied after it.
        if (openPosition)
            window.Act_AddTradeFormSetting_ViewAllOpenPos(click.passRefNum, click.passLots,
                                                          click.passBuySellCode, contractType);
        else
            window.setNewDeal(click.passLots);
        const WordDict& words = m_context.words;
        window.setContract(contract, latin1(CleanText<10>(info->BoContractCode()).view()),
                           cleaned(m_context.session.CurrentClientCode),
                           priceButtonFace(words.G_ReturnWords(QStringLiteral("C086")),
                                           words.G_ReturnWords(QStringLiteral("C087")), info->CCY1(),
                                           info->CCY2(), info->RateDisplayNotationCode(), contractType));
        // Multi mode also carries OnPosition, so the position setup runs a second time here, after
        // the lists are shown and the contract is set.
        if (click.open_position_liquidation_mode == LiquidationMode::Multi) {
            window.showLiquidationLists(click.open_position_buy.value_or(QStringList()),
                                        click.open_position_sell.value_or(QStringList()));
            window.Act_AddTradeFormSetting_ViewAllOpenPos(click.passRefNum, click.passLots,
                                                          click.passBuySellCode, contractType);
        }
    });
}

}  // namespace qv

namespace CAction {

using namespace qv;

// The warning reads M178, then the order number with no space, then a space and M179. Order 5021
// gives "<M178>5021 <M179>".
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
    // A refusal appends a space and the server's reason to M144; an acceptance shows M143 alone.
    const QString body = reply.accepted
                             ? words.G_ReturnWords(QStringLiteral("M143"))
                             : words.G_ReturnWords(QStringLiteral("M144")) + QLatin1Char(' ') + reply.reason;
    dealing.messages().showMessage(noticeText(words, body));
}

}  // namespace CAction
