/*
 * Builds and decodes the wire bodies of the order conversation. SendAddNewOrderRequest and
 * SendCancelOrderTradeRequest encode texts through the session's code page, lay the fields out
 * with MessageWriter in a fixed order and hand the message to a MessageSink. decodeAddOrderReply
 * and decodeCancelReply read replies from fixed offsets with FieldReader.
 */
#include "dealing/order_messages.h"

#include <array>

#include "dealing/order_rules.h"
#include "shell/format.h"

namespace qv {

namespace {

// Encodes the text in the code page and copies the bytes into a std::string for
// MessageWriter::chr.
std::string bytesOf(const QString& text, const CodePage& codePage) {
    const QByteArray bytes = codePage.encode(text);
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

// A one-character field: its first byte, or a space for an empty text.
std::string oneChar(const QString& text, const CodePage& codePage) {
    const std::string bytes = bytesOf(text, codePage);
    // Takes the first encoded byte only: "O" gives "O", and "" gives " ".
    return bytes.empty() ? std::string(" ") : bytes.substr(0, 1);
}

// Wraps a one-letter code from the order rules as the one-byte text chr expects.
std::string code(char c) {
    return std::string(1, c);
}

}  // namespace

AddOrderReply decodeAddOrderReply(const FieldReader& body, const CodePage& codePage) {
    AddOrderReply reply;
    // Only 'S' at offset 0 counts as accepted. Any other byte, including NUL, is a rejection.
    reply.accepted = body.flag(0) == 'S';
    if (!reply.accepted)
        reply.reason = Global::G_BytesToText(body.bytes(), 1, 50, codePage);
    return reply;
}

CancelReply decodeCancelReply(const FieldReader& body, const CodePage& codePage) {
    CancelReply reply;
    // Offsets follow one another: the number at 0, the ticket type at 4, the status at 5 and the
    // remark from 6 for 100 bytes.
    reply.RefNum = QString::number(body.i32(0));
    reply.TicketType = body.flag(4);
    reply.Status = body.flag(5);
    const std::string remark = body.chr(6, 100);
    reply.Remark = codePage.decode(QByteArray(remark.data(), static_cast<qsizetype>(remark.size())));
    return reply;
}

}  // namespace qv

namespace CMsgSender {

using namespace qv;

void SendAddNewOrderRequest(MessageSink& sink, const AddOrderRequest& r, const QDateTime& serverNow,
                            const QTime& dayEnd, const CodePage& codePage) {
    // Value-initialised, so these are three zero bytes.
    static constexpr std::array<uint8_t, 3> kNuls{};
    MessageWriter message(msg::AddOrder, kAddOrderBodyLength);
    // The order of these chained calls is the wire layout, so moving a call moves every later
    // field.
    message.chr(bytesOf(r.ClientCode, codePage), 15)
        .chr(code(orderTypeCode(r.OrderTypeCode)), 1)
        .chr(bytesOf(r.ContractFx, codePage), 10)
        .chr(code(sideCode(r.BuySellCode)), 1)
        .f64(r.Lots)
        .f64(r.Rate)
        .chr(code(r.ExpiryMode ? expiryModeCode(*r.ExpiryMode) : ' '), 1)
        .date(orderExpiryDate(r.ExpiryMode, serverNow, dayEnd))
        .chr(bytesOf(r.BoContractCode, codePage), 10)
        .chr(code(r.isLockTrade ? 'Y' : 'N'), 1)
        .chr(bytesOf(r.RefNum, codePage), 10)
        .f64(r.OCOStopRate)
        .i32(r.TriggerOrder)
        .raw(ByteSpan(kNuls.data(), kNuls.size()));
    sink.send(message);
}

void SendCancelOrderTradeRequest(MessageSink& sink, int32_t RefCode, const QString& TicketType,
                                 const QString& Reason, const CodePage& codePage) {
    MessageWriter message(msg::CancelOrder, kCancelOrderBodyLength);
    // The ticket type is cut to one byte. The reason is encoded and given a 100-byte field.
    message.i32(RefCode).chr(oneChar(TicketType, codePage), 1).chr(bytesOf(Reason, codePage), 100);
    sink.send(message);
}

}  // namespace CMsgSender
