#include "enquiry/enquiry_records.h"

#include "shell/code_page.h"
#include "shell/format.h"

namespace qv {

namespace {

// A field of a record that holds a double-byte text: that text is one block in the code page,
// ending at its first NUL; every other field is read as in any record.
template <WireKind K>
auto readWithCodePage(const FieldReader& body, const CodePage& codePage, size_t offset, size_t width) {
    if constexpr (K == WireKind::WideText)
        return Global::G_BytesToText(body.bytes(), offset, width, codePage);
    else
        return record::read<K>(body, offset, width);
}

#define QV_READ_WIDE_FIELD(Name, Column, Kind, Offset, Width) \
    record.set##Name(readWithCodePage<WireKind::Kind>(body, codePage, Offset, Width));

// As QV_DECODER, for a record with a double-byte text.
#define QV_WIDE_DECODER(Record, LAYOUT, Extent) \
    [&] {                                       \
        Record record;                          \
        body.span(0, Extent.next);              \
        LAYOUT(QV_READ_WIDE_FIELD)              \
        return record;                          \
        }()

}  // namespace

CClientRecord decodeClientRecord(const FieldReader& body, const CodePage& codePage) {
    return QV_WIDE_DECODER(CClientRecord, QV_CLIENT_LAYOUT, layout::kClient);
}

CClientCCYBalance decodeClientCCYBalance(const FieldReader& body, const CodePage& codePage) {
    return QV_WIDE_DECODER(CClientCCYBalance, QV_CCY_BALANCE_LAYOUT, layout::kCCYBalance);
}

CDayTradeRecord decodeDayTrade(const FieldReader& body) {
    return QV_DECODER(CDayTradeRecord, QV_DAY_TRADE_LAYOUT, layout::kDayTrade);
}

CDailyLiquidationRecord decodeDailyLiquidation(const FieldReader& body) {
    return QV_DECODER(CDailyLiquidationRecord, QV_DAILY_LIQUIDATION_LAYOUT, layout::kDailyLiquidation);
}

COutstandingPosition decodeOutstandingPosition(const FieldReader& body) {
    return QV_DECODER(COutstandingPosition, QV_OUTSTANDING_LAYOUT, layout::kOutstanding);
}

CDepositInOut decodeDepositInOut(const FieldReader& body) {
    return QV_DECODER(CDepositInOut, QV_DEPOSIT_LAYOUT, layout::kDeposit);
}

#undef QV_WIDE_DECODER
#undef QV_READ_WIDE_FIELD

}  // namespace qv
