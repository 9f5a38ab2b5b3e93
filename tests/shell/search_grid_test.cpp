/*
 * Tests G_SearchGrid_All, which looks for a number in the first column of a list grid and returns
 * the row it is found in, or 0. The fixture builds grids with a header at row 0 and a blank bottom
 * row, and the search checks neither of those rows. A first cell that is no number is reported as
 * an error box, and the search then returns 0.
 */
#include <gtest/gtest.h>

#include <vector>

#include "shell/grid_model.h"
#include "shell/grid_search.h"
#include "shell_test_support.h"

namespace qv {
namespace {

class SearchGridTest : public ::testing::Test {
protected:
    // A list grid: header row, the given first cells, and the blank bottom row.
    void fill(const std::vector<QString>& firstCells) {
        grid.setCols(3);
        grid.setRows(static_cast<int>(firstCells.size()) + 2);
        for (size_t i = 0; i < firstCells.size(); ++i)
            grid.setText(static_cast<int>(i) + 1, 0, firstCells[i]);
    }

    testing::ShellEnv env;
    GridModel grid;
};

TEST_F(SearchGridTest, FindsTheUpperRowAndNeverTheHeaderOrBottomRow) {
    fill({});
    EXPECT_EQ(Global::G_SearchGrid_All(env.errors, 5, grid), 0);

    fill({"7", "5", "5"});
    // The value 5 sits in rows 2 and 3, and the upper row, 2, is returned.
    EXPECT_EQ(Global::G_SearchGrid_All(env.errors, 5, grid), 2);
    EXPECT_EQ(Global::G_SearchGrid_All(env.errors, 9, grid), 0);

    grid.setText(0, 0, "9");
    grid.setText(4, 0, "9");  // the blank bottom row
    EXPECT_EQ(Global::G_SearchGrid_All(env.errors, 9, grid), 0);
    EXPECT_TRUE(env.boxes.shown().empty());
}

TEST_F(SearchGridTest, AFirstCellThatIsNoNumberIsAFault) {
    fill({"7", "abc", "5"});
    EXPECT_EQ(Global::G_SearchGrid_All(env.errors, 5, grid), 0);
    ASSERT_EQ(env.boxes.shown().size(), 1u);
    EXPECT_EQ(env.boxes.lastText(), "Error Detected: Modules = Global, Sub = G_SearchGrid_All()  09:07:03");
}

}  // namespace
}  // namespace qv
