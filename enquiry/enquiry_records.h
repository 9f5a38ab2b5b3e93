// The records of the account enquiry answer as the server sends them: the account (131), one
// currency's balance (231), and the rows of the four portfolio lists (151, 161, 171, 191), with
// their decoders. The enquiry message handlers decode a record here and hand it on; the tables and
// the enquiry window copy what they need before the next message is decoded.
#pragma once

#include <QString>
#include <string_view>

#include "market/fixed_text.h"
#include "protocol/field_codec.h"

namespace qv {
class CodePage;

// A text of exactly N characters for the fields decoded as double-byte text: a shorter value is
// padded with spaces, a longer one cut, counted in characters rather than bytes.
template <int N>
class FixedWideText {
public:
    FixedWideText() : m_text(N, QLatin1Char(' ')) {}
    void assign(const QString& text) { m_text = text.left(N).leftJustified(N, QLatin1Char(' ')); }
    const QString& text() const { return m_text; }

private:
    QString m_text;
};

}  // namespace qv

// The account as the back office sees it. Texts other than the name are kept as received (NULs
// stay, nothing trimmed); the name is decoded in the terminal's code page and ends at its first NUL.
class CClientRecord {
public:
    static constexpr int kSize = 189;
    int Size() const { return kSize; }

    double PostDateAmount() const { return m_postDateAmount; }
    void setPostDateAmount(double v) { m_postDateAmount = v; }
    double Collateral() const { return m_collateral; }
    void setCollateral(double v) { m_collateral = v; }
    double Exposure() const { return m_exposure; }
    void setExposure(double v) { m_exposure = v; }
    double FreeMargin() const { return m_freeMargin; }
    void setFreeMargin(double v) { m_freeMargin = v; }
    double PrevEquity() const { return m_prevEquity; }
    void setPrevEquity(double v) { m_prevEquity = v; }
    double MaintenMargin() const { return m_maintenMargin; }
    void setMaintenMargin(double v) { m_maintenMargin = v; }
    double ProfitLoss() const { return m_profitLoss; }
    void setProfitLoss(double v) { m_profitLoss = v; }
    std::string_view CCY() const { return m_ccy.view(); }
    void setCCY(std::string_view v) { m_ccy.assign(v); }
    double InitialMargin() const { return m_initialMargin; }
    void setInitialMargin(double v) { m_initialMargin = v; }
    double AvailFund() const { return m_availFund; }
    void setAvailFund(double v) { m_availFund = v; }
    double Equity() const { return m_equity; }
    void setEquity(double v) { m_equity = v; }
    double Balance() const { return m_balance; }
    void setBalance(double v) { m_balance = v; }
    std::string_view Suspend() const { return m_suspend.view(); }
    void setSuspend(std::string_view v) { m_suspend.assign(v); }
    std::string_view HomeTel() const { return m_homeTel.view(); }
    void setHomeTel(std::string_view v) { m_homeTel.assign(v); }
    std::string_view HKID() const { return m_hkid.view(); }
    void setHKID(std::string_view v) { m_hkid.assign(v); }
    const QString& ClientName() const { return m_clientName.text(); }
    void setClientName(const QString& v) { m_clientName.assign(v); }
    std::string_view ClientCode() const { return m_clientCode.view(); }
    void setClientCode(std::string_view v) { m_clientCode.assign(v); }

private:
    double m_postDateAmount = 0;
    double m_collateral = 0;
    double m_exposure = 0;
    double m_freeMargin = 0;
    double m_prevEquity = 0;
    double m_maintenMargin = 0;
    double m_profitLoss = 0;
    qv::FixedText<5> m_ccy;
    double m_initialMargin = 0;
    double m_availFund = 0;
    double m_equity = 0;
    double m_balance = 0;
    qv::FixedText<1> m_suspend;
    qv::FixedText<20> m_homeTel;
    qv::FixedText<25> m_hkid;
    qv::FixedWideText<35> m_clientName;
    qv::FixedText<15> m_clientCode;
};

// One currency's balance; the code is decoded in the terminal's code page like the client name.
class CClientCCYBalance {
public:
    static constexpr int kSize = 109;
    int Size() const { return kSize; }

    double MarginStatus() const { return m_marginStatus; }
    void setMarginStatus(double v) { m_marginStatus = v; }
    double MainMargin() const { return m_mainMargin; }
    void setMainMargin(double v) { m_mainMargin = v; }
    double InitMargin() const { return m_initMargin; }
    void setInitMargin(double v) { m_initMargin = v; }
    double Equity() const { return m_equity; }
    void setEquity(double v) { m_equity = v; }
    double FltPL() const { return m_fltPL; }
    void setFltPL(double v) { m_fltPL = v; }
    double ForwPL() const { return m_forwPL; }
    void setForwPL(double v) { m_forwPL = v; }
    double Closing() const { return m_closing; }
    void setClosing(double v) { m_closing = v; }
    double RealizedPL() const { return m_realizedPL; }
    void setRealizedPL(double v) { m_realizedPL = v; }
    double Comm() const { return m_comm; }
    void setComm(double v) { m_comm = v; }
    double Interest() const { return m_interest; }
    void setInterest(double v) { m_interest = v; }
    double ExchLevy() const { return m_exchLevy; }
    void setExchLevy(double v) { m_exchLevy = v; }
    double Deposit() const { return m_deposit; }
    void setDeposit(double v) { m_deposit = v; }
    double Opening() const { return m_opening; }
    void setOpening(double v) { m_opening = v; }
    const QString& CCY() const { return m_ccy.text(); }
    void setCCY(const QString& v) { m_ccy.assign(v); }

private:
    double m_marginStatus = 0;
    double m_mainMargin = 0;
    double m_initMargin = 0;
    double m_equity = 0;
    double m_fltPL = 0;
    double m_forwPL = 0;
    double m_closing = 0;
    double m_realizedPL = 0;
    double m_comm = 0;
    double m_interest = 0;
    double m_exchLevy = 0;
    double m_deposit = 0;
    double m_opening = 0;
    qv::FixedWideText<5> m_ccy;
};

