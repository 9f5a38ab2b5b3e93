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
#include "protocol/message_ids.h"

namespace qv::demo {

namespace msg {
// The identifiers are the protocol layer's; the server adds what it needs to police requests.
using namespace ::qv::msg;
// The identifiers that share a name with a record of this server: named here, so that within msg they
// are found before the records of the enclosing namespace.
using ::qv::msg::AccountRecord;
using ::qv::msg::CashMovement;
using ::qv::msg::EnquiryRequest;
using ::qv::msg::QuoteRequest;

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
