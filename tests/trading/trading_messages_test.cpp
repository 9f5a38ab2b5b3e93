/*
 * Exercises how trading messages, each a message id plus a raw byte body handed to a
 * MessageDispatcher, end up in the order, trade and open-position tables of TradingTables, and
 * which signals those tables emit. Each test builds bodies with ByteImage helpers that write
 * integers, doubles and texts at fixed offsets, delivers them, then checks table rows, QSignalSpy
 * captures, boxes recorded by the test environment and the ids passed to the fault reporter. The
 * fixture's members are built before its constructor body registers the handlers, so every test
 * starts with empty tables wired to a live dispatcher. The last tests check outgoing request
 * bytes, code-word lookup and record-set initialisation.
 */
#include "trading/trading_messages.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <string>

#include "protocol/dispatch.h"
#include "protocol/message_sink.h"
#include "shell/word_dict.h"
#include "trading/code_words.h"
#include "trading/record_sets.h"
#include "trading/trading_tables.h"
#include "trading_test_support.h"

namespace qv {
namespace {

using namespace std::literals;
using testing::ByteImage;

// Builds a full 406-byte order body with a chosen number and status. Bytes it leaves unwritten
// read back as NULs, which is why expected texts carry NUL padding: "C1" in the 15-byte client
// field reads as "C1" plus 13 NULs.
ByteImage order(int32_t num, std::string_view status = "Accepted") {
    ByteImage b(406);
    b.i32(0, num).text(4, "C1").text(19, "EURUSD").text(29, "B").f64(30, 1.0).f64(38, 1.2);
    b.f64(54, 45356.0).text(62, status).text(82, "N").text(83, "D").f64(84, 45357.0).text(92, "Limit");
    b.text(120, "rem").text(244, "acc").text(302, "me").f64(352, 1.21).text(360, "mod").f64(380, 45356.5);
    b.text(388, "P1").i32(398, 0).i32(402, 0);
    return b;
}

// Builds a full 323-byte trade body. Its executed lots at offset 38 are 1.0, and the status-change
// test relies on that value staying put.
ByteImage trade(int32_t num, std::string_view status = "Executed") {
    ByteImage b(323);
    b.i32(0, num).text(4, "C1").text(19, "USDJPY").text(29, "S").f64(30, 2.0).f64(38, 1.0).f64(46, 150.0);
    b.f64(62, 45356.0).text(70, status).text(90, "N").text(91, "Direct Dealing").i32(119, 0);
    b.f64(123, 45356.0).f64(131, 45358.0).text(263, "acc").text(313, "O");
    return b;
}

// Builds an 88-byte position body. The reference at offset 0 is what duplicate checks and removals
// match on, and contract and P/L can vary to show that a repeated reference is not taken.
ByteImage position(std::string_view ref, std::string_view contract = "EURUSD", double pl = 5.0) {
    ByteImage b(88);
    b.text(0, ref).text(10, "C1").text(25, contract).text(35, "B").f64(36, 1.0).f64(44, 1.25);
    b.text(52, "20240305").text(62, "20240307").f64(72, 1.26).f64(80, pl);
    return b;
}

class TradingMessagesTest : public ::testing::Test {
protected:
    TradingMessagesTest() {
        registerTradingHandlers(dispatcher, tables, env.errors);
        // Faults records the id of every message whose body failed to decode, so tests can assert
        // which deliveries faulted and in what order.
        dispatcher.setFaultReporter([this](int16_t id, const std::string&) { faults.push_back(id); });
    }

    // Connection 0 is passed for every delivery; the handlers under test do not vary by it.
    void deliver(int16_t id, const ByteImage& body) { dispatcher.AnalyzeData(0, id, body.span()); }
    void deliver(int16_t id, const std::vector<uint8_t>& body) {
        dispatcher.AnalyzeData(0, id, ByteSpan(body));
    }
    // A zero-length body is what the list boundary messages carry: 1471/1451 empty a table and
    // 1473/1453 mark its refill complete.
    void deliverEmpty(int16_t id) { dispatcher.AnalyzeData(0, id, ByteSpan()); }

