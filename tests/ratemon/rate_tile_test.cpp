// The rate tile: how a price is split into heads and tails and which panel shows which side, the
// high and low texts, the colours, partial updates with a negative price, the contract status and
// the double clicks that ask for a deal.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <map>

#include "ratemon_fixture.h"

using namespace qv;
using namespace qv::test;

namespace {

// Each side's head is its leading characters, as many as the bid has less two, and its tail is its
// last two. With the five-character bid "99.98", the ask "100.02" splits into "100" and "02", so
// the point falls out of both parts. A two-character bid leaves both heads empty.
TEST(TileSplit, HeadsAndTailsByTheBidsLength) {
    const struct Case {
        const char* bid;
        const char* ask;
        bool buyShowsAsk;
        // buyShowsAsk picks the sides: true puts the bid on the sell panel and the ask on the buy
        // panel, false swaps them, as the first two rows show with one price pair.
        const char *sellHead, *sellTail, *buyHead, *buyTail;
    } cases[] = {
        {"1.2345", "1.2348", true, "1.23", "45", "1.23", "48"},
        {"1.2345", "1.2348", false, "1.23", "48", "1.23", "45"},
        // L = 5: the ask's head is its first three characters, without the point.
        {"99.98", "100.02", true, "99.", "98", "100", "02"},
        {"151.20", "151.23", true, "151.", "20", "151.", "23"},
        {"1234.", "1235.", true, "123", "4.", "123", "5."},
        {"5.", "6.", true, "", "5.", "", "6."},
        {"", "", true, "", "", "", ""},
    };
    for (const Case& c : cases) {
        // Names the failing row by its bid and ask, since all rows run in one test.
        SCOPED_TRACE(std::string(c.bid) + " " + c.ask);
        const TilePanels p = splitPanels(c.bid, c.ask, c.buyShowsAsk);
        EXPECT_EQ(p.sellHead, c.sellHead);
        EXPECT_EQ(p.sellTail, c.sellTail);
        EXPECT_EQ(p.buyHead, c.buyHead);
        EXPECT_EQ(p.buyTail, c.buyTail);
    }
    // The high/low text is the first price in full, a slash, then the last two characters of the
    // second: "1.2345" and "1.2348" give "1.2345/48".
    EXPECT_EQ(highLowText("1.2345", "1.2348"), "1.2345/48");
}

// Each test gets a new RateMonEnv, and so its own temporary folder and MDI area, with the three
// contracts SetUp loads.
class Tile : public ::testing::Test {
protected:
    void SetUp() override {
        // EURUSD has equal trading currency and notation code, so its buy panel shows the ask.
        // USDJPY's notation '2' differs, so its buy panel shows the bid. XAGUSD has trading
        // currency 'X' and arrives with status 'S'.
        env.snapshot({{.code = "EURUSD", .tradingCCY = '1', .notation = '1'},
                      {.code = "USDJPY", .tradingCCY = '1', .notation = '2', .decimals = 2},
                      {.code = "XAGUSD", .tradingCCY = 'X', .notation = 'X'}},
                     {{.code = "EURUSD",
                       .bid = 1.2345,
                       .ask = 1.2348,
                       .highBid = 1.2400,
                       .lowBid = 1.2300,
                       .highAsk = 1.2403,
                       .lowAsk = 1.2302},
                      {.code = "USDJPY", .bid = 99.98, .ask = 100.02, .decimals = 2},
                      {.code = "XAGUSD", .bid = 22.5, .ask = 22.55, .decimals = 2, .status = 'S'}});
        // A null tile stops SetUp here, so no test body runs against a tile that was not created.
        for (const char* code : {"EURUSD", "USDJPY", "XAGUSD"})
            ASSERT_NE(env.monitor.CreateRateMonInstance(*env.market.RateDict.find(code)), nullptr);
    }
    frmRateMonNewVersion& tile(const char* code) { return *env.monitor.tile(code); }
    // labelText returns "<no name>" for a label it cannot find, so a wrong label name fails the
    // comparison instead of dereferencing null.
    QString text(const char* code, const char* label) { return labelText(&tile(code), label); }
    // sell head, sell tail, buy head, buy tail
    QStringList panels(const char* code) {
        // The sell tail's object name is spelled "lblSelltail", with a lower-case t, and every
        // lookup must match it exactly.
        return {text(code, "lblSellHead"), text(code, "lblSelltail"), text(code, "lblBuyHead"),
                text(code, "lblBuyTail")};
    }

