// What the deal window tests share: the owners a Dealing is built from (recorded error boxes, a few
// words, three contracts with prices, the trading tables, a socket that records what is sent and
// whose state the test sets), the deal and warning windows in an MDI area as the terminal keeps
// them, and helpers that play the server's messages and read the requests back.
#pragma once

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstring>
#include <string>
#include <vector>

#include "app/child_window.h"
#include "dealing/dealing.h"
#include "market/market_data.h"
#include "protocol/dispatch.h"
#include "session/client_socket.h"
#include "session/session_state.h"
#include "shell/error_report.h"
#include "shell/msgbox_window.h"
#include "shell/word_dict.h"
#include "tests/common/controls.h"
#include "tests/common/error_env.h"
#include "trading/trading_tables.h"

namespace qv::testing {

// Starts out Connected. Every send made while in any other state throws TerminalFault and records
// nothing, so a test can call setState to try the not-connected paths. connectToServer only moves
// to Connecting.
class RecordingSocket : public ClientSocket {
public:
    State state() const override { return m_state; }
    void setState(State state) { m_state = state; }
    void connectToServer(const QString&, int) override { m_state = State::Connecting; }
    void close() override { m_state = State::Closed; }
    void sendBytes(ByteSpan bytes) override {
        if (m_state != State::Connected)
            throw TerminalFault("the connection to the server is not open");
        sent.insert(sent.end(), bytes.begin(), bytes.end());
    }

    struct Message {
        int id = 0;
        std::vector<uint8_t> body;
    };
    // Splits the recorded bytes into frames: a two-byte little-endian id, a two-byte little-endian
    // length, then the body. For example, FF 05 E8 00 gives id 1535 and length 232, and the next
    // frame starts 236 bytes later. Fewer than 4 bytes left over at the end are ignored.
    std::vector<Message> messages() const {
        std::vector<Message> all;
        size_t at = 0;
        while (at + 4 <= sent.size()) {
            const size_t length = sent[at + 2] | (sent[at + 3] << 8);
            all.push_back(
                {sent[at] | (sent[at + 1] << 8),
                 std::vector<uint8_t>(sent.begin() + long(at + 4), sent.begin() + long(at + 4 + length))});
            at += 4 + length;
        }
        return all;
    }
    // Only the ids, in the order they were sent.
    std::vector<int> ids() const {
        std::vector<int> all;
        for (const Message& m : messages())
            all.push_back(m.id);
        return all;
    }

    // Every byte sent while connected, kept raw so tests can check or clear it directly.
    std::vector<uint8_t> sent;

private:
    State m_state = State::Connected;
};

// A deal request read back field by field (the layout itself is checked byte for byte elsewhere).
struct SentDeal {
    std::string contract;
    std::string side;
    double lots = 0;
    double rate = 0;
    std::string lock;
    std::string refNum;
    std::string quoteRef;
    std::string boContract;
};

// Offsets are those of the 1535 body: contract 15, side 25, lots 26, rate 34, lock 52, reference
// 53, quote reference 66, back-office contract 42. Side and lock are single bytes read with
// chrRaw, while the other texts go through chr.
inline SentDeal readDeal(const std::vector<uint8_t>& body) {
    const FieldReader r(body);
    return {r.chr(15, 10),   r.chrRaw(25, 1), r.f64(26),      r.f64(34),
            r.chrRaw(52, 1), r.chr(53, 10),   r.chr(66, 130), r.chr(42, 10)};
}

struct QuoteSent {
    std::string contract;
    double lots = 0;
    std::string client;
};

// Same 10 + 8 + 15 layout as the quote request and its withdrawal: contract at 0, lots at 10,
// client at 18.
inline QuoteSent readQuote(const std::vector<uint8_t>& body) {
    const FieldReader r(body);
    return {r.chr(0, 10), r.f64(10), r.chr(18, 15)};
}

// ErrorEnv is the base that supplies errors and boxes, which the members and the tests below use.
class DealingFixture : public ::testing::Test, protected ErrorEnv {
protected:
    DealingFixture() {
        // The words the deal window and its messages look up by key. The texts are the ones the
        // liquidation tests compare against, for example "Position gone:" and "Bad lots".
        for (const auto& [key, word] : std::initializer_list<std::pair<const char*, const char*>>{
                 {"G112", "Trade Request"}, {"A040", "Client"},        {"A041", "Lots"},
                 {"A193", "Lock Trade"},    {"A043", "Request"},       {"A044", "Cancel"},
                 {"A045", "Close"},         {"A171", "Live quote"},    {"C086", "Buy"},
                 {"C087", "Sell"},          {"M169", "Bad lots"},      {"M127", "Server Message"},
                 {"M143", "Accepted."},     {"M144", "Rejected:"},     {"M178", "Order #"},
                 {"M179", "changed it."},   {"G180", "Notice"},        {"C185", "Liquidate All"},
                 {"G187", "Open Position"}, {"T003", "Buy"},           {"T004", "Sell"},
                 {"G188", "Multiple"},      {"A172", "Quote expired"}, {"A173", "s"},
                 {"M180", "No price."},     {"M181", "No side."},      {"M182", "Position gone:"},
                 {"M183", "No details:"}})
            words.insert(QLatin1String(key), QString::fromUtf8(word));
        // DEMO01 is also the client code that autoQuote, dealerQuote and addPosition send or
        // store.
        session.CurrentClientCode = QStringLiteral("DEMO01");
        session.PriceUpdateState = u'A';
        session.InitialLoadDone = true;
        // USDJPY alone gets notation code "2" and two decimals. The liquidation tests find its
        // closing side the reverse of EURUSD's.
        addContract("EURUSD", "1", "1", "EUR", "USD", 4, 1.0850, 1.0853);
        addContract("USDJPY", "1", "2", "JPY", "USD", 2, 151.20, 151.23);
        addContract("GBPUSD", "1", "1", "GBP", "USD", 4, 1.2700, 1.2704);
        // Registered before any serverSends, so the dispatcher has somewhere to route the server's
        // messages.
        dealing.registerMessages(dispatcher);
        // Four callbacks, in order: the current deal window or null, show the deal window, unload
        // it, and show the warning window. Dealing reaches its windows only through these
        // callbacks, so the test's ChildWindow members are the ones that hold them.
        dealing.setWindows(
            {[this] { return dealWindow.get(); }, [this]() -> frmAddTrade& { return dealWindow.show(); },
             [this] { dealWindow.unload(); }, [this]() -> frmWarning& { return warningWindow.show(); }});
        dealing.initSetting();
        dealing.initialLoadFinished();
    }

