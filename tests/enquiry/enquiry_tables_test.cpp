// The enquiry tables and per-contract sets as the answer's messages fill them: creation, rows that
// are never merged, the sets across two answers of one log-on, the clean-ups, and answers that
// arrive broken or out of order.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "tests/enquiry/enquiry_test_support.h"

namespace qv {
namespace {

using namespace std::string_literals;
using testing::EnquiryEnv;

// Lets a set's codes, in the set's own order, be compared with a vector literal in one expression.
std::vector<std::string> codes(const ContractSet& set) {
    return set.codes();
}

TEST(EnquiryTables, InitCreatesTheFiveTablesEmptyAndRowsKeepTheirFixedWidthTexts) {
    EnquiryEnv env;
    // One row of each of the five kinds is fed, so that every table holds something for the init
    // call to clear.
    env.feed(msg::CurrencyBalance, testing::currencyBody("USD", 1));
    env.feed(msg::DayTrade, testing::dayTradeBody("EURUSD", "1", 1, 1));
    env.feed(msg::DailyLiquidation, testing::liquidationBody("EURUSD", 1, 1, 1, 1));
    env.feed(msg::Outstanding, testing::outstandingBody("EURUSD", "1", 1, 1, 1, 1, "20240301"));
    env.feed(msg::CashMovement, testing::depositBody("20240301", "D", "", "USD", 1, "20240301"));
    ClientEnquiryTables& e = env.enquiry;
    // Text fields are kept at their width, NULs and all, as they came.
    EXPECT_EQ(e.OutstandingPositionTable()[0].RecordDate(), "20240301\0\0"s);
    EXPECT_EQ(e.DepositInOutTable()[0].CCY(), "USD\0\0"s);
    // The contract code behaves differently: it is seven wide and its unused byte shows as a
    // space, not a NUL. The next test shows NULs in a fed code turning into spaces.
    EXPECT_EQ(e.DailyLiquidationTable()[0].ContractFx(), "EURUSD ");

    // The init call reports nothing through the error sink, so no message box is shown.
    CAction::Act_InitRS_ClientEnquiry(env.errors, e);
    EXPECT_TRUE(env.boxes.shown().empty());
    // The names and emptiness are read after the init call, so they show each table's state after
    // it.
    const struct {
        const std::string& name;
        bool empty;
        const char* expected;
    } tables[] = {
        {e.CCYBalanceTable().name(), e.CCYBalanceTable().empty(), "CCYBalanceTable"},
        {e.DayTradeTable().name(), e.DayTradeTable().empty(), "DayTradeTable"},
        {e.DailyLiquidationTable().name(), e.DailyLiquidationTable().empty(), "DailyLiquidationTable"},
        {e.OutstandingPositionTable().name(), e.OutstandingPositionTable().empty(),
         "OutstandingPositionTable"},
        {e.DepositInOutTable().name(), e.DepositInOutTable().empty(), "DepositInOutTable"},
    };
    for (const auto& t : tables) {
        EXPECT_EQ(t.name, t.expected);
        // Streaming the expected name into the check labels the failing table in the test output.
        EXPECT_TRUE(t.empty) << t.expected;
    }
    // The index of rows by contract is cleared along with the rows.
    EXPECT_TRUE(e.DayTradeTable().rowsOf("EURUSD").empty());
}

TEST(EnquiryTables, RowsAreNeverMergedAndCodesArrivingWithNulsGroupWithPaddedOnes) {
    EnquiryEnv env;
    // The same code arrives three ways: NUL-padded, space-padded and short. All three must land in
    // one group of the set.
    env.feed(msg::DayTrade, testing::dayTradeBody("EUR\0\0\0\0"s, "300001", 1, 1.1));
    env.feed(msg::DayTrade, testing::dayTradeBody("EUR    ", "300001", 1, 1.1));
    env.feed(msg::DayTrade, testing::dayTradeBody("EUR", "300001", 1, 1.1));
    // The end marker is what fills the day trade set from the rows before it. A row fed after its
    // marker does not enter the set, as the out-of-order test shows.
    env.feed(msg::DayTradeEnd);
    const DayTradeRows& table = env.enquiry.DayTradeTable();
    // Three rows, not one: rows with the same contract and reference are kept apart, never summed.
    ASSERT_EQ(table.size(), 3u);
    for (const CDayTradeRecord& row : table)
        EXPECT_EQ(row.ContractFx(), "EUR    ");
    // The back office reference keeps its NUL, unlike the contract code.
    EXPECT_EQ(table[0].BackOfficeRef(), "300001\0"s);
    // The set holds the code trimmed, so all three spellings give the single entry "EUR".
    EXPECT_EQ(codes(env.enquiry.DTSumDict()), std::vector<std::string>{"EUR"});
    // A lookup by the trimmed code returns row indices in arrival order.
    EXPECT_EQ(table.rowsOf("EUR"), (std::vector<size_t>{0, 1, 2}));
    EXPECT_TRUE(env.boxes.shown().empty());
}

TEST(EnquiryTables, TheDayTradeSetIsRebuiltWhileTheOtherTwoKeepTheirFirstOrder) {
    EnquiryEnv env;
    // One answer of the log-on: the tables are emptied first (the sets are not), then rows of
    // three kinds are fed per contract, then the three end markers.
    const auto answer = [&](std::initializer_list<const char*> contracts) {
        env.enquiry.cleanAll(env.errors);
        for (const char* c : contracts) {
            env.feed(msg::DayTrade, testing::dayTradeBody(c, "1", 1, 1));
            env.feed(msg::DailyLiquidation, testing::liquidationBody(c, 1, 1, 1, 1));
            env.feed(msg::Outstanding, testing::outstandingBody(c, "1", 1, 1, 1, 1, "20240301"));
        }
        env.feed(msg::DayTradeEnd);
        env.feed(msg::DailyLiquidationEnd);
        env.feed(msg::OutstandingEnd);
    };
    answer({"AAA", "BBB"});
    // The second answer brings a new code first and the old ones reversed. This separates a set
    // that is rebuilt from one that only appends.
    answer({"CCC", "BBB", "AAA"});
    EXPECT_EQ(codes(env.enquiry.DTSumDict()), (std::vector<std::string>{"CCC", "BBB", "AAA"}));
    // The liquidation and outstanding sets keep AAA and BBB where the first answer put them and
    // add CCC after them.
    EXPECT_EQ(codes(env.enquiry.DLSumDict()), (std::vector<std::string>{"AAA", "BBB", "CCC"}));
    EXPECT_EQ(codes(env.enquiry.OPSumDict()), (std::vector<std::string>{"AAA", "BBB", "CCC"}));

    // An answer without day trades leaves the day trade set empty; the others keep what they had.
    answer({});
    EXPECT_EQ(env.enquiry.DTSumDict().count(), 0);
    EXPECT_EQ(env.enquiry.DLSumDict().count(), 3);

    // Only clearSumDicts empties the sets that survive answers.
    env.enquiry.clearSumDicts();
    EXPECT_EQ(env.enquiry.DLSumDict().count(), 0);
    EXPECT_EQ(env.enquiry.OPSumDict().count(), 0);
}

TEST(EnquiryTables, CleanAllEmptiesTheFiveTablesButNotTheSets) {
    EnquiryEnv env;
    env.feed(msg::CurrencyBalance, testing::currencyBody("USD", 1));
    env.feed(msg::DayTrade, testing::dayTradeBody("EURUSD", "1", 1, 1));
    env.feed(msg::DailyLiquidation, testing::liquidationBody("EURUSD", 1, 1, 1, 1));
    env.feed(msg::Outstanding, testing::outstandingBody("EURUSD", "1", 1, 1, 1, 1, "20240301"));
    env.feed(msg::CashMovement, testing::depositBody("20240301", "D", "", "USD", 1, "20240301"));
    // Only the liquidation end marker is fed, so only the liquidation set gets EURUSD before the
    // clean-up.
    env.feed(msg::DailyLiquidationEnd);
    ClientEnquiryTables& e = env.enquiry;
    e.cleanAll(env.errors);
    EXPECT_EQ(e.CCYBalanceTable().size() + e.DayTradeTable().size() + e.DailyLiquidationTable().size() +
                  e.OutstandingPositionTable().size() + e.DepositInOutTable().size(),
              0u);
    // The index by contract goes with the rows: the next answer's rows are found alone.
    EXPECT_TRUE(e.DailyLiquidationTable().rowsOf("EURUSD").empty());
    env.feed(msg::DailyLiquidation, testing::liquidationBody("EURUSD", 2, 1, 1, 1));
    // The new row is at index 0 and alone, so no stale index points into the old rows.
    EXPECT_EQ(e.DailyLiquidationTable().rowsOf("EURUSD"), std::vector<size_t>{0});
    // This is still the one code from before cleanAll; no end marker has followed the new row.
    EXPECT_EQ(e.DLSumDict().count(), 1);
}

TEST(EnquiryAnswer, MarkersAreAnnouncedInArrivalOrderAndTheEndClearsTheFlag) {
    EnquiryEnv env;
    QSignalSpy account(&env.enquiry, &ClientEnquiryTables::accountRecordArrived);
    QSignalSpy balances(&env.enquiry, &ClientEnquiryTables::currencyBalancesEnded);
    QSignalSpy days(&env.enquiry, &ClientEnquiryTables::dayTradesEnded);
    QSignalSpy deposits(&env.enquiry, &ClientEnquiryTables::depositsEnded);
    QSignalSpy ended(&env.enquiry, &ClientEnquiryTables::enquiryEnded);
    // The flag is set by hand so the test can see the end marker clear it.
    env.enquiry.EnquiryInProgress = true;

    // The end first, then the rest: each is acted on when it comes.
    env.feed(msg::EnquiryEnd);
    EXPECT_FALSE(env.enquiry.EnquiryInProgress);
    EXPECT_EQ(ended.count(), 1);
    // The day trade end marker is announced even though no day trade came before it.
    env.feed(msg::DayTradeEnd);
    env.feed(msg::DayTrade, testing::dayTradeBody("EURUSD", "1", 1, 1));
    EXPECT_EQ(days.count(), 1);
    // The row is stored but is not counted in the set, because the set is filled at the marker.
    EXPECT_EQ(env.enquiry.DTSumDict().count(), 0);  // the row came after its end marker
    env.feed(msg::EnquiryStart);
    env.feed(msg::CurrencyBalanceEnd);
    env.feed(msg::CashMovementEnd);
    EXPECT_EQ(balances.count(), 1);
    EXPECT_EQ(deposits.count(), 1);
    // No account record was fed, so the account signal never fires; the start marker alone does
    // not fire it.
    EXPECT_EQ(account.count(), 0);
    EXPECT_TRUE(env.boxes.shown().empty());
}

TEST(EnquiryAnswer, AShortRowIsReportedWithItsIdentifierAndTheAnswerGoesOn) {
    EnquiryEnv env;
    const testing::ByteImage whole = testing::dayTradeBody("EURUSD", "1", 1, 1);
    // The dispatcher is called directly with the first 20 of the 30 bytes, so the decoder runs out
    // of body.
    env.dispatcher.AnalyzeData(0, msg::DayTrade, whole.span().first(20));
    ASSERT_EQ(env.boxes.shown().size(), 1u);
    EXPECT_TRUE(env.boxes.lastText().startsWith(QStringLiteral("Error Detected: ")));
    // The identifier comes from the fault reporter of EnquiryEnv, which appends "  Case ID =" and
    // the message id (151 for a day trade).
    EXPECT_TRUE(env.boxes.lastText().contains(QStringLiteral("Case ID =151")));
    EXPECT_TRUE(env.enquiry.DayTradeTable().empty());
    // The dispatcher keeps working after the fault: the whole body fed next is stored.
    env.feed(msg::DayTrade, whole);
    EXPECT_EQ(env.enquiry.DayTradeTable().size(), 1u);
}

TEST(EnquiryAnswer, AnAccountRecordReachesItsSubscriberDecodedInTheCurrentCodePage) {
    EnquiryEnv env;
    // The env's decoder reads codePage through a lambda on every message, so setting it before
    // feeding is enough.
    env.codePage = CodePage("Big5");
    QString shown;
    QObject::connect(&env.enquiry, &ClientEnquiryTables::accountRecordArrived,
                     [&](const CClientRecord& r) { shown = r.ClientName().trimmed(); });
    // A body of 189 bytes left blank except for the client name written at offset 15.
    testing::ByteImage body(189);
    body.text(15, "\xB1\x69\xA4\x54\xC2\xD7");  // "張三豐"
    env.feed(msg::AccountRecord, body);
    EXPECT_EQ(shown, QStringLiteral(u"張三豐"));
}

// A balance row keeps its currency as decoded when it arrived, whatever code page is in use when
// the grid is drawn, and every figure at its offset.
TEST(EnquiryAnswer, ABalanceRowKeepsItsCurrencyAsDecodedOnArrival) {
    EnquiryEnv env;
    env.codePage = CodePage("GBK");
    env.feed(msg::CurrencyBalance, testing::currencyBody("\xC3\xC0\xD4\xAA", 10));  // "美元" in GBK
    // The code page is switched after arrival, before the row is read, to show that reading does
    // not decode again.
    env.codePage = CodePage("Big5");
    ASSERT_EQ(env.enquiry.CCYBalanceTable().size(), 1u);
    const CClientCCYBalance& row = env.enquiry.CCYBalanceTable()[0];
    EXPECT_EQ(row.CCY().trimmed(), QStringLiteral(u"美元"));
    EXPECT_DOUBLE_EQ(row.Opening(), 10);
    // The body holds figures first + k for k = 0..12. MarginStatus is the thirteenth, 10 + 12 =
    // 22, read from offset 5 + 8 × 12 = 101.
    EXPECT_DOUBLE_EQ(row.MarginStatus(), 22);
    EXPECT_TRUE(env.boxes.shown().empty());
    // A clean decode writes nothing to the log.
    EXPECT_TRUE(env.log.lastLine().isEmpty());
}

}  // namespace
}  // namespace qv
