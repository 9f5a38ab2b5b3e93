/*
 * Tests a cursor-based record table with typed columns, and runs every test twice: once plain and
 * once with a key index on RefNum. The fixture builds six columns, appends rows by column name and
 * walks the visible rows from moveFirst to eof. Each test drives filters, sorts, finds, deletes,
 * null rules or the pending addNew row through that cursor and checks what callers see. Filters
 * match texts with their trailing blanks and NULs ignored, and sorts stay in force across appends
 * and deletes. A refused filter, value or row leaves the table as it was.
 */
#include "shell/record_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/table_helpers.h"
#include "shell_test_support.h"

namespace qv {
namespace {

using namespace std::literals;

// A small position-like table; the parameter says whether it keeps a hash index on RefNum, which
// must change nothing callers can see.
class RecordTableTest : public ::testing::TestWithParam<bool> {
protected:
    // Only OrderNum and When are built with true, and the null test shows that only these two
    // accept a missing value. Every add must therefore give the other four columns.
    RecordTableTest()
        : table("T", {ColumnDef::text("RefNum", 10), ColumnDef::text("ContractFx", 10),
                      ColumnDef::text("Side", 1), ColumnDef::number("Lots"),
                      ColumnDef::int64("OrderNum", true), ColumnDef::dateTime("When", true)}) {
        // The index is set only in the indexed run, before any row exists, and findKey answers
        // nothing without it.
        if (GetParam())
            table.setKeyIndex("RefNum");
    }

    // OrderNum is left null when num is absent, and When is never given, so it is null in every
    // row added here.
    void add(std::string ref, std::string contract, std::string side, double lots,
             std::optional<int64_t> num = {}) {
        table.append({{"RefNum", ref},
                      {"ContractFx", contract},
                      {"Side", side},
                      {"Lots", lots},
                      {"OrderNum", num ? FieldValue(*num) : FieldValue()}});
    }

    // The RefNum column of the visible rows, walked with the cursor from the first row.
    std::vector<std::string> walk() {
        std::vector<std::string> refs;
        // This loop leaves the cursor at eof, so a test that reads a field after walk() must move
        // the cursor first.
        for (table.moveFirst(); !table.eof(); table.moveNext())
            refs.push_back(table.text("RefNum"));
        return refs;
    }

