// The row index of the list windows against a plain list of the grid's keys, through long random
// runs of inserts at the top and removals of the upper row of a key, across the index's growth.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "trading/list_window_common.h"

namespace {

// The grid's data rows from the top, as a search from row 1 sees them.
int naiveRow(const std::vector<int>& rows, int key) {
    const auto it = std::find(rows.begin(), rows.end(), key);
    return it == rows.end() ? 0 : static_cast<int>(it - rows.begin()) + 1;
}

TEST(GridRowIndex, AgreesWithASearchFromTheTopThroughInsertsAndRemovals) {
    for (const unsigned seed : {1u, 7u, 42u}) {
        std::mt19937 random(seed);
        qv::GridRowIndex<int> index;
        std::vector<int> rows;
        for (int step = 0; step < 3000; ++step) {
            const int key = static_cast<int>(random() % 40);
            if (random() % 3 != 0) {
                index.insertTop(key);
                rows.insert(rows.begin(), key);
            } else {
                const int expected = naiveRow(rows, key);
                ASSERT_EQ(index.removeTop(key), expected) << "seed " << seed << " step " << step;
                if (expected > 0)
                    rows.erase(rows.begin() + (expected - 1));
            }
            const int probe = static_cast<int>(random() % 40);
            ASSERT_EQ(index.rowOf(probe), naiveRow(rows, probe)) << "seed " << seed << " step " << step;
            ASSERT_EQ(index.size(), static_cast<int>(rows.size()));
        }
    }
}

TEST(GridRowIndex, TextKeysAreFoundByView) {
    qv::GridRowIndex<std::string, qv::TextKeyHash> index;
    index.insertTop("R1");
    index.insertTop("R2");
    EXPECT_EQ(index.rowOf(std::string_view("R1")), 2);
    EXPECT_EQ(index.rowOf(std::string_view("R2")), 1);
    EXPECT_EQ(index.rowOf(std::string_view("R3")), 0);
    index.clear();
    EXPECT_EQ(index.rowOf(std::string_view("R1")), 0);
    EXPECT_EQ(index.size(), 0);
}

}  // namespace
