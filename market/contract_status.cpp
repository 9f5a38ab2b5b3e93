/*
 * Applies "A" or "S" to a contract's rate tile, which is looked up by the code trimmed within its
 * first 32 characters.
 */
#include "market/contract_status.h"

#include "market/fixed_text.h"

namespace CMsgHandler {

void ChangeContractStatus(const qv::ContractTileLookup& tiles, std::string_view code,
                          std::string_view status) {
    const bool active = status == "A";
    if (!active && status != "S")
        return;
    // An unset lookup gives no tile, so it never throws.
    qv::ContractStatusTile* tile = tiles ? tiles(qv::CleanText<32>(code).view()) : nullptr;
    if (!tile)
        return;
    tile->setContractLabelColor(active ? QColor(0, 0, 0) : QColor(150, 150, 150));
    tile->setDealFramesEnabled(active);
}

}  // namespace CMsgHandler
