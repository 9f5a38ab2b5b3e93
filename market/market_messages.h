// The market's messages: the contract records (1572), the price snapshot (41, 42) and the price
// updates (49, 50), registered on the terminal's dispatcher at start-up, and the price request 40.
// The session handles the list ends 1573 and 43 and calls SendFxPriceRequest.
#pragma once

namespace qv {
class ErrorReporter;
class MarketData;
class MessageDispatcher;
class MessageSink;

// Registers the handlers of 1572, 41, 42, 49 and 50. A price record whose rates are not finite
// numbers is refused with a line in the error log (49, 50 drop it; a 42 keeps the contract's
// record so its row still shows, with the bad rates left blank).
void registerMarketHandlers(MessageDispatcher& dispatcher, MarketData& market, ErrorReporter& errors);

}  // namespace qv

namespace CMsgSender {
// Request 40, the price snapshot.
void SendFxPriceRequest(qv::MessageSink& sink);
}  // namespace CMsgSender
