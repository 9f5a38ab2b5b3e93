// The order conversation on the wire: the add-new-order request 1525 and its reply 1526, the
// cancel request 1540 and its reply 1541. Records and layouts only; the order window, the
// confirmation window and the reply handlers act on them (orders.h).
#pragma once

#include <QDateTime>
#include <QString>
#include <cstdint>

#include "dealing/deal_types.h"
#include "protocol/field_codec.h"
#include "protocol/message_ids.h"
#include "protocol/message_sink.h"
#include "shell/code_page.h"

namespace qv {

// One order request 1525 as the order window fills it. Texts are as the window holds them; the
// sender cuts and pads them to their fields.
struct AddOrderRequest {
    QString ClientCode;
    OrderType OrderTypeCode = OrderType::Limit;
    QString ContractFx;
    Side BuySellCode = Side::Buy;
    double Lots = 0;
    double Rate = 0;
    std::optional<qv::ExpiryMode> ExpiryMode;  // none when no validity was chosen
    QString BoContractCode;
    bool isLockTrade = false;
    QString RefNum;  // the open position the order closes, or empty
    double OCOStopRate = 0;
    int32_t TriggerOrder = 0;
};

// Message 1526: "S" accepted, anything else rejected with a reason.
struct AddOrderReply {
    bool accepted = false;
    // Only read when rejected: the bytes as received up to the first NUL, in the code page, not
    // trimmed.
    QString reason;
};

// Message 1541: the server's answer to a cancel request.
struct CancelReply {
    QString RefNum;       // the order or trade number as decimal text
    char TicketType = 0;  // raw: 'O' order, anything else a trade
    char Status = 0;      // raw: 'S' success, anything else failure
    QString Remark;       // NULs as blanks, trimmed, in the code page
};

// Each throws DecodeError on a body too short for what it reads.
AddOrderReply decodeAddOrderReply(const FieldReader& body, const CodePage& codePage);
CancelReply decodeCancelReply(const FieldReader& body, const CodePage& codePage);

}  // namespace qv

namespace CMsgSender {

inline constexpr uint16_t kAddOrderBodyLength = 88;
inline constexpr uint16_t kCancelOrderBodyLength = 105;

// 1525. The expiry date is worked out here from ExpiryMode, the server's present wall time and the
// end of the trading day (orderExpiryDate); the order type, side, expiry mode and lock go as their
// one-letter codes (no expiry mode as a space, with no date); the last three bytes are NULs.
void SendAddNewOrderRequest(qv::MessageSink& sink, const qv::AddOrderRequest& request,
                            const QDateTime& serverNow, const QTime& dayEnd,
                            const qv::CodePage& codePage = qv::CodePage());
// 1540: RefCode I32, TicketType CHR(1), Reason CHR(100).
void SendCancelOrderTradeRequest(qv::MessageSink& sink, int32_t RefCode, const QString& TicketType,
                                 const QString& Reason, const qv::CodePage& codePage = qv::CodePage());

}  // namespace CMsgSender
