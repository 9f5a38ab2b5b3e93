#include "market/market_data.h"

#include "market/price_feed_grid.h"
#include "market/rate_text.h"
#include "shell/error_report.h"
#include "shell/grid_view.h"
#include "shell/image_list.h"

namespace qv {

RecordTable makeRateTable() {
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

MarketData::MarketData(SessionState& session) : RateTable(makeRateTable()), m_session(session) {}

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

bool rowInGrid(const Grid& grid, int row) {
    return row >= 1 && row < grid.rows();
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
    const char direction = priceDirection(*stored, received);
    const auto newStatus = received.status();
    Grid* grid = market.priceGrid();
    const PriceFeedPictures& pictures = market.priceFeedPictures();
    const int row = stored->PosNum();
    const bool onGrid = grid && rowInGrid(*grid, row);

    if (onGrid && newStatus.view() != stored->status().view())
        CAction::Act_DisplaySuspendActive_PriceFeed(*grid, pictures, row,
                                                    newStatus.view() == "A" ? "A" : "S");

    copyUpdate(*stored, received);

    const int decimals = stored->PriceDecimalPlace();
    RateText bid;
    RateText ask;
    bid.format(received.Bid(), decimals);
    ask.format(received.Ask(), decimals);
    const std::string_view status = received.ActiveOrSuspend();
    const bool active = status == "A";
    // The quote reference starts as an empty text that is not null: with a null one the compiler
    // clears the whole tick with a block store before filling it, on every update.
    PriceTick tick{messageId, key,        &received,  stored,
                   direction, bid.view(), ask.view(), std::string_view("")};

    const bool suspended = status == "S";
    if ((active || suspended) && onGrid) {
        DateTimeText& time = market.updateTimeText();
        time.format(received.LastUpdated());
        grid->setRedraw(false);
        grid->setTextLatin1(row, PriceFeedCol::Bid, bid.view());
        grid->setTextLatin1(row, PriceFeedCol::Ask, ask.view());
        grid->setTextLatin1(row, PriceFeedCol::UpdateTime, time.view());
        if (active) {
            RateText text;
            text.format(received.HighAsk(), decimals);
            grid->setTextLatin1(row, PriceFeedCol::HighAsk, text.view());
            text.format(received.LowBid(), decimals);
            grid->setTextLatin1(row, PriceFeedCol::LowBid, text.view());
            text.format(stored->Closing(), decimals);
            grid->setTextLatin1(row, PriceFeedCol::Closing, text.view());
        }
        CAction::Act_DisplayColorUpdate_PriceFeed(*grid, pictures, direction, row);
        grid->setRedraw(true);
    }
    notifyPriceListeners(market.priceListeners(), tick, active);
    return stored;
}

}  // namespace qv

namespace CAction {

using namespace qv;

void Act_AddRateDict(ErrorReporter& errors, MarketData& market, const CFxRecord& record, RecordTable& table) {
    errors.guard(ErrorScope::ofCAction(), QStringLiteral("Act_AddRateDict"), [&] {
        const auto key = record.key();
        const CFxRecord* filed = &record;
        if (!market.RateDict.contains(key)) {
            CFxRecord classed = record;
            if (const CContractInfo* contract = market.ContractDict.find(key))
                classed.setContractType(contractType(*contract));
            filed = market.RateDict.add(key, classed);
        }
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
    CFxRecord* stored = market.RateDict.find(received.key());
    if (!stored)
        return;
    const auto newStatus = received.status();
    if (newStatus.view() == stored->status().view())
        return;
    Grid* grid = market.priceGrid();
    if (grid && rowInGrid(*grid, stored->PosNum()))
        Act_DisplaySuspendActive_PriceFeed(*grid, market.priceFeedPictures(), stored->PosNum(),
                                           newStatus.view());
    stored->setActiveOrSuspend(received.ActiveOrSuspend());
}

void Act_EnablePriceRateUpdate(MarketData& market) {
    market.session().PriceUpdateState = u'A';
}

}  // namespace CAction
