// The trading messages on the wire: the handlers of the order, trade and position records and
// status changes (registered on the dispatcher at start-up) and the requests for the lists. The
// end markers of the log-on lists (1423, 1433, 1583) belong to the session's initial load.
#pragma once

namespace qv {
class ErrorReporter;
class MessageDispatcher;
class MessageSink;
class TradingTables;

// Registers 1422, 510, 500, 1451, 1452, 1453, 1432, 515, 505, 1471, 1472, 1473, 1582, 584 and 585.
// The tables and the reporter must outlive the dispatcher's use of them.
void registerTradingHandlers(MessageDispatcher& dispatcher, TradingTables& tables, ErrorReporter& errors);

}  // namespace qv

namespace CMsgSender {

// 1420, the active orders (log-on chain).
void SendActiveOrderRecoveryRequest(qv::MessageSink& sink);
// 1440, the inactive orders between two dates (OLE automation dates, as the date pickers give them).
void SendInactiveOrderRecoveryRequest(qv::MessageSink& sink, double startDate, double endDate);
// 1430, the active trades (log-on chain).
void SendActiveTradeRecoveryRequest(qv::MessageSink& sink);
// 1460, the inactive trades between two dates.
void SendInactiveTradeRecoveryRequest(qv::MessageSink& sink, double startDate, double endDate);
// 1580, the open positions (log-on chain).
void SendOpenPositionsRecoveryRequest(qv::MessageSink& sink);

}  // namespace CMsgSender