    // Runs before any member is destroyed, so both windows are unloaded while dealing and
    // everything they were built from still exist.
    ~DealingFixture() override {
        dealWindow.unload();
        warningWindow.unload();
    }

    // Adds the contract and its first price. The back-office code is the first three letters, for
    // example "EUR" for EURUSD, and the contract size is 100000. The price goes into the rate
    // tables through Act_AddRateDict.
    void addContract(const char* code, const char* tradingCcy, const char* notation, const char* ccy1,
                     const char* ccy2, int decimals, double bid, double ask) {
        CContractInfo c;
        c.setContractFx(code);
        c.setTradingCCY(tradingCcy);
        c.setRateDisplayNotationCode(notation);
        c.setCCY1(ccy1);
        c.setCCY2(ccy2);
        c.setBoContractCode(std::string(code).substr(0, 3));
        c.setDecimalPlace(decimals);
        c.setContractSize(100000);
        market.ContractDict.add(c);
        CFxRecord r = price(code, bid, ask, decimals);
        CAction::Act_AddRateDict(errors, market, r, market.RateTable);
    }

    // A fixed LastUpdated, with status "A" and quote reference "QR-1" unless given, so initial
    // prices and updates differ only in what a test passes.
    static CFxRecord price(const char* code, double bid, double ask, int decimals = 4,
                           const char* status = "A", const char* quoteRef = "QR-1") {
        CFxRecord r;
        r.setContractID(code);
        r.setBid(bid);
        r.setAsk(ask);
        r.setPriceDecimalPlace(decimals);
        r.setActiveOrSuspend(status);
        r.setQuoteRef(quoteRef);
        r.setLastUpdated(45356.5);
        return r;
    }

    // A price update 50 as the market applies it.
    void priceUpdate(const char* code, double bid, double ask, const char* quoteRef = "QR-2",
                     const char* status = "A") {
        // If the contract was never added, the ASSERT ends only this helper. The test goes on with
        // its next line.
        const CFxRecord* stored = market.RateDict.find(code);
        ASSERT_NE(stored, nullptr);
        // Keeps the decimals stored with the contract rather than the default of 4, so a USDJPY
        // update stays at two.
        const CFxRecord r = price(code, bid, ask, stored->PriceDecimalPlace(), status, quoteRef);
        applyPriceUpdate(market, r, code, 50);
    }

    void addPosition(const char* ref, const char* contract, const char* side, double lots,
                     double rate = 1.08) {
        COpenPosition p;
        p.setReferenceID(ref);
        p.setClientCode("DEMO01");
        p.setContractFx(contract);
        p.setBuySellCode(side);
        p.setLots(lots);
        p.setRate(rate);
        tables.addPosition(errors, p, RecordOrigin::List);
    }

