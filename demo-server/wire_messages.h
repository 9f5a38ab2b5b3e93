// The demo server's side of the dealing wire: the identifiers, an encoder for every message it
// sends and a decoder for every request it accepts, each naming its offsets once. Written from the
// message layouts, independently of the terminal's own layers; the session and the tests use them.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

#include "demo-server/server_types.h"
#include "protocol/field_codec.h"

namespace qv::demo {

namespace msg {
// Terminal to server.
inline constexpr int16_t QuoteRequest = 10;
inline constexpr int16_t CancelQuote = 11;
inline constexpr int16_t PriceRequest = 40;
inline constexpr int16_t SystemDayRequest = 83;
inline constexpr int16_t Logon = 102;
inline constexpr int16_t Relogon = 104;
inline constexpr int16_t EnquiryRequest = 106;
inline constexpr int16_t HeartBeat = 199;
inline constexpr int16_t ChangePassword = 1400;
inline constexpr int16_t ActiveOrderRequest = 1420;
inline constexpr int16_t ActiveTradeRequest = 1430;
inline constexpr int16_t InactiveOrderRequest = 1440;
inline constexpr int16_t InactiveTradeRequest = 1460;
inline constexpr int16_t AddOrder = 1525;
inline constexpr int16_t AddTrade = 1535;
inline constexpr int16_t CancelOrder = 1540;
inline constexpr int16_t ContractRequest = 1570;
inline constexpr int16_t PositionRequest = 1580;
inline constexpr int16_t SystemInfoRequest = 1585;
// Server to terminal.
inline constexpr int16_t AutoQuote = 12;
inline constexpr int16_t LogonAccepted = 15;
inline constexpr int16_t LogonRefused = 16;
inline constexpr int16_t RelogonAccepted = 17;
inline constexpr int16_t RelogonRefused = 18;
inline constexpr int16_t PriceStart = 41;
inline constexpr int16_t PriceSnapshot = 42;
inline constexpr int16_t PriceEnd = 43;
inline constexpr int16_t PriceStatus = 49;
inline constexpr int16_t PriceUpdate = 50;
inline constexpr int16_t PositionNotice = 69;
inline constexpr int16_t SystemDay = 84;
inline constexpr int16_t NoQuoteManager = 110;
inline constexpr int16_t EnquiryStart = 130;
inline constexpr int16_t AccountRecord = 131;
inline constexpr int16_t EnquiryEnd = 139;
inline constexpr int16_t DayTrade = 151;
inline constexpr int16_t DayTradeEnd = 159;
inline constexpr int16_t DailyLiquidation = 161;
inline constexpr int16_t DailyLiquidationEnd = 169;
inline constexpr int16_t Outstanding = 171;
inline constexpr int16_t OutstandingEnd = 179;
inline constexpr int16_t CashMovement = 191;
inline constexpr int16_t CashMovementEnd = 192;
inline constexpr int16_t CurrencyBalance = 231;
inline constexpr int16_t CurrencyBalanceEnd = 232;
inline constexpr int16_t OrderStatus = 500;
inline constexpr int16_t NewOrder = 510;
inline constexpr int16_t NewTrade = 515;
inline constexpr int16_t NewPosition = 584;
inline constexpr int16_t PositionRemoved = 585;
inline constexpr int16_t DealerQuote = 801;
inline constexpr int16_t ChangePasswordReply = 1401;
inline constexpr int16_t ActiveOrder = 1422;
inline constexpr int16_t ActiveOrderEnd = 1423;
inline constexpr int16_t ActiveTrade = 1432;
inline constexpr int16_t ActiveTradeEnd = 1433;
inline constexpr int16_t InactiveOrderStart = 1451;
inline constexpr int16_t InactiveOrder = 1452;
inline constexpr int16_t InactiveOrderEnd = 1453;
inline constexpr int16_t InactiveTradeStart = 1471;
inline constexpr int16_t InactiveTrade = 1472;
inline constexpr int16_t InactiveTradeEnd = 1473;
inline constexpr int16_t AddOrderReply = 1526;
inline constexpr int16_t AddTradeReply = 1536;
inline constexpr int16_t CancelReply = 1541;
inline constexpr int16_t ContractRecord = 1572;
inline constexpr int16_t ContractEnd = 1573;
inline constexpr int16_t PositionRecord = 1582;
inline constexpr int16_t PositionEnd = 1583;
inline constexpr int16_t ParamStart = 1586;
inline constexpr int16_t ParamRecord = 1587;
inline constexpr int16_t ParamEnd = 1588;

// The body length each accepted request must at least carry; -1 for identifiers no terminal sends.
int requestBodyLength(int16_t id);
// A short name for logs.
const char* name(int16_t id);
}  // namespace msg

// ---- Requests, decoded -------------------------------------------------------------------------

struct LogonRequest {
    QString user;
    QString password;
    char loginType = 'T';
};

struct QuoteRequest {
    QString contract;
    double lots = 0;
    QString clientCode;
};

struct TradeRequest {
    QString clientCode;
    QString contract;
    char side = 'B';
    double lots = 0;
    double rate = 0;
    QString boContract;
    char isLockTrade = 'N';
    QString refNum;
    QString quoteRef;
};

struct OrderRequest {
    QString clientCode;
    char orderType = 'L';  // 'L' limit, 'S' stop, 'O' one-cancels-the-other
    QString contract;
    char side = 'B';
    double lots = 0;
    double rate = 0;
    char expiryMode = 'D';
    double expiryDate = 0;
    QString boContract;
    char isLockTrade = 'N';
    QString refNum;
    double ocoStopRate = 0;
    int32_t triggerOrder = 0;
};

struct CancelRequest {
    int32_t refCode = 0;
    char ticketType = 'O';
    QString reason;
};

struct DateRangeRequest {
    double start = 0;
    double end = 0;
};

struct EnquiryRequest {
    QString clientCode;
};

struct PasswordChangeRequest {
    QString clientCode;
    QString oldDigest;  // upper-case hexadecimal as sent
    QString newDigest;
};

// Each decoder throws qv::DecodeError on a body shorter than its layout.
LogonRequest decodeLogon(const FieldReader& body);
QuoteRequest decodeQuoteRequest(const FieldReader& body);
TradeRequest decodeTradeRequest(const FieldReader& body);
OrderRequest decodeOrderRequest(const FieldReader& body);
CancelRequest decodeCancelRequest(const FieldReader& body);
DateRangeRequest decodeDateRange(const FieldReader& body);
EnquiryRequest decodeEnquiry(const FieldReader& body);
PasswordChangeRequest decodePasswordChange(const FieldReader& body);

// The proxy log-on text "N/user/serverID/sessionID/name"; empty when the text is not of that form.
std::optional<QString> proxyUser(const QByteArray& text);
// The proxy's 3-byte answer.
QByteArray proxyAcceptedReply();

// ---- Enquiry records ---------------------------------------------------------------------------

struct AccountRecord {
    QString clientCode;
    QString name;
    QString idNumber;
    QString telephone;
    char suspend = 'N';
    double balance = 0;
    QString currency;
    double profitLoss = 0;
    double equity = 0;
    double initialMargin = 0;
    double maintenanceMargin = 0;
    double availableFund = 0;
    double previousEquity = 0;
    double freeMargin = 0;
    double exposure = 0;
    double collateral = 0;
    double postDateAmount = 0;
};

struct CurrencyBalanceRecord {
    QString currency;
    double opening = 0;
    double deposit = 0;
    double exchangeLevy = 0;
    double interest = 0;
    double commission = 0;
    double realizedPL = 0;
    double closing = 0;
    double forwardPL = 0;
    double floatingPL = 0;
    double equity = 0;
    double initialMargin = 0;
    double maintenanceMargin = 0;
    double marginStatus = 0;
};

struct DayTradeRecord {
    QString contract;
    QString boRef;
    double lots = 0;
    double rate = 0;
};

struct DailyLiquidationRecord {
    QString contract;
    double lots = 0;
    double rate = 0;
    double reveal = 0;
    double profitLoss = 0;
};

struct OutstandingRecord {
    QString contract;
    QString ref;
    double lots = 0;
    double rate = 0;
    double reveal = 0;
    double profitLoss = 0;
    QDate recordDate;
};

// ---- Encoders: each returns the whole message, header included ------------------------------

QByteArray encodeEmpty(int16_t id);
QByteArray encodeContract(const ContractTerms& contract);
// 42, 49 and 50 share the price record.
QByteArray encodePrice(int16_t id, const PriceState& price);
QByteArray encodeSystemParam(const QString& name, const QString& value);
QByteArray encodeSystemDay(double oleNow);
// 510, 1422 and 1452 share the order record.
QByteArray encodeOrder(int16_t id, const Order& order);
QByteArray encodeOrderStatus(const Order& order);
// 515, 1432 and 1472 share the trade record.
QByteArray encodeTrade(int16_t id, const Trade& trade);
// 584 and 1582 share the position record.
QByteArray encodePosition(int16_t id, const Position& position);
QByteArray encodePositionRemoved(const QString& refNum);
QByteArray encodeAutoQuote(const QuoteRequest& request);
QByteArray encodeDealerQuote(const QString& clientCode, const QString& contract, char action, double bid,
                             double ask);
// 1526 and 1536: status 'S' accepted, anything else rejected with the reason.
QByteArray encodeDealReply(int16_t id, char status, const QString& reason);
QByteArray encodeCancelReply(int32_t refNum, char ticketType, char status, const QString& remark);
QByteArray encodePasswordReply(char result, const QString& text);
QByteArray encodePositionNotice(const QString& clientCode, const QString& contract, const QString& boRef,
                                int32_t orderNum);
QByteArray encodeAccountRecord(const AccountRecord& record);
QByteArray encodeCurrencyBalance(const CurrencyBalanceRecord& record);
QByteArray encodeDayTrade(const DayTradeRecord& record);
QByteArray encodeDailyLiquidation(const DailyLiquidationRecord& record);
QByteArray encodeOutstanding(const OutstandingRecord& record);
QByteArray encodeCashMovement(const qv::demo::CashMovement& movement);

// A one-line account of a message for the verbose log: the identifier, its name and the fields that
// matter, decoded from the bytes themselves (header included).
QString describeMessage(const QByteArray& wholeMessage);
QString describeRequest(int16_t id, const FieldReader& body);

}  // namespace qv::demo
