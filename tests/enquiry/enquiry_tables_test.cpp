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

std::vector<std::string> codes(const ContractSet& set) {
    return set.codes();
}

TEST(EnquiryTables, InitCreatesTheFiveTablesEmptyWithTheirColumns) {
    testing::TradingEnv env;
    ClientEnquiryTables enquiry;
    // Every figure of a balance row is needed, so a row with the code alone is refused.
    EXPECT_THROW(enquiry.CCYBalanceTable().append({{"CCY", "USD"}}), TableError);
    enquiry.DayTradeTable().append({{"ContractFx", "EURUSD"}, {"BOCode", "1"}, {"Rate", 1.1}, {"Lots", 1.0}});
    CAction::Act_InitRS_ClientEnquiry(env.errors, enquiry);
    EXPECT_TRUE(env.boxes.shown().empty());
    const struct {
        const RecordTable& table;
        const char* name;
        std::vector<std::string> columns;
    } expected[] = {
        {enquiry.CCYBalanceTable(),
         "CCYBalanceTable",
         {"CCY", "Opening", "Deposit", "ExchLevy", "Interest", "Comm", "RealizedPL", "Closing", "ForwPL",
          "FltPL", "Equity", "InitMargin", "MainMargin", "MarginStatus"}},
        {enquiry.DayTradeTable(), "DayTradeTable", {"ContractFx", "BOCode", "Lots", "Rate"}},
        {enquiry.DailyLiquidationTable(),
         "DailyLiquidationTable",
         {"ContractFx", "Lots", "Rate", "Reveal", "ProfitLoss"}},
        {enquiry.OutstandingPositionTable(),
         "OutstandingPositionTable",
         {"ContractFx", "BOCode", "Lots", "Rate", "Reveal", "ProfitLoss", "RecordDate"}},
        {enquiry.DepositInOutTable(),
         "DepositInOutTable",
         {"DateInput", "BORef", "Cheque", "CCY", "Amount", "ValueDate"}},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.name);
        EXPECT_EQ(e.table.name(), e.name);
        EXPECT_TRUE(e.table.empty());
        ASSERT_EQ(e.table.columnCount(), static_cast<int>(e.columns.size()));
        for (int i = 0; i < e.table.columnCount(); ++i)
            EXPECT_EQ(e.table.column(i).name, e.columns[static_cast<size_t>(i)]);
    }
    EXPECT_EQ(enquiry.OutstandingPositionTable().column(6).width, 10);
    EXPECT_EQ(enquiry.DepositInOutTable().column(3).width, 5);
}