    // Every field of a record, for before/after comparisons.
    template <typename Record>
    static std::string bytesOf(const Record& record) {
        // Walks every field of the record through the layout macro and joins each field's text
        // with '|', so two records compare equal exactly when all their fields do.
        std::string all;
// The macro is handed name, column, kind, offset and width for each field, but only the accessor
// name is needed here.
#define QV_FIELD_TEXT(Name, Column, Kind, Offset, Width) all += fieldText(record.Name()) + '|';
        // Picked at compile time: any record type other than an order is walked with the trade
        // layout.
        if constexpr (std::is_same_v<Record, CSTOrderRecord>) {
            QV_ORDER_LAYOUT(QV_FIELD_TEXT)
        } else {
            QV_TRADE_LAYOUT(QV_FIELD_TEXT)
        }
#undef QV_FIELD_TEXT
        return all;
    }
    static std::string fieldText(std::string_view text) { return std::string(text); }
    // std::to_string keeps six decimals, so doubles that differ only below that compare equal in
    // bytesOf.
    static std::string fieldText(double number) { return std::to_string(number); }
    static std::string fieldText(int32_t number) { return std::to_string(number); }

    testing::TradingEnv env;
    TradingTables tables;
    MessageDispatcher dispatcher;
    std::vector<int16_t> faults;
};

// Ids 1422 and 510 both add to the active order table and 1452 to the inactive one. The origin
// argument tells them apart: List for 1422 and New for 510.
TEST_F(TradingMessagesTest, OrdersGoToTheTableTheirMessageNames) {
    QSignalSpy added(&tables, &TradingTables::orderAdded);
    deliver(1422, order(1));
    deliver(510, order(2));
    deliver(1452, order(3));
    EXPECT_EQ(tables.ActiveOrderTable().size(), 2u);
    EXPECT_EQ(tables.InactiveOrderTable().size(), 1u);
    ASSERT_EQ(added.count(), 3);
    // Argument 2 of orderAdded is the record's origin and argument 0 is the list it went to.
    EXPECT_EQ(added.at(0).at(2).value<RecordOrigin>(), RecordOrigin::List);
    EXPECT_EQ(added.at(1).at(2).value<RecordOrigin>(), RecordOrigin::New);
    EXPECT_EQ(added.at(2).at(0).value<TradingList>(), TradingList::InactiveOrders);

    const CSTOrderRecord& t = tables.ActiveOrderTable()[0];
    EXPECT_EQ(t.OrderNum(), 1);
    // Decoded texts are kept raw, so the fixed width shows as trailing NULs.
    EXPECT_EQ(t.ClientCode(), "C1" + std::string(13, '\0'));  // the record's raw text
    EXPECT_EQ(t.OrderStatus(), "Accepted" + std::string(12, '\0'));
    EXPECT_EQ(t.ExpiryDate(), 45357.0);
    EXPECT_EQ(t.ClosingPosition(), "P1" + std::string(8, '\0'));
    EXPECT_EQ(t.OCOOrderNum(), 0);
    EXPECT_EQ(tables.ActiveOrderTable()[1].OrderNum(), 2);
}

// Bodies one byte short of full (order cut to 100 of 406, trade to 322 of 323) do not reach the
// fault reporter; each shows one box and still adds a default-built record.
TEST_F(TradingMessagesTest, ShortOrderAndTradeBodiesAddTheEmptyRecord) {
    deliver(510, order(9).first(100));
    deliver(515, trade(9).first(322));
    EXPECT_EQ(env.boxes.shown().size(), 2u);
    EXPECT_TRUE(faults.empty());
    ASSERT_EQ(tables.ActiveOrderTable().size(), 1u);
    const CSTOrderRecord& orders = tables.ActiveOrderTable()[0];
    EXPECT_EQ(orders.OrderNum(), 0);
    // The default record's fixed texts are blank-padded, unlike decoded texts, which keep the
    // body's NULs.
    EXPECT_EQ(orders.ContractFx(), std::string(10, ' '));
    EXPECT_EQ(orders.Lots(), 0.0);
    ASSERT_EQ(tables.ActiveTradeTable().size(), 1u);
    EXPECT_EQ(tables.ActiveTradeTable()[0].TradeNum(), 0);
}

TEST_F(TradingMessagesTest, OrderStatusChangeRewritesOnlyTheStatusOfTheActiveRow) {
    deliver(1422, order(1));
    deliver(1422, order(2));
    // Delivering number 2 again under 1452 puts a copy in the inactive table, so the test can show
    // the update leaves that copy alone.
    deliver(1452, order(2));
    const CSTOrderRecord before = *tables.ActiveOrderTable().find(2);
    const std::string inactiveBefore = bytesOf(*tables.InactiveOrderTable().find(2));
    QSignalSpy changed(&tables, &TradingTables::orderStatusChanged);
    QSignalSpy rowChanged(&tables, &TradingTables::rowChanged);

    // A 230-byte order status update that fills many fields besides the status; none of them but
    // the status may reach the stored row.
    ByteImage update(230);
    update.i32(0, 2).text(4, "Cancelled").text(24, "other").text(44, "x").f64(64, 1).f64(72, 2).f64(80, 9.9);
    update.text(88, "new remarks").f64(188, 7).f64(196, 8).f64(204, 9).f64(212, 99).text(220, "P7");
    deliver(500, update);

    CSTOrderRecord after = *tables.ActiveOrderTable().find(2);
    EXPECT_EQ(after.OrderStatus(), "Cancelled" + std::string(11, '\0'));
    // Putting the old status back and comparing every field proves the update touched nothing but
    // the status.
    after.setOrderStatus(before.OrderStatus());
    EXPECT_EQ(bytesOf(after), bytesOf(before));
    EXPECT_EQ(bytesOf(*tables.InactiveOrderTable().find(2)), inactiveBefore);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toInt(), 2);
    ASSERT_EQ(rowChanged.count(), 1);
    EXPECT_EQ(rowChanged.at(0).at(0).value<TradingList>(), TradingList::ActiveOrders);
    // Row index 1 because order 2 is the second row of the active table.
    EXPECT_EQ(rowChanged.at(0).at(1).toInt(), 1);
}

// A status update whose number matches no row leaves both tables unchanged, emits nothing and
// shows no box.
TEST_F(TradingMessagesTest, StatusChangeOfAnUnknownNumberChangesNothing) {
    deliver(1422, order(1));
    deliver(1432, trade(1));
    const std::string orderBefore = bytesOf(tables.ActiveOrderTable()[0]);
    const std::string tradeBefore = bytesOf(tables.ActiveTradeTable()[0]);
    QSignalSpy orderChanged(&tables, &TradingTables::orderStatusChanged);
    QSignalSpy tradeChanged(&tables, &TradingTables::tradeStatusChanged);

    // Only number and status are written; the rest of the 230 bytes stay NUL, which is enough for
    // the update to decode.
    ByteImage o(230);
    o.i32(0, 55).text(4, "Cancelled");
    deliver(500, o);
    ByteImage t(152);
    t.i32(0, 55).text(4, "Rejected");
    deliver(505, t);

    EXPECT_EQ(bytesOf(tables.ActiveOrderTable()[0]), orderBefore);
    EXPECT_EQ(bytesOf(tables.ActiveTradeTable()[0]), tradeBefore);
    EXPECT_EQ(orderChanged.count(), 0);
    EXPECT_EQ(tradeChanged.count(), 0);
    EXPECT_TRUE(env.boxes.shown().empty());
}

// The 505 update carries executed lots 2.5 at offset 24, but the stored row keeps the 1.0 from
// trade(7). Only the tradeStatusChanged signal passes 2.5 on, as its third argument.
TEST_F(TradingMessagesTest, TradeStatusChangeKeepsExecuteLotsAndAnnouncesTheNewLots) {
    deliver(1432, trade(7));
    QSignalSpy changed(&tables, &TradingTables::tradeStatusChanged);
    ByteImage t(152);
    t.i32(0, 7).text(4, "Rejected").f64(24, 2.5).text(32, "x").text(52, "why");
    deliver(505, t);

    const CSTTradeRecord& trades = tables.ActiveTradeTable()[0];
    EXPECT_EQ(trades.TradeStatus(), "Rejected" + std::string(12, '\0'));
    EXPECT_EQ(trades.ExecutedLots(), 1.0);
    // The update's remark "why" is not copied; the row keeps the 100 NULs of the trade body, which
    // never wrote that field.
    EXPECT_EQ(trades.Remarks(), std::string(100, '\0'));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(2).toDouble(), 2.5);
}

