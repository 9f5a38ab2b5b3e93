// The contract list: one CContractInfo per tradable contract, filled from message 1572, kept in
// ContractDict by trimmed code for the life of the program. The price window, the floating P&L,
// the deal and order windows, the enquiry window and the rate tiles read sizes, decimals,
// currencies, notation codes and order limits from here.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "market/fixed_text.h"
#include "market/ordered_dict.h"
#include "protocol/field_codec.h"

namespace qv {
class ErrorReporter;
class MessageSink;
}  // namespace qv

class CContractInfo {
public:
    static constexpr int kSize = 77;
    int Size() const { return kSize; }

    // Fixed-width texts come back with their full width; the raw ones (BoContractCode, CCY1, CCY2,
    // FloatingPLConversionContract) may hold NULs, which a reader turns into spaces and trims.
    std::string_view ContractFx() const { return m_contractFx.view(); }
    void setContractFx(std::string_view v) { m_contractFx.assign(v); }
    std::string_view TradingCCY() const { return m_tradingCCY.view(); }
    void setTradingCCY(std::string_view v) { m_tradingCCY.assign(v); }
    double ContractSize() const { return m_contractSize; }
    void setContractSize(double v) { m_contractSize = v; }
    std::string_view BoContractCode() const { return m_boContractCode.view(); }
    void setBoContractCode(std::string_view v) { m_boContractCode.assign(v); }
    std::string_view CCY1() const { return m_ccy1.view(); }
    void setCCY1(std::string_view v) { m_ccy1.assign(v); }
    std::string_view CCY2() const { return m_ccy2.view(); }
    void setCCY2(std::string_view v) { m_ccy2.assign(v); }
    const std::string& RateDisplayNotationCode() const { return m_rateDisplayNotationCode; }
    void setRateDisplayNotationCode(std::string_view v) { m_rateDisplayNotationCode = std::string(v); }
    int32_t DecimalPlace() const { return m_decimalPlace; }
    void setDecimalPlace(int32_t v) { m_decimalPlace = v; }
    int32_t ShortCutKey() const { return m_shortCutKey; }
    void setShortCutKey(int32_t v) { m_shortCutKey = v; }
    std::string_view FloatingPLConversionContract() const { return m_floatingPLConversionContract.view(); }
    void setFloatingPLConversionContract(std::string_view v) { m_floatingPLConversionContract.assign(v); }
    std::string_view FloatingPLConversionContractQuoteMethod() const {
        return m_floatingPLConversionContractQuoteMethod.view();
    }
    void setFloatingPLConversionContractQuoteMethod(std::string_view v) {
        m_floatingPLConversionContractQuoteMethod.assign(v);
    }
    int16_t MinOrderPips() const { return m_minOrderPips; }
    void setMinOrderPips(int16_t v) { m_minOrderPips = v; }
    int16_t MaxOrderPips() const { return m_maxOrderPips; }
    void setMaxOrderPips(int16_t v) { m_maxOrderPips = v; }

    // The dictionary key: ContractFx with NULs as spaces, trimmed.
    qv::CleanText<10> key() const { return qv::CleanText<10>(ContractFx()); }

private:
    qv::FixedText<10> m_contractFx;
    qv::FixedText<1> m_tradingCCY;
    double m_contractSize = 0;
    qv::FixedText<10> m_boContractCode;
    qv::FixedText<10> m_ccy1;
    qv::FixedText<10> m_ccy2;
    std::string m_rateDisplayNotationCode;
    int32_t m_decimalPlace = 0;
    int32_t m_shortCutKey = 0;
    qv::FixedText<10> m_floatingPLConversionContract;
    qv::FixedText<1> m_floatingPLConversionContractQuoteMethod;
    int16_t m_minOrderPips = 0;
    int16_t m_maxOrderPips = 0;
};

namespace qv {

// ContractDict: contracts by trimmed code in the order their 1572 arrived, which is the row order
// of the price window. Never emptied while the program runs; a repeated code keeps the first record.
class ContractDictionary {
public:
    // Adds the record under its trimmed code; false when the code was already present.
    bool add(const CContractInfo& record) { return m_dict.add(record.key(), record) != nullptr; }

    const CContractInfo* find(std::string_view trimmedCode) const { return m_dict.find(trimmedCode); }
    bool contains(std::string_view trimmedCode) const { return m_dict.contains(trimmedCode); }
    int count() const { return m_dict.count(); }
    // The i-th contract in arrival order, 0-based, and its key.
    const CContractInfo& at(int i) const { return m_dict.at(i); }
    const std::string& keyAt(int i) const { return m_dict.keyAt(i); }

    // Decimal places of a contract's rates, for the formatting helpers; -1 when unknown.
    int decimalPlaces(std::string_view trimmedCode) const {
        const auto* c = find(trimmedCode);
        return c ? c->DecimalPlace() : -1;
    }

private:
    OrderedDict<CContractInfo> m_dict;
};

// Message 1572 into a record. Throws DecodeError on a short body.
CContractInfo decodeContractInfo(const FieldReader& body);

}  // namespace qv

namespace CMsgSender {
// Request 1570, the contract list.
void SendContractInfoRequest(qv::MessageSink& sink);
}  // namespace CMsgSender

namespace CAction {
// Files a decoded 1572 in ContractDict; a known code is dropped silently. Faults show the standard
// box naming Act_AddContractInfoRecord.
void Act_AddContractInfoRecord(qv::ErrorReporter& errors, qv::ContractDictionary& contracts,
                               const CContractInfo& record);
}  // namespace CAction
