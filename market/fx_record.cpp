/*
 * Decodes a 209-byte price record into an existing CFxRecord without allocating, and checks that
 * its rates are finite. Fields are read at fixed offsets with memcpy, so unaligned doubles and
 * ints read safely.
 */
#include "market/fx_record.h"

#include <cmath>
#include <cstring>

namespace qv {

void decodeFxRecord(const FieldReader& body, QuoteRefForm quoteRef, CFxRecord& out) {
    // One bounds check for the whole record; the fields are then read straight from the bytes.
    const uint8_t* bytes = body.span(0, CFxRecord::kSize).data();
    const auto text = [bytes](size_t offset, size_t n) {
        return std::string_view(reinterpret_cast<const char*>(bytes) + offset, n);
    };
    const auto f64 = [bytes](size_t offset) {
        double value;
        std::memcpy(&value, bytes + offset, sizeof value);
        return value;
    };
    int32_t decimals;
    // The i32 at 42 sits between the Ask at 34 and LastUpdated at 46.
    std::memcpy(&decimals, bytes + 42, sizeof decimals);
    // The contract id is cleaned here so that key() trims it cheaply later.
    out.contractIDField().assignClean(text(0, 10));
    out.setHighBid(f64(10));
    out.setLowAsk(f64(18));
    out.setBid(f64(26));
    out.setAsk(f64(34));
    out.setPriceDecimalPlace(decimals);
    out.setLastUpdated(f64(46));
    out.setActiveOrSuspend(text(54, 1));
    out.setHighAsk(f64(55));
    out.setLowBid(f64(63));
    out.setClosing(f64(71));
    if (quoteRef == QuoteRefForm::Raw)
        out.setQuoteRef(text(79, 130));
    else
        out.setQuoteRefToClean(text(79, 130));
}

bool hasFinitePrices(const CFxRecord& r) {
    // LastUpdated is not among the checked values.
    return std::isfinite(r.Bid()) && std::isfinite(r.Ask()) && std::isfinite(r.HighBid()) &&
           std::isfinite(r.LowBid()) && std::isfinite(r.HighAsk()) && std::isfinite(r.LowAsk()) &&
           std::isfinite(r.Closing());
}

}  // namespace qv