// Status updates one byte short (229 of 230, 151 of 152) and a 9-byte position removal go to the
// fault reporter rather than showing a box, in delivery order, and the stored status stays
// unchanged.
TEST_F(TradingMessagesTest, ShortStatusBodiesAreDecodeFaultsAndChangeNothing) {
    deliver(1422, order(1));
    deliver(1432, trade(1));
    ByteImage o(230);
    o.i32(0, 1).text(4, "Cancelled");
    deliver(500, o.first(229));
    ByteImage t(152);
    t.i32(0, 1).text(4, "Rejected");
    deliver(505, t.first(151));
    deliver(585, position("P1").first(9));
    EXPECT_EQ(faults, (std::vector<int16_t>{500, 505, 585}));
    EXPECT_EQ(tables.ActiveOrderTable()[0].OrderStatus(), "Accepted" + std::string(12, '\0'));
}

// For each 515 message, newTradeArriving is emitted before tradeAdded, even when a 10-byte body
// turns the trade into a default record.
TEST_F(TradingMessagesTest, NewTradeBringsThePositionWindowFirstAlsoWhenItsBodyIsShort) {
    std::vector<std::string> order;
    QObject::connect(&tables, &TradingTables::newTradeArriving, [&] { order.push_back("forward"); });
    QObject::connect(&tables, &TradingTables::tradeAdded,
                     [&](TradingList, const CSTTradeRecord&, RecordOrigin) { order.push_back("added"); });
    deliver(515, trade(1));
    deliver(515, trade(2).first(10));
    EXPECT_EQ(order, (std::vector<std::string>{"forward", "added", "forward", "added"}));
}

