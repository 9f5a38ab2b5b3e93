// What the demo server offers for measuring the terminal: the paced price stream and the generated
// large books, and the command line that asks for them.
#include <gtest/gtest.h>

#include <set>

#include "demo-server/dealing_desk.h"
#include "demo-server/server_options.h"

namespace qv::demo {
namespace {

const QDateTime kNow{QDate(2026, 3, 11), QTime(10, 0)};  // a Wednesday

// Each case prepends "server" as the program name and parses fresh options. A failing case must
// leave a non-empty message. A passing case is checked only for its pace and for how many accounts
// it generated. The rejections cover a negative pace, three fields instead of four, a non-numeric
// count, a positions count of 100001, an empty code, a twelve-character code and a slash in the
// code.
TEST(DemoStormOptions, PaceAndGeneratedAccountsFromTheCommandLine) {
    // One command line with its expected outcome: whether parsing succeeds, the resulting
    // updatesPerSecond, and the number of generated accounts.
    struct Case {
        QStringList args;
        bool ok;
        int pace;
        int accounts;
    } cases[] = {
        {{}, true, 0, 0},
        {{"--updates-per-second", "10000", "--generate-account", "big01:10000:10000:1000"}, true, 10000, 1},
        {{"--generate-account", "A:1:2:3", "--generate-account", "B:0:0:0"}, true, 0, 2},
        {{"--updates-per-second", "-1"}, false, 0, 0},
        {{"--generate-account", "A:1:2"}, false, 0, 0},
        {{"--generate-account", "A:1:x:3"}, false, 0, 0},
        {{"--generate-account", "A:1:2:100001"}, false, 0, 0},
        {{"--generate-account", ":1:2:3"}, false, 0, 0},
        {{"--generate-account", "TOOLONGCODE1:1:2:3"}, false, 0, 0},
        {{"--generate-account", "A/B:1:2:3"}, false, 0, 0},
    };
    for (const Case& c : cases) {
        ServerOptions o;
        QString message;
        bool help = false;
        // The options, message and help flag are fresh for every case, so nothing one case sets
        // can leak into the next case's checks.
        const bool ok = parseServerOptions(QStringList{"server"} + c.args, "/data", &o, &message, &help);
        EXPECT_EQ(ok, c.ok) << c.args.join(' ').toStdString() << ": " << message.toStdString();
        // On failure the options are left unchecked, because only the presence of a reason
        // matters.
        if (!ok) {
            EXPECT_FALSE(message.isEmpty());
            continue;
        }
        EXPECT_EQ(o.updatesPerSecond, c.pace);
        ASSERT_EQ(o.generatedAccounts.size(), size_t(c.accounts));
    }
    // A separate parse pins down the field mapping. The code is upper-cased ("big01" becomes
    // "BIG01"), and the three numbers land as trades, orders and positions, in that order.
    ServerOptions o;
    QString message;
    bool help = false;
    ASSERT_TRUE(parseServerOptions({"server", "--generate-account", "big01:10:20:30"}, "/d", &o, &message, &help));
    EXPECT_EQ(o.generatedAccounts[0].clientCode, "BIG01");
    EXPECT_EQ(o.generatedAccounts[0].trades, 10);
    EXPECT_EQ(o.generatedAccounts[0].orders, 20);
    EXPECT_EQ(o.generatedAccounts[0].positions, 30);
}

// Contract 2 is suspended before stepping. stepInTurn(2 * n) gives each contract two turns, and
// the suspended one yields nothing on its turns, so with n = 10 contracts the 20 turns give 18
// events, all updates.
TEST(DemoStormPrices, InTurnEveryContractMovesAndSuspendedOnesArePassedOver) {
    const ContractCatalogue catalogue = ContractCatalogue::defaults();
    PriceEngine prices(catalogue, 3, true, [] { return kNow; });
    const int n = prices.count();
    // The status is set directly on the engine, not through a price event, so the later checks
    // show that stepping leaves both its bid and its status alone.
    prices.setStatus(2, 'S');
    // The bids are taken before stepping, so the suspended contract can be shown to be unchanged
    // afterwards.
    std::vector<double> before;
    for (int i = 0; i < n; ++i)
        before.push_back(prices.price(i).bid);
    const auto events = prices.stepInTurn(2 * n);
    EXPECT_EQ(events.size(), size_t(2 * (n - 1)));
    for (const PriceEvent& e : events) {
        EXPECT_EQ(e.kind, PriceEvent::Kind::Update);
        EXPECT_NE(e.contract, 2);
    }
    EXPECT_EQ(prices.price(2).bid, before[2]);
    EXPECT_EQ(prices.price(2).status, 'S') << "no suspension or resumption in the paced stream";
    // Each step moves the mid by at least a pip, so a contract's price after one step differs.
    PriceEngine again(catalogue, 3, true, [] { return kNow; });
    const double first = again.price(0).bid;
    again.stepInTurn(1);
    EXPECT_NE(again.price(0).bid, first);
}

// Generates BIG01's book of 500 trades, 400 orders and 70 positions, then checks the counts.
// Working and finished orders split evenly, 200 each. The finished ones cover all three end
// statuses, the positions span every contract, other accounts are untouched, and none of the
// generated working orders is hit or expires.
TEST(DemoStormBooks, GeneratedBookHasTheCountsMixedOrdersAndNothingDueOrReached) {
    const ContractCatalogue catalogue = ContractCatalogue::defaults();
    QDateTime now = kNow;
    // The clock lambda captures `now` by reference. Advancing `now` later therefore moves both the
    // engine and the desk, which the expiry check depends on.
    PriceEngine prices(catalogue, 3, false, [&] { return now; });
    AccountStore accounts;
    // DEMO01 is there only to show that generating BIG01's book leaves another account's book as
    // openBooks made it.
    accounts.add({"DEMO01", passwordDigest("demo1"), "Demo", "", "", "USD", 100000});
    accounts.add({"BIG01", passwordDigest("big01"), "Big", "", "", "USD", 10000000});
    DealingDesk desk(catalogue, prices, accounts, [&] { return now; });
    // openBooks runs before generateBook, so DEMO01 already holds its orders when BIG01's book is
    // added.
    desk.openBooks(3);
    desk.generateBook({"BIG01", 500, 400, 70}, 3);

    EXPECT_EQ(desk.activeTrades("BIG01").size(), 500u) << "every trade is today's";
    EXPECT_EQ(desk.openPositions("BIG01").size(), 70u);
    const std::vector<Order> working = desk.activeOrders("BIG01");
    // A one-day range from today to today, as an OLE date, asks for the orders that finished
    // today. All 200 generated finished orders must fall in it.
    const double today = toOleDate(now.date());
    const std::vector<Order> finished = desk.inactiveOrders("BIG01", today, today);
    EXPECT_EQ(working.size(), 200u);
    EXPECT_EQ(finished.size(), 200u);
    std::set<QString> statuses;
    for (const Order& o : finished)
        statuses.insert(o.status);
    EXPECT_EQ(statuses, (std::set<QString>{"Accepted", "Cancelled", "Expired"}));
    std::set<QString> contracts;
    for (const Position& p : desk.openPositions("BIG01"))
        contracts.insert(p.contract);
    // This holds only if the 70 positions are spread so that each catalogue contract gets at least
    // one, which needs a catalogue of no more than 70 contracts.
    EXPECT_EQ(contracts.size(), catalogue.contracts().size()) << "positions over every contract";
    EXPECT_GE(desk.activeOrders("DEMO01").size(), 3u) << "the other books stay as they were";

    // A good while of prices reaches none of the working orders, and none of them expires.
    for (int i = 0; i < 2000; ++i)
        for (const PriceEvent& e : prices.stepInTurn(prices.count()))
            desk.onPrice(e.contract);
    // An hour is added after the price run, so expireOrders sees a later time, yet no generated
    // working order may expire.
    now = now.addSecs(3600);
    desk.expireOrders();
    EXPECT_EQ(desk.activeOrders("BIG01").size(), 200u);
    EXPECT_EQ(desk.activeTrades("BIG01").size(), 500u);

    // The same seed makes the same book.
    PriceEngine prices2(catalogue, 3, false, [&] { return kNow; });
    // desk2 and desk3 each get their own engine fixed at kNow, unaffected by the advanced `now`
    // and the 2000 steps above, so both start from identical prices.
    DealingDesk desk2(catalogue, prices2, accounts, [&] { return kNow; });
    desk2.openBooks(3);
    desk2.generateBook({"BIG01", 500, 400, 70}, 3);
    PriceEngine prices3(catalogue, 3, false, [&] { return kNow; });
    DealingDesk desk3(catalogue, prices3, accounts, [&] { return kNow; });
    desk3.openBooks(3);
    desk3.generateBook({"BIG01", 500, 400, 70}, 3);
    // The rates are compared index by index, so the generation must repeat the order of the
    // positions as well as their values.
    const auto a = desk2.openPositions("BIG01");
    const auto b = desk3.openPositions("BIG01");
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i)
        EXPECT_EQ(a[i].rate, b[i].rate);
}

}  // namespace
}  // namespace qv::demo
