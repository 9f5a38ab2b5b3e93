#include "trading/floating_pl_driver.h"

#include "trading/floating_pl.h"

namespace qv {

void FloatingPLDriver::onPriceUpdate(const PriceTick&) {
    refresh();
}

void FloatingPLDriver::refresh() {
    recalculateFloatingPL(m_errors, m_tables, m_market.ContractDict, m_market.RateDict);
}

}  // namespace qv