    RateMonEnv env;
};

TEST_F(Tile, CreatedFromTheSnapshotRecord) {
    frmRateMonNewVersion& eur = tile("EURUSD");
    EXPECT_EQ(eur.windowTitle(), QStringLiteral("EURUSD"));
    EXPECT_EQ(text("EURUSD", "lblContract"), QStringLiteral("EURUSD"));
    EXPECT_EQ(text("EURUSD", "lblBid"), QStringLiteral("1.2345"));
    EXPECT_EQ(text("EURUSD", "lblAsk"), QStringLiteral("1.2348"));
    // The high text joins highBid 1.2400 in full with the last two characters of highAsk 1.2403;
    // the low text does the same with 1.2300 and 1.2302.
    EXPECT_EQ(text("EURUSD", "lblHigh"), QStringLiteral("1.2400/03"));
    EXPECT_EQ(text("EURUSD", "lblLow"), QStringLiteral("1.2300/02"));
    // Notation code equal to the trading currency: buy shows the ask.
    EXPECT_EQ(panels("EURUSD"), QStringList({"1.23", "45", "1.23", "48"}));
    // Trading currency '1' on EURUSD gives captions with "EUR" after two spaces.
    EXPECT_EQ(text("EURUSD", "lblBuy"), QStringLiteral("Buy  EUR"));
    EXPECT_EQ(text("EURUSD", "lblSell"), QStringLiteral("Sell  EUR"));
    // A different notation code: buy shows the bid.
    EXPECT_EQ(panels("USDJPY"), QStringList({"100", "02", "99.", "98"}));
    // A trading currency that is neither 1 nor 2 keeps the design captions.
    EXPECT_EQ(text("XAGUSD", "lblBuy"), QStringLiteral("Buy"));
    EXPECT_EQ(text("XAGUSD", "lblSell"), QStringLiteral("Sell"));
    // lblBid is hidden inside the tile yet still carries the bid text checked above.
    EXPECT_FALSE(eur.findChild<QLabel*>(QStringLiteral("lblBid"))->isVisibleTo(&eur));
}

TEST_F(Tile, ContractStatusGreysAndDisablesThePanels) {
    frmRateMonNewVersion& active = tile("EURUSD");
    frmRateMonNewVersion& suspended = tile("XAGUSD");
    // The contract label's text colour shows the status: black for active, grey (150,150,150) for
    // suspended.
    const auto labelColor = [](frmRateMonNewVersion& t) {
        return t.findChild<QLabel*>(QStringLiteral("lblContract"))->palette().color(QPalette::WindowText);
    };
    EXPECT_EQ(labelColor(active), QColor(0, 0, 0));
    EXPECT_TRUE(active.frameBuy()->isEnabled() && active.frameSell()->isEnabled());
    EXPECT_EQ(labelColor(suspended), QColor(150, 150, 150));
    // Status 'S' disables both frames, which is also what keeps a suspended tile's double clicks
    // from asking for a deal.
    EXPECT_FALSE(suspended.frameBuy()->isEnabled() || suspended.frameSell()->isEnabled());

    // An update that carries the status again brings the panels back.
    env.update({.code = "XAGUSD", .bid = 22.6, .ask = 22.65, .decimals = 2, .status = 'A'});
    // Status 'A' in a plain price update restores both the colour and the enabled frames, without
    // a new snapshot.
    EXPECT_EQ(labelColor(suspended), QColor(0, 0, 0));
    EXPECT_TRUE(suspended.frameBuy()->isEnabled());
}

TEST_F(Tile, UpdatesFollowTheRulesOfEachPart) {
    // Green here is (0,160,0), and the colour checks compare exact RGB values.
    const QColor red(255, 0, 0), green(0, 160, 0);
    const struct Step {
        const char* what;
        Price price;
        QColor color;
        const char *bid, *ask, *high, *low;
        QStringList panels;
    } steps[] = {
        {"rise",
         {.code = "EURUSD",
          .bid = 1.2350,
          .ask = 1.2353,
          .highBid = 1.2410,
          .lowBid = 1.23,
          .highAsk = 1.2413,
          .lowAsk = 1.2302},
         green,
         "1.2350",
         "1.2353",
         "1.2410/13",
         "1.2300/02",
         {"1.23", "50", "1.23", "53"}},
        {"same bid reads as a fall",
         {.code = "EURUSD",
          .bid = 1.2350,
          .ask = 1.2354,
          .highBid = 1.2410,
          .lowBid = 1.23,
          .highAsk = 1.2413,
          .lowAsk = 1.2302},
         red,
         "1.2350",
         "1.2354",
         "1.2410/13",
         "1.2300/02",
         {"1.23", "50", "1.23", "54"}},
        // No bid: the bid, the heads and the tails stay; the colour, the ask and high/low move.
        {"bid -1",
         {.code = "EURUSD",
          .bid = -1,
          .ask = 1.2360,
          .highBid = 1.2420,
          .lowBid = 1.2290,
          .highAsk = 1.2423,
          .lowAsk = 1.2292},
         red,
         "1.2350",
         "1.2360",
         "1.2420/23",
         "1.2290/92",
         {"1.23", "50", "1.23", "54"}},
        // No ask: the bid moves, the panels keep the last good pair rather than mix two prices.
        {"ask -1",
         {.code = "EURUSD",
          .bid = 1.2399,
          .ask = -1,
          .highBid = -1,
          .lowBid = 1.2280,
          .highAsk = 1.2500,
          .lowAsk = -1},
         green,
         "1.2399",
         "1.2360",
         "1.2420/23",
         "1.2290/92",
         {"1.23", "50", "1.23", "54"}},
        {"both good again",
         {.code = "EURUSD",
          .bid = 1.2401,
          .ask = 1.2404,
          .highBid = 1.2420,
          .lowBid = 1.2290,
          .highAsk = 1.2423,
          .lowAsk = 1.2292},
         green,
         "1.2401",
         "1.2404",
         "1.2420/23",
         "1.2290/92",
         {"1.24", "01", "1.24", "04"}},
        {"fall",
         {.code = "EURUSD",
          .bid = 1.2300,
          .ask = 1.2303,
          .highBid = 1.2420,
          .lowBid = 1.2290,
          .highAsk = 1.2423,
          .lowAsk = 1.2292},
         red,
         "1.2300",
         "1.2303",
         "1.2420/23",
         "1.2290/92",
         {"1.23", "00", "1.23", "03"}},
    };
    // The steps must run in order, because each colour is judged against the bid shown after the
    // step before. 1.2350 after 1.2345 is green, the same 1.2350 again is red, and 1.2399 after
    // the shown 1.2350 is green.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // update delivers the message and then calls the refresh tick at once, so the labels can
        // be checked without waiting on the timer.
        env.update(s.price);
        EXPECT_EQ(tile("EURUSD").bidAskColor(), s.color);
        // The ask label's text colour must equal bidAskColor on every step, including those where
        // one price is -1.
        EXPECT_EQ(tile("EURUSD")
                      .findChild<QLabel*>(QStringLiteral("lblAsk"))
                      ->palette()
                      .color(QPalette::WindowText),
                  s.color);
        EXPECT_EQ(text("EURUSD", "lblBid"), QLatin1String(s.bid));
        EXPECT_EQ(text("EURUSD", "lblAsk"), QLatin1String(s.ask));
        // A high text needs both highBid and highAsk: in "ask -1" highBid is -1, so "1.2420/23"
        // stays although highAsk is 1.2500. Likewise lowAsk -1 keeps "1.2290/92" although lowBid
        // is 1.2280.
        EXPECT_EQ(text("EURUSD", "lblHigh"), QLatin1String(s.high));
        EXPECT_EQ(text("EURUSD", "lblLow"), QLatin1String(s.low));
        // The panels change only when bid and ask are both good, so after the two -1 steps they
        // still show 50 and 54 from the "same bid" step.
        EXPECT_EQ(panels("EURUSD"), s.panels);
    }
    // Another contract's tile heard nothing.
    EXPECT_EQ(text("USDJPY", "lblBid"), QStringLiteral("99.98"));
    // None of the six updates, the -1 ones included, leaves a line in the log.
    EXPECT_TRUE(env.log.lastLine().isEmpty()) << env.log.lastLine().toStdString();
}

