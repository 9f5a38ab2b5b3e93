// How the market announces prices to the layers above it. Each applied price update goes first to
// the price window's row listener, then to the listener slots in a fixed order: the deal window, the order window, the rate tiles, and after a
// price message 50 (once the initial load is done) the floating P&L. The dealing, rate monitor and
// trading layers register themselves here; the market never includes their headers.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "market/fx_record.h"

namespace qv {

// One price as the listeners receive it. Everything it points to lives only for the call.
struct PriceTick {
    int16_t messageId = 0;                // 42 (snapshot during a reconnect reload) or 50
    std::string_view contract;            // the trimmed contract code
    const CFxRecord* received = nullptr;  // the record as it came from the server
    // The record in RateDict after the update, or null when the update was not applied (the
    // floating P&L slot is still called after every 50 once the initial load is done).
    const CFxRecord* stored = nullptr;
    char direction = 0;        // 'U' up, 'D' down, 'S' same; 0 when not applied
    std::string_view bidText;  // the received bid and ask in the contract's rate format
    std::string_view askText;
    // The received QuoteRef, NULs as spaces, trimmed; filled when a deal window listener is set.
    std::string_view quoteRef;
};

class PriceListener {
public:
    virtual ~PriceListener() = default;
    virtual void onPriceUpdate(const PriceTick& tick) = 0;
};

// The slots, in calling order. The deal and order windows hear only updates whose status is
// exactly "A"; the rate tiles hear every applied update; the floating P&L hears every 50 once
// InitialLoadDone is set.
enum class PriceSlot { DealWindow = 0, OrderWindow = 1, RateTiles = 2, FloatingPL = 3 };

class PriceFanOut {
public:
    static constexpr int kSlots = 4;

    // One listener per slot; registering again replaces it, null empties the slot.
    void setListener(PriceSlot slot, PriceListener* listener) {
        m_slots[static_cast<size_t>(slot)] = listener;
    }
    PriceListener* listener(PriceSlot slot) const { return m_slots[static_cast<size_t>(slot)]; }

    void notify(PriceSlot slot, const PriceTick& tick) const {
        if (auto* l = m_slots[static_cast<size_t>(slot)])
            l->onPriceUpdate(tick);
    }

private:
    std::array<PriceListener*, kSlots> m_slots{};
};

// The price window's part of a price update, told before the other listeners. The market keeps no
// widget: whoever shows the contracts' rows registers here and draws the row from the stored record.
class PriceRowListener {
public:
    virtual ~PriceRowListener() = default;
    // A price update (42 during a reload, or 50) was applied; `stored` already holds it. `direction`
    // is 'U', 'D' or 'S'; `statusChanged` says the record's status differs from the one it had.
    virtual void onPriceRow(const CFxRecord& stored, char direction, bool statusChanged) = 0;
    // Message 49 changed the stored record's status.
    virtual void onRowStatus(const CFxRecord& stored) = 0;
};

// The rate monitor's part of the price snapshot: message 41 empties its contract-to-page
// dictionary, and each snapshot record is handed to it (AddRateMon) to be filed again.
class SnapshotListener {
public:
    virtual ~SnapshotListener() = default;
    virtual void onSnapshotStart() = 0;
    virtual void AddRateMon(const CFxRecord& record) = 0;
};

}  // namespace qv