    // The server's messages.
    void serverSends(int16_t id, const std::vector<uint8_t>& body) {
        // The body size is passed as the length, so hand-made bodies of the wrong size reach the
        // decoders as they are.
        dispatcher.AnalyzeData(static_cast<uint32_t>(body.size()), id, body);
    }
    // Width bytes, zero-filled, with the text copied in and cut at width.
    static std::vector<uint8_t> text(std::string_view s, size_t width) {
        std::vector<uint8_t> b(width, 0);
        std::memcpy(b.data(), s.data(), std::min(width, s.size()));
        return b;
    }
    static void add(std::vector<uint8_t>& b, const std::vector<uint8_t>& more) {
        b.insert(b.end(), more.begin(), more.end());
    }
    // Copies the double's eight bytes in host order.
    static void addF64(std::vector<uint8_t>& b, double v) {
        uint8_t raw[8];
        std::memcpy(raw, &v, 8);
        b.insert(b.end(), raw, raw + 8);
    }
    // The same 10 + 8 + 15 layout the quote-reply decoder reads, with client DEMO01 to match the
    // session.
    void autoQuote(const char* contract, double lots = 2) {
        std::vector<uint8_t> b = text(contract, 10);
        addF64(b, lots);
        add(b, text("DEMO01", 15));
        serverSends(msg::AutoQuote, b);
    }
    // 15 + 10 + 1 + 8 + 8 = 42 bytes: client, contract, action, bid, ask.
    void dealerQuote(const char* contract, char action, double bid, double ask) {
        std::vector<uint8_t> b = text("DEMO01", 15);
        add(b, text(contract, 10));
        b.push_back(static_cast<uint8_t>(action));
        addF64(b, bid);
        addF64(b, ask);
        serverSends(msg::DealerQuote, b);
    }
    // A message with an empty body.
    void noQuoteManager() { serverSends(msg::NoQuoteManager, {}); }

    // The user's side.
    frmAddTrade& open(const char* contract) {
        // A default click: an ordinary deal on the contract, not on a position.
        dealing.Act_Click_PriceFeed(QString::fromLatin1(contract), PriceFeedClick{});
        EXPECT_NE(dealWindow.get(), nullptr) << "no deal window for " << contract;
        return *dealWindow.get();
    }
    // The deal window opened on one open position, as its deal column does.
    frmAddTrade& openOnPosition(const char* ref, const char* contract, Side side, double lots) {
        // The contract comes from the click and the first argument stays empty, as the liquidation
        // tests also do.
        PriceFeedClick click;
        click.IsOpenPos = OpenPositionMode::OnPosition;
        click.passOpenPosContract = QString::fromLatin1(contract);
        click.passLots = lots;
        click.passBuySellCode = side;
        click.passRefNum = QString::fromLatin1(ref);
        dealing.Act_Click_PriceFeed(QString(), click);
        EXPECT_NE(dealWindow.get(), nullptr) << "no deal window for position " << ref;
        return *dealWindow.get();
    }
    // Opens the window, types the lots as text and presses Request, the same order the user
    // follows.
    frmAddTrade& request(const char* contract, const char* lots) {
        frmAddTrade& w = open(contract);
        control<QLineEdit>(w, "txtLots")->setText(QString::fromLatin1(lots));
        w.btnRequest_Click();
        return w;
    }
    // Lets the closed window go, as the event loop does after a click.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // Deal requests in the order they were sent, read back field by field.
    std::vector<SentDeal> dealsSent() const {
        std::vector<SentDeal> deals;
        for (const auto& m : socket.messages())
            if (m.id == msg::AddTrade)
                deals.push_back(readDeal(m.body));
        return deals;
    }
    // Every message with this id, read with the quote layout, so it suits quote requests and their
    // withdrawals.
    std::vector<QuoteSent> sentWithId(int id) const {
        std::vector<QuoteSent> all;
        for (const auto& m : socket.messages())
            if (m.id == id)
                all.push_back(readQuote(m.body));
        return all;
    }
    // Joined into a failure message when a test expects no boxes.
    QStringList boxTexts() const {
        QStringList texts;
        for (const auto& b : boxes.shown())
            texts << b.text;
        return texts;
    }

    // Members are built in declaration order, after the ErrorEnv base. Words needs errors, market
    // needs session, dealing needs everything above it, and the window factories call
    // dealing.context(). Moving a member above one it uses breaks construction.
    QString imgFolder = QStringLiteral(QV_SOURCE_DIR "/assets/IMG");
    WordDict words{errors};
    SessionState session;
    MarketData market{session};
    TradingTables tables;
    RecordingSocket socket;
    MessageWindow messages{words, errors, imgFolder};
    MessageDispatcher dispatcher;
    Dealing dealing{session, market, tables, words, errors, socket, messages, imgFolder};
    QMdiArea area;
    // The factory runs each time the window is shown anew, so every fresh window gets dealing's
    // context at that moment.
    ChildWindow<frmAddTrade> dealWindow{&area, [this] { return new frmAddTrade(dealing.context()); }};
    ChildWindow<frmWarning> warningWindow{&area, [this] { return new frmWarning(errors, words, imgFolder); }};
};

}  // namespace qv::testing