    RecordTable table;
};

TEST_P(RecordTableTest, RowsKeepInsertionOrderAndColumnNamesIgnoreCase) {
    add("3", "EURUSD", "B", 1);
    add("1", "USDJPY", "S", 2);
    add("2", "GBPUSD", "B", 3);
    // With no sort the walk follows append order (3, 1, 2), not RefNum order.
    EXPECT_EQ(walk(), (std::vector<std::string>{"3", "1", "2"}));
    table.moveFirst();
    EXPECT_EQ(table.text("contractfx"), "EURUSD");
    EXPECT_EQ(table.number("LOTS"), 1.0);
    // findColumn reports an unknown name as -1, while value throws TableError for the same name.
    EXPECT_EQ(table.findColumn("nosuch"), -1);
    EXPECT_THROW(table.value("nosuch"), TableError);
}

TEST_P(RecordTableTest, CursorEndsOnEmptyAndFullTables) {
    // A fresh empty table has both bof and eof set, and moveFirst keeps both set.
    EXPECT_TRUE(table.bof());
    EXPECT_TRUE(table.eof());
    table.moveFirst();
    EXPECT_TRUE(table.bof() && table.eof());
    // With no current row, reading a field throws instead of giving a default.
    EXPECT_THROW(table.value("RefNum"), TableError);

    add("1", "A", "B", 1);
    add("2", "A", "B", 1);
    table.moveFirst();
    EXPECT_FALSE(table.bof() || table.eof());
    // Moving before the first row sets only bof, and moveNext from there lands on row 1 again.
    table.movePrevious();
    EXPECT_TRUE(table.bof());
    EXPECT_FALSE(table.eof());
    table.moveNext();
    EXPECT_EQ(table.text("RefNum"), "1");
    table.moveLast();
    EXPECT_EQ(table.text("RefNum"), "2");
    // Past the last row eof is set and no row is current, yet movePrevious comes back to row 2.
    table.moveNext();
    EXPECT_TRUE(table.eof());
    EXPECT_FALSE(table.hasCurrent());
    table.movePrevious();
    EXPECT_EQ(table.text("RefNum"), "2");
}

// A filter text, and the RefNum values it must leave visible, in walk order.
struct FilterCase {
    const char* filter;
    std::vector<std::string> refs;
};

// Each row of the table is a filter the windows use, with the rows it must leave visible.
TEST_P(RecordTableTest, FiltersOfTheWindowsNarrowTheRows) {
    add("10", "EURUSD    ", "B", 1, 1234);            // padded with blanks, as records hand texts over
    // These texts are NUL-padded to the column width. Filters match them as 11 and EURUSD, but
    // text() returns the stored bytes, which is why the expected refs carry the NULs.
    table.append({{"RefNum", "11\0\0\0\0\0\0\0\0"s},  // NULs off the wire
                  {"ContractFx", "EURUSD\0\0\0\0"s},
                  {"Side", "S"},
                  {"Lots", 2.0},
                  {"OrderNum", int64_t{77}}});
    add("12", "USDJPY", "B", 3, 1234);
    // The apostrophe lets the case 'It''s' check a doubled quote inside a filter literal.
    add("It's", "A", "S", 4);

    // A number column matches the quoted '1234' as well, and an unquoted 11 matches a text column.
    // Column names and AND ignore case. Lots >= 2 AND Lots < 4 keeps Lots 2 and 3, the rows 11 and
    // 12.
    const FilterCase cases[] = {
        {"OrderNum =1234", {"10", "12"}},
        {"OrderNum = '1234'", {"10", "12"}},
        {"OrderNum = 99", {}},
        {"RefNum = '11'", {"11\0\0\0\0\0\0\0\0"s}},
        {"RefNum =11", {"11\0\0\0\0\0\0\0\0"s}},
        {"ContractFx ='EURUSD'", {"10", "11\0\0\0\0\0\0\0\0"s}},
        {"ContractFx = 'EURUSD' AND Side <> 'B'", {"11\0\0\0\0\0\0\0\0"s}},
        {"contractfx = 'EURUSD' and side = 'B'", {"10"}},
        {"RefNum = 'It''s'", {"It's"}},
        {"Lots >= 2 AND Lots < 4", {"11\0\0\0\0\0\0\0\0"s, "12"}},
        {"OrderNum <> 1234", {"11\0\0\0\0\0\0\0\0"s}},  // a null matches no comparison
        {"", {"10", "11\0\0\0\0\0\0\0\0"s, "12", "It's"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter);
        table.setFilter(c.filter);
        // Both bof and eof set means no visible row, which must agree with an empty expected list.
        EXPECT_EQ(table.bof() && table.eof(), c.refs.empty());
        EXPECT_EQ(walk(), c.refs);
        // recordCount counts only the rows the filter leaves visible.
        EXPECT_EQ(table.recordCount(), c.refs.size());
    }
}

TEST_P(RecordTableTest, UnreadableFilterThrowsAndKeepsThePreviousOne) {
    add("1", "A", "B", 1, 5);
    add("2", "B", "B", 1, 6);
    table.setFilter("ContractFx = 'A'");
    // Each bad text either names an unknown column, gives a number column a non-number, leaves a
    // quote open, lacks an operator or operand, or uses OR; each of these is refused.
    for (const char* bad : {"NoSuch = 1", "OrderNum = abc", "RefNum = 'open", "RefNum",
                            "RefNum = 1 OR Side = 'B'", "RefNum = 1 AND"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(table.setFilter(bad), TableError);
        // After each throw the old filter stays in force, with its one visible row (ContractFx A).
        EXPECT_EQ(table.filter(), "ContractFx = 'A'");
        EXPECT_EQ(table.recordCount(), 1u);
    }
}

TEST_P(RecordTableTest, SortStaysInForceAcrossFiltersAppendsAndDeletes) {
    add("30", "A", "B", 1);
    add("10", "B", "S", 1);
    add("20", "A", "S", 1);
    // Every key here has two digits, so the expected order holds whether RefNum is compared as
    // text or as a number.
    table.setSort("RefNum");
    EXPECT_EQ(walk(), (std::vector<std::string>{"10", "20", "30"}));

    table.setFilter("ContractFx = 'A'");
    EXPECT_EQ(walk(), (std::vector<std::string>{"20", "30"}));
    // clearFilter drops only the filter, and the sort stays in force.
    table.clearFilter();

    // An append lands at its sort position, so 15 goes between 10 and 20, not at the end.
    add("15", "C", "B", 1);
    EXPECT_EQ(walk(), (std::vector<std::string>{"10", "15", "20", "30"}));

    // find starts at the current row, hence the moveFirst inside the assertion.
    ASSERT_TRUE((table.moveFirst(), table.find("RefNum = '20'")));
    table.deleteCurrent();
    EXPECT_EQ(walk(), (std::vector<std::string>{"10", "15", "30"}));

    table.setSort("RefNum DESC");
    EXPECT_EQ(walk(), (std::vector<std::string>{"30", "15", "10"}));
    // An empty sort brings back append order: 30, 10, 15, with 20 gone.
    table.setSort("");
    EXPECT_EQ(walk(), (std::vector<std::string>{"30", "10", "15"}));
    // An unknown direction word throws TableError.
    EXPECT_THROW(table.setSort("RefNum SIDEWAYS"), TableError);
}

TEST_P(RecordTableTest, ChangingTheSortColumnMovesTheRowButKeepsTheCursorOnIt) {
    add("1", "A", "B", 1);
    add("2", "A", "B", 1);
    add("3", "A", "B", 1);
    table.setSort("Lots");
    table.moveFirst();
    // Raising row 1's Lots to 9 moves that row to the end of the Lots order. The cursor follows
    // the row and does not stay on whichever row now holds its old place.
    table.setValue("Lots", 9.0);
    EXPECT_EQ(table.text("RefNum"), "1");
    EXPECT_EQ(walk(), (std::vector<std::string>{"2", "3", "1"}));
}

TEST_P(RecordTableTest, FindSearchesForwardsFromTheCurrentRowAndStopsAtEof) {
    add("1", "A", "B", 1);
    add("2", "B", "B", 1);
    add("1", "C", "B", 1);
    table.moveFirst();
    // find tests the current row first: from the first row it stops at once, and after moveNext it
    // skips ahead to the third row.
    ASSERT_TRUE(table.find("RefNum = '1'"));
    EXPECT_EQ(table.text("ContractFx"), "A");
    table.moveNext();
    ASSERT_TRUE(table.find("RefNum = '1'"));
    EXPECT_EQ(table.text("ContractFx"), "C");
    table.moveNext();
    // A failed find leaves the cursor at eof, not where the search began.
    EXPECT_FALSE(table.find("RefNum = '1'"));
    EXPECT_TRUE(table.eof());
    table.moveFirst();
    EXPECT_FALSE(table.find("RefNum = '9'"));
    EXPECT_TRUE(table.eof());
}

TEST_P(RecordTableTest, DeletingWhileWalkingVisitsEveryOtherRowOnce) {
    for (int i = 0; i < 6; ++i)
        add(std::to_string(i), "A", "B", i);
    std::vector<std::string> seen;
    for (table.moveFirst(); !table.eof(); table.moveNext()) {
        seen.push_back(table.text("RefNum"));
        // After deleteCurrent no row is current, and moveNext still reaches the row after the
        // deleted one. Deleting Lots 1 and 2 while walking therefore sees each of rows 0 to 5
        // once.
        if (table.number("Lots") == 1 || table.number("Lots") == 2) {
            table.deleteCurrent();
            EXPECT_FALSE(table.hasCurrent());
            EXPECT_THROW(table.value("RefNum"), TableError);
        }
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"0", "1", "2", "3", "4", "5"}));
    EXPECT_EQ(walk(), (std::vector<std::string>{"0", "3", "4", "5"}));
    // Both deleted rows are gone from storage, not just hidden: 6 - 2 = 4.
    EXPECT_EQ(table.totalRowCount(), 4u);
    table.moveFirst();
    EXPECT_TRUE(table.find("RefNum = '4'"));
    // A deleted row can no longer be found.
    EXPECT_FALSE((table.moveFirst(), table.find("RefNum = '2'")));
}

TEST_P(RecordTableTest, NullsOnlyWhereTheColumnTakesThem) {
    add("1", "A", "B", 1);
    table.moveFirst();
    // OrderNum and When were never set, so they read as null. Asking integer() of a null throws,
    // and Lots refuses a null.
    EXPECT_TRUE(table.isNull("OrderNum"));
    EXPECT_TRUE(table.isNull("When"));
    EXPECT_THROW(table.integer("OrderNum"), TableError);
    EXPECT_THROW(table.setValue("Lots", FieldValue()), TableError);

    // A row missing a column that takes no null is refused whole.
    EXPECT_THROW(table.append({{"RefNum", "2"}, {"ContractFx", "A"}, {"Side", "B"}}), TableError);
    // The refused row adds nothing and does not leave a pending add-new row behind.
    EXPECT_EQ(table.totalRowCount(), 1u);
    EXPECT_FALSE(table.editingNew());

    // A row given by position must give every column: one short, or one value refused, adds nothing.
    EXPECT_THROW(table.appendRow({"2", "A", "B", 1.0, int64_t{5}}), TableError);
    // Six values are given, but "x" is no number for Lots, so the row is refused as a whole.
    EXPECT_THROW(table.appendRow({"2", "A", "B", "x", int64_t{5}, FieldValue()}), TableError);
    EXPECT_EQ(table.totalRowCount(), 1u);
    EXPECT_FALSE(table.editingNew());
    // Given by position, nulls are accepted in the columns that take them.
    table.appendRow({"2", "A", "S", 2.0, FieldValue(), OleDate{45000.5}});
    table.moveLast();
    EXPECT_EQ(table.text("Side"), "S");
    EXPECT_EQ(table.dateTime("When"), OleDate{45000.5});
}

TEST_P(RecordTableTest, KeyLookUpsFindTheFirstRowAndDeleteBySlotWhateverTheFilter) {
    add("1", "A", "B", 1);
    add("2", "B", "B", 2);
    add("1", "B", "S", 3);
    table.setFilter("ContractFx = 'B'");
    // Without the index findKey finds nothing, so the rest of this test runs only in the indexed
    // run.
    if (!GetParam()) {
        EXPECT_FALSE(table.findKey("1"));  // no key index, no look-up
        return;
    }
    // findKey returns the storage slot of the first row with the key, 0, even though the filter
    // hides that row and the filter itself is left untouched.
    EXPECT_EQ(table.findKey("1 \0"s), std::optional<size_t>(0));  // padding ignored; filtered out
    EXPECT_FALSE(table.findKey("9"));
    EXPECT_FALSE(table.findKey(1.0));            // no text equals a number
    EXPECT_FALSE(table.findKey("12345678901"));  // longer than the column holds
    EXPECT_EQ(table.filter(), "ContractFx = 'B'");

    // deleteSlot takes a storage slot, and slots are not renumbered. After slot 0 goes, the other
    // row with key 1 is still found at slot 2, and slot 0 can no longer be deleted.
    table.deleteSlot(0);
    EXPECT_EQ(table.totalRowCount(), 2u);
    EXPECT_EQ(table.findKey("1"), std::optional<size_t>(2));
    EXPECT_EQ(walk(), (std::vector<std::string>{"2", "1"}));
    EXPECT_THROW(table.deleteSlot(0), TableError);
    table.deleteSlot(1);
    table.deleteSlot(2);
    EXPECT_TRUE(table.empty());
    EXPECT_FALSE(table.findKey("1"));
}

TEST_P(RecordTableTest, ValuesAreCheckedAgainstTheirColumn) {
    add("1", "A", "B", 1);
    table.moveFirst();
    EXPECT_THROW(table.setValue("RefNum", "12345678901"), TableError);  // 11 into text(10)
    EXPECT_THROW(table.setValue("Lots", "x"), TableError);
    // OrderNum refuses 1.5 because it has a fraction, and the failed sets leave RefNum as it was.
    EXPECT_THROW(table.setValue("OrderNum", 1.5), TableError);
    EXPECT_EQ(table.text("RefNum"), "1");

    // An integer stored into the number column reads back as a double. The value 7.0 is accepted
    // by the integer column as 7, and a plain double stored in When reads back as that OleDate.
    table.setValue("Lots", int64_t{4});
    EXPECT_TRUE(table.value("Lots").isDouble());
    table.setValue("OrderNum", 7.0);
    EXPECT_EQ(table.integer("OrderNum"), 7);
    table.setValue("When", 45000.5);
    EXPECT_EQ(table.dateTime("When"), OleDate{45000.5});
}

TEST_P(RecordTableTest, AddNewIsHeldApartUntilUpdate) {
    add("1", "A", "B", 1);
    // addNew holds the new row apart: setValue fills the pending row, totalRowCount stays 1, and
    // cancelUpdate throws the row away.
    table.addNew();
    table.setValue("RefNum", "2");
    EXPECT_EQ(table.totalRowCount(), 1u);
    table.cancelUpdate();
    EXPECT_EQ(table.totalRowCount(), 1u);

    table.addNew();
    table.setValue("RefNum", "3");
    table.setValue("ContractFx", "B");
    table.setValue("Side", "S");
    table.setValue("Lots", 2.0);
    // update appends the pending row and makes it current, while OrderNum and When stay null as
    // those columns allow.
    table.update();
    EXPECT_EQ(table.text("RefNum"), "3");  // the new row is current
    EXPECT_EQ(walk(), (std::vector<std::string>{"1", "3"}));
}

TEST_P(RecordTableTest, IndexFollowsKeyChangesAndDeletes) {
    add("1", "A", "B", 1);
    add("2", "A", "B", 1);
    table.moveFirst();
    // Changing the key through setValue moves its index entry, so 1 then matches nothing and 5
    // matches this row.
    table.setValue("RefNum", "5");
    table.setFilter("RefNum = '1'");
    EXPECT_EQ(table.recordCount(), 0u);
    table.setFilter("RefNum = '5'");
    EXPECT_EQ(walk(), (std::vector<std::string>{"5"}));
    table.moveFirst();
    // Once the row is deleted, key 5 matches nothing either.
    table.deleteCurrent();
    table.setFilter("RefNum = '5'");
    EXPECT_EQ(table.recordCount(), 0u);
}

TEST_P(RecordTableTest, LargeTablesSurviveManyDeletes) {
    for (int i = 0; i < 5000; ++i)
        add(std::to_string(i), "A", "B", i);
    // Delete every row but the multiples of 100, walking once.
    for (table.moveFirst(); !table.eof(); table.moveNext()) {
        // Lots equals the row number, so 50 rows survive: 0, 100, up to 4900.
        if (static_cast<int>(table.number("Lots")) % 100 != 0)
            table.deleteCurrent();
    }
    EXPECT_EQ(table.totalRowCount(), 50u);
    EXPECT_EQ(table.recordCount(), 50u);
    table.moveFirst();
    ASSERT_TRUE(table.find("RefNum = '4900'"));
    EXPECT_EQ(table.number("Lots"), 4900);
    // position is the index among the visible rows, and 4900 is the 50th survivor, so its index is
    // 49.
    EXPECT_EQ(table.position(), 49u);
    // Row 1, column 0 is read as the second survivor's RefNum, 100.
    EXPECT_EQ(table.valueAt(1, 0).text(), "100");
}

TEST_P(RecordTableTest, CleanRsEmptiesTheTableAndLeavesAnEmptyOneAlone) {
    testing::ShellEnv env;
    // Cleaning an already empty table must succeed and leave it empty.
    Global::G_CleanRS(env.errors, table);
    EXPECT_TRUE(table.empty());

    for (int i = 0; i < 7; ++i)
        add(std::to_string(i), "A", "B", i);
    table.setSort("RefNum");
    Global::G_CleanRS(env.errors, table);
    EXPECT_EQ(table.totalRowCount(), 0u);
    table.moveFirst();
    EXPECT_TRUE(table.bof() && table.eof());

    // Rows a filter hides go too.
    add("1", "A", "B", 1);
    add("2", "B", "B", 1);
    table.setFilter("ContractFx = 'A'");
    // G_CleanRS also removes rows the filter hides, and the empty box list shows that no error was
    // reported.
    Global::G_CleanRS(env.errors, table);
    EXPECT_TRUE(table.empty());
    EXPECT_TRUE(env.boxes.shown().empty());

    add("3", "A", "B", 1);  // the table is usable afterwards
    EXPECT_EQ(walk(), (std::vector<std::string>{"3"}));
}

// Bool() runs every test twice, with false for no key index and true for an index on RefNum.
INSTANTIATE_TEST_SUITE_P(WithAndWithoutIndex, RecordTableTest, ::testing::Bool());

}  // namespace
}  // namespace qv
