// The dealing conversation on the wire: the quote request 10 and its withdrawal 11, the deal request
// 1535, and the server's answers: the auto quote 12, the dealer quote 801, the reply 1536 to a deal
// and the position change notice 69. Records and layouts only; the deal window and the notice
// window act on them (dealing.h).
#pragma once

#include <QString>
#include <cstdint>
#include <string>

#include "dealing/deal_types.h"
#include "protocol/field_codec.h"
#include "protocol/message_ids.h"
#include "protocol/message_sink.h"
#include "shell/code_page.h"

// Message 12: the server will let the client deal on the live prices. Nothing reads it after the
// handler; it is kept for the record.
class CQuoteReply {
public:
    static constexpr int kSize = 33;
    int Size() const { return kSize; }

    const std::string& ContractID() const { return m_contractID; }
    void setContractID(std::string v) { m_contractID = std::move(v); }
    double Lots() const { return m_lots; }
    void setLots(double v) { m_lots = v; }
    // Taken raw: NULs kept, not trimmed.
    const std::string& ClientCode() const { return m_clientCode; }
    void setClientCode(std::string v) { m_clientCode = std::move(v); }

private:
    std::string m_contractID;
    double m_lots = 0;
    std::string m_clientCode;
};

// Message 801: a dealer's fixed two-way price ("A") or the dealer's refusal ("R").
class CQMQuoteReply {
public:
    static constexpr int kSize = 42;
    int Size() const { return kSize; }

    const std::string& ClientCode() const { return m_clientCode; }
    void setClientCode(std::string v) { m_clientCode = std::move(v); }
    const std::string& ContractID() const { return m_contractID; }
    void setContractID(std::string v) { m_contractID = std::move(v); }
    // The byte as received.
    char Action() const { return m_action; }
    void setAction(char v) { m_action = v; }
    double Bid() const { return m_bid; }
    void setBid(double v) { m_bid = v; }
    double Ask() const { return m_ask; }
    void setAsk(double v) { m_ask = v; }

private:
    std::string m_clientCode;
    std::string m_contractID;
    char m_action = ' ';
    double m_bid = 0;
    double m_ask = 0;
};

// Message 69: one of the client's orders changed a position.
class CPosChange {
public:
    static constexpr int kSize = 39;
    int Size() const { return kSize; }

    const std::string& ClientCode() const { return m_clientCode; }
    void setClientCode(std::string v) { m_clientCode = std::move(v); }
    const std::string& ContractCode() const { return m_contractCode; }
    void setContractCode(std::string v) { m_contractCode = std::move(v); }
    const std::string& BOReference() const { return m_boReference; }
    void setBOReference(std::string v) { m_boReference = std::move(v); }
    int32_t OrderNumber() const { return m_orderNumber; }
    void setOrderNumber(int32_t v) { m_orderNumber = v; }

private:
    std::string m_clientCode;
    std::string m_contractCode;
    std::string m_boReference;
    int32_t m_orderNumber = 0;
};

namespace qv {

// Message 1536: "S" accepted, anything else rejected with a reason.
struct AddTradeReply {
    bool accepted = false;
    QString reason;  // only read when rejected; NULs as blanks, trimmed
};

// Each throws DecodeError on a body too short for its layout.
CQuoteReply decodeQuoteReply(const FieldReader& body);
CQMQuoteReply decodeQMQuoteReply(const FieldReader& body);
CPosChange decodePosChange(const FieldReader& body);
AddTradeReply decodeAddTradeReply(const FieldReader& body, const CodePage& codePage);

// One deal request 1535 as the deal window fills it. Texts are as the window holds them; the
// sender cuts and pads them to their fields.
struct AddTradeRequest {
    QString ClientCode;
    QString ContractFx;
    Side BuySellCode = Side::Buy;
    double Lots = 0;
    double Rate = 0;
    QString BoContractCode;
    bool isLockTrade = false;
    QString RefNum;        // the position this request closes, or empty
    std::string QuoteRef;  // the price's reference as received (bytes), empty on a dealer quote
};

}  // namespace qv

namespace CMsgSender {

inline constexpr uint16_t kQuoteRequestBodyLength = 33;
inline constexpr uint16_t kAddTradeBodyLength = 232;

// 10: contract CHR(10), lots F64, client code CHR(15).
void SendQuoteRequest(qv::MessageSink& sink, const QString& ContractFx, const QString& ClientCode,
                      double ClientLot, const qv::CodePage& codePage = qv::CodePage());
// 11: the same layout, withdrawing the quote.
void SendCancelQuoteRequest(qv::MessageSink& sink, const QString& ContractFx, const QString& ClientCode,
                            double ClientLot, const qv::CodePage& codePage = qv::CodePage());
// 1535, with its reserved NUL blocks and its constant tail ("Y", 0, "A"); the side goes as "B" or
// "S", the lock as "Y" or "N".
void SendAddNewTradeRequest(qv::MessageSink& sink, const qv::AddTradeRequest& request,
                            const qv::CodePage& codePage = qv::CodePage());

}  // namespace CMsgSender
