// The deal window end to end inside the terminal's owners, with the server played by hand: opening
// from the price window, Request and its lots check, the three answers to a quote (12, 110, 801),
// the live prices of an auto quote, Cancel, the time-out and closing with the rules for message 11,
// the deals (netting walk, lock, the side by contract type, one open position, several listed
// positions), the replies 1536 and the position change notice 69.
#include <QMdiSubWindow>

#include "dealing_fixture.h"

namespace qv::testing {
namespace {

using DealWindow = DealingFixture;

// open() clicks the price window, and the name " EURUSD " arrives trimmed. A new window is idle,
// in new-position and single-liquidation mode, registers itself as the DealWindow price listener
// and sends nothing until Request.
TEST_F(DealWindow, OpensOnAPricedActiveContractWithItsFace) {
    frmAddTrade& w = open(" EURUSD ");
    EXPECT_TRUE(dealing.state().DealWindowOpen);
    EXPECT_EQ(w.requestState(), RequestState::Idle);
    EXPECT_EQ(w.contract(), QStringLiteral("EURUSD"));
    EXPECT_EQ(w.openPositionMode(), OpenPositionMode::New);
    EXPECT_EQ(w.boContract(), QStringLiteral("EUR"));
    EXPECT_EQ(w.liquidationMode(), LiquidationMode::Single);
    EXPECT_EQ(control<QLabel>(w, "lblContract")->text(), QStringLiteral("EURUSD"));
    EXPECT_EQ(control<QLabel>(w, "lblClientNo")->text(), QStringLiteral("DEMO01"));
    EXPECT_EQ(control<QLabel>(w, "lblTitle")->text(), QStringLiteral("Trade Request"));
    EXPECT_EQ(control<QPushButton>(w, "btnBid")->text(), QStringLiteral("Sell EUR: BuyUSD"));
    EXPECT_EQ(control<QPushButton>(w, "btnAsk")->text(), QStringLiteral("Buy EUR: SellUSD"));
    EXPECT_TRUE(control<QPushButton>(w, "btnBid")->styleSheet().contains(QStringLiteral("255, 128, 0")));
    EXPECT_TRUE(control<QPushButton>(w, "btnClose")->styleSheet().contains(QStringLiteral("255, 128, 0")));
    EXPECT_TRUE(control<QPushButton>(w, "btnRequest")->isEnabled());
    // Cancel, both price buttons and the liquidation button stay off until a quote gives them
    // something to act on.
    for (QWidget* off : {static_cast<QWidget*>(control<QPushButton>(w, "btnCancel")),
                         static_cast<QWidget*>(control<QPushButton>(w, "btnBid")),
                         static_cast<QWidget*>(control<QPushButton>(w, "btnAsk")),
                         static_cast<QWidget*>(control<QPushButton>(w, "btnBuySellLiquidation"))})
        EXPECT_FALSE(off->isEnabled()) << off->objectName().toStdString();
    // isVisibleTo asks about the window itself, so the check holds whether or not the test ever
    // shows it; single mode hides the liquidation button.
    EXPECT_FALSE(control<QPushButton>(w, "btnBuySellLiquidation")->isVisibleTo(&w));
    EXPECT_FALSE(control<QCheckBox>(w, "chkLock")->isChecked());
    EXPECT_FALSE(control<QTimer>(w, "trmAddTrade")->isActive());
    EXPECT_EQ(w.frameWidget()->size(), QSize(8520 / 15, 4620 / 15));
    EXPECT_EQ(market.priceListeners().listener(PriceSlot::DealWindow), &w);
    EXPECT_TRUE(socket.sent.empty());

    // Opening another contract replaces this window; for the type 2 USDJPY the ask button takes
    // the colour the bid button had for EURUSD.
    frmAddTrade& yen = open("USDJPY");
    EXPECT_EQ(control<QPushButton>(yen, "btnBid")->text(), QStringLiteral("Sell USD: BuyJPY"));
    EXPECT_TRUE(control<QPushButton>(yen, "btnAsk")->styleSheet().contains(QStringLiteral("255, 128, 0")));
}

// The second click closes the first window before it finds the new contract cannot open, so a
// suspended contract still costs the first window both itself and its quote.
TEST_F(DealWindow, ASecondWindowClosesTheFirstEvenWhenItOpensNothing) {
    frmAddTrade& first = request("EURUSD", "2");
    QPointer<frmAddTrade> firstWindow(&first);
    socket.sent.clear();
    // The fourth field of priceUpdate is a quote reference, as "QR-9" is below; the fifth is the
    // status.
    priceUpdate("GBPUSD", 1.2701, 1.2705, "Q", "S");  // GBPUSD is suspended now
    dealing.Act_Click_PriceFeed(QStringLiteral("GBPUSD"), PriceFeedClick{});
    EXPECT_TRUE(firstWindow.isNull());
    EXPECT_EQ(dealWindow.get(), nullptr);
    EXPECT_FALSE(dealing.state().DealWindowOpen);
    EXPECT_EQ(dealing.state().QuoteState, QuoteMode::Nothing);
    // Exactly one withdrawal: the first window had asked for a quote and withdrew it on closing.
    ASSERT_EQ(sentWithId(msg::CancelQuote).size(), 1u);  // the first withdrew its quote request
    EXPECT_EQ(market.priceListeners().listener(PriceSlot::DealWindow), nullptr);

    // Names without a price record open nothing and show no box.
    dealing.Act_Click_PriceFeed(QStringLiteral("NOSUCH"), PriceFeedClick{});
    dealing.Act_Click_PriceFeed(QStringLiteral("Contract"), PriceFeedClick{});
    EXPECT_EQ(dealWindow.get(), nullptr);
    EXPECT_TRUE(boxes.shown().empty());
}

// The contract's details never came: no window can be set up, and the message window says why
// rather than the fault box.
TEST_F(DealWindow, APriceWithoutAContractRecordOpensNoWindowAndSaysWhy) {
    // The price goes into RateDict but ContractDict has no XAUUSD, so the window has nothing to be
    // set up from.
    CFxRecord orphan = price("XAUUSD", 2350, 2350.5, 2);
    CAction::Act_AddRateDict(errors, market, orphan, market.RateTable);
    dealing.Act_Click_PriceFeed(QStringLiteral("XAUUSD"), PriceFeedClick{});
    EXPECT_EQ(dealWindow.get(), nullptr);
    EXPECT_TRUE(boxes.shown().empty()) << boxTexts().join('|').toStdString();
    EXPECT_TRUE(messages.isShown());
    // The reason goes to the message window, naming the contract; the error box stays unused.
    EXPECT_EQ(messages.text(), QStringLiteral("No details: XAUUSD"));
}

// Each refused text ends the same way: the "Bad lots" label, an emptied lots box, an idle window
// and nothing on the socket.
TEST_F(DealWindow, RequestChecksTheLots) {
    const char* refused[] = {
        "", "0", "2.55", "5.", "10000", "-1", "1e3", "0.05", "1,5", "12345678901234567890", "abc"};
    frmAddTrade& w = open("EURUSD");
    for (const char* lots : refused) {
        // Reset to "old" each pass so a "Bad lots" left by the previous pass cannot satisfy the
        // check.
        control<QLabel>(w, "lblError")->setText(QStringLiteral("old"));
        control<QLineEdit>(w, "txtLots")->setText(QString::fromLatin1(lots));
        w.btnRequest_Click();
        EXPECT_EQ(control<QLabel>(w, "lblError")->text(), QStringLiteral("Bad lots")) << '"' << lots << '"';
        EXPECT_TRUE(control<QLineEdit>(w, "txtLots")->text().isEmpty()) << lots;
        EXPECT_EQ(w.requestState(), RequestState::Idle) << lots;
    }
    EXPECT_TRUE(socket.sent.empty());

    // A good request locks the lots box, the lock box and Request, enables Cancel, and sends one
    // QuoteRequest carrying the contract, lots and client.
    control<QLineEdit>(w, "txtLots")->setText(QStringLiteral("2.5"));
    w.btnRequest_Click();
    EXPECT_TRUE(control<QLabel>(w, "lblError")->text().isEmpty());
    EXPECT_EQ(w.requestState(), RequestState::QuoteAsked);
    EXPECT_TRUE(control<QPushButton>(w, "btnCancel")->isEnabled());
    EXPECT_FALSE(control<QPushButton>(w, "btnRequest")->isEnabled());
    EXPECT_FALSE(control<QLineEdit>(w, "txtLots")->isEnabled());
    EXPECT_FALSE(control<QCheckBox>(w, "chkLock")->isEnabled());
    const auto quotes = sentWithId(msg::QuoteRequest);
    ASSERT_EQ(quotes.size(), 1u);
    EXPECT_EQ(quotes[0].contract, "EURUSD");
    EXPECT_EQ(quotes[0].lots, 2.5);
    EXPECT_EQ(quotes[0].client, "DEMO01");
}

// A suspension between opening and Request makes Request do nothing, silently: no message, no
// error text, no change of state.
TEST_F(DealWindow, NoRequestForAContractThatWasSuspendedMeanwhile) {
    frmAddTrade& w = open("EURUSD");
    priceUpdate("EURUSD", 1.0851, 1.0854, "Q", "S");
    control<QLineEdit>(w, "txtLots")->setText(QStringLiteral("1"));
    w.btnRequest_Click();
    EXPECT_EQ(w.requestState(), RequestState::Idle);
    EXPECT_TRUE(socket.sent.empty());
    EXPECT_TRUE(control<QLabel>(w, "lblError")->text().isEmpty());
}

// RollingPriceOutTime "5" gives a 5000 ms time-out; notes collects the lines the dealing owner
// writes to the journal.
TEST_F(DealWindow, AutoQuoteFollowsThePricesOfItsContractUntilTheTimeOut) {
    session.SystemParamDict.set(QStringLiteral("RollingPriceOutTime"), QStringLiteral("5"));
    QStringList notes;
    dealing.setNote([&notes](const QString& line) { notes << line; });
    frmAddTrade& w = request("EURUSD", "2");
    // The fixture's auto answer carries quote reference QR-1 and the prices 1.0850 and 1.0853.
    autoQuote("EURUSD");
    EXPECT_EQ(dealing.state().QuoteState, QuoteMode::Auto);
    EXPECT_EQ(control<QLabel>(w, "lblMessage")->text(),
              QStringLiteral("Live quote (5 s)"));  // the seconds it has left
    EXPECT_EQ(control<QuoteLabel>(w, "lblBid")->text(), QStringLiteral("1.0850"));
    EXPECT_EQ(control<QuoteLabel>(w, "lblAsk")->text(), QStringLiteral("1.0853"));
    EXPECT_EQ(w.quoteRef(), "QR-1");
    EXPECT_TRUE(control<QPushButton>(w, "btnBid")->isEnabled());
    EXPECT_TRUE(control<QPushButton>(w, "btnAsk")->isEnabled());
    EXPECT_TRUE(control<QTimer>(w, "trmAddTrade")->isActive());
    EXPECT_EQ(control<QTimer>(w, "trmAddTrade")->interval(), 5000);

    // The GBPUSD price is ignored; the EURUSD one moves both labels, replaces the quote reference
    // with the one it carries, and goes onto the histories newest first. The bid 1.08512 shows to
    // four places, as "1.0851".
    priceUpdate("GBPUSD", 1.2711, 1.2715);
    priceUpdate("EURUSD", 1.08512, 1.0854, "QR-9");
    EXPECT_EQ(control<QuoteLabel>(w, "lblBid")->text(), QStringLiteral("1.0851"));
    EXPECT_EQ(control<QuoteLabel>(w, "lblAsk")->text(), QStringLiteral("1.0854"));
    EXPECT_EQ(w.quoteRef(), "QR-9");
    EXPECT_EQ(control<QuoteHistory>(w, "listBid")->texts(), (QStringList{"1.0851", "1.0850"}));
    EXPECT_EQ(control<QuoteHistory>(w, "listAsk")->texts(), (QStringList{"1.0854", "1.0853"}));
    // The state is current at once; the repaint waits for the refresh tick.
    EXPECT_TRUE(control<QTimer>(w, "tmrRefreshQuote")->isActive());
    EXPECT_TRUE(control<QuoteLabel>(w, "lblBid")->changed());
    EXPECT_TRUE(control<QuoteHistory>(w, "listAsk")->changed());
    w.tmrRefreshQuote_Timer();
    EXPECT_FALSE(control<QuoteLabel>(w, "lblBid")->changed());
    EXPECT_FALSE(control<QuoteHistory>(w, "listAsk")->changed());

    EXPECT_TRUE(notes.isEmpty());
    // Firing the time-out by hand ends the quote: the timer stops, the window is idle, the owner's
    // quote state is Nothing, and the prices and countdown go blank.
    w.trmAddTrade_Timer();
    EXPECT_FALSE(control<QTimer>(w, "trmAddTrade")->isActive());
    EXPECT_EQ(w.requestState(), RequestState::Idle);
    EXPECT_EQ(dealing.state().QuoteState, QuoteMode::Nothing);
    EXPECT_TRUE(control<QuoteLabel>(w, "lblBid")->text().isEmpty());
    EXPECT_TRUE(control<QLabel>(w, "lblMessage")->text().isEmpty());
    // The expiry is said, in the window until the next request, and in the journal.
    EXPECT_EQ(control<QLabel>(w, "lblError")->text(), QStringLiteral("Quote expired"));
    EXPECT_EQ(notes, QStringList{QStringLiteral("EURUSD: Quote expired")});
    // A refresh tick after expiry must not bring the countdown back.
    w.tmrRefreshQuote_Timer();
    EXPECT_TRUE(control<QLabel>(w, "lblMessage")->text().isEmpty()) << "no countdown once the quote is gone";
    EXPECT_FALSE(control<QPushButton>(w, "btnBid")->isEnabled());
    EXPECT_TRUE(control<QPushButton>(w, "btnRequest")->isEnabled());
    EXPECT_TRUE(control<QCheckBox>(w, "chkLock")->isEnabled());
    // The expiry pushes an empty line onto each history, above the prices that came before it.
    EXPECT_EQ(control<QuoteHistory>(w, "listBid")->texts(), (QStringList{"", "1.0851", "1.0850"}));
    EXPECT_TRUE(sentWithId(msg::CancelQuote).empty());  // an auto quote needs no withdrawal

    // With no quote, the price stream no longer reaches the labels.
    priceUpdate("EURUSD", 1.0860, 1.0863);
    EXPECT_TRUE(control<QuoteLabel>(w, "lblBid")->text().isEmpty());
}

// "30" is capped to 10 s. With no parameter or with "0" no timer runs, yet the buttons still open:
// the quote simply has no time-out.
TEST_F(DealWindow, TimeOutFollowsRollingPriceOutTime) {
    const struct {
        const char* parameter;  // null: absent
        bool running;
        int interval;
    } cases[] = {{"5", true, 5000}, {"30", true, 10000}, {nullptr, false, 0}, {"0", false, 0}};
    for (const auto& c : cases) {
        // Each pass clears the parameters and opens a fresh window through request(), which
        // replaces the previous one.
        session.SystemParamDict.clear();
        if (c.parameter)
            session.SystemParamDict.set(QStringLiteral("RollingPriceOutTime"),
                                        QString::fromLatin1(c.parameter));
        frmAddTrade& w = request("EURUSD", "1");
        autoQuote("EURUSD");
        EXPECT_EQ(control<QTimer>(w, "trmAddTrade")->isActive(), c.running)
            << (c.parameter ? c.parameter : "absent");
        if (c.running) {
            EXPECT_EQ(control<QTimer>(w, "trmAddTrade")->interval(), c.interval) << c.parameter;
        }
        EXPECT_TRUE(control<QPushButton>(w, "btnBid")->isEnabled());
    }
    // A parameter that is not a number throws in the reply handler; the reporter's box names
    // CAction and Act_QM_AutoQuoteReply, and the quote never enables the buttons.
    session.SystemParamDict.set(QStringLiteral("RollingPriceOutTime"), QStringLiteral("soon"));
    frmAddTrade& w = request("EURUSD", "1");
    autoQuote("EURUSD");
    EXPECT_TRUE(boxes.lastText().startsWith(
        QStringLiteral("Error Detected: Class = CAction, Sub = Act_QM_AutoQuoteReply()  ")));
    EXPECT_FALSE(control<QPushButton>(w, "btnBid")->isEnabled());
}

// A quote for a contract suspended before the answer came shows no price and leaves both buttons
// off.
TEST_F(DealWindow, AutoQuoteOnASuspendedContractShowsNoPrice) {
    frmAddTrade& w = request("EURUSD", "1");
    priceUpdate("EURUSD", 1.0851, 1.0854, "Q", "S");
    autoQuote("EURUSD");
    EXPECT_EQ(control<QLabel>(w, "lblMessage")->text(), QStringLiteral("Live quote"));
    EXPECT_TRUE(control<QuoteLabel>(w, "lblBid")->text().isEmpty());
    EXPECT_FALSE(control<QPushButton>(w, "btnBid")->isEnabled());
    EXPECT_FALSE(control<QPushButton>(w, "btnAsk")->isEnabled());
}

// An answer counts only for a window waiting on the same contract: with no window, for another
// contract or after Cancel, it changes no state, label or button and raises no box.
TEST_F(DealWindow, RepliesForNoWaitingWindowChangeNothing) {
    autoQuote("EURUSD");  // no window at all
    dealerQuote("EURUSD", 'A', 1.08, 1.09);
    noQuoteManager();
    EXPECT_EQ(dealing.state().QuoteState, QuoteMode::Nothing);
    EXPECT_EQ(dealWindow.get(), nullptr);

    frmAddTrade& w = request("EURUSD", "1");
    autoQuote("GBPUSD");  // another contract's answer
    dealerQuote("GBPUSD", 'A', 1.27, 1.28);
    EXPECT_EQ(dealing.state().QuoteState, QuoteMode::Nothing);
    EXPECT_TRUE(control<QuoteLabel>(w, "lblBid")->text().isEmpty());
    EXPECT_FALSE(control<QPushButton>(w, "btnBid")->isEnabled());

    w.btnCancel_Click();
    autoQuote("EURUSD");  // answers arriving after Cancel
    dealerQuote("EURUSD", 'A', 1.08, 1.09);
    noQuoteManager();
    EXPECT_EQ(dealing.state().QuoteState, QuoteMode::Nothing);
    EXPECT_TRUE(control<QuoteLabel>(w, "lblBid")->text().isEmpty());
    EXPECT_TRUE(control<QLabel>(w, "lblError")->text().isEmpty());
    EXPECT_FALSE(control<QPushButton>(w, "btnBid")->isEnabled());
    EXPECT_FALSE(control<QTimer>(w, "trmAddTrade")->isActive());
    EXPECT_TRUE(boxes.shown().empty());
}

// "No Quote Manager available" puts the owner in Manager mode but keeps the window asking; Cancel
// then withdraws with the contract, lots and client of the request and clears the text.
TEST_F(DealWindow, NoQuoteManagerKeepsWaitingAndCancelWithdraws) {
    frmAddTrade& w = request("EURUSD", "1.5");
    noQuoteManager();
    EXPECT_EQ(dealing.state().QuoteState, QuoteMode::Manager);
    EXPECT_EQ(control<QLabel>(w, "lblError")->text(), QStringLiteral("No Quote Manager available"));
    EXPECT_EQ(w.requestState(), RequestState::QuoteAsked);
    EXPECT_TRUE(control<QPushButton>(w, "btnCancel")->isEnabled());
    w.btnCancel_Click();
    const auto cancels = sentWithId(msg::CancelQuote);
    ASSERT_EQ(cancels.size(), 1u);
    EXPECT_EQ(cancels[0].contract, "EURUSD");
    EXPECT_EQ(cancels[0].lots, 1.5);
    EXPECT_EQ(cancels[0].client, "DEMO01");
    EXPECT_TRUE(control<QLabel>(w, "lblError")->text().isEmpty());
    EXPECT_EQ(dealing.state().QuoteState, QuoteMode::Nothing);
}

// Each 'A' answer replaces the dealer's last price and stacks it on the histories. Dealer quotes
// carry no quote reference, and the live stream does not move them. An 'X' answer changes nothing.
TEST_F(DealWindow, DealerQuotesReplaceEachOtherAndARefusalReturnsToIdle) {
    frmAddTrade& w = request("EURUSD", "1");
    dealerQuote("EURUSD", 'A', 1.0849, 1.0855);
    EXPECT_EQ(dealing.state().QuoteState, QuoteMode::Manager);
    EXPECT_EQ(control<QuoteLabel>(w, "lblBid")->text(), QStringLiteral("1.0849"));
    EXPECT_TRUE(control<QPushButton>(w, "btnBid")->isEnabled());
    EXPECT_TRUE(control<QPushButton>(w, "btnBuySellLiquidation")->isEnabled());
    dealerQuote("EURUSD", 'A', 1.0848, 1.0856);
    EXPECT_EQ(control<QuoteHistory>(w, "listBid")->texts(), (QStringList{"1.0848", "1.0849"}));
    EXPECT_EQ(control<QuoteHistory>(w, "listAsk")->texts(), (QStringList{"1.0856", "1.0855"}));
    EXPECT_TRUE(w.quoteRef().empty());
    priceUpdate("EURUSD", 1.0900, 1.0903);  // the stream does not move a dealer's price
    EXPECT_EQ(control<QuoteLabel>(w, "lblBid")->text(), QStringLiteral("1.0848"));
    dealerQuote("EURUSD", 'X', 0, 0);
    EXPECT_EQ(control<QuoteLabel>(w, "lblBid")->text(), QStringLiteral("1.0848"));

    // An 'R' answer is a refusal: the window returns to idle with every input enabled, the prices
    // blank, an empty history line, and no message 11.
    dealerQuote("EURUSD", 'R', 0, 0);
    EXPECT_EQ(dealing.state().QuoteState, QuoteMode::Nothing);
    EXPECT_EQ(w.requestState(), RequestState::Idle);
    EXPECT_TRUE(control<QuoteLabel>(w, "lblBid")->text().isEmpty());
    EXPECT_FALSE(control<QPushButton>(w, "btnBid")->isEnabled());
    EXPECT_FALSE(control<QPushButton>(w, "btnCancel")->isEnabled());
    EXPECT_TRUE(control<QPushButton>(w, "btnRequest")->isEnabled());
    EXPECT_TRUE(control<QLineEdit>(w, "txtLots")->isEnabled());
    EXPECT_TRUE(control<QCheckBox>(w, "chkLock")->isEnabled());
    EXPECT_EQ(control<QuoteHistory>(w, "listBid")->texts().first(), QString());
    EXPECT_TRUE(sentWithId(msg::CancelQuote).empty());

    // The lots are still in the box, so Request works at once and sends a second QuoteRequest.
    w.btnRequest_Click();  // and the user can ask again
    EXPECT_EQ(sentWithId(msg::QuoteRequest).size(), 2u);
}

// When message 11 goes: Cancel and closing withdraw a quote that is awaited or a dealer's, never an
// auto quote, and only over a connection and with numeric lots.
TEST_F(DealWindow, WhenTheQuoteIsWithdrawn) {
    // Steps are replayed in order on a fresh window; cancels is how many message 11s must go. The
    // table fixes the rules: Cancel or closing withdraws a quote that is awaited, a dealer's, or
    // met by no quote manager; an auto quote is never withdrawn; closing withdraws again even
    // after a Cancel did; nothing goes without a connection or with lots that are not a number.
    enum Step { Request, Auto, Manager, NoManager, Cancel, TimeOut, Close, Disconnect, Unload, Lots };
    const struct {
        const char* name;
        std::vector<Step> steps;
        const char* lots;
        size_t cancels;
    } cases[] = {
        {"cancel while waiting for the first answer", {Request, Cancel}, "2", 1},
        {"cancel an auto quote", {Request, Auto, Cancel}, "2", 0},
        {"time-out of an auto quote", {Request, Auto, TimeOut}, "2", 0},
        {"cancel a dealer's quote", {Request, Manager, Cancel}, "2", 1},
        {"cancel after no quote manager", {Request, NoManager, Cancel}, "2", 1},
        {"close a window that never asked", {Close}, "2", 1},
        {"close a window with no lots", {Close}, "", 0},
        {"close a window with lots that are no number", {Close}, "1e3", 0},
        {"close while auto quoted", {Request, Auto, Close}, "2", 0},
        {"close after a cancel that withdrew", {Request, Cancel, Close}, "2", 2},
        {"close after an auto quote timed out", {Request, Auto, TimeOut, Close}, "2", 1},
        {"close without a connection", {Request, Disconnect, Close}, "2", 0},
        {"cancel without a connection", {Request, Disconnect, Cancel}, "2", 0},
        {"unloaded by the terminal", {Request, Unload}, "2", 1},
        {"unloaded while auto quoted", {Request, Auto, Unload}, "2", 0},
        {"lots typed after the window opened", {Lots, Close}, "3", 1},
    };
    for (const auto& c : cases) {
        socket.sent.clear();
        // The Disconnect step leaves the socket closed, so every case starts connected again.
        socket.setState(ClientSocket::State::Connected);
        frmAddTrade* w = &open("EURUSD");
        // Typed before any step, so Request and closing both read these lots.
        control<QLineEdit>(*w, "txtLots")->setText(QString::fromLatin1(c.lots));
        for (Step step : c.steps) {
            switch (step) {
                case Request:
                    w->btnRequest_Click();
                    break;
                case Auto:
                    autoQuote("EURUSD");
                    break;
                case Manager:
                    dealerQuote("EURUSD", 'A', 1.08, 1.09);
                    break;
                case NoManager:
                    noQuoteManager();
                    break;
                case Cancel:
                    w->btnCancel_Click();
                    break;
                case TimeOut:
                    w->trmAddTrade_Timer();
                    break;
                case Close:
                    w->btnClose_Click();
                    break;
                case Disconnect:
                    socket.setState(ClientSocket::State::Closed);
                    break;
                case Unload:
                    dealWindow.unload();
                    break;
                case Lots:
                    control<QLineEdit>(*w, "txtLots")->setText(QString::fromLatin1(c.lots));
                    break;
            }
        }
        // Closing leaves the deletion of the window to the event loop; settle lets it run before
        // dealWindow is checked.
        settle();
        EXPECT_EQ(sentWithId(msg::CancelQuote).size(), c.cancels) << c.name;
        // Only a final Close or Unload leaves no window, and then the owner's flags must be reset
        // too.
        EXPECT_EQ(dealWindow.get() == nullptr, c.steps.back() == Close || c.steps.back() == Unload) << c.name;
        if (dealWindow.get() == nullptr) {
            EXPECT_FALSE(dealing.state().DealWindowOpen) << c.name;
            EXPECT_EQ(dealing.state().QuoteState, QuoteMode::Nothing) << c.name;
        }
        EXPECT_TRUE(boxes.shown().empty()) << c.name << ": " << boxTexts().join('|').toStdString();
        // Unload whatever is left so the next case inherits no window and no quote.
        dealWindow.unload();
    }
}

// The frame's close box does not wait: the owner's flag drops and the quote is withdrawn inside
// close(); only the deletion waits for settle.
TEST_F(DealWindow, TheTitleBarCloseBoxUnloadsAtOnce) {
    frmAddTrade& w = request("EURUSD", "2");
    ASSERT_NE(w.frameWidget(), &w);
    w.frameWidget()->close();
    EXPECT_FALSE(dealing.state().DealWindowOpen);
    EXPECT_EQ(sentWithId(msg::CancelQuote).size(), 1u);
    settle();
    EXPECT_EQ(dealWindow.get(), nullptr);
}

// ---- Deals ------------------------------------------------------------------------------------

TEST_F(DealWindow, NewDealClosesOppositePositionsFirst) {
    // Two sells to net (101 and 102, taken in reference order), plus a buy on the deal's own side
    // and a GBPUSD sell, neither of which counts.
    addPosition("102", "EURUSD", "S", 3);
    addPosition("101", "EURUSD", "S", 1);
    addPosition("100", "EURUSD", "B", 4);
    addPosition("099", "GBPUSD", "S", 5);
    frmAddTrade& w = request("EURUSD", "2.5");
    autoQuote("EURUSD");
    // Buying 2.5 closes 101's one lot and 1.5 of 102's three, both unlocked and without a
    // reference, at the ask and under the auto quote's reference.
    w.btnAsk_Click();  // contract type 1: the Ask button buys
    const auto deals = dealsSent();
    ASSERT_EQ(deals.size(), 2u);
    for (const SentDeal& d : deals) {
        EXPECT_EQ(d.contract, "EURUSD");
        EXPECT_EQ(d.side, "B");
        EXPECT_EQ(d.rate, 1.0853);
        EXPECT_EQ(d.lock, "N");
        EXPECT_EQ(d.refNum, "");
        EXPECT_EQ(d.quoteRef, "QR-1");
        EXPECT_EQ(d.boContract, "EUR");
    }
    EXPECT_EQ(deals[0].lots, 1);
    EXPECT_EQ(deals[1].lots, 1.5);
    EXPECT_TRUE(tables.OpenPositionTable().filter().empty());
    // A deal ends the window: the owner's flag drops at once, and the deletion waits for settle.
    EXPECT_FALSE(dealing.state().DealWindowOpen);
    EXPECT_TRUE(sentWithId(msg::CancelQuote).empty());  // dealt on an auto quote
    settle();
    EXPECT_EQ(dealWindow.get(), nullptr);
}

// Closing legs go out with lock "N" and opening legs with "Y"; type 2 deals at 151.20 on Bid and
// 151.23 on Ask.
TEST_F(DealWindow, DealsByButtonLockAndContractType) {
    addPosition("201", "USDJPY", "B", 1);
    addPosition("202", "EURUSD", "B", 1);
    const struct {
        const char* name;
        const char* contract;
        char button;
        bool lock;
        std::vector<std::tuple<std::string, double, std::string>> deals;  // side, lots, lock
        double rate;
    } cases[] = {
        {"type 1, Bid sells, nets the buy", "EURUSD", 'B', false, {{"S", 1, "N"}, {"S", 1, "Y"}}, 1.0850},
        {"type 1, Bid sells, locked", "EURUSD", 'B', true, {{"S", 2, "Y"}}, 1.0850},
        {"type 1, Ask buys, nothing to net", "EURUSD", 'A', false, {{"B", 2, "Y"}}, 1.0853},
        {"type 2, Bid buys, nothing to net", "USDJPY", 'B', false, {{"B", 2, "Y"}}, 151.20},
        {"type 2, Ask sells, nets the buy", "USDJPY", 'A', false, {{"S", 1, "N"}, {"S", 1, "Y"}}, 151.23},
    };
    for (const auto& c : cases) {
        socket.sent.clear();
        frmAddTrade& w = open(c.contract);
        control<QLineEdit>(w, "txtLots")->setText(QStringLiteral("2"));
        // Set before Request, which disables the lock box.
        control<QCheckBox>(w, "chkLock")->setChecked(c.lock);
        w.btnRequest_Click();
        autoQuote(c.contract);
        c.button == 'B' ? w.btnBid_Click() : w.btnAsk_Click();
        const auto deals = dealsSent();
        ASSERT_EQ(deals.size(), c.deals.size()) << c.name;
        for (size_t i = 0; i < deals.size(); ++i) {
            EXPECT_EQ(deals[i].side, std::get<0>(c.deals[i])) << c.name;
            EXPECT_EQ(deals[i].lots, std::get<1>(c.deals[i])) << c.name;
            EXPECT_EQ(deals[i].lock, std::get<2>(c.deals[i])) << c.name;
            EXPECT_EQ(deals[i].rate, c.rate) << c.name;
            EXPECT_EQ(deals[i].contract, c.contract) << c.name;
        }
        settle();
    }
    EXPECT_TRUE(boxes.shown().empty()) << boxTexts().join('|').toStdString();
}

// A deal on a dealer's price goes at that price with no quote reference, and the withdrawal
// follows the deal on the wire.
TEST_F(DealWindow, ADealOnADealersQuoteWithdrawsItAfterwards) {
    frmAddTrade& w = request("EURUSD", "1");
    dealerQuote("EURUSD", 'A', 1.0849, 1.0855);
    w.btnBid_Click();
    const auto deals = dealsSent();
    ASSERT_EQ(deals.size(), 1u);
    EXPECT_EQ(deals[0].rate, 1.0849);
    EXPECT_EQ(deals[0].side, "S");
    EXPECT_EQ(deals[0].quoteRef, "");
    EXPECT_EQ(socket.ids(), (std::vector<int>{msg::QuoteRequest, msg::AddTrade, msg::CancelQuote}));
}

// Opened on a position, the window fills the lots with what the position holds and disables the
// lock box; more lots than that split into a closing leg under the reference and a locked
// remainder without one.
TEST_F(DealWindow, OnePositionWithMoreLotsTypedThanItHolds) {
    addPosition("R77", "EURUSD", "S", 3);
    const struct {
        const char* typed;
        std::vector<std::tuple<double, std::string, std::string>> deals;  // lots, ref, lock
    } cases[] = {
        {"5", {{3, "R77", "N"}, {2, "", "Y"}}},
        {"3", {{3, "R77", "N"}}},
        {"1.5", {{1.5, "R77", "N"}}},
    };
    for (const auto& c : cases) {
        socket.sent.clear();
        frmAddTrade& w = openOnPosition("R77", "EURUSD", Side::Sell, 3);
        EXPECT_EQ(w.openPositionMode(), OpenPositionMode::OnPosition);
        EXPECT_EQ(w.refNum(), QStringLiteral("R77"));
        EXPECT_EQ(w.refLots(), 3);
        EXPECT_EQ(control<QLineEdit>(w, "txtLots")->text(), QStringLiteral("3"));
        EXPECT_FALSE(control<QCheckBox>(w, "chkLock")->isEnabled());
        control<QLineEdit>(w, "txtLots")->setText(QString::fromLatin1(c.typed));
        w.btnRequest_Click();
        autoQuote("EURUSD");
        w.btnAsk_Click();  // buys back the sell position
        const auto deals = dealsSent();
        ASSERT_EQ(deals.size(), c.deals.size()) << c.typed;
        for (size_t i = 0; i < deals.size(); ++i) {
            EXPECT_EQ(deals[i].side, "B") << c.typed;
            EXPECT_EQ(deals[i].lots, std::get<0>(c.deals[i])) << c.typed;
            EXPECT_EQ(deals[i].refNum, std::get<1>(c.deals[i])) << c.typed;
            EXPECT_EQ(deals[i].lock, std::get<2>(c.deals[i])) << c.typed;
        }
        settle();
    }
}

// The position disappears between the quote and the deal: nothing goes, no box is shown, the
// reason is in the error label and the window stays open.
TEST_F(DealWindow, APositionThatVanishedBeforeTheDealSendsNothing) {
    addPosition("R77", "EURUSD", "S", 3);
    frmAddTrade& w = openOnPosition("R77", "EURUSD", Side::Sell, 3);
    w.btnRequest_Click();
    autoQuote("EURUSD");
    tables.removePosition(errors, "R77");
    w.btnAsk_Click();
    EXPECT_TRUE(dealsSent().empty());
    EXPECT_TRUE(boxes.shown().empty()) << boxTexts().join('|').toStdString();
    EXPECT_EQ(control<QLabel>(w, "lblError")->text(), QStringLiteral("Position gone: R77"));
    EXPECT_TRUE(dealing.state().DealWindowOpen);  // the window stays for the user to close
}

// The split is by the lots the window was opened with (3), not by what the position holds when the
// button is pressed: an order that cut the position to 1 meanwhile makes no locked deal of the rest.
TEST_F(DealWindow, APartlyClosedPositionIsSplitByTheWindowsOwnLots) {
    const struct {
        const char* typed;
        std::vector<std::tuple<double, std::string, std::string>> deals;  // lots, ref, lock
    } cases[] = {
        {"3", {{3, "R77", "N"}}},
        {"2", {{2, "R77", "N"}}},
        {"5", {{3, "R77", "N"}, {2, "", "Y"}}},
    };
    for (const auto& c : cases) {
        socket.sent.clear();
        addPosition("R77", "EURUSD", "S", 3);
        frmAddTrade& w = openOnPosition("R77", "EURUSD", Side::Sell, 3);
        control<QLineEdit>(w, "txtLots")->setText(QString::fromLatin1(c.typed));
        w.btnRequest_Click();
        autoQuote("EURUSD");
        tables.removePosition(errors, "R77");
        // Same reference with one lot: the legs below still follow the three lots the window was
        // opened with.
        addPosition("R77", "EURUSD", "S", 1);  // 2 lots were closed by an order meanwhile
        w.btnAsk_Click();
        const auto deals = dealsSent();
        ASSERT_EQ(deals.size(), c.deals.size()) << c.typed;
        for (size_t i = 0; i < deals.size(); ++i) {
            EXPECT_EQ(deals[i].lots, std::get<0>(c.deals[i])) << c.typed;
            EXPECT_EQ(deals[i].refNum, std::get<1>(c.deals[i])) << c.typed;
            EXPECT_EQ(deals[i].lock, std::get<2>(c.deals[i])) << c.typed;
        }
        tables.removePosition(errors, "R77");
        settle();
    }
}

// Multi mode lists the given references by side; the empty string in the buy list is dropped, so
// that list shows two entries.
TEST_F(DealWindow, SeveralListedPositions) {
    addPosition("301", "EURUSD", "B", 1);
    addPosition("302", "EURUSD", "B", 2);
    addPosition("303", "EURUSD", "S", 0.5);
    PriceFeedClick click;
    click.IsOpenPos = OpenPositionMode::OnPosition;
    click.passOpenPosContract = QStringLiteral("EURUSD");
    click.passLots = 0.5;
    click.passBuySellCode = Side::Sell;
    click.passRefNum = QStringLiteral("303");
    click.open_position_liquidation_mode = LiquidationMode::Multi;
    click.open_position_buy = QStringList{"301", "", "302"};
    click.open_position_sell = QStringList{"303"};
    // No contract name: the click carries the contract itself.
    dealing.Act_Click_PriceFeed(QString(), click);
    frmAddTrade& w = *dealWindow.get();
    EXPECT_EQ(w.liquidationMode(), LiquidationMode::Multi);
    EXPECT_EQ(control<QListWidget>(w, "lstOpenPositionBuy")->count(), 2);
    EXPECT_EQ(control<QListWidget>(w, "lstOpenPositionSell")->count(), 1);
    EXPECT_EQ(control<QPushButton>(w, "btnBuySellLiquidation")->text(), QStringLiteral("Liquidate All"));
    // The lists make the frame taller than the height checked in the first test.
    EXPECT_EQ(w.frameWidget()->height(), (4620 + 2040) / 15);

    // Request fills the lots with the sum of every listed position, 1 + 2 + 0.5 = 3.5, and asks
    // for that.
    w.btnRequest_Click();
    EXPECT_EQ(control<QLineEdit>(w, "txtLots")->text(), QStringLiteral("3.5"));
    ASSERT_EQ(sentWithId(msg::QuoteRequest).size(), 1u);
    EXPECT_EQ(sentWithId(msg::QuoteRequest)[0].lots, 3.5);
    autoQuote("EURUSD");
    w.btnBid_Click();  // type 1: the Bid button sells the listed buys
    // One leg per listed buy, each under its own reference and unlocked; the listed sell is not
    // dealt by the Bid button.
    const auto deals = dealsSent();
    ASSERT_EQ(deals.size(), 2u);
    EXPECT_EQ(deals[0].refNum, "301");
    EXPECT_EQ(deals[0].lots, 1);
    EXPECT_EQ(deals[1].refNum, "302");
    EXPECT_EQ(deals[1].lots, 2);
    for (const SentDeal& d : deals) {
        EXPECT_EQ(d.side, "S");
        EXPECT_EQ(d.lock, "N");
        EXPECT_EQ(d.rate, 1.0850);
    }
}

// The liquidation button deals each list at the price the contract type gives its side: type 1 buys
// at the ask and sells at the bid, type 2 buys at the bid and sells at the ask.
TEST_F(DealWindow, LiquidationButtonClosesBothLists) {
    // A buy and a sell of the same contract, both listed; the rates for each type follow the
    // comment above.
    const struct {
        const char* contract;
        double buyRate;   // what closing the sell position pays
        double sellRate;  // what closing the buy position gets
    } cases[] = {
        {"EURUSD", 1.0853, 1.0850},
        {"USDJPY", 151.20, 151.23},
    };
    for (const auto& c : cases) {
        socket.sent.clear();
        addPosition("301", c.contract, "B", 1);
        addPosition("303", c.contract, "S", 0.5);
        PriceFeedClick click;
        click.IsOpenPos = OpenPositionMode::OnPosition;
        click.passOpenPosContract = QString::fromLatin1(c.contract);
        click.passRefNum = QStringLiteral("303");
        click.open_position_liquidation_mode = LiquidationMode::Multi;
        click.open_position_buy = QStringList{"301"};
        click.open_position_sell = QStringList{"303"};
        dealing.Act_Click_PriceFeed(QString(), click);
        frmAddTrade& w = *dealWindow.get();
        w.btnRequest_Click();
        autoQuote(c.contract);
        EXPECT_TRUE(control<QPushButton>(w, "btnBuySellLiquidation")->isEnabled()) << c.contract;
        // With 301 gone the press sends nothing at all, not even the leg for 303.
        tables.removePosition(errors, "301");
        w.btnBuySellLiquidation_Click();  // one listed position is gone: nothing at all goes
        EXPECT_TRUE(dealsSent().empty()) << c.contract;
        addPosition("301", c.contract, "B", 1);
        // Cleared so that the check below covers only the second press.
        boxes.clear();
        w.btnBuySellLiquidation_Click();
        // The sell list goes first: 303 is bought back, then 301 is sold.
        const auto deals = dealsSent();
        ASSERT_EQ(deals.size(), 2u) << c.contract;
        EXPECT_EQ(deals[0].refNum, "303");
        EXPECT_EQ(deals[0].side, "B");
        EXPECT_EQ(deals[0].rate, c.buyRate) << c.contract;
        EXPECT_EQ(deals[0].lots, 0.5);
        EXPECT_EQ(deals[1].refNum, "301");
        EXPECT_EQ(deals[1].side, "S");
        EXPECT_EQ(deals[1].rate, c.sellRate) << c.contract;
        EXPECT_TRUE(boxes.shown().empty()) << c.contract;
        // Both are removed so the next contract starts with an empty table.
        tables.removePosition(errors, "301");
        tables.removePosition(errors, "303");
        settle();
    }
}

// A suspension reaches the deal window only as prices that stop coming, so its buttons stay live
// on the last price: a deal pressed after it is refused, nothing goes, and the window is idle again.
TEST_F(DealWindow, NoDealOnAContractSuspendedUnderTheQuote) {
    // One pass per button; each opens on a live price, gets a quote and then has the contract
    // suspended before the press.
    addPosition("301", "EURUSD", "B", 1);
    addPosition("303", "EURUSD", "S", 0.5);
    enum Press { Bid, Ask, Liquidation };
    for (const Press press : {Bid, Ask, Liquidation}) {
        socket.sent.clear();
        priceUpdate("EURUSD", 1.0850, 1.0853);
        PriceFeedClick click;
        if (press == Liquidation) {
            click.IsOpenPos = OpenPositionMode::OnPosition;
            click.passOpenPosContract = QStringLiteral("EURUSD");
            click.passRefNum = QStringLiteral("303");
            click.open_position_liquidation_mode = LiquidationMode::Multi;
            click.open_position_buy = QStringList{"301"};
            click.open_position_sell = QStringList{"303"};
        }
        dealing.Act_Click_PriceFeed(QStringLiteral("EURUSD"), click);
        frmAddTrade& w = *dealWindow.get();
        control<QLineEdit>(w, "txtLots")->setText(QStringLiteral("1"));
        w.btnRequest_Click();
        autoQuote("EURUSD");
        ASSERT_TRUE(control<QPushButton>(w, "btnBid")->isEnabled());
        // After the suspension the buttons are still enabled, so the press itself must refuse.
        priceUpdate("EURUSD", 1.0851, 1.0854, "Q", "S");
        press == Bid ? w.btnBid_Click() : press == Ask ? w.btnAsk_Click() : w.btnBuySellLiquidation_Click();
        EXPECT_TRUE(dealsSent().empty()) << press;
        EXPECT_TRUE(dealing.state().DealWindowOpen) << press;
        EXPECT_EQ(w.requestState(), RequestState::Idle) << press;
        EXPECT_EQ(dealing.state().QuoteState, QuoteMode::Nothing) << press;
        EXPECT_FALSE(control<QPushButton>(w, "btnBid")->isEnabled()) << press;
        EXPECT_FALSE(control<QPushButton>(w, "btnAsk")->isEnabled()) << press;
        EXPECT_FALSE(control<QPushButton>(w, "btnBuySellLiquidation")->isEnabled()) << press;
        EXPECT_TRUE(control<QPushButton>(w, "btnRequest")->isEnabled()) << press;
        EXPECT_TRUE(control<QuoteLabel>(w, "lblBid")->text().isEmpty()) << press;
        EXPECT_TRUE(boxes.shown().empty()) << boxTexts().join('|').toStdString();
        w.btnClose_Click();
        settle();
    }
}

// A window that closed itself is deleted only when control returns to the event loop; opening the
// deal window before that must give a fresh, loaded window that follows the prices.
TEST_F(DealWindow, ReopenedBeforeTheOldOneIsDeletedIsAFreshWindow) {
    // The closed window lives until the event loop deletes it; the next open() must neither reuse
    // it nor leave it in the price slot.
    frmAddTrade& first = request("EURUSD", "2");
    first.btnClose_Click();
    EXPECT_FALSE(dealing.state().DealWindowOpen);
    frmAddTrade& w = open("EURUSD");
    EXPECT_FALSE(w.isUnloaded());
    EXPECT_TRUE(dealing.state().DealWindowOpen);
    EXPECT_EQ(market.priceListeners().listener(PriceSlot::DealWindow), &w);
    EXPECT_EQ(w.requestState(), RequestState::Idle);
    EXPECT_TRUE(control<QPushButton>(w, "btnRequest")->isEnabled());
    control<QLineEdit>(w, "txtLots")->setText(QStringLiteral("2"));
    w.btnRequest_Click();
    autoQuote("EURUSD");
    EXPECT_EQ(control<QuoteLabel>(w, "lblBid")->text(), QStringLiteral("1.0850"));
    priceUpdate("EURUSD", 1.0860, 1.0863);
    EXPECT_EQ(control<QuoteLabel>(w, "lblBid")->text(), QStringLiteral("1.0860"));
    // settle deletes only the old window; the new one survives.
    settle();
    EXPECT_EQ(dealWindow.get(), &w);
}

// Prices and lots the window writes itself are plain decimals, never "1e+05".
TEST_F(DealWindow, NumbersAreNeverInExponentForm) {
    // Prices of 100000 and more must show as plain digits, in the labels and in the history.
    addContract("BTCUSD", "1", "1", "BTC", "USD", 1, 99000, 100000);
    frmAddTrade& w = request("BTCUSD", "1");
    dealerQuote("BTCUSD", 'A', 100000, 1000000.5);
    EXPECT_EQ(control<QuoteLabel>(w, "lblBid")->text(), QStringLiteral("100000"));
    EXPECT_EQ(control<QuoteLabel>(w, "lblAsk")->text(), QStringLiteral("1000000.5"));
    EXPECT_EQ(control<QuoteHistory>(w, "listBid")->texts().first(), QStringLiteral("100000"));
    w.btnClose_Click();

    // A click with no contract name but with a contract and lots fills the lots box; 0.00001 keeps
    // its decimal form.
    PriceFeedClick tile;
    tile.passOpenPosContract = QStringLiteral("EURUSD");
    tile.passLots = 0.00001;
    dealing.Act_Click_PriceFeed(QString(), tile);
    EXPECT_EQ(control<QLineEdit>(*dealWindow.get(), "txtLots")->text(), QStringLiteral("0.00001"));
}

TEST_F(DealWindow, NoDealWithoutASideOrAPrice) {
    // A contract the market could not class (no contract record at the snapshot) has no side.
    CFxRecord unclassed = price("NZDUSD", 0.61, 0.62);
    // The price is added while no contract record exists, and the record added below carries only
    // the name, so Bid has no side to deal.
    CAction::Act_AddRateDict(errors, market, unclassed, market.RateTable);
    CContractInfo c;
    c.setContractFx("NZDUSD");
    market.ContractDict.add(c);
    frmAddTrade& w = request("NZDUSD", "1");
    autoQuote("NZDUSD");
    w.btnBid_Click();
    EXPECT_TRUE(dealsSent().empty());
    EXPECT_TRUE(boxes.shown().empty()) << boxTexts().join('|').toStdString();
    // The reason goes to the error label; no box is shown.
    EXPECT_EQ(control<QLabel>(w, "lblError")->text(), QStringLiteral("No side."));

    boxes.clear();
    // AUDUSD with a bid of 0.
    addContract("AUDUSD", "1", "1", "AUD", "USD", 4, 0, 0.66);
    frmAddTrade& z = request("AUDUSD", "1");
    autoQuote("AUDUSD");
    EXPECT_FALSE(control<QPushButton>(z, "btnBid")->isEnabled());  // a bid of 0 offers nothing to deal on
    // Calling the handler directly bypasses the disabled button; the handler still refuses on the
    // price.
    z.btnBid_Click();
    EXPECT_TRUE(dealsSent().empty());
    EXPECT_EQ(control<QLabel>(z, "lblError")->text(), QStringLiteral("No price."));
    EXPECT_TRUE(boxes.shown().empty()) << boxTexts().join('|').toStdString();
}

// ---- Replies and notices ----------------------------------------------------------------------

TEST_F(DealWindow, DealRepliesGoToTheMessageWindow) {
    // text() builds a fixed-width field. "S" is shown as "Accepted."; "F" followed by a reason is
    // shown as "Rejected: " and that reason, both under "Server Message".
    std::vector<uint8_t> accepted = text("S", 51);
    serverSends(msg::AddTradeReply, accepted);
    EXPECT_EQ(messages.text(), QStringLiteral("Server Message\r\nAccepted."));
    std::vector<uint8_t> rejected = text("F", 1);
    add(rejected, text("Insufficient margin", 50));
    serverSends(msg::AddTradeReply, rejected);
    EXPECT_EQ(messages.text(), QStringLiteral("Server Message\r\nRejected: Insufficient margin"));
    EXPECT_TRUE(messages.isShown());
}

TEST_F(DealWindow, PositionChangeNoticeShowsTheWarningWindow) {
    // A notice body: client, contract, a third ten-byte field, then the order number as four bytes
    // in the machine's own byte order.
    const auto notice = [&](int32_t order) {
        std::vector<uint8_t> b = text("DEMO01", 15);
        add(b, text("EURUSD", 10));
        add(b, text("1000009", 10));
        uint8_t raw[4];
        std::memcpy(raw, &order, 4);
        b.insert(b.end(), raw, raw + 4);
        serverSends(msg::PositionNotice, b);
    };
    notice(12);
    // The second notice replaces the first: only order 40000 is in the text and in the owner's
    // record.
    notice(40000);
    frmWarning* w = warningWindow.get();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->lblWaring()->text(), QStringLiteral("Order #40000 changed it."));
    EXPECT_EQ(dealing.posChange().OrderNumber(), 40000);
    EXPECT_EQ(dealing.posChange().ContractCode(), "EURUSD");
    // Holds whether or not the MDI area itself has been shown.
    EXPECT_TRUE(w->frameWidget()->isVisible() || !area.isVisible());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Notice"));
    EXPECT_EQ(w->btnOK()->text(), QStringLiteral("Close"));
    EXPECT_EQ(w->frameWidget()->geometry(), QRect(0, 2295 / 15, 5625 / 15, 2400 / 15));
    // OK hides the frame without ending the window; the next notice shows it again with its own
    // number.
    w->btnOK_Click();
    EXPECT_TRUE(w->frameWidget()->isHidden());
    notice(7);
    EXPECT_FALSE(w->frameWidget()->isHidden());
    EXPECT_EQ(w->lblWaring()->text(), QStringLiteral("Order #7 changed it."));

