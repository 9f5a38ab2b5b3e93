/*
 * Keeps the market's price state in MarketData and applies incoming records to it. A snapshot
 * record goes through Act_AddRateDict into RateDict and a RateTable row. A live update goes
 * through applyPriceUpdate, which compares it with the stored record, copies it in, tells the row
 * listener and then fans a PriceTick out to the deal, order and tile listeners. Updates are
 * ignored until Act_EnablePriceRateUpdate sets PriceUpdateState to 'A', but status messages do not
 * check that gate.
 */
#include "market/market_data.h"

#include "shell/error_report.h"
#include "shell/rate_text.h"

namespace qv {

RecordTable makeRateTable() {
    // Act_AddRateDict's rows fill every column except SequenceNumber and QuoteRef, the two built
    // with the extra true argument.
    return RecordTable("RateTable", {
                                        ColumnDef::text("ContractID", 10),
                                        ColumnDef::number("Bid"),
                                        ColumnDef::number("Ask"),
                                        ColumnDef::number("HighBid"),
                                        ColumnDef::number("LowBid"),
                                        ColumnDef::number("HighAsk"),
                                        ColumnDef::number("LowAsk"),
                                        ColumnDef::int64("PriceDecimalPlace"),
                                        ColumnDef::text("ActiveOrSuspend", 1),
                                        ColumnDef::dateTime("LastUpdated"),
                                        ColumnDef::int64("SequenceNumber", true),
                                        ColumnDef::int64("PosNum"),
                                        ColumnDef::text("QuoteRef", 130, true),
                                    });
}

// The session is held by reference, so it must outlive this object; priceUpdatesApplied reads it
// on every update.
MarketData::MarketData(SessionState& session) : RateTable(makeRateTable()), m_session(session) {}

// PriceRowCounter and ContractDict are left as they are, so the next snapshot numbers its rows on
// from the old counter unless resetForLogon runs first.
void MarketData::clearPrices() {
    RateDict.clear();
    RateTable.clearRows();
}

char priceDirection(const CFxRecord& stored, const CFxRecord& received) {
    if (received.Ask() > stored.Ask() || received.Bid() > stored.Bid())
        return 'U';
    if (received.Ask() == stored.Ask() && received.Bid() == stored.Bid())
        return 'S';
    return 'D';
}

namespace {

// The contract's quoting class: 1 when its notation code is its trading currency.
int16_t contractType(const CContractInfo& contract) {
    return CleanText<8>(contract.RateDisplayNotationCode()).view() ==
                   CleanText<1>(contract.TradingCCY()).view()
               ? 1
               : 2;
}

// The deal, order and tile listeners in their order. Only the deal window passes the quote
// reference on, so it is cleaned only when one listens; the cleaned text lives on this frame until
// every listener has had the tick.
void notifyPriceListeners(const PriceFanOut& listeners, PriceTick& tick, bool active) {
    if (active && listeners.listener(PriceSlot::DealWindow)) {
        const CleanText<130> quoteRef(tick.received->QuoteRef());
        tick.quoteRef = quoteRef.view();
        listeners.notify(PriceSlot::DealWindow, tick);
        listeners.notify(PriceSlot::OrderWindow, tick);
        listeners.notify(PriceSlot::RateTiles, tick);
        return;
    }
    // A suspended price reaches only the tiles; an active one with no deal window still goes to
    // the order window.
    if (active)
        listeners.notify(PriceSlot::OrderWindow, tick);
    listeners.notify(PriceSlot::RateTiles, tick);
}

void copyUpdate(CFxRecord& stored, const CFxRecord& received) {
    stored.setAsk(received.Ask());
    stored.setBid(received.Bid());
    stored.setHighAsk(received.HighAsk());
    stored.setLowBid(received.LowBid());
    stored.setLowAsk(received.LowAsk());
    stored.setHighBid(received.HighBid());
    stored.setActiveOrSuspend(received.ActiveOrSuspend());
    stored.setLastUpdated(received.LastUpdated());
    stored.copyQuoteRef(received);
    // A zero closing keeps the stored one. Fields not copied here, such as PriceDecimalPlace,
    // PosNum and the contract type, keep their snapshot values.
    if (received.Closing() != 0)
        stored.setClosing(received.Closing());
}

}  // namespace

const CFxRecord* applyPriceUpdate(MarketData& market, const CFxRecord& received, std::string_view key,
                                  int16_t messageId) {
    if (!market.priceUpdatesApplied())
        return nullptr;
    CFxRecord* stored = market.RateDict.find(key);
    if (!stored)
        return nullptr;
    // Direction and the status change are taken before copyUpdate, which overwrites the stored
    // prices and status they are measured against.
    const char direction = priceDirection(*stored, received);
    const bool statusChanged = received.status().view() != stored->status().view();
    copyUpdate(*stored, received);
    if (PriceRowListener* rows = market.priceRowListener())
        rows->onPriceRow(*stored, direction, statusChanged);

    const std::string_view status = received.ActiveOrSuspend();
    const bool active = status == "A";
    // The texts only the deal, order and tile listeners read: none of them, nothing to format.
    const PriceFanOut& listeners = market.priceListeners();
    RateText bid;
    RateText ask;
    if (listeners.listener(PriceSlot::DealWindow) || listeners.listener(PriceSlot::OrderWindow) ||
        listeners.listener(PriceSlot::RateTiles)) {
        // Decimals come from the stored record, set by the snapshot; when none of the three
        // listeners is registered both texts stay empty.
        const int decimals = stored->PriceDecimalPlace();
        bid.format(received.Bid(), decimals);
        ask.format(received.Ask(), decimals);
    }
    // The quote reference starts as an empty text that is not null: with a null one the compiler
    // clears the whole tick with a block store before filling it, on every update.
    PriceTick tick{messageId, key,        &received,  stored,
                   direction, bid.view(), ask.view(), std::string_view("")};
    notifyPriceListeners(market.priceListeners(), tick, active);
    return stored;
}

}  // namespace qv