TEST_F(TradingMessagesTest, InactiveSearchEmptiesAndRefillsOnlyItsTable) {
    deliver(1432, trade(1));
    deliver(1472, trade(2));
    deliver(1452, order(3));
    QSignalSpy emptied(&tables, &TradingTables::tableEmptied);
    QSignalSpy complete(&tables, &TradingTables::inactiveListComplete);

    // Emptying the inactive trade table leaves the active trade table and the inactive order table
    // as they were.
    deliverEmpty(1471);
    EXPECT_EQ(tables.InactiveTradeTable().size(), 0u);
    EXPECT_EQ(tables.ActiveTradeTable().size(), 1u);
    EXPECT_EQ(tables.InactiveOrderTable().size(), 1u);
    deliver(1472, trade(4));
    deliver(1472, trade(5));
    // The refill is the two trades delivered between the empty and complete markers; trade 2 from
    // before is gone.
    deliverEmpty(1473);
    EXPECT_EQ(tables.InactiveTradeTable().size(), 2u);

    deliverEmpty(1451);
    deliverEmpty(1453);
    EXPECT_EQ(tables.InactiveOrderTable().size(), 0u);
    ASSERT_EQ(emptied.count(), 2);
    EXPECT_EQ(emptied.at(0).at(0).value<TradingList>(), TradingList::InactiveTrades);
    ASSERT_EQ(complete.count(), 2);
    // Complete index 1 is the order list because its markers were delivered after the trade
    // list's.
    EXPECT_EQ(complete.at(1).at(0).value<TradingList>(), TradingList::InactiveOrders);
}

