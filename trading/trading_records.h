// The order, trade and open position records as the server sends them, and their decoders. The
// message handlers decode a record here, copy it into a trading table and hand it to the list
// windows; the deal, liquidation and enquiry windows read the same records.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "market/fixed_text.h"
#include "protocol/field_codec.h"

namespace qv {
class ErrorReporter;
}

// An order. Text fields are taken raw from the wire: NULs stay in them and they are not trimmed;
// whoever compares or maps one to a word first turns NULs into blanks and trims.
class CSTOrderRecord {
public:
    static constexpr int kSize = 406;
    int Size() const { return kSize; }

    std::string_view ClosingPosition() const { return m_closingPosition.view(); }
    void setClosingPosition(std::string_view v) { m_closingPosition.assign(v); }
    std::string_view LastModifiedBy() const { return m_lastModifiedBy.view(); }
    void setLastModifiedBy(std::string_view v) { m_lastModifiedBy.assign(v); }
    double LastModifiedDate() const { return m_lastModifiedDate; }
    void setLastModifiedDate(double v) { m_lastModifiedDate = v; }
    double ExecutionRate() const { return m_executionRate; }
    void setExecutionRate(double v) { m_executionRate = v; }
    double PriceHitDate() const { return m_priceHitDate; }
    void setPriceHitDate(double v) { m_priceHitDate = v; }
    const std::string& AcceptedBy() const { return m_acceptedBy; }
    void setAcceptedBy(std::string_view v) { m_acceptedBy.assign(v); }
    std::string_view Creator() const { return m_creator.view(); }
    void setCreator(std::string_view v) { m_creator.assign(v); }
    double ReferenceRate() const { return m_referenceRate; }
    void setReferenceRate(double v) { m_referenceRate = v; }
    double CCY2Amt() const { return m_ccy2Amt; }
    void setCCY2Amt(double v) { m_ccy2Amt = v; }
    double CCY1Amt() const { return m_ccy1Amt; }
    void setCCY1Amt(double v) { m_ccy1Amt = v; }
    const std::string& Remarks() const { return m_remarks; }
    void setRemarks(std::string_view v) { m_remarks.assign(v); }
    double ClientSpread() const { return m_clientSpread; }
    void setClientSpread(double v) { m_clientSpread = v; }
    std::string_view OrderType() const { return m_orderType.view(); }
    void setOrderType(std::string_view v) { m_orderType.assign(v); }
    double ExpiryDate() const { return m_expiryDate; }
    void setExpiryDate(double v) { m_expiryDate = v; }
    std::string_view ExpiryMode() const { return m_expiryMode.view(); }
    void setExpiryMode(std::string_view v) { m_expiryMode.assign(v); }
    std::string_view isLockTrade() const { return m_isLockTrade.view(); }
    void setisLockTrade(std::string_view v) { m_isLockTrade.assign(v); }
    std::string_view OrderStatus() const { return m_orderStatus.view(); }
    void setOrderStatus(std::string_view v) { m_orderStatus.assign(v); }
    double OrderDate() const { return m_orderDate; }
    void setOrderDate(double v) { m_orderDate = v; }
    double ContractMargin() const { return m_contractMargin; }
    void setContractMargin(double v) { m_contractMargin = v; }
    double Rate() const { return m_rate; }
    void setRate(double v) { m_rate = v; }
    double Lots() const { return m_lots; }
    void setLots(double v) { m_lots = v; }
    std::string_view BSCode() const { return m_bsCode.view(); }
    void setBSCode(std::string_view v) { m_bsCode.assign(v); }
    std::string_view ContractFx() const { return m_contractFx.view(); }
    void setContractFx(std::string_view v) { m_contractFx.assign(v); }
    std::string_view ClientCode() const { return m_clientCode.view(); }
    void setClientCode(std::string_view v) { m_clientCode.assign(v); }
    int32_t OrderNum() const { return m_orderNum; }
    void setOrderNum(int32_t v) { m_orderNum = v; }
    int32_t TriggerOrderNum() const { return m_triggerOrderNum; }
    void setTriggerOrderNum(int32_t v) { m_triggerOrderNum = v; }
    int32_t OCOOrderNum() const { return m_ocoOrderNum; }
    void setOCOOrderNum(int32_t v) { m_ocoOrderNum = v; }

private:
    qv::FixedText<10> m_closingPosition;
    qv::FixedText<20> m_lastModifiedBy;
    double m_lastModifiedDate = 0;
    double m_executionRate = 0;
    double m_priceHitDate = 0;
    std::string m_acceptedBy;
    qv::FixedText<50> m_creator;
    double m_referenceRate = 0;
    double m_ccy2Amt = 0;
    double m_ccy1Amt = 0;
    std::string m_remarks;
    double m_clientSpread = 0;
    qv::FixedText<20> m_orderType;
    double m_expiryDate = 0;
    qv::FixedText<1> m_expiryMode;
    qv::FixedText<1> m_isLockTrade;
    qv::FixedText<20> m_orderStatus;
    double m_orderDate = 0;
    double m_contractMargin = 0;
    double m_rate = 0;
    double m_lots = 0;
    qv::FixedText<1> m_bsCode;
    qv::FixedText<10> m_contractFx;
    qv::FixedText<15> m_clientCode;
    int32_t m_orderNum = 0;
    int32_t m_triggerOrderNum = 0;
    int32_t m_ocoOrderNum = 0;
};

