#include "market/fx_record.h"

#include <cmath>

namespace qv {

void decodeFxRecord(const FieldReader& body, QuoteRefForm quoteRef, CFxRecord& out) {
    const auto bytes = body.span(0, CFxRecord::kSize);
    const auto text = [&](size_t offset, size_t n) {
        return std::string_view(reinterpret_cast<const char*>(bytes.data()) + offset, n);
    };
    out.contractIDField().assignClean(text(0, 10));
    out.setHighBid(body.f64(10));
    out.setLowAsk(body.f64(18));
    out.setBid(body.f64(26));
    out.setAsk(body.f64(34));
    out.setPriceDecimalPlace(body.i32(42));
    out.setLastUpdated(body.date(46));
    out.setActiveOrSuspend(text(54, 1));
    out.setHighAsk(body.f64(55));
    out.setLowBid(body.f64(63));
    out.setClosing(body.f64(71));
    if (quoteRef == QuoteRefForm::Raw)
        out.setQuoteRef(text(79, 130));
    else
        out.quoteRefField().assignClean(text(79, 130));
}

bool hasFinitePrices(const CFxRecord& r) {
    return std::isfinite(r.Bid()) && std::isfinite(r.Ask()) && std::isfinite(r.HighBid()) &&
           std::isfinite(r.LowBid()) && std::isfinite(r.HighAsk()) && std::isfinite(r.LowAsk()) &&
           std::isfinite(r.Closing());
}

}  // namespace qv
