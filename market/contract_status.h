// ChangeContractStatus: how a contract's active or suspended status shows on its rate tile. The
// rule lives with the contracts; the tiles belong to the rate monitor, which implements
// ContractStatusTile and calls this when it creates a tile.
#pragma once

#include <QColor>
#include <functional>
#include <string_view>

namespace qv {

// The parts of a rate tile that the contract status changes.
class ContractStatusTile {
public:
    virtual ~ContractStatusTile() = default;
    virtual void setContractLabelColor(const QColor& color) = 0;
    // The buy and sell frames (frameBuy, frameSell).
    virtual void setDealFramesEnabled(bool enabled) = 0;
};

// The tile of a trimmed contract code, or null when the contract has none.
using ContractTileLookup = std::function<ContractStatusTile*(std::string_view trimmedCode)>;

}  // namespace qv

namespace CMsgHandler {

// "A": black label, frames enabled; "S": grey label (150,150,150), frames disabled; any other
// status, or a code without a tile, changes nothing. The code is trimmed (NULs as spaces) first.
// Faults pass to the caller.
void ChangeContractStatus(const qv::ContractTileLookup& tiles, std::string_view code,
                          std::string_view status);

}  // namespace CMsgHandler
