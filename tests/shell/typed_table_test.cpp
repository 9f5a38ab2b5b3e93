// TypedTable and KeyedTable: rows in the order they were added, one at a time or as a batch, and
// the index by key following every add and the clear.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/typed_table.h"

namespace qv {
namespace {

struct Deal {
    std::string contract;
    int lots;
};

struct ContractOf {
    std::string operator()(const Deal& d) const { return d.contract; }
};

std::vector<int> lotsOf(const KeyedTable<Deal, ContractOf>& table, std::string_view key) {
    std::vector<int> lots;
    for (size_t row : table.rowsOf(key))
        lots.push_back(table[row].lots);
    return lots;
}

TEST(KeyedTable, KeepsArrivalOrderAndIndexesSingleRowsAndBatchesAlike) {
    KeyedTable<Deal, ContractOf> table("Deals");
    table.append({"EURUSD", 1});
    table.append({"USDJPY", 2});
    const std::vector<Deal> batch{{"EURUSD", 3}, {"GBPUSD", 4}, {"EURUSD", 5}};
    table.appendBatch(batch);
    ASSERT_EQ(table.size(), 5u);
    std::vector<int> all;
    for (const Deal& d : table)
        all.push_back(d.lots);
    EXPECT_EQ(all, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(lotsOf(table, "EURUSD"), (std::vector<int>{1, 3, 5}));
    EXPECT_EQ(lotsOf(table, "GBPUSD"), std::vector<int>{4});
    EXPECT_TRUE(table.rowsOf("eurusd").empty());  // keys are exact texts

    table.clear();
    EXPECT_TRUE(table.empty());
    EXPECT_TRUE(table.rowsOf("EURUSD").empty());
    table.append({"EURUSD", 6});
    EXPECT_EQ(lotsOf(table, "EURUSD"), std::vector<int>{6});
    EXPECT_EQ(table.name(), "Deals");
}

}  // namespace
}  // namespace qv