TEST_F(Tile, UpdatesBeforeThePricesApplyOrForOtherContractsChangeNothing) {
    // The snapshot left the state at 'A'; with 'S' the EURUSD update below leaves the tile at its
    // snapshot bid.
    env.session.PriceUpdateState = u'S';
    env.update({.code = "EURUSD", .bid = 1.3, .ask = 1.3003});
    EXPECT_EQ(text("EURUSD", "lblBid"), QStringLiteral("1.2345"));
    env.session.PriceUpdateState = u'A';
    env.update({.code = "GBPUSD", .bid = 1.3, .ask = 1.3003});
    EXPECT_EQ(text("EURUSD", "lblBid"), QStringLiteral("1.2345"));
}

// Counts the paint events of the widgets it watches.
class PaintCounter : public QObject {
public:
    // Paint counts are keyed by object name; a label that was never painted reads 0 through
    // operator[].
    std::map<QString, int> paints;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints[watched->objectName()];
        // Returning false lets each paint still reach the label; the filter only counts.
        return false;
    }
};

TEST_F(Tile, LabelsChangeOnTheRefreshTickAndOnlyWhatChangedRepaints) {
    frmRateMonNewVersion& eur = tile("EURUSD");
    env.monitor.tileFrame(&eur)->show();
    // Flushes the first paint of every label before the counter is installed, so only repaints
    // after the update are counted.
    QCoreApplication::processEvents();
    PaintCounter counter;
    for (QLabel* label : eur.findChildren<QLabel*>())
        label->installEventFilter(&counter);

    // The same high and low, a new tail on both sides: the texts change at once, the labels on the
    // tick.
    env.deliver(msg::PriceUpdate, priceBody({.code = "EURUSD",
                                             .bid = 1.2346,
                                             .ask = 1.2349,
                                             .highBid = 1.2400,
                                             .lowBid = 1.2300,
                                             .highAsk = 1.2403,
                                             .lowAsk = 1.2302}));
    // bidText and buyTailText already hold the new values while the label still shows the old tail
    // 48; the labels wait for the tick.
    EXPECT_EQ(eur.bidText(), "1.2346");
    EXPECT_EQ(eur.buyTailText(), "49");
    EXPECT_EQ(text("EURUSD", "lblBuyTail"), QStringLiteral("48"));
    EXPECT_TRUE(env.monitor.tmrRefreshTiles().isActive());
    EXPECT_EQ(env.monitor.tmrRefreshTiles().interval(), RateMonitor::kRefreshMs);
    // Calls the slot directly instead of waiting out the interval; it applies the pending texts
    // and stops the timer.
    env.monitor.tmrRefreshTiles_Timer();
    EXPECT_FALSE(env.monitor.tmrRefreshTiles().isActive());
    EXPECT_EQ(text("EURUSD", "lblBuyTail"), QStringLiteral("49"));
    // Sell tail 46 comes from bid 1.2346 and buy tail 49 from ask 1.2349, since EURUSD's buy panel
    // shows the ask.
    EXPECT_EQ(text("EURUSD", "lblSelltail"), QStringLiteral("46"));

    QCoreApplication::processEvents();
    EXPECT_GE(counter.paints["lblBuyTail"], 1);
    EXPECT_GE(counter.paints["lblSelltail"], 1);
    // The heads stay "1.23" and high/low keep their texts, so these labels must not repaint; only
    // labels whose text changed do.
    for (const char* still :
         {"lblContract", "lblHigh", "lblLow", "lblSell", "lblBuy", "lblSellHead", "lblBuyHead", "Label2"})
        EXPECT_EQ(counter.paints[QLatin1String(still)], 0) << still;

    // An update that changes nothing queues nothing.
    env.deliver(msg::PriceUpdate, priceBody({.code = "EURUSD",
                                             .bid = 1.2346,
                                             .ask = 1.2349,
                                             .highBid = 1.2400,
                                             .lowBid = 1.2300,
                                             .highAsk = 1.2403,
                                             .lowAsk = 1.2302}));
    // The repeated bid 1.2346 reads as a fall, so the colour goes from green to red and queues a
    // tick although no text changed.
    EXPECT_TRUE(env.monitor.tmrRefreshTiles().isActive());  // the colour turned red
    env.monitor.tmrRefreshTiles_Timer();
    // A third identical update changes neither text nor colour, so the timer stays stopped.
    env.deliver(msg::PriceUpdate, priceBody({.code = "EURUSD",
                                             .bid = 1.2346,
                                             .ask = 1.2349,
                                             .highBid = 1.2400,
                                             .lowBid = 1.2300,
                                             .highAsk = 1.2403,
                                             .lowAsk = 1.2302}));
    EXPECT_FALSE(env.monitor.tmrRefreshTiles().isActive());
}

