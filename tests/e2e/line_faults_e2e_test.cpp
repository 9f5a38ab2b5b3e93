// The terminal against line faults, end to end: seeded random cuts of its connection (in steady
// state, during a reload and during an initial load; at message boundaries, inside headers and
// inside bodies; clean closes and resets) with dealing going on between them, and a server that
// falls silent without closing. The long versions are bench/connection_cuts_proof.cpp and
// bench/silent_peer_proof.cpp.
#include <gtest/gtest.h>

#include "tests/e2e/cut_campaign.h"
#include "tests/e2e/silent_peer.h"

namespace qv::e2e {
namespace {

TEST(LineFaults, EverySeededCutIsRecoveredWithTheTablesEqualToTheHouseBooks) {
    CutCampaign campaign({.runtimeDir = QStringLiteral(QV_RUNTIME_DIR), .cuts = 8, .seed = 16});
    QString error;
    ASSERT_TRUE(campaign.setUp(&error)) << error.toStdString();
    const CutReport report = campaign.run();
    EXPECT_EQ(report.recovered, report.cuts) << report.faults.join(QLatin1Char('\n')).toStdString();
    EXPECT_GE(report.cuts, 8);
    EXPECT_GE(report.reload, 1);
    EXPECT_GE(report.initialLoad, 1);
    EXPECT_GE(report.deals + report.orders + report.cancels, 1);
    EXPECT_TRUE(report.faults.isEmpty());
    // The comparison was over real books: the account holds trades, orders and positions.
    const Book house = serverBook(campaign.server().server().desk(), QStringLiteral("DEMO01"));
    EXPECT_FALSE(house.trades.empty());
    EXPECT_FALSE(house.orders.empty());
    EXPECT_FALSE(house.positions.empty());
    EXPECT_EQ(terminalBook(campaign.terminal().terminal()), house);
}

// With a one-second beat the rule's bound is four seconds: the fourth beat sent without a reply.
TEST(LineFaults, ASilentServerIsNoticedWithinFourUnansweredBeatsAndTheTerminalReconnects) {
    SilentPeer peer({.runtimeDir = QStringLiteral(QV_RUNTIME_DIR), .beatMs = 1000, .reconnectMs = 1000});
    QString error;
    ASSERT_TRUE(peer.setUp(&error)) << error.toStdString();
    const SilentPeer::Result result = peer.run();
    ASSERT_TRUE(result.detected) << "the silence was never noticed";
    EXPECT_LE(result.detectedSeconds, 4 * 1.0 + 0.5);
    EXPECT_TRUE(result.warned);
    EXPECT_TRUE(result.recovered);
    EXPECT_TRUE(result.booksEqual);
}

}  // namespace
}  // namespace qv::e2e