// A trade. Texts follow the same raw rule as orders.
class CSTTradeRecord {
public:
    static constexpr int kSize = 323;
    int Size() const { return kSize; }

    std::string_view OpenSquareIndicator() const { return m_openSquareIndicator.view(); }
    void setOpenSquareIndicator(std::string_view v) { m_openSquareIndicator.assign(v); }
    const std::string& AcceptedBy() const { return m_acceptedBy; }
    void setAcceptedBy(std::string_view v) { m_acceptedBy.assign(v); }
    double ReferenceRate() const { return m_referenceRate; }
    void setReferenceRate(double v) { m_referenceRate = v; }
    double CCY2Amt() const { return m_ccy2Amt; }
    void setCCY2Amt(double v) { m_ccy2Amt = v; }
    double CCY1Amt() const { return m_ccy1Amt; }
    void setCCY1Amt(double v) { m_ccy1Amt = v; }
    double EntryDate() const { return m_entryDate; }
    void setEntryDate(double v) { m_entryDate = v; }
    double ValueDate() const { return m_valueDate; }
    void setValueDate(double v) { m_valueDate = v; }
    int32_t RelatedOrderNum() const { return m_relatedOrderNum; }
    void setRelatedOrderNum(int32_t v) { m_relatedOrderNum = v; }
    double ExecutedLots() const { return m_executedLots; }
    void setExecutedLots(double v) { m_executedLots = v; }
    double ClientSpread() const { return m_clientSpread; }
    void setClientSpread(double v) { m_clientSpread = v; }
    const std::string& Remarks() const { return m_remarks; }
    void setRemarks(std::string_view v) { m_remarks.assign(v); }
    std::string_view TradeStatus() const { return m_tradeStatus.view(); }
    void setTradeStatus(std::string_view v) { m_tradeStatus.assign(v); }
    std::string_view TradeType() const { return m_tradeType.view(); }
    void setTradeType(std::string_view v) { m_tradeType.assign(v); }
    std::string_view isLockTrade() const { return m_isLockTrade.view(); }
    void setisLockTrade(std::string_view v) { m_isLockTrade.assign(v); }
    double ContractMargin() const { return m_contractMargin; }
    void setContractMargin(double v) { m_contractMargin = v; }
    double TradeDate() const { return m_tradeDate; }
    void setTradeDate(double v) { m_tradeDate = v; }
    double Rate() const { return m_rate; }
    void setRate(double v) { m_rate = v; }
    double Lots() const { return m_lots; }
    void setLots(double v) { m_lots = v; }
    std::string_view BSCode() const { return m_bsCode.view(); }
    void setBSCode(std::string_view v) { m_bsCode.assign(v); }
    std::string_view ContractFx() const { return m_contractFx.view(); }
    void setContractFx(std::string_view v) { m_contractFx.assign(v); }
    std::string_view ClientCode() const { return m_clientCode.view(); }
    void setClientCode(std::string_view v) { m_clientCode.assign(v); }
    int32_t TradeNum() const { return m_tradeNum; }
    void setTradeNum(int32_t v) { m_tradeNum = v; }

private:
    qv::FixedText<10> m_openSquareIndicator;
    std::string m_acceptedBy;
    double m_referenceRate = 0;
    double m_ccy2Amt = 0;
    double m_ccy1Amt = 0;
    double m_entryDate = 0;
    double m_valueDate = 0;
    int32_t m_relatedOrderNum = 0;
    double m_executedLots = 0;
    double m_clientSpread = 0;
    std::string m_remarks;
    qv::FixedText<20> m_tradeStatus;
    qv::FixedText<20> m_tradeType;
    qv::FixedText<1> m_isLockTrade;
    double m_contractMargin = 0;
    double m_tradeDate = 0;
    double m_rate = 0;
    double m_lots = 0;
    qv::FixedText<1> m_bsCode;
    qv::FixedText<10> m_contractFx;
    qv::FixedText<15> m_clientCode;
    int32_t m_tradeNum = 0;
};