class TileDoubleClick : public Tile {
protected:
    // Both tiles' frames are shown so the clicked widgets are visible; XAGUSD is the suspended
    // contract.
    void SetUp() override {
        Tile::SetUp();
        env.monitor.tileFrame(&tile("EURUSD"))->show();
        env.monitor.tileFrame(&tile("XAGUSD"))->show();
    }
    // A double click as a user makes it: the press and release first, then the double click.
    static void doubleClick(QWidget* target) {
        QTest::mouseClick(target, Qt::LeftButton);
        QTest::mouseDClick(target, Qt::LeftButton);
    }
};

TEST_F(TileDoubleClick, EveryPartOfAPanelAsksForADealWithTheTypedLots) {
    frmRateMonNewVersion& eur = tile("EURUSD");
    QSignalSpy deals(&env.monitor, &RateMonitor::dealRequested);
    const char* parts[] = {"frameSell", "lblSell", "lblSellHead", "lblSelltail",
                           "frameBuy",  "lblBuy",  "lblBuyHead",  "lblBuyTail"};
    // "abc" and the empty text are not numbers and ask for nothing. "2" and " 0.5 " each give one
    // deal per part, with the spaces around 0.5 accepted.
    for (const char* lots : {"abc", "", "2", " 0.5 "}) {
        eur.txtLots()->setText(QLatin1String(lots));
        for (const char* part : parts) {
            QWidget* target = eur.findChild<QWidget*>(QLatin1String(part));
            ASSERT_NE(target, nullptr) << part;
            doubleClick(target);
        }
    }
    ASSERT_EQ(deals.count(), 16);  // eight parts for "2", eight for " 0.5 "
    // Each signal carries the contract code, then the lots as a number; the first deal comes from
    // frameSell with "2".
    EXPECT_EQ(deals.at(0).at(0).toString(), QStringLiteral("EURUSD"));
    EXPECT_EQ(deals.at(0).at(1).toDouble(), 2.0);
    EXPECT_EQ(deals.at(15).at(1).toDouble(), 0.5);
}

TEST_F(TileDoubleClick, ASuspendedContractsPanelsDoNotReact) {
    frmRateMonNewVersion& xag = tile("XAGUSD");
    QSignalSpy deals(&env.monitor, &RateMonitor::dealRequested);
    xag.txtLots()->setText(QStringLiteral("2"));
    // Valid lots "2" still give no deal, because the suspended status disabled the panels.
    doubleClick(xag.findChild<QWidget*>(QStringLiteral("lblBuyTail")));
    doubleClick(xag.frameSell());
    EXPECT_EQ(deals.count(), 0);
}

}  // namespace
