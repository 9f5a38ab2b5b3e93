/*
 * Translates between the house's records and the wire: it gives each request identifier the body
 * length the gate checks and each identifier a log name, decodes request bodies from fixed byte
 * offsets into request structs, and encodes replies through MessageWriter, either field by field
 * or by filling a declared wire layout that writeBody lays out. Text fields cross as Latin-1 both
 * ways. The last part rereads outgoing bodies and incoming requests at the same offsets to build
 * one-line log descriptions, turning a DecodeError from a body too short for those reads into a
 * marker in the line.
 */
#include "demo-server/wire_messages.h"

#include <cmath>

#include "protocol/enquiry_layouts.h"
#include "protocol/trading_layouts.h"

namespace qv::demo {

namespace {

// Wire texts are single-byte; anything outside Latin-1 becomes '?', never a short or long field.
std::string wire(const QString& text) {
    return text.toLatin1().toStdString();
}

// The inverse of wire: each byte becomes one character, so any byte sequence decodes.
QString text(const std::string& s) {
    return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}

QByteArray bytes(const MessageWriter& writer) {
    // Copies the finished message, byte for byte, out of the writer into the QByteArray every
    // encoder returns.
    const auto& all = writer.finish();
    return QByteArray(reinterpret_cast<const char*>(all.data()), static_cast<qsizetype>(all.size()));
}

// A zero byte becomes a space so request structs and log lines never carry an embedded NUL; an
// unset side reads as ' '.
char flagOrEmpty(const FieldReader& body, size_t offset) {
    const char c = body.flag(offset);
    return c == '\0' ? ' ' : c;
}

std::string one(char c) {
    return std::string(1, c);
}

// A declared record's message: its body written field by field from the record's layout.
template <typename Record>
QByteArray encoded(int16_t id, const Record& record) {
    // The record type gives both the body length, Record::kSize, and, through writeBody, the order
    // its fields are written in, so each encoder only fills the record.
    MessageWriter w(id, Record::kSize);
    writeBody(w, record);
    return bytes(w);
}

}  // namespace

namespace msg {

// These identifiers share their names with request and record structs of the enclosing namespace,
// which would hide the ones the using-directive brings in.
using ::qv::msg::AccountRecord;
using ::qv::msg::CashMovement;
using ::qv::msg::EnquiryRequest;
using ::qv::msg::QuoteRequest;

// The body length each request layout needs, compared by RequestGate with the announced length
// before any body byte is buffered: a shorter announcement ends the session, and -1 marks an
// identifier not taken as a request, which includes every reply identifier.
int requestBodyLength(int16_t id) {
    switch (id) {
        case msg::QuoteRequest:
        case CancelQuote:
            // 10-byte contract, 8-byte lots and 15-byte client code: 10 + 8 + 15 = 33, shared by a
            // quote and its cancellation.
            return 33;
        case Logon:
        case Relogon:
            // 15-byte user, 10-byte password and a one-byte login type: 26.
            return 26;
        case msg::EnquiryRequest:
            // The 29 bytes an enquiry really carries; the gate has already turned an announced 33
            // into 29 before it asks here, so the enquiry passes.
            return 29;
        case ChangePassword:
            // A 10-byte client code then two 41-byte digests: 10 + 41 + 41 = 92.
            return 92;
        case InactiveOrderRequest:
        case InactiveTradeRequest:
            // Two 8-byte dates, the start and end that decodeDateRange reads.
            return 16;
        // These three match the spans the decoders below insist on: 88 for an order, 232 for a
        // trade and 105 (4 + 1 + 100) for a cancellation.
        case AddOrder:
            return 88;
        case AddTrade:
            return 232;
        case CancelOrder:
            return 105;
        case PriceRequest:
        case SystemDayRequest:
        case HeartBeat:
        case ActiveOrderRequest:
        case ActiveTradeRequest:
        case ContractRequest:
        case PositionRequest:
        case SystemInfoRequest:
            // Bodiless requests: any announced length from 0 up to the gate's cap passes the
            // check.
            return 0;
        default:
            return -1;
    }
}

// One table for requests and replies, used to label log lines; an identifier in neither list logs
// as Unknown rather than failing.
const char* name(int16_t id) {
    switch (id) {
        case msg::QuoteRequest:
            return "QuoteRequest";
        case CancelQuote:
            return "CancelQuote";
        case PriceRequest:
            return "PriceRequest";
        case SystemDayRequest:
            return "SystemDayRequest";
        case Logon:
            return "Logon";
        case Relogon:
            return "Relogon";
        case msg::EnquiryRequest:
            return "EnquiryRequest";
        case HeartBeat:
            return "HeartBeat";
        case ChangePassword:
            return "ChangePassword";
        case ActiveOrderRequest:
            return "ActiveOrderRequest";
        case ActiveTradeRequest:
            return "ActiveTradeRequest";
        case InactiveOrderRequest:
            return "InactiveOrderRequest";
        case InactiveTradeRequest:
            return "InactiveTradeRequest";
        case AddOrder:
            return "AddOrder";
        case AddTrade:
            return "AddTrade";
        case CancelOrder:
            return "CancelOrder";
        case ContractRequest:
            return "ContractRequest";
        case PositionRequest:
            return "PositionRequest";
        case SystemInfoRequest:
            return "SystemInfoRequest";
        case AutoQuote:
            return "AutoQuote";
        case LogonAccepted:
            return "LogonAccepted";
        case LogonRefused:
            return "LogonRefused";
        case RelogonAccepted:
            return "RelogonAccepted";
        case RelogonRefused:
            return "RelogonRefused";
        case PriceStart:
            return "PriceStart";
        case PriceSnapshot:
            return "PriceSnapshot";
        case PriceEnd:
            return "PriceEnd";
        case PriceStatus:
            return "PriceStatus";
        case PriceUpdate:
            return "PriceUpdate";
        case PositionNotice:
            return "PositionNotice";
        case SystemDay:
            return "SystemDay";
        case NoQuoteManager:
            return "NoQuoteManager";
        case EnquiryStart:
            return "EnquiryStart";
        case msg::AccountRecord:
            return "AccountRecord";
        case EnquiryEnd:
            return "EnquiryEnd";
        case DayTrade:
            return "DayTrade";
        case DayTradeEnd:
            return "DayTradeEnd";
        case DailyLiquidation:
            return "DailyLiquidation";
        case DailyLiquidationEnd:
            return "DailyLiquidationEnd";
        case Outstanding:
            return "Outstanding";
        case OutstandingEnd:
            return "OutstandingEnd";
        case msg::CashMovement:
            return "CashMovement";
        case CashMovementEnd:
            return "CashMovementEnd";
        case CurrencyBalance:
            return "CurrencyBalance";
        case CurrencyBalanceEnd:
            return "CurrencyBalanceEnd";
        case OrderStatus:
            return "OrderStatus";
        case NewOrder:
            return "NewOrder";
        case NewTrade:
            return "NewTrade";
        case NewPosition:
            return "NewPosition";
        case PositionRemoved:
            return "PositionRemoved";
        case DealerQuote:
            return "DealerQuote";
        case ChangePasswordReply:
            return "ChangePasswordReply";
        case ActiveOrder:
            return "ActiveOrder";
        case ActiveOrderEnd:
            return "ActiveOrderEnd";
        case ActiveTrade:
            return "ActiveTrade";
        case ActiveTradeEnd:
            return "ActiveTradeEnd";
        case InactiveOrderStart:
            return "InactiveOrderStart";
        case InactiveOrder:
            return "InactiveOrder";
        case InactiveOrderEnd:
            return "InactiveOrderEnd";
        case InactiveTradeStart:
            return "InactiveTradeStart";
        case InactiveTrade:
            return "InactiveTrade";
        case InactiveTradeEnd:
            return "InactiveTradeEnd";
        case AddOrderReply:
            return "AddOrderReply";
        case AddTradeReply:
            return "AddTradeReply";
        case CancelReply:
            return "CancelReply";
        case ContractRecord:
            return "ContractRecord";
        case ContractEnd:
            return "ContractEnd";
        case PositionRecord:
            return "PositionRecord";
        case PositionEnd:
            return "PositionEnd";
        case ParamStart:
            return "ParamStart";
        case ParamRecord:
            return "ParamRecord";
        case ParamEnd:
            return "ParamEnd";
        default:
            return "Unknown";
    }
}

}  // namespace msg

// ---- Decoders ------------------------------------------------------------------------------

LogonRequest decodeLogon(const FieldReader& body) {
    LogonRequest r;
    // Fields sit back to back in the 26-byte body: user at 0 for 15 bytes, password at 15 for 10
    // and the login type flag at 25, read as a raw byte.
    r.user = text(body.chr(0, 15));
    r.password = text(body.chr(15, 10));
    r.loginType = body.flag(25);
    return r;
}

QuoteRequest decodeQuoteRequest(const FieldReader& body) {
    QuoteRequest r;
    // The same 33-byte layout encodeAutoQuote writes back: contract at 0, lots at 10, client code
    // at 18.
    r.contract = text(body.chr(0, 10));
    r.lots = body.f64(10);
    r.clientCode = text(body.chr(18, 15));
    return r;
}

TradeRequest decodeTradeRequest(const FieldReader& body) {
    // Asking for the whole 232-byte span first makes a body shorter than the layout fail before
    // any field is decoded, not partway through the struct.
    body.span(0, 232);
    TradeRequest r;
    r.clientCode = text(body.chr(0, 15));
    r.contract = text(body.chr(15, 10));
    r.side = flagOrEmpty(body, 25);
    r.lots = body.f64(26);
    r.rate = body.f64(34);
    r.boContract = text(body.chr(42, 10));
    r.isLockTrade = flagOrEmpty(body, 52);
    r.refNum = text(body.chr(53, 10));
    // The 130-byte quote reference begins at 66, three bytes after the reference number ends at
    // 63; bytes 63 to 65 and everything from 196 on are not read.
    r.quoteRef = text(body.chr(66, 130));
    return r;
}

OrderRequest decodeOrderRequest(const FieldReader& body) {
    // The same up-front span check for the 88-byte order body; the last field read, the trigger
    // order number at 81, ends at 85.
    body.span(0, 88);
    OrderRequest r;
    r.clientCode = text(body.chr(0, 15));
    r.orderType = flagOrEmpty(body, 15);
    r.contract = text(body.chr(16, 10));
    r.side = flagOrEmpty(body, 26);
    r.lots = body.f64(27);
    r.rate = body.f64(35);
    r.expiryMode = flagOrEmpty(body, 43);
    r.expiryDate = body.f64(44);
    r.boContract = text(body.chr(52, 10));
    r.isLockTrade = flagOrEmpty(body, 62);
    r.refNum = text(body.chr(63, 10));
    r.ocoStopRate = body.f64(73);
    r.triggerOrder = body.i32(81);
    return r;
}

CancelRequest decodeCancelRequest(const FieldReader& body) {
    CancelRequest r;
    // 4-byte ticket number, one-byte ticket type and a 100-byte reason: the 105 bytes
    // requestBodyLength demands.
    r.refCode = body.i32(0);
    r.ticketType = flagOrEmpty(body, 4);
    r.reason = text(body.chr(5, 100));
    return r;
}

DateRangeRequest decodeDateRange(const FieldReader& body) {
    // Start at 0 and end at 8, both 8-byte OLE dates, filling the 16-byte body.
    return {body.date(0), body.date(8)};
}

EnquiryRequest decodeEnquiry(const FieldReader& body) {
    // The span check covers all 29 carried bytes although only the first 15, the client code, are
    // decoded.
    body.span(0, 29);
    return {text(body.chr(0, 15))};
}

PasswordChangeRequest decodePasswordChange(const FieldReader& body) {
    PasswordChangeRequest r;
    r.clientCode = text(body.chr(0, 10));
    // Both digests are upper-cased so their case matches AccountInfo::passwordSha1, kept in
    // upper-case hexadecimal; the old digest sits at 10 and the new at 51, 41 bytes each.
    r.oldDigest = text(body.chr(10, 41)).toUpper();
    r.newDigest = text(body.chr(51, 41)).toUpper();
    return r;
}

std::optional<QString> proxyUser(const QByteArray& raw) {
    const QString t = QString::fromLatin1(raw);
    const QStringList parts = t.split('/');
    // The proxy text is slash-separated and needs at least five parts with "N" first; the second
    // part is the user. "N/USER1/a/b/c" gives USER1, while "N/USER1" or "Y/USER1/a/b/c" gives
    // nothing.
    if (parts.size() < 5 || parts[0] != "N")
        return std::nullopt;
    return parts[1];
}

QByteArray proxyAcceptedReply() {
    // Exactly three bytes, the leading space included; the explicit length keeps the size from
    // depending on a terminating zero.
    return QByteArray(" ok", 3);
}

// ---- Encoders ------------------------------------------------------------------------------

QByteArray encodeEmpty(int16_t id) {
    // A header announcing a zero-length body, with no body bytes after it.
    return bytes(MessageWriter(id, 0));
}

QByteArray encodeContract(const ContractTerms& c) {
    // 77 = 10 + 1 + 8 + 10 + 10 + 10 + 1 + 4 + 4 + 10 + 1 + 4 + 4, so the trading flag lands at
    // 10, the size at 11, the notation flag at 49 and the decimal places at 50, where describeBody
    // reads them.
    MessageWriter w(msg::ContractRecord, 77);
    w.chr(wire(c.code), 10)
        .chr(wire(c.tradingCcy), 1)
        .f64(c.contractSize)
        .chr(wire(c.boContractCode), 10)
        .chr(wire(c.ccy1), 10)
        .chr(wire(c.ccy2), 10)
        .chr(wire(c.notationCode), 1)
        .i32(c.decimalPlace)
        .i32(c.shortCutKey)
        .chr(wire(c.fplConversionContract), 10)
        .chr(wire(c.fplConversionQuoteMethod), 1)
        .i32(c.minOrderPips)
        .i32(c.maxOrderPips);
    return bytes(w);
}

QByteArray encodePrice(int16_t id, const PriceState& p) {
    // 209 = 10 + 4 × 8 + 4 + 8 + 1 + 3 × 8 + 130. The wire order puts highBid and lowAsk before
    // the live bid and ask, and highAsk and lowBid after the status, so bid is at 26, ask at 34,
    // status at 54 and the quote reference at 79.
    MessageWriter w(id, 209);
    w.chr(wire(p.code), 10)
        .f64(p.highBid)
        .f64(p.lowAsk)
        .f64(p.bid)
        .f64(p.ask)
        .i32(p.decimalPlace)
        .date(p.lastUpdated)
        .chr(one(p.status), 1)
        .f64(p.highAsk)
        .f64(p.lowBid)
        .f64(p.closing)
        .chr(wire(p.quoteRef), 130);
    return bytes(w);
}

QByteArray encodeSystemParam(const QString& name, const QString& value) {
    MessageWriter w(msg::ParamRecord, 50);
    // A 30-byte name then a 20-byte value, printed by describeBody as name=value.
    w.chr(wire(name), 30).chr(wire(value), 20);
    return bytes(w);
}

QByteArray encodeSystemDay(double oleNow) {
    MessageWriter w(msg::SystemDay, 8);
    // The whole body is the 8-byte OLE date, its fraction carrying the time of day.
    w.date(oleNow);
    return bytes(w);
}

QByteArray encodeOrder(int16_t id, const Order& o) {
    // Designated initialisers must follow OrderWire's member order, and any member not named keeps
    // its default.
    return encoded(id, OrderWire{
                           .OrderNum = o.orderNum,
                           .ClientCode = wire(o.clientCode),
                           .ContractFx = wire(o.contract),
                           .BSCode = one(o.side),
                           .Lots = o.lots,
                           .Rate = o.rate,
                           .ContractMargin = o.margin,
                           .OrderDate = o.orderDate,
                           .OrderStatus = wire(o.status),
                           .isLockTrade = one(o.isLockTrade),
                           .ExpiryMode = one(o.expiryMode),
                           .ExpiryDate = o.expiryDate,
                           .OrderType = wire(o.orderType),
                           .ClientSpread = o.clientSpread,
                           .Remarks = wire(o.remarks),
                           .ReferenceRate = o.referenceRate,
                           .CCY1Amt = o.ccy1Amt,
                           .CCY2Amt = o.ccy2Amt,
                           .AcceptedBy = wire(o.acceptedBy),
                           .PriceHitDate = o.priceHitDate,
                           .Creator = wire(o.creator),
                           .ExecutionRate = o.executionRate,
                           .LastModifiedBy = wire(o.lastModifiedBy),
                           .LastModifiedDate = o.lastModifiedDate,
                           .ClosingPosition = wire(o.closingPosition),
                           .OCOOrderNum = o.ocoOrderNum,
                           .TriggerOrderNum = o.triggerOrderNum,
                       });
}

QByteArray encodeOrderStatus(const Order& o) {
    // A shorter record than encodeOrder's, keyed by the order number: status, who accepted and
    // last modified it, hit and execution details, amounts, lots and closing position.
    return encoded(msg::OrderStatus, OrderStatusWire{
                                         .OrderNum = o.orderNum,
                                         .OrderStatus = wire(o.status),
                                         .AcceptedBy = wire(o.acceptedBy),
                                         .LastModifiedBy = wire(o.lastModifiedBy),
                                         .LastModifiedDate = o.lastModifiedDate,
                                         .PriceHitDate = o.priceHitDate,
                                         .ExecutionRate = o.executionRate,
                                         .Remarks = wire(o.remarks),
                                         .ReferenceRate = o.referenceRate,
                                         .CCY1Amt = o.ccy1Amt,
                                         .CCY2Amt = o.ccy2Amt,
                                         .Lots = o.lots,
                                         .ClosingPosition = wire(o.closingPosition),
                                     });
}

QByteArray encodeTrade(int16_t id, const Trade& t) {
    // Same scheme as encodeOrder with the TradeWire layout; its trade, entry and value dates stay
    // OLE numbers.
    return encoded(id, TradeWire{
                           .TradeNum = t.tradeNum,
                           .ClientCode = wire(t.clientCode),
                           .ContractFx = wire(t.contract),
                           .BSCode = one(t.side),
                           .Lots = t.lots,
                           .ExecutedLots = t.executedLots,
                           .Rate = t.rate,
                           .ContractMargin = t.margin,
                           .EntryDate = t.entryDate,
                           .TradeStatus = wire(t.status),
                           .isLockTrade = one(t.isLockTrade),
                           .TradeType = wire(t.tradeType),
                           .ClientSpread = t.clientSpread,
                           .RelatedOrderNum = t.relatedOrderNum,
                           .TradeDate = t.tradeDate,
                           .ValueDate = t.valueDate,
                           .Remarks = wire(t.remarks),
                           .ReferenceRate = t.referenceRate,
                           .CCY1Amt = t.ccy1Amt,
                           .CCY2Amt = t.ccy2Amt,
                           .AcceptedBy = wire(t.acceptedBy),
                           .OpenSquareIndicator = wire(t.openSquare),
                       });
}

QByteArray encodePosition(int16_t id, const Position& p) {
    // Trade and value dates go as YYYYMMDD text through dateDigits, not as OLE numbers; an invalid
    // QDate gives empty text.
    return encoded(id, OpenPositionWire{
                           .ReferenceID = wire(p.refNum),
                           .ClientCode = wire(p.clientCode),
                           .ContractFx = wire(p.contract),
                           .BuySellCode = one(p.side),
                           .Lots = p.lots,
                           .Rate = p.rate,
                           .TradeDate = wire(dateDigits(p.tradeDate)),
                           .ValueDate = wire(dateDigits(p.valueDate)),
                           .CurrentRate = p.currentRate,
                           .FloatingPL = p.floatingPL,
                       });
}

QByteArray encodePositionRemoved(const QString& refNum) {
    // A 10-byte body holding just the position reference.
    MessageWriter w(msg::PositionRemoved, 10);
    w.chr(wire(refNum), 10);
    return bytes(w);
}

QByteArray encodeAutoQuote(const QuoteRequest& r) {
    // The quote request sent on in its own 33-byte layout: contract, lots, client code.
    MessageWriter w(msg::AutoQuote, 33);
    w.chr(wire(r.contract), 10).f64(r.lots).chr(wire(r.clientCode), 15);
    return bytes(w);
}

QByteArray encodeDealerQuote(const QString& clientCode, const QString& contract, char action, double bid,
                             double ask) {
    // 42 = 15 + 10 + 1 + 8 + 8: client code, contract, one action byte, bid and ask, so
    // describeBody finds the contract at 15 and the action at 25.
    MessageWriter w(msg::DealerQuote, 42);
    w.chr(wire(clientCode), 15).chr(wire(contract), 10).chr(one(action), 1).f64(bid).f64(ask);
    return bytes(w);
}

QByteArray encodeDealReply(int16_t id, char status, const QString& reason) {
    // A status byte and a 50-byte reason, 51 in all, under whichever reply identifier the caller
    // passes.
    MessageWriter w(id, 51);
    w.chr(one(status), 1).chr(wire(reason), 50);
    return bytes(w);
}

QByteArray encodeCancelReply(int32_t refNum, char ticketType, char status, const QString& remark) {
    // 106 = 4 + 1 + 1 + 100: ticket number, ticket type, status and remark.
    MessageWriter w(msg::CancelReply, 106);
    w.i32(refNum).chr(one(ticketType), 1).chr(one(status), 1).chr(wire(remark), 100);
    return bytes(w);
}

QByteArray encodePasswordReply(char result, const QString& t) {
    // One result byte then a 100-byte text, 101 in all.
    MessageWriter w(msg::ChangePasswordReply, 101);
    w.chr(one(result), 1).chr(wire(t), 100);
    return bytes(w);
}

QByteArray encodePositionNotice(const QString& clientCode, const QString& contract, const QString& boRef,
                                int32_t orderNum) {
    // 39 = 15 + 10 + 10 + 4, so the order number sits at 35, where describeBody reads it.
    MessageWriter w(msg::PositionNotice, 39);
    w.chr(wire(clientCode), 15).chr(wire(contract), 10).chr(wire(boRef), 10).i32(orderNum);
    return bytes(w);
}

QByteArray encodeAccountRecord(const AccountRecord& r) {
    // The house's account summary mapped field by field onto the ClientWire layout, in that
    // layout's member order.
    return encoded(msg::AccountRecord, ClientWire{
                                           .ClientCode = wire(r.clientCode),
                                           .ClientName = wire(r.name),
                                           .HKID = wire(r.idNumber),
                                           .HomeTel = wire(r.telephone),
                                           .Suspend = one(r.suspend),
                                           .Balance = r.balance,
                                           .CCY = wire(r.currency),
                                           .ProfitLoss = r.profitLoss,
                                           .Equity = r.equity,
                                           .InitialMargin = r.initialMargin,
                                           .MaintenMargin = r.maintenanceMargin,
                                           .AvailFund = r.availableFund,
                                           .PrevEquity = r.previousEquity,
                                           .FreeMargin = r.freeMargin,
                                           .Exposure = r.exposure,
                                           .Collateral = r.collateral,
                                           .PostDateAmount = r.postDateAmount,
                                       });
}

QByteArray encodeCurrencyBalance(const CurrencyBalanceRecord& r) {
    return encoded(msg::CurrencyBalance, CCYBalanceWire{
                                             .CCY = wire(r.currency),
                                             .Opening = r.opening,
                                             .Deposit = r.deposit,
                                             .ExchLevy = r.exchangeLevy,
                                             .Interest = r.interest,
                                             .Comm = r.commission,
                                             .RealizedPL = r.realizedPL,
                                             .Closing = r.closing,
                                             .ForwPL = r.forwardPL,
                                             .FltPL = r.floatingPL,
                                             .Equity = r.equity,
                                             .InitMargin = r.initialMargin,
                                             .MainMargin = r.maintenanceMargin,
                                             .MarginStatus = r.marginStatus,
                                         });
}

QByteArray encodeDayTrade(const DayTradeRecord& r) {
    return encoded(msg::DayTrade, DayTradeWire{
                                      .ContractFx = wire(r.contract),
                                      .BackOfficeRef = wire(r.boRef),
                                      .Lots = r.lots,
                                      .Rate = r.rate,
                                  });
}

QByteArray encodeDailyLiquidation(const DailyLiquidationRecord& r) {
    return encoded(msg::DailyLiquidation, DailyLiquidationWire{
                                              .ContractFx = wire(r.contract),
                                              .Lots = r.lots,
                                              .Rate = r.rate,
                                              .Reveal = r.reveal,
                                              .ProfitLoss = r.profitLoss,
                                          });
}

QByteArray encodeOutstanding(const OutstandingRecord& r) {
    // Here too the record date goes as YYYYMMDD text.
    return encoded(msg::Outstanding, OutstandingWire{
                                         .ContractFx = wire(r.contract),
                                         .Ref = wire(r.ref),
                                         .Lots = r.lots,
                                         .Rate = r.rate,
                                         .Reveal = r.reveal,
                                         .ProfitLoss = r.profitLoss,
                                         .RecordDate = wire(dateDigits(r.recordDate)),
                                     });
}

QByteArray encodeCashMovement(const qv::demo::CashMovement& m) {
    // Qualified so the parameter is the server's own cash record, since the protocol's
    // CashMovement name is also in scope here; both dates go as YYYYMMDD text.
    return encoded(msg::CashMovement, DepositWire{
                                          .DateInput = wire(dateDigits(m.dateInput)),
                                          .BORef = wire(m.boRef),
                                          .Cheque = wire(m.cheque),
                                          .CCY = wire(m.ccy),
                                          .Amount = m.amount,
                                          .ValueDate = wire(dateDigits(m.valueDate)),
                                      });
}

// ---- Descriptions for the verbose log ------------------------------------------------------

namespace {

QString num(double v) {
    // Up to ten significant digits with trailing zeros dropped: 1.23450 logs as 1.2345 and 100000
    // as 100000.
    return QString::number(v, 'g', 10);
}

QString field(const FieldReader& b, size_t offset, size_t n) {
    return text(b.chr(offset, n));
}

// Picks a few fields per message at the offsets its encoder wrote them; unlisted identifiers give
// an empty detail, so the line ends at the name. A read past the body throws DecodeError for the
// caller to catch.
QString describeBody(int16_t id, const FieldReader& b) {
    switch (id) {
        case msg::ContractRecord:
            return QString("%1 size=%2 dp=%3 trading=%4 notation=%5")
                .arg(field(b, 0, 10), num(b.f64(11)))
                .arg(b.i32(50))
                .arg(QChar(b.flag(10)), QChar(b.flag(49)));
        case msg::PriceSnapshot:
        case msg::PriceStatus:
        case msg::PriceUpdate:
            return QString("%1 bid=%2 ask=%3 status=%4 ref=%5")
                .arg(field(b, 0, 10), num(b.f64(26)), num(b.f64(34)), QString(QChar(b.flag(54))),
                     field(b, 79, 130));
        case msg::ParamRecord:
            return QString("%1=%2").arg(field(b, 0, 30), field(b, 30, 20));
        case msg::NewOrder:
        case msg::ActiveOrder:
        case msg::InactiveOrder:
            return QString("#%1 %2 %3 %4 lots=%5 rate=%6 status=%7 oco=%8")
                .arg(b.i32(0))
                .arg(field(b, 19, 10), field(b, 92, 20), QString(QChar(b.flag(29))), num(b.f64(30)),
                     num(b.f64(38)), field(b, 62, 20))
                .arg(b.i32(398));
        case msg::OrderStatus:
            return QString("#%1 %2").arg(b.i32(0)).arg(field(b, 4, 20));
        case msg::NewTrade:
        case msg::ActiveTrade:
        case msg::InactiveTrade:
            return QString("#%1 %2 %3 lots=%4 rate=%5 %6 order=%7")
                .arg(b.i32(0))
                .arg(field(b, 19, 10), QString(QChar(b.flag(29))), num(b.f64(30)), num(b.f64(46)),
                     field(b, 313, 10))
                .arg(b.i32(119));
        case msg::NewPosition:
        case msg::PositionRecord:
            return QString("%1 %2 %3 lots=%4 rate=%5")
                .arg(field(b, 0, 10), field(b, 25, 10), QString(QChar(b.flag(35))), num(b.f64(36)),
                     num(b.f64(44)));
        case msg::PositionRemoved:
            return field(b, 0, 10);
        case msg::AddOrderReply:
        case msg::AddTradeReply:
            // The status flag and 50-byte reason in encodeDealReply's order.
            return QString("%1 %2").arg(QChar(b.flag(0))).arg(field(b, 1, 50));
        case msg::CancelReply:
            return QString("#%1 %2 %3 %4")
                .arg(b.i32(0))
                .arg(QChar(b.flag(4)))
                .arg(QChar(b.flag(5)))
                .arg(field(b, 6, 100));
        case msg::ChangePasswordReply:
            return QString("%1 %2").arg(QChar(b.flag(0))).arg(field(b, 1, 100));
        case msg::DealerQuote:
            return QString("%1 %2 bid=%3 ask=%4")
                .arg(field(b, 15, 10), QString(QChar(b.flag(25))), num(b.f64(26)), num(b.f64(34)));
        case msg::AutoQuote:
            return QString("%1 lots=%2").arg(field(b, 0, 10), num(b.f64(10)));
        case msg::PositionNotice:
            return QString("%1 order=%2").arg(field(b, 15, 10)).arg(b.i32(35));
        case msg::SystemDay:
            // The OLE value shown as an ISO date and time.
            return fromOleDate(b.f64(0)).toString(Qt::ISODate);
        case msg::AccountRecord:
            return QString("%1 balance=%2 equity=%3 margin=%4")
                .arg(field(b, 0, 15), num(b.f64(96)), num(b.f64(117)), num(b.f64(125)));
        default:
            return {};
    }
}

}  // namespace

QString describeMessage(const QByteArray& whole) {
    // The four header bytes hold the identifier and length; a message shorter than that has
    // nothing to decode.
    if (whole.size() < 4)
        return QStringLiteral("(short)");
    int16_t id;
    // The identifier is copied from the first two bytes in host byte order, as RequestGate reads
    // it; the announced length in bytes 2 and 3 is not used, the body being everything after the
    // header.
    std::memcpy(&id, whole.constData(), 2);
    const FieldReader body(ByteSpan(reinterpret_cast<const uint8_t*>(whole.constData()) + 4,
                                    static_cast<size_t>(whole.size() - 4)));
    QString line = QString("%1 %2").arg(id).arg(msg::name(id));
    try {
        // A read past the end of the body throws DecodeError; catching it keeps the identifier and
        // name in the line and marks the body short.
        const QString detail = describeBody(id, body);
        if (!detail.isEmpty())
            line += ' ' + detail;
    } catch (const DecodeError&) {
        line += " (short body)";
    }
    return line;
}

QString describeRequest(int16_t id, const FieldReader& b) {
    // The same label as describeMessage, then fields decoded by the decoders the server itself
    // uses, so the log shows what the server read.
    QString line = QString("%1 %2").arg(id).arg(msg::name(id));
    try {
        switch (id) {
            case msg::Logon:
            case msg::Relogon:
                line += " user=" + decodeLogon(b).user;
                break;  // never the password
            case msg::QuoteRequest:
            case msg::CancelQuote: {
                const auto r = decodeQuoteRequest(b);
                line += QString(" %1 lots=%2 client=%3").arg(r.contract, num(r.lots), r.clientCode);
                break;
            }
            case msg::AddTrade: {
                const auto r = decodeTradeRequest(b);
                line += QString(" %1 %2 lots=%3 rate=%4 lock=%5 ref=%6 quote=%7")
                            .arg(r.contract, QString(QChar(r.side)), num(r.lots), num(r.rate),
                                 QString(QChar(r.isLockTrade)), r.refNum, r.quoteRef);
                break;
            }
            case msg::AddOrder: {
                const auto r = decodeOrderRequest(b);
                line += QString(" %1 type=%2 %3 lots=%4 rate=%5 oco=%6 expiry=%7 lock=%8 ref=%9")
                            .arg(r.contract, QString(QChar(r.orderType)), QString(QChar(r.side)), num(r.lots),
                                 num(r.rate), num(r.ocoStopRate), QString(QChar(r.expiryMode)),
                                 QString(QChar(r.isLockTrade)), r.refNum);
                break;
            }
            case msg::CancelOrder: {
                const auto r = decodeCancelRequest(b);
                line += QString(" #%1 %2 %3").arg(r.refCode).arg(QChar(r.ticketType)).arg(r.reason);
                break;
            }
            case msg::InactiveOrderRequest:
            case msg::InactiveTradeRequest: {
                const auto r = decodeDateRange(b);
                // Only the date part of each bound is printed; any time of day is dropped.
                line += QString(" %1..%2").arg(fromOleDate(r.start).date().toString(Qt::ISODate),
                                               fromOleDate(r.end).date().toString(Qt::ISODate));
                break;
            }
            case msg::EnquiryRequest:
                line += " client=" + decodeEnquiry(b).clientCode;
                break;
            case msg::ChangePassword:
                line += " client=" + decodePasswordChange(b).clientCode;
                break;
            default:
                break;
        }
    } catch (const DecodeError&) {
        line += " (short body)";
    }
    return line;
}

}  // namespace qv::demo
