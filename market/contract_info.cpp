/*
 * Turns a 1572 body into a CContractInfo, sends the empty 1570 request for the contract list, and
 * files decoded records in the contract dictionary. Decoding reads fixed offsets of a 77-byte body
 * after a single length check.
 */
#include "market/contract_info.h"
#include "protocol/message_ids.h"

#include "protocol/message_sink.h"
#include "shell/error_report.h"

namespace qv {

namespace {

std::string_view rawText(const FieldReader& body, size_t offset, size_t n) {
    const auto bytes = body.span(offset, n);
    return {reinterpret_cast<const char*>(bytes.data()), n};
}

}  // namespace

CContractInfo decodeContractInfo(const FieldReader& body) {
    body.span(0, CContractInfo::kSize);  // refuse a short body before anything is filled
    CContractInfo c;
    // Only ContractFx is cleaned on the way in; the other texts keep their wire bytes. For
    // example, "EUR/USD" followed by three NULs is stored as "EUR/USD" and three spaces.
    c.setContractFx(CleanText<10>(rawText(body, 0, 10)).view());
    c.setTradingCCY(rawText(body, 10, 1));
    c.setContractSize(body.f64(11));
    c.setBoContractCode(rawText(body, 19, 10));
    c.setCCY1(rawText(body, 29, 10));
    c.setCCY2(rawText(body, 39, 10));
    c.setRateDisplayNotationCode(rawText(body, 49, 1));
    // The last field, at 73, ends at 77, which is kSize, so the check at the top covers every read
    // here.
    c.setDecimalPlace(body.i32(50));
    c.setShortCutKey(body.i32(54));
    c.setFloatingPLConversionContract(rawText(body, 58, 10));
    c.setFloatingPLConversionContractQuoteMethod(rawText(body, 68, 1));
    // The limits travel as 32 bits into 16-bit properties: the low half is what the terminal keeps.
    c.setMinOrderPips(static_cast<int16_t>(static_cast<uint32_t>(body.i32(69)) & 0xFFFFu));
    // For example, a wire value of 70000 keeps 4464, and 65535 keeps 0xFFFF, which reads as -1.
    c.setMaxOrderPips(static_cast<int16_t>(static_cast<uint32_t>(body.i32(73)) & 0xFFFFu));
    return c;
}

}  // namespace qv

namespace CMsgSender {

void SendContractInfoRequest(qv::MessageSink& sink) {
    // The request has no body; only the message id is sent.
    sink.sendEmpty(qv::msg::ContractRequest);
}

}  // namespace CMsgSender

namespace CAction {

void Act_AddContractInfoRecord(qv::ErrorReporter& errors, qv::ContractDictionary& contracts,
                               const CContractInfo& record) {
    // The bool from add is ignored, so a duplicate code is dropped with no report. Only a throw
    // from add reaches the guard.
    errors.guard(qv::ErrorScope::ofCAction(), [&] { contracts.add(record); });
}

}  // namespace CAction
