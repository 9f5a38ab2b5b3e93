// The records of the account enquiry answer as the server sends them: the account (131), one
// currency's balance (231), and the rows of the four portfolio lists (151, 161, 171, 191), with
// their decoders, all made from the layouts declared in protocol/enquiry_layouts.h. The enquiry
// message handlers decode a record here and hand it on; the tables and the enquiry window copy what
// they need before the next message is decoded.
#pragma once

#include "protocol/enquiry_layouts.h"
#include "protocol/field_codec.h"
#include "trading/record_class.h"

namespace qv {
class CodePage;
}

// The account as the back office sees it. Texts other than the name are kept as received (NULs
// stay, nothing trimmed); the name is decoded in the terminal's code page and ends at its first NUL.
QV_RECORD_CLASS(CClientRecord, QV_CLIENT_LAYOUT, qv::layout::kClient)
// One currency's balance; the code is decoded in the terminal's code page like the client name.
QV_RECORD_CLASS(CClientCCYBalance, QV_CCY_BALANCE_LAYOUT, qv::layout::kCCYBalance)
// One of the day's trades. Lots are signed: positive for a buy, negative for a sell. The contract
// has its NULs as blanks and is trimmed; the reference is kept as received.
QV_RECORD_CLASS(CDayTradeRecord, QV_DAY_TRADE_LAYOUT, qv::layout::kDayTrade)
// One of the day's liquidations.
QV_RECORD_CLASS(CDailyLiquidationRecord, QV_DAILY_LIQUIDATION_LAYOUT, qv::layout::kDailyLiquidation)
// One outstanding position as the back office values it.
QV_RECORD_CLASS(COutstandingPosition, QV_OUTSTANDING_LAYOUT, qv::layout::kOutstanding)
// One deposit (positive amount) or withdrawal (negative). Every text is kept as received.
QV_RECORD_CLASS(CDepositInOut, QV_DEPOSIT_LAYOUT, qv::layout::kDeposit)

namespace qv {

// Each throws DecodeError when the body is shorter than its layout; bytes past it are ignored.
CClientRecord decodeClientRecord(const FieldReader& body, const CodePage& codePage);
CClientCCYBalance decodeClientCCYBalance(const FieldReader& body, const CodePage& codePage);
CDayTradeRecord decodeDayTrade(const FieldReader& body);
CDailyLiquidationRecord decodeDailyLiquidation(const FieldReader& body);
COutstandingPosition decodeOutstandingPosition(const FieldReader& body);
CDepositInOut decodeDepositInOut(const FieldReader& body);

}  // namespace qv
