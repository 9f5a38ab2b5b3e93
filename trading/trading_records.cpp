#include "trading/trading_records.h"

#include "shell/error_report.h"

namespace qv {

CSTOrderRecord decodeOrderRecord(const FieldReader& body) {
    CSTOrderRecord r;
    r.setOrderNum(body.i32(0));
    r.setClientCode(body.chrRaw(4, 15));
    r.setContractFx(body.chrRaw(19, 10));
    r.setBSCode(body.chrRaw(29, 1));
    r.setLots(body.f64(30));
    r.setRate(body.f64(38));
    r.setContractMargin(body.f64(46));
    r.setOrderDate(body.date(54));
    r.setOrderStatus(body.chrRaw(62, 20));
    r.setisLockTrade(body.chrRaw(82, 1));
    r.setExpiryMode(body.chrRaw(83, 1));
    r.setExpiryDate(body.date(84));
    r.setOrderType(body.chrRaw(92, 20));
    r.setClientSpread(body.f64(112));
    r.setRemarks(body.chrRaw(120, 100));
    r.setReferenceRate(body.f64(220));
    r.setCCY1Amt(body.f64(228));
    r.setCCY2Amt(body.f64(236));
    r.setAcceptedBy(body.chrRaw(244, 50));
    r.setPriceHitDate(body.date(294));
    r.setCreator(body.chrRaw(302, 50));
    r.setExecutionRate(body.f64(352));
    r.setLastModifiedBy(body.chrRaw(360, 20));
    r.setLastModifiedDate(body.date(380));
    r.setClosingPosition(body.chrRaw(388, 10));
    r.setOCOOrderNum(body.i32(398));
    r.setTriggerOrderNum(body.i32(402));
    return r;
}

CSTTradeRecord decodeTradeRecord(const FieldReader& body) {
    CSTTradeRecord r;
    r.setTradeNum(body.i32(0));
    r.setClientCode(body.chrRaw(4, 15));
    r.setContractFx(body.chrRaw(19, 10));
    r.setBSCode(body.chrRaw(29, 1));
    r.setLots(body.f64(30));
    r.setExecutedLots(body.f64(38));
    r.setRate(body.f64(46));
    r.setContractMargin(body.f64(54));
    r.setEntryDate(body.date(62));
    r.setTradeStatus(body.chrRaw(70, 20));
    r.setisLockTrade(body.chrRaw(90, 1));
    r.setTradeType(body.chrRaw(91, 20));
    r.setClientSpread(body.f64(111));
    r.setRelatedOrderNum(body.i32(119));
    r.setTradeDate(body.date(123));
    r.setValueDate(body.date(131));
    r.setRemarks(body.chrRaw(139, 100));
    r.setReferenceRate(body.f64(239));
    r.setCCY1Amt(body.f64(247));
    r.setCCY2Amt(body.f64(255));
    r.setAcceptedBy(body.chrRaw(263, 50));
    r.setOpenSquareIndicator(body.chrRaw(313, 10));
    return r;
}

COpenPosition decodeOpenPosition(const FieldReader& body) {
    // Checked up front: a short body adds nothing, and no field is half read.
    body.span(0, COpenPosition::kSize);
    COpenPosition r;
    r.setReferenceID(body.chrRaw(0, 10));
    r.setClientCode(body.chrRaw(10, 15));
    r.setContractFx(body.chrRaw(25, 10));
    r.setBuySellCode(body.chrRaw(35, 1));
    r.setLots(body.f64(36));
    r.setRate(body.f64(44));
    r.setTradeDate(body.dateText(52));
    r.setValueDate(body.dateText(62));
    r.setCurrentRate(body.f64(72));
    r.setFloatingPL(body.f64(80));
    return r;
}

CSTOrderRecord decodeOrderStatusUpdate(const FieldReader& body) {
    body.span(0, 230);
    CSTOrderRecord r;
    r.setOrderNum(body.i32(0));
    r.setOrderStatus(body.chrRaw(4, 20));
    r.setAcceptedBy(body.chrRaw(24, 20));
    r.setLastModifiedBy(body.chrRaw(44, 20));
    r.setLastModifiedDate(body.date(64));
    r.setPriceHitDate(body.date(72));
    r.setExecutionRate(body.f64(80));
    r.setRemarks(body.chrRaw(88, 100));
    r.setReferenceRate(body.f64(188));
    r.setCCY1Amt(body.f64(196));
    r.setCCY2Amt(body.f64(204));
    r.setLots(body.f64(212));
    r.setClosingPosition(body.chrRaw(220, 10));
    return r;
}

CSTTradeRecord decodeTradeStatusUpdate(const FieldReader& body) {
    body.span(0, 152);
    CSTTradeRecord r;
    r.setTradeNum(body.i32(0));
    r.setTradeStatus(body.chrRaw(4, 20));
    r.setExecutedLots(body.f64(24));
    r.setAcceptedBy(body.chrRaw(32, 20));
    r.setRemarks(body.chrRaw(52, 100));
    return r;
}

std::string decodePositionRemoval(const FieldReader& body) {
    return body.chrRaw(0, 10);
}

}  // namespace qv

std::optional<CSTOrderRecord> CreateOrderInstance(qv::ErrorReporter& errors, qv::ByteSpan body) {
    std::optional<CSTOrderRecord> record;
    errors.guard(qv::ErrorScope::global(), [&] { record = qv::decodeOrderRecord(qv::FieldReader(body)); });
    return record;
}

std::optional<CSTTradeRecord> CreateTradeInstance(qv::ErrorReporter& errors, qv::ByteSpan body) {
    std::optional<CSTTradeRecord> record;
    errors.guard(qv::ErrorScope::global(), [&] { record = qv::decodeTradeRecord(qv::FieldReader(body)); });
    return record;
}
