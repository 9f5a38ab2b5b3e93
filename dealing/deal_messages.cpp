/*
 * Encodes the quote request, its withdrawal and the deal request into fixed-width bodies, and
 * decodes the server's auto quote, dealer quote, position change and deal reply at fixed offsets.
 * Texts become bytes through the session's code page before the writer cuts and pads them to their
 * fields. The request and the withdrawal share one layout and differ only in message id.
 */
#include "dealing/deal_messages.h"

#include <array>

namespace qv {

namespace {

// Copies by size, so NUL bytes the code page produces are kept.
std::string bytesOf(const QString& text, const CodePage& codePage) {
    const QByteArray bytes = codePage.encode(text);
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

void sendQuoteLayout(MessageSink& sink, int16_t id, const QString& contract, const QString& client,
                     double lots, const CodePage& codePage) {
    // 33 bytes: contract 10, lots 8, client code 15.
    MessageWriter message(id, CMsgSender::kQuoteRequestBodyLength);
    message.chr(bytesOf(contract, codePage), 10).f64(lots).chr(bytesOf(client, codePage), 15);
    sink.send(message);
}

}  // namespace

CQuoteReply decodeQuoteReply(const FieldReader& body) {
    // The span is checked before any field is read, so a short body throws instead of yielding a
    // partial record.
    body.span(0, CQuoteReply::kSize);
    CQuoteReply r;
    r.setContractID(body.chr(0, 10));
    r.setLots(body.f64(10));
    // The client code alone is taken raw here.
    r.setClientCode(body.chrRaw(18, 15));
    return r;
}

CQMQuoteReply decodeQMQuoteReply(const FieldReader& body) {
    body.span(0, CQMQuoteReply::kSize);
    CQMQuoteReply r;
    r.setClientCode(body.chr(0, 15));
    r.setContractID(body.chr(15, 10));
    r.setAction(body.flag(25));
    // Bid and ask follow the one-byte action at 25: 26 + 8 + 8 = 42 bytes.
    r.setBid(body.f64(26));
    r.setAsk(body.f64(34));
    return r;
}

CPosChange decodePosChange(const FieldReader& body) {
    body.span(0, CPosChange::kSize);
    CPosChange r;
    r.setClientCode(body.chr(0, 15));
    r.setContractCode(body.chr(15, 10));
    r.setBOReference(body.chr(25, 10));
    // 35 + 4 = 39 bytes.
    r.setOrderNumber(body.i32(35));
    return r;
}

AddTradeReply decodeAddTradeReply(const FieldReader& body, const CodePage& codePage) {
    AddTradeReply reply;
    // Only the byte 'S' accepts; the 50-byte reason is read only on a rejection.
    reply.accepted = body.flag(0) == 'S';
    if (!reply.accepted) {
        const std::string reason = body.chr(1, 50);
        reply.reason = codePage.decode(QByteArray(reason.data(), static_cast<qsizetype>(reason.size())));
    }
    return reply;
}

}  // namespace qv

namespace CMsgSender {

using namespace qv;

void SendQuoteRequest(MessageSink& sink, const QString& ContractFx, const QString& ClientCode,
                      double ClientLot, const CodePage& codePage) {
    sendQuoteLayout(sink, msg::QuoteRequest, ContractFx, ClientCode, ClientLot, codePage);
}

void SendCancelQuoteRequest(MessageSink& sink, const QString& ContractFx, const QString& ClientCode,
                            double ClientLot, const CodePage& codePage) {
    sendQuoteLayout(sink, msg::CancelQuote, ContractFx, ClientCode, ClientLot, codePage);
}

void SendAddNewTradeRequest(MessageSink& sink, const AddTradeRequest& r, const CodePage& codePage) {
    // One block of 15 zero bytes serves all three reserved blocks (3, 15 and 15 bytes).
    static constexpr std::array<uint8_t, 15> kNuls{};
    MessageWriter message(msg::AddTrade, kAddTradeBodyLength);
    // The fields add up to 232: 15+10+1+8+8+10+1+10+3+130+15+15+1+4+1. QuoteRef goes as its bytes,
    // not through the code page.
    message.chr(bytesOf(r.ClientCode, codePage), 15)
        .chr(bytesOf(r.ContractFx, codePage), 10)
        .chr(std::string(1, sideCode(r.BuySellCode)), 1)
        .f64(r.Lots)
        .f64(r.Rate)
        .chr(bytesOf(r.BoContractCode, codePage), 10)
        .chr(r.isLockTrade ? "Y" : "N", 1)
        .chr(bytesOf(r.RefNum, codePage), 10)
        .raw(ByteSpan(kNuls.data(), 3))
        .chr(r.QuoteRef, 130)
        .raw(ByteSpan(kNuls.data(), 15))
        .raw(ByteSpan(kNuls.data(), 15))
        .chr("Y", 1)
        .i32(0)
        .chr("A", 1);
    sink.send(message);
}

}  // namespace CMsgSender