// One of the day's trades. Lots are signed: positive for a buy, negative for a sell.
class CDayTradeRecord {
public:
    static constexpr int kSize = 30;
    int Size() const { return kSize; }

    double Lots() const { return m_lots; }
    void setLots(double v) { m_lots = v; }
    double Rate() const { return m_rate; }
    void setRate(double v) { m_rate = v; }
    std::string_view BackOfficeRef() const { return m_backOfficeRef.view(); }
    void setBackOfficeRef(std::string_view v) { m_backOfficeRef.assign(v); }
    std::string_view ContractFx() const { return m_contractFx.view(); }
    void setContractFx(std::string_view v) { m_contractFx.assign(v); }

private:
    double m_lots = 0;
    double m_rate = 0;
    qv::FixedText<7> m_backOfficeRef;
    qv::FixedText<7> m_contractFx;
};

// One of the day's liquidations.
class CDailyLiquidationRecord {
public:
    static constexpr int kSize = 39;
    int Size() const { return kSize; }

    double ProfitLoss() const { return m_profitLoss; }
    void setProfitLoss(double v) { m_profitLoss = v; }
    double Reveal() const { return m_reveal; }
    void setReveal(double v) { m_reveal = v; }
    double Rate() const { return m_rate; }
    void setRate(double v) { m_rate = v; }
    double Lots() const { return m_lots; }
    void setLots(double v) { m_lots = v; }
    std::string_view ContractFx() const { return m_contractFx.view(); }
    void setContractFx(std::string_view v) { m_contractFx.assign(v); }

private:
    double m_profitLoss = 0;
    double m_reveal = 0;
    double m_rate = 0;
    double m_lots = 0;
    qv::FixedText<7> m_contractFx;
};

// One outstanding position as the back office values it.
class COutstandingPosition {
public:
    static constexpr int kSize = 56;
    int Size() const { return kSize; }

    std::string_view RecordDate() const { return m_recordDate.view(); }
    void setRecordDate(std::string_view v) { m_recordDate.assign(v); }
    std::string_view Ref() const { return m_ref.view(); }
    void setRef(std::string_view v) { m_ref.assign(v); }
    double ProfitLoss() const { return m_profitLoss; }
    void setProfitLoss(double v) { m_profitLoss = v; }
    double Reveal() const { return m_reveal; }
    void setReveal(double v) { m_reveal = v; }
    double Rate() const { return m_rate; }
    void setRate(double v) { m_rate = v; }
    double Lots() const { return m_lots; }
    void setLots(double v) { m_lots = v; }
    std::string_view ContractFx() const { return m_contractFx.view(); }
    void setContractFx(std::string_view v) { m_contractFx.assign(v); }

private:
    qv::FixedText<10> m_recordDate;
    qv::FixedText<7> m_ref;
    double m_profitLoss = 0;
    double m_reveal = 0;
    double m_rate = 0;
    double m_lots = 0;
    qv::FixedText<7> m_contractFx;
};

// One deposit (positive amount) or withdrawal (negative). Every text is kept as received.
class CDepositInOut {
public:
    static constexpr int kSize = 53;
    int Size() const { return kSize; }

    std::string_view ValueDate() const { return m_valueDate.view(); }
    void setValueDate(std::string_view v) { m_valueDate.assign(v); }
    double Amount() const { return m_amount; }
    void setAmount(double v) { m_amount = v; }
    std::string_view CCY() const { return m_ccy.view(); }
    void setCCY(std::string_view v) { m_ccy.assign(v); }
    std::string_view Cheque() const { return m_cheque.view(); }
    void setCheque(std::string_view v) { m_cheque.assign(v); }
    std::string_view BORef() const { return m_boRef.view(); }
    void setBORef(std::string_view v) { m_boRef.assign(v); }
    std::string_view DateInput() const { return m_dateInput.view(); }
    void setDateInput(std::string_view v) { m_dateInput.assign(v); }

private:
    qv::FixedText<10> m_valueDate;
    double m_amount = 0;
    qv::FixedText<5> m_ccy;
    qv::FixedText<10> m_cheque;
    qv::FixedText<10> m_boRef;
    qv::FixedText<10> m_dateInput;
};

namespace qv {

// Each throws DecodeError when the body is shorter than its layout; bytes past it are ignored.
CClientRecord decodeClientRecord(const FieldReader& body, const CodePage& codePage);
CClientCCYBalance decodeClientCCYBalance(const FieldReader& body, const CodePage& codePage);
CDayTradeRecord decodeDayTrade(const FieldReader& body);
CDailyLiquidationRecord decodeDailyLiquidation(const FieldReader& body);
COutstandingPosition decodeOutstandingPosition(const FieldReader& body);
CDepositInOut decodeDepositInOut(const FieldReader& body);

}  // namespace qv
