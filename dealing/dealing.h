// The dealing subsystem's owner and its operations: the dealing state (QuoteState, DealWindowOpen),
// the opening of the deal window from a double click (Act_Click_PriceFeed), the server's answers to a
// quote request (12, 110, 801) handed to the open deal window, the replies to deal requests (1536)
// and the position change notice (69). The terminal creates one Dealing, gives it the windows it
// manages (the deal window and the warning window) and registers its messages on the dispatcher.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "dealing/add_trade_window.h"
#include "dealing/deal_messages.h"
#include "dealing/deal_types.h"
#include "dealing/dealing_state.h"
#include "dealing/warning_window.h"

namespace qv {

class MessageDispatcher;
class MessageWindow;

// The arguments of Act_Click_PriceFeed. The price window's double click passes the defaults; a rate
// tile passes its contract and lots; the open position view passes the position, and for several
// positions the multi-liquidation mode with the references listed by side.
struct PriceFeedClick {
    OpenPositionMode IsOpenPos = OpenPositionMode::New;
    QString passOpenPosContract;
    double passLots = 0;
    std::optional<Side> passBuySellCode;  // the position's side; none when the table held no side
    QString passRefNum;
    LiquidationMode open_position_liquidation_mode = LiquidationMode::Single;
    std::optional<QStringList> open_position_buy;
    std::optional<QStringList> open_position_sell;
};

class Dealing {
public:
    // How the terminal manages the two windows: the deal window as it is now (null when not
    // loaded), loaded when needed and brought forward, and unloaded; the warning window brought
    // forward (hidden, then shown).
    struct Windows {
        std::function<frmAddTrade*()> dealWindow;
        std::function<frmAddTrade&()> showDealWindow;
        std::function<void()> unloadDealWindow;
        std::function<frmWarning&()> showWarning;
    };

    Dealing(SessionState& session, MarketData& market, TradingTables& tables, const WordDict& words,
            ErrorReporter& errors, ClientSocket& socket, MessageWindow& messages, QString imgFolder);
    Dealing(const Dealing&) = delete;
    Dealing& operator=(const Dealing&) = delete;

    DealingState& state() { return m_state; }
    const DealingState& state() const { return m_state; }
    DealWindowContext& context() { return m_context; }
    MessageWindow& messages() { return m_messages; }
    const Windows& windows() const { return m_windows; }
    void setWindows(Windows windows) { m_windows = std::move(windows); }
    // Where the deal window's lines for the journal go (an expired quote).
    void setNote(std::function<void(const QString& line)> note) { m_context.note = std::move(note); }

    // 12, 110, 801, 1536 and 69.
    void registerMessages(MessageDispatcher& dispatcher);

    // The session's initial settings: no deal window is open.
    void initSetting() { m_state.DealWindowOpen = false; }
    // The initial load is complete: no quote is held.
    void initialLoadFinished() { m_state.QuoteState = QuoteMode::Nothing; }

    // The deal window while it is open (loaded and not yet unloaded); null otherwise.
    frmAddTrade* openDealWindow() const;

    // Opens the deal window on a contract: the contract of the open position when one is passed,
    // else gridContract (the text of the double-clicked price row). An open deal window is closed
    // first. Nothing opens for a contract without a price or a suspended one; a contract without
    // its details opens nothing and the message window says so.
    void Act_Click_PriceFeed(const QString& gridContract, const PriceFeedClick& click);

    // The records of the last 12, 801 and 69, each overwritten by the next.
    const CQuoteReply& quoteReply() const { return m_quoteReply; }
    const CQMQuoteReply& qmQuoteReply() const { return m_qmQuoteReply; }
    const CPosChange& posChange() const { return m_posChange; }

private:
    DealingState m_state;
    DealWindowContext m_context;
    MessageWindow& m_messages;
    Windows m_windows;
    CQuoteReply m_quoteReply;
    CQMQuoteReply m_qmQuoteReply;
    CPosChange m_posChange;
};

}  // namespace qv

namespace CAction {

// 69: the warning window shows the order that changed a position.
void Act_PosChangeReminder(qv::Dealing& dealing, const CPosChange& tmpPosChange);
// 1536: the message window says whether the deal request was accepted, or why not.
void Act_AddTradeReply(qv::Dealing& dealing, const qv::AddTradeReply& reply);

}  // namespace CAction