namespace CAction {

using namespace qv;

void Act_AddRateDict(ErrorReporter& errors, MarketData& market, const CFxRecord& record, RecordTable& table) {
    errors.guard(ErrorScope::ofCAction(), [&] {
        const auto key = record.key();
        const CFxRecord* filed = &record;
        // A known key keeps its first record with no new classing, and filed stays on the received
        // record, so the monitor gets that one instead of the stored one. The table row is
        // appended either way.
        if (!market.RateDict.contains(key)) {
            // Classing works on a copy because record is const; the contract type is set only when
            // ContractDict already holds the key.
            CFxRecord classed = record;
            if (const CContractInfo* contract = market.ContractDict.find(key))
                classed.setContractType(contractType(*contract));
            filed = market.RateDict.add(key, classed);
        }
        // The row is built from the received record, not the classed copy.
        table.append({
            {"ContractID", record.ContractID()},
            {"HighBid", record.HighBid()},
            {"HighAsk", record.HighAsk()},
            {"LowBid", record.LowBid()},
            {"LowAsk", record.LowAsk()},
            {"Bid", record.Bid()},
            {"Ask", record.Ask()},
            {"PriceDecimalPlace", static_cast<int64_t>(record.PriceDecimalPlace())},
            {"ActiveOrSuspend", record.ActiveOrSuspend()},
            {"LastUpdated", OleDate{record.LastUpdated()}},
            {"PosNum", static_cast<int64_t>(record.PosNum())},
        });
        if (SnapshotListener* monitor = market.snapshotListener())
            monitor->AddRateMon(*filed);
    });
}

const CFxRecord* Act_UpdatePriceRate(MarketData& market, const CFxRecord& received, int16_t messageId) {
    return applyPriceUpdate(market, received, received.key().view(), messageId);
}

void Act_UpdateContractStatus(MarketData& market, const CFxRecord& received) {
    // Unlike a price update, this does not check PriceUpdateState, so status changes apply while
    // updates are held.
    CFxRecord* stored = market.RateDict.find(received.key());
    if (!stored)
        return;
    if (received.status().view() == stored->status().view())
        return;
    stored->setActiveOrSuspend(received.ActiveOrSuspend());
    if (PriceRowListener* rows = market.priceRowListener())
        rows->onRowStatus(*stored);
}

void Act_EnablePriceRateUpdate(MarketData& market) {
    // The same value priceUpdatesApplied tests, and the one resetForLogon replaces with 'S'.
    market.session().PriceUpdateState = u'A';
}

}  // namespace CAction