// The log-on list message 1582 adds every row as sent, duplicates included. Message 584 adds a row
// only if its reference is not yet held. Message 585 removes a single row by reference.
TEST_F(TradingMessagesTest, PositionsAreAddedOnceAndRemovedByReference) {
    QSignalSpy added(&tables, &TradingTables::positionAdded);
    QSignalSpy removed(&tables, &TradingTables::positionRemoved);
    deliver(1582, position("P1"));
    deliver(1582, position("P1"));  // the log-on list is taken as sent
    deliver(584, position("P2"));
    deliver(584, position("P2", "USDJPY", 99.0));  // already held: nothing taken
    // "P1  " matches the held P1 once trailing blanks are ignored, so no row is added: the count
    // stays at the two P1 rows plus P2.
    deliver(584, position("P1  "));
    RecordTable& positions = tables.OpenPositionTable();
    EXPECT_EQ(positions.totalRowCount(), 3u);
    EXPECT_EQ(added.count(), 3);
    positions.moveFirst();
    // Rows are found by a filter expression on the reference column.
    ASSERT_TRUE(positions.find("RefNum = 'P2'"));
    EXPECT_EQ(positions.text("ContractFx"), "EURUSD\0\0\0\0"s);
    // The held P2 is the first one delivered, with contract EURUSD, and rows added by 584 carry
    // "Y" in isNewOpenPosition.
    EXPECT_EQ(positions.text("isNewOpenPosition"), "Y");

    deliver(585, position("P9"));  // unknown: nothing changes
    EXPECT_EQ(positions.totalRowCount(), 3u);
    EXPECT_EQ(removed.count(), 0);

    // A removal body is just the 10-byte reference field.
    ByteImage removal(10);
    removal.text(0, "P2");
    deliver(585, removal);
    EXPECT_EQ(positions.totalRowCount(), 2u);
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(removed.at(0).at(0).value<std::string>(), "P2");
    // P2 is already gone, so a second removal finds nothing and emits no signal.
    deliver(585, removal);
    EXPECT_EQ(removed.count(), 1);
    // The removal leaves no filter set on the position table.
    EXPECT_EQ(positions.filter(), "");

    // Of two rows with one reference, one goes per message.
    removal.text(0, "P1");
    deliver(585, removal);
    EXPECT_EQ(positions.totalRowCount(), 1u);
    EXPECT_TRUE(faults.empty());
    EXPECT_TRUE(env.boxes.shown().empty());
}

// cleanActive empties only the active trade and order tables and the position table; cleanAll then
// empties the inactive ones too.
TEST_F(TradingMessagesTest, CleanUpsEmptyTheirTables) {
    deliver(1432, trade(1));
    deliver(1472, trade(2));
    deliver(1422, order(1));
    deliver(1452, order(2));
    deliver(1582, position("P1"));
    tables.cleanActive(env.errors);
    EXPECT_TRUE(tables.ActiveTradeTable().empty());
    EXPECT_TRUE(tables.ActiveOrderTable().empty());
    EXPECT_TRUE(tables.OpenPositionTable().empty());
    EXPECT_EQ(tables.InactiveTradeTable().size(), 1u);
    EXPECT_EQ(tables.InactiveOrderTable().size(), 1u);
    tables.cleanAll(env.errors);
    EXPECT_TRUE(tables.InactiveTradeTable().empty());
    EXPECT_TRUE(tables.InactiveOrderTable().empty());
}

TEST(TradingRequestsTest, RequestsCarryTheirLayouts) {
    RecordingSink sink;
    CMsgSender::SendActiveOrderRecoveryRequest(sink);
    CMsgSender::SendActiveTradeRecoveryRequest(sink);
    CMsgSender::SendOpenPositionsRecoveryRequest(sink);
    // Each bodiless request takes four bytes, the last two of them zero.
    EXPECT_EQ(sink.bytes(), (std::vector<uint8_t>{0x8C, 0x05, 0, 0, 0x96, 0x05, 0, 0, 0x2C, 0x06, 0, 0}));

    sink.clear();
    CMsgSender::SendInactiveOrderRecoveryRequest(sink, 1.25, 2.0);
    CMsgSender::SendInactiveTradeRecoveryRequest(sink, 1.25, 2.0);
    // The two date arguments as 8-byte little-endian doubles, identical for both requests.
    const std::vector<uint8_t> dates = {0, 0, 0, 0, 0, 0, 0xF4, 0x3F, 0, 0, 0, 0, 0, 0, 0, 0x40};
    // The header's last two bytes hold the body length, 16 for the two dates.
    std::vector<uint8_t> expected = {0xA0, 0x05, 16, 0};  // 1440
    expected.insert(expected.end(), dates.begin(), dates.end());
    expected.insert(expected.end(), {0xB4, 0x05, 16, 0});  // 1460
    expected.insert(expected.end(), dates.begin(), dates.end());
    EXPECT_EQ(sink.bytes(), expected);
}