    // A list brought to the front afterwards (a new trade's) stays behind the notice.
    area.show();
    // A new list brought to the front still sits under the notice in the stacking order.
    QMdiSubWindow* list = area.addSubWindow(new QWidget);
    list->setGeometry(0, 0, 600, 400);
    list->show();
    area.setActiveSubWindow(list);
    EXPECT_EQ(area.subWindowList(QMdiArea::StackingOrder).back(), w->frameWidget());
}

}  // namespace
}  // namespace qv::testing

namespace qv::testing {
namespace {

// The expectations fix kCapacity at 200: after 0 to 204 and then an empty line, the empty line is
// on top, 204 follows, 6 is the oldest kept, and 0 to 5 are dropped.
TEST(QuoteHistory, KeepsTheNewestLinesOnTop) {
    QuoteHistory history;
    for (int i = 0; i < QuoteHistory::kCapacity + 5; ++i)
        history.pushFront(std::to_string(i));
    history.pushFront(std::string_view());
    ASSERT_EQ(history.count(), QuoteHistory::kCapacity);
    EXPECT_EQ(history.itemText(0), QString());
    EXPECT_EQ(history.itemText(1), QStringLiteral("204"));
    EXPECT_EQ(history.itemText(QuoteHistory::kCapacity - 1), QStringLiteral("6"));
    // Past the end, line() gives empty text rather than failing.
    EXPECT_TRUE(history.line(QuoteHistory::kCapacity).empty());
}

}  // namespace
}  // namespace qv::testing
