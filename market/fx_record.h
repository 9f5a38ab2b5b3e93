// The price of one contract: CFxRecord, decoded from the price messages 42, 49 and 50 and kept,
// one per contract, in RateDict. The record in RateDict is the one every window reads (price
// window, deal and order windows, floating P&L, rate tiles); updates are copied into it.
#pragma once

#include <cstdint>
#include <string_view>

#include "market/fixed_text.h"
#include "market/ordered_dict.h"
#include "protocol/field_codec.h"

class CFxRecord {
public:
    static constexpr int kSize = 209;
    int Size() const { return kSize; }

    std::string_view ContractID() const { return m_contractID.view(); }
    void setContractID(std::string_view v) { m_contractID.assign(v); }
    double Bid() const { return m_bid; }
    void setBid(double v) { m_bid = v; }
    double Ask() const { return m_ask; }
    void setAsk(double v) { m_ask = v; }
    double HighBid() const { return m_highBid; }
    void setHighBid(double v) { m_highBid = v; }
    double LowBid() const { return m_lowBid; }
    void setLowBid(double v) { m_lowBid = v; }
    double HighAsk() const { return m_highAsk; }
    void setHighAsk(double v) { m_highAsk = v; }
    double LowAsk() const { return m_lowAsk; }
    void setLowAsk(double v) { m_lowAsk = v; }
    double Closing() const { return m_closing; }
    void setClosing(double v) { m_closing = v; }
    int32_t PriceDecimalPlace() const { return m_priceDecimalPlace; }
    void setPriceDecimalPlace(int32_t v) { m_priceDecimalPlace = v; }
    // OLE automation date: days since 1899-12-30, the time of day as the fraction.
    double LastUpdated() const { return m_lastUpdated; }
    void setLastUpdated(double v) { m_lastUpdated = v; }
    // "A" active, "S" suspended; the byte as received (a NUL stays a NUL).
    std::string_view ActiveOrSuspend() const { return m_activeOrSuspend.view(); }
    void setActiveOrSuspend(std::string_view v) { m_activeOrSuspend.assign(v); }
    // Row of the contract in the price window, 1-based.
    int16_t PosNum() const { return m_posNum; }
    void setPosNum(int16_t v) { m_posNum = v; }
    // 1 when the contract's notation code equals its trading currency, else 2; 0 until classed.
    int16_t ContractType() const { return m_contractType; }
    void setContractType(int16_t v) { m_contractType = v; }
    std::string_view QuoteRef() const {
        if (m_quoteRefUncleaned) {
            m_quoteRef.assignClean(m_quoteRef.view());
            m_quoteRefUncleaned = false;
        }
        return m_quoteRef.view();
    }
    void setQuoteRef(std::string_view v) {
        m_quoteRef.assign(v);
        m_quoteRefUncleaned = false;
    }
    // The wire bytes of a QuoteRef that reads cleaned (NULs as spaces, leading spaces gone). The
    // cleaning waits for the first read, since most records pass through the price path unread;
    // records live on the GUI thread, so that read may change the stored bytes.
    void setQuoteRefToClean(std::string_view raw) {
        m_quoteRef.assign(raw);
        m_quoteRefUncleaned = true;
    }
    // Takes the other record's QuoteRef as it stands, cleaned or still waiting to be.
    void copyQuoteRef(const CFxRecord& other) {
        m_quoteRef = other.m_quoteRef;
        m_quoteRefUncleaned = other.m_quoteRefUncleaned;
    }

    // The dictionary key: ContractID with NULs as spaces, trimmed.
    qv::CleanText<10> key() const { return qv::CleanText<10>(ContractID()); }
    // The status with NULs as spaces, trimmed ("A", "S", or whatever the server sent).
    qv::CleanText<1> status() const { return qv::CleanText<1>(ActiveOrSuspend()); }
    // QuoteRef with NULs as spaces, trimmed: what the deal request passes back.
    qv::CleanText<130> quoteRefText() const { return qv::CleanText<130>(QuoteRef()); }

    // Raw access for the decoder, which copies the wire bytes in without allocating.
    qv::FixedText<10>& contractIDField() { return m_contractID; }
    qv::FixedText<1>& activeOrSuspendField() { return m_activeOrSuspend; }

private:
    qv::FixedText<10> m_contractID;
    double m_bid = 0;
    double m_ask = 0;
    double m_highBid = 0;
    double m_lowBid = 0;
    double m_highAsk = 0;
    double m_lowAsk = 0;
    double m_closing = 0;
    int32_t m_priceDecimalPlace = 0;
    double m_lastUpdated = 0;
    qv::FixedText<1> m_activeOrSuspend;
    int16_t m_posNum = 0;
    int16_t m_contractType = 0;
    mutable qv::FixedText<130> m_quoteRef;
    mutable bool m_quoteRefUncleaned = false;
};

namespace qv {

// How the QuoteRef field of a price record is taken: raw in the snapshot 42, NULs as spaces and
// trimmed (then padded back to its width) in 49 and 50.
enum class QuoteRefForm { Raw, Clean };

// A 209-byte price record into out, allocating nothing. Throws DecodeError on a short body.
void decodeFxRecord(const FieldReader& body, QuoteRefForm quoteRef, CFxRecord& out);

// Whether every rate of the record is a finite number; the server's NaN or infinity is refused.
bool hasFinitePrices(const CFxRecord& record);

// RateDict: the latest price of each contract by trimmed code, in snapshot order. Records stay at
// one address until the dictionary is emptied (disconnect, or a reconnect before a complete load).
class RateDictionary {
public:
    // Adds a copy of record under key unless present; returns the stored record or nullptr.
    CFxRecord* add(std::string_view trimmedCode, const CFxRecord& record) {
        return m_dict.add(trimmedCode, record);
    }
    CFxRecord* find(std::string_view trimmedCode) { return m_dict.find(trimmedCode); }
    const CFxRecord* find(std::string_view trimmedCode) const { return m_dict.find(trimmedCode); }
    bool contains(std::string_view trimmedCode) const { return m_dict.contains(trimmedCode); }
    int count() const { return m_dict.count(); }
    CFxRecord& at(int i) { return m_dict.at(i); }
    const CFxRecord& at(int i) const { return m_dict.at(i); }
    const std::string& keyAt(int i) const { return m_dict.keyAt(i); }
    void clear() { m_dict.clear(); }

private:
    OrderedDict<CFxRecord> m_dict;
};

}  // namespace qv