// An open position. Texts are taken raw, as for orders.
class COpenPosition {
public:
    static constexpr int kSize = 88;
    int Size() const { return kSize; }

    double FloatingPL() const { return m_floatingPL; }
    void setFloatingPL(double v) { m_floatingPL = v; }
    double CurrentRate() const { return m_currentRate; }
    void setCurrentRate(double v) { m_currentRate = v; }
    double ValueDate() const { return m_valueDate; }
    void setValueDate(double v) { m_valueDate = v; }
    double TradeDate() const { return m_tradeDate; }
    void setTradeDate(double v) { m_tradeDate = v; }
    double Rate() const { return m_rate; }
    void setRate(double v) { m_rate = v; }
    double Lots() const { return m_lots; }
    void setLots(double v) { m_lots = v; }
    std::string_view BuySellCode() const { return m_buySellCode.view(); }
    void setBuySellCode(std::string_view v) { m_buySellCode.assign(v); }
    std::string_view ContractFx() const { return m_contractFx.view(); }
    void setContractFx(std::string_view v) { m_contractFx.assign(v); }
    std::string_view ClientCode() const { return m_clientCode.view(); }
    void setClientCode(std::string_view v) { m_clientCode.assign(v); }
    std::string_view ReferenceID() const { return m_referenceID.view(); }
    void setReferenceID(std::string_view v) { m_referenceID.assign(v); }

private:
    double m_floatingPL = 0;
    double m_currentRate = 0;
    double m_valueDate = 0;
    double m_tradeDate = 0;
    double m_rate = 0;
    double m_lots = 0;
    qv::FixedText<1> m_buySellCode;
    qv::FixedText<10> m_contractFx;
    qv::FixedText<15> m_clientCode;
    qv::FixedText<10> m_referenceID;
};

namespace qv {

// The full records, field by field in layout order; DecodeError on a short body.
CSTOrderRecord decodeOrderRecord(const FieldReader& body);
CSTTradeRecord decodeTradeRecord(const FieldReader& body);
COpenPosition decodeOpenPosition(const FieldReader& body);

// Message 500 into a fresh order record (every field of the message; only OrderNum and OrderStatus
// are used afterwards). DecodeError when shorter than 230 bytes.
CSTOrderRecord decodeOrderStatusUpdate(const FieldReader& body);
// Message 505 into a fresh trade record. DecodeError when shorter than 152 bytes.
CSTTradeRecord decodeTradeStatusUpdate(const FieldReader& body);
// Message 585: the 10 raw characters of the reference. DecodeError when shorter than 10 bytes.
std::string decodePositionRemoval(const FieldReader& body);

}  // namespace qv

// The decoders as the message handlers call them: a short body shows the standard box naming the
// routine and gives no record; the handler then goes on with an empty record.
std::optional<CSTOrderRecord> CreateOrderInstance(qv::ErrorReporter& errors, qv::ByteSpan body);
std::optional<CSTTradeRecord> CreateTradeInstance(qv::ErrorReporter& errors, qv::ByteSpan body);