// Lookups trim trailing NULs and blanks from the code, then match it case-exactly. A code with no
// mapping comes back trimmed as given, and a mapped key whose word is missing from the dictionary
// shows the key itself.
TEST(CodeWordsTest, CodesMapToWordsAfterNulsAndBlanksAreTrimmed) {
    testing::TradingEnv env;
    WordDict words(env.errors);
    // Each word is "w" followed by its key, so each expected text names the key the lookup used.
    for (const char* key : {"S148", "S149", "S150", "S152", "S155", "S158", "S160", "S162", "S165", "S167"})
        words.insert(key, QStringLiteral("w") + key);

    struct Case {
        QString (*match)(const WordDict&, std::string_view);
        std::string code;
        const char* shown;
    };
    const Case cases[] = {
        {CAction::Act_MatchingOrderStatus_Order, "Accepted" + std::string(12, '\0'), "wS149"},
        {CAction::Act_MatchingOrderStatus_Order, "Reject", "wS152"},
        {CAction::Act_MatchingOrderStatus_Order, "Rejected  ", "wS152"},
        {CAction::Act_MatchingOrderStatus_Order, "accepted", "accepted"},  // exact case only
        {CAction::Act_MatchingOrderStatus_Order, "Odd\0\0"s, "Odd"},
        {CAction::Act_MatchingOrderStatus_Order, "Expired", "S151"},  // a missing word shows its key
        {CAction::Act_MatchingOrderType_Order, "Stop", "wS160"},
        {CAction::Act_MatchingOrderExpiryMode_Order, "G", "wS162"},
        {CAction::Act_MatchingIsLock_Both, "Y", "wS167"},
        {CAction::Act_MatchingTradeStatus_Trade, "Cancelled", "wS150"},
        {CAction::Act_MatchingTradeStatus_Trade, "Rejected", "wS158"},
        {CAction::Act_MatchingTradeStatus_Trade, "Placed", "Placed"},
        {CAction::Act_MatchingTradeType_Trade, "Trader Entered" + std::string(6, '\0'), "wS165"},
    };
    for (const auto& c : cases) {
        // Labels any failing expectation with the code that produced it.
        SCOPED_TRACE(c.code);
        EXPECT_EQ(c.match(words, c.code), QString::fromLatin1(c.shown));
    }
}

TEST(RecordSetsTest, InitCreatesEveryTableEmptyWithItsColumns) {
    testing::TradingEnv env;
    TradingTables trading;
    COpenPosition held;
    // A row is added first, so the check below shows that initialisation empties a filled table,
    // keeps its 11 columns and shows no box.
    ASSERT_TRUE(CAction::Act_Add_ViewAllOpenPosToRS(env.errors, held, trading.OpenPositionTable()));
    EXPECT_TRUE(CAction::Act_Init_AllRecordSet(env.errors, trading));
    EXPECT_TRUE(env.boxes.shown().empty());
    EXPECT_EQ(trading.OpenPositionTable().columnCount(), 11);
    for (TradingList list : {TradingList::ActiveTrades, TradingList::InactiveTrades})
        EXPECT_TRUE(trading.trades(list).empty());
    for (TradingList list : {TradingList::ActiveOrders, TradingList::InactiveOrders})
        EXPECT_TRUE(trading.orders(list).empty());
    EXPECT_TRUE(trading.OpenPositionTable().empty());
}

}  // namespace
}  // namespace qv
