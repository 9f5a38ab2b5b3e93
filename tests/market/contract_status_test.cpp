/*
 * ChangeContractStatus styles a contract's tile through a lookup, and a recording Tile captures
 * what it sets. A lookup over a map returns null for codes without a tile. Status "S" greys the
 * label and disables the deal frames. "A" makes the label black and enables them. An unknown
 * status or an unknown code leaves the tile as it was.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "market/contract_status.h"

namespace {

struct Tile : qv::ContractStatusTile {
    QColor label{1, 2, 3};
    // −1 means the frames were never set; 1 and 0 record enabled and disabled.
    int framesEnabled = -1;
    void setContractLabelColor(const QColor& color) override { label = color; }
    void setDealFramesEnabled(bool enabled) override { framesEnabled = enabled ? 1 : 0; }
};

}  // namespace

TEST(ChangeContractStatus, ActiveAndSuspendedStyleTheTileOtherStatusesLeaveIt) {
    std::map<std::string, Tile> tiles;
    tiles["EURUSD"];
    const qv::ContractTileLookup lookup = [&](std::string_view code) -> qv::ContractStatusTile* {
        const auto it = tiles.find(std::string(code));
        return it == tiles.end() ? nullptr : &it->second;
    };
    Tile& tile = tiles["EURUSD"];

    // The code arrives NUL-padded to ten bytes and still finds the "EURUSD" tile.
    CMsgHandler::ChangeContractStatus(lookup, std::string_view("EURUSD\0\0\0\0", 10), "S");
    EXPECT_EQ(tile.label, QColor(150, 150, 150));
    EXPECT_EQ(tile.framesEnabled, 0);

    CMsgHandler::ChangeContractStatus(lookup, "EURUSD", "A");
    EXPECT_EQ(tile.label, QColor(0, 0, 0));
    EXPECT_EQ(tile.framesEnabled, 1);

    CMsgHandler::ChangeContractStatus(lookup, "EURUSD", "X");
    CMsgHandler::ChangeContractStatus(lookup, "USDJPY", "S");
    EXPECT_EQ(tile.label, QColor(0, 0, 0));
    EXPECT_EQ(tile.framesEnabled, 1);
    // The lookup only finds tiles; a miss creates none.
    EXPECT_EQ(tiles.size(), 1u);
}
