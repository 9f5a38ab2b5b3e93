#include "enquiry/enquiry_records.h"

#include "shell/code_page.h"
#include "shell/format.h"

namespace qv {

namespace {

// The whole layout must be there before a field is read, so a short body leaves no half record.
void requireLayout(const FieldReader& body, int size) {
    body.span(0, static_cast<size_t>(size));
}

}  // namespace

CClientRecord decodeClientRecord(const FieldReader& body, const CodePage& codePage) {
    requireLayout(body, CClientRecord::kSize);
    CClientRecord r;
    r.setClientCode(body.chrRaw(0, 15));
    r.setClientName(Global::G_BytesToText(body.bytes(), 15, 35, codePage));
    r.setHKID(body.chrRaw(50, 25));
    r.setHomeTel(body.chrRaw(75, 20));
    r.setSuspend(body.chrRaw(95, 1));
    r.setBalance(body.f64(96));
    r.setCCY(body.chrRaw(104, 5));
    r.setProfitLoss(body.f64(109));
    r.setEquity(body.f64(117));
    r.setInitialMargin(body.f64(125));
    r.setMaintenMargin(body.f64(133));
    r.setAvailFund(body.f64(141));
    r.setPrevEquity(body.f64(149));
    r.setFreeMargin(body.f64(157));
    r.setExposure(body.f64(165));
    r.setCollateral(body.f64(173));
    r.setPostDateAmount(body.f64(181));
    return r;
}

CClientCCYBalance decodeClientCCYBalance(const FieldReader& body, const CodePage& codePage) {
    requireLayout(body, CClientCCYBalance::kSize);
    CClientCCYBalance r;
    r.setCCY(Global::G_BytesToText(body.bytes(), 0, 5, codePage));
    r.setOpening(body.f64(5));
    r.setDeposit(body.f64(13));
    r.setExchLevy(body.f64(21));
    r.setInterest(body.f64(29));
    r.setComm(body.f64(37));
    r.setRealizedPL(body.f64(45));
    r.setClosing(body.f64(53));
    r.setForwPL(body.f64(61));
    r.setFltPL(body.f64(69));
    r.setEquity(body.f64(77));
    r.setInitMargin(body.f64(85));
    r.setMainMargin(body.f64(93));
    r.setMarginStatus(body.f64(101));
    return r;
}

CDayTradeRecord decodeDayTrade(const FieldReader& body) {
    requireLayout(body, CDayTradeRecord::kSize);
    CDayTradeRecord r;
    r.setContractFx(body.chr(0, 7));
    r.setBackOfficeRef(body.chrRaw(7, 7));
    r.setLots(body.f64(14));
    r.setRate(body.f64(22));
    return r;
}

CDailyLiquidationRecord decodeDailyLiquidation(const FieldReader& body) {
    requireLayout(body, CDailyLiquidationRecord::kSize);
    CDailyLiquidationRecord r;
    r.setContractFx(body.chr(0, 7));
    r.setLots(body.f64(7));
    r.setRate(body.f64(15));
    r.setReveal(body.f64(23));
    r.setProfitLoss(body.f64(31));
    return r;
}

COutstandingPosition decodeOutstandingPosition(const FieldReader& body) {
    requireLayout(body, COutstandingPosition::kSize);
    COutstandingPosition r;
    r.setContractFx(body.chr(0, 7));
    r.setRef(body.chrRaw(7, 7));
    r.setLots(body.f64(14));
    r.setRate(body.f64(22));
    r.setReveal(body.f64(30));
    r.setProfitLoss(body.f64(38));
    r.setRecordDate(body.chrRaw(46, 10));
    return r;
}

CDepositInOut decodeDepositInOut(const FieldReader& body) {
    requireLayout(body, CDepositInOut::kSize);
    CDepositInOut r;
    r.setDateInput(body.chrRaw(0, 10));
    r.setBORef(body.chrRaw(10, 10));
    r.setCheque(body.chrRaw(20, 10));
    r.setCCY(body.chrRaw(30, 5));
    r.setAmount(body.f64(35));
    r.setValueDate(body.chrRaw(43, 10));
    return r;
}

}  // namespace qv