TEST(EnquiryTables, RowsAreNeverMergedAndCodesArrivingWithNulsGroupWithPaddedOnes) {
    EnquiryEnv env;
    env.feed(msg::DayTrade, testing::dayTradeBody("EUR\0\0\0\0"s, "300001", 1, 1.1));
    env.feed(msg::DayTrade, testing::dayTradeBody("EUR    ", "300001", 1, 1.1));
    env.feed(msg::DayTrade, testing::dayTradeBody("EUR", "300001", 1, 1.1));
    env.feed(msg::DayTradeEnd);
    RecordTable& table = env.enquiry.DayTradeTable();
    ASSERT_EQ(table.recordCount(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(table.valueAt(i, 0).text(), "EUR    ");
    EXPECT_EQ(table.valueAt(0, 1).text(), "300001\0"s);
    EXPECT_EQ(codes(env.enquiry.DTSumDict()), std::vector<std::string>{"EUR"});
    EXPECT_TRUE(env.boxes.shown().empty());
}

TEST(EnquiryTables, TheDayTradeSetIsRebuiltWhileTheOtherTwoKeepTheirFirstOrder) {
    EnquiryEnv env;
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
    answer({"CCC", "BBB", "AAA"});
    EXPECT_EQ(codes(env.enquiry.DTSumDict()), (std::vector<std::string>{"CCC", "BBB", "AAA"}));
    EXPECT_EQ(codes(env.enquiry.DLSumDict()), (std::vector<std::string>{"AAA", "BBB", "CCC"}));
    EXPECT_EQ(codes(env.enquiry.OPSumDict()), (std::vector<std::string>{"AAA", "BBB", "CCC"}));

    // An answer without day trades leaves the day trade set empty; the others keep what they had.
    answer({});
    EXPECT_EQ(env.enquiry.DTSumDict().count(), 0);
    EXPECT_EQ(env.enquiry.DLSumDict().count(), 3);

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
    env.feed(msg::DailyLiquidationEnd);
    env.enquiry.DayTradeTable().setFilter("ContractFx = 'XXX'");
    env.enquiry.cleanAll(env.errors);
    for (const RecordTable* t :
         {&env.enquiry.CCYBalanceTable(), &env.enquiry.DayTradeTable(), &env.enquiry.DailyLiquidationTable(),
          &env.enquiry.OutstandingPositionTable(), &env.enquiry.DepositInOutTable()})
        EXPECT_EQ(t->totalRowCount(), 0u) << t->name();
    EXPECT_EQ(env.enquiry.DLSumDict().count(), 1);
}

TEST(EnquiryAnswer, MarkersAreAnnouncedInArrivalOrderAndTheEndClearsTheFlag) {
    EnquiryEnv env;
    QSignalSpy account(&env.enquiry, &ClientEnquiryTables::accountRecordArrived);
    QSignalSpy balances(&env.enquiry, &ClientEnquiryTables::currencyBalancesEnded);
    QSignalSpy days(&env.enquiry, &ClientEnquiryTables::dayTradesEnded);
    QSignalSpy deposits(&env.enquiry, &ClientEnquiryTables::depositsEnded);
    QSignalSpy ended(&env.enquiry, &ClientEnquiryTables::enquiryEnded);
    env.enquiry.EnquiryInProgress = true;

    // The end first, then the rest: each is acted on when it comes.
    env.feed(msg::EnquiryEnd);
    EXPECT_FALSE(env.enquiry.EnquiryInProgress);
    EXPECT_EQ(ended.count(), 1);
    env.feed(msg::DayTradeEnd);
    env.feed(msg::DayTrade, testing::dayTradeBody("EURUSD", "1", 1, 1));
    EXPECT_EQ(days.count(), 1);
    EXPECT_EQ(env.enquiry.DTSumDict().count(), 0);  // the row came after its end marker
    env.feed(msg::EnquiryStart);
    env.feed(msg::CurrencyBalanceEnd);
    env.feed(msg::CashMovementEnd);
    EXPECT_EQ(balances.count(), 1);
    EXPECT_EQ(deposits.count(), 1);
    EXPECT_EQ(account.count(), 0);
    EXPECT_TRUE(env.boxes.shown().empty());
}

TEST(EnquiryAnswer, AShortRowIsReportedWithItsIdentifierAndTheAnswerGoesOn) {
    EnquiryEnv env;
    const testing::ByteImage whole = testing::dayTradeBody("EURUSD", "1", 1, 1);
    env.dispatcher.AnalyzeData(0, msg::DayTrade, whole.span().first(20));
    ASSERT_EQ(env.boxes.shown().size(), 1u);
    EXPECT_TRUE(env.boxes.lastText().startsWith(QStringLiteral("Error Detected: ")));
    EXPECT_TRUE(env.boxes.lastText().contains(QStringLiteral("Case ID =151")));
    EXPECT_TRUE(env.enquiry.DayTradeTable().empty());
    env.feed(msg::DayTrade, whole);
    EXPECT_EQ(env.enquiry.DayTradeTable().recordCount(), 1u);
}

TEST(EnquiryAnswer, AnAccountRecordReachesItsSubscriberDecodedInTheCurrentCodePage) {
    EnquiryEnv env;
    env.codePage = CodePage("Big5");
    QString shown;
    QObject::connect(&env.enquiry, &ClientEnquiryTables::accountRecordArrived,
                     [&](const CClientRecord& r) { shown = r.ClientName().trimmed(); });
    testing::ByteImage body(189);
    body.text(15, "\xB1\x69\xA4\x54\xC2\xD7");  // "張三豐"
    env.feed(msg::AccountRecord, body);
    EXPECT_EQ(shown, QStringLiteral(u"張三豐"));
}

TEST(EnquiryAnswer, ABalanceRowThatCannotBeStoredGoesToTheLogNotToABox) {
    EnquiryEnv env;
    env.enquiry.CCYBalanceTable().setFilter("CCY = 'x'");
    // A table whose columns were taken away stands for any fault of the add.
    env.enquiry.CCYBalanceTable() = RecordTable("CCYBalanceTable", {ColumnDef::text("CCY", 5)});
    env.feed(msg::CurrencyBalance, testing::currencyBody("USD", 1));
    EXPECT_TRUE(env.boxes.shown().empty());
    EXPECT_TRUE(env.log.lastLine().contains(QStringLiteral("AddCCYBalanceToRS")));
    EXPECT_TRUE(env.log.lastLine().contains(QStringLiteral("CMsgHandler")));
}

}  // namespace
}  // namespace qv
