/*
 * Registers a handler for each message of the account enquiry answer, and builds the request that
 * asks for it. Each record is decoded with the code page current at that moment. Most records go
 * into the enquiry tables, but the account record goes straight out through a signal. The end
 * markers of the day trades, liquidations and positions sort their table before emitting, so a
 * window always draws sorted rows. The end of the answer clears EnquiryInProgress before emitting
 * enquiryEnded.
 */
#include "enquiry/enquiry_messages.h"

#include "enquiry/enquiry_records.h"
#include "enquiry/enquiry_tables.h"
#include "protocol/dispatch.h"
#include "protocol/message_ids.h"
#include "protocol/message_sink.h"
#include "shell/code_page.h"
#include "shell/error_report.h"

namespace qv {

namespace {

// The request's layout is 29 bytes; its header has always announced 33.
constexpr uint16_t kEnquiryAnnounced = 33;
constexpr size_t kEnquiryLayout = 29;

}  // namespace

void registerEnquiryHandlers(MessageDispatcher& dispatcher, ClientEnquiryTables& enquiry,
                             ErrorReporter& errors, std::function<const CodePage&()> codePage) {
    dispatcher.on(msg::EnquiryStart,
                  [&errors](const FieldReader&) { CAction::Act_StartGetData_ClientEnquiry(errors); });
    // codePage is called for each message rather than read once at registration, so a language
    // change at log-on takes effect.
    dispatcher.on(msg::AccountRecord, [&enquiry, codePage](const FieldReader& body) {
        // The account record is not kept in the tables; only a window connected when it arrives
        // can show it.
        const CClientRecord record = decodeClientRecord(body, codePage());
        emit enquiry.accountRecordArrived(record);
    });
    dispatcher.on(msg::CurrencyBalance, [&enquiry, &errors, codePage](const FieldReader& body) {
        CMsgHandler::AddCCYBalanceToRS(errors, enquiry, decodeClientCCYBalance(body, codePage()));
    });
    dispatcher.on(msg::CurrencyBalanceEnd,
                  [&enquiry](const FieldReader&) { emit enquiry.currencyBalancesEnded(); });

    // These registrations pass the decode function alongside a handler that receives the decoded
    // record.
    dispatcher.on(msg::DayTrade, decodeDayTrade, [&](const CDayTradeRecord& record) {
        CAction::Act_AddDTToRS_ClientEnquiry(errors, enquiry, record);
    });
    // Sorting comes before the signal, so the summary drawn in response sees the final order.
    dispatcher.on(msg::DayTradeEnd, [&](const FieldReader&) {
        CAction::Act_SortDTList_ClientEnquiry(errors, enquiry);
        emit enquiry.dayTradesEnded();
    });
    dispatcher.on(msg::DailyLiquidation, decodeDailyLiquidation, [&](const CDailyLiquidationRecord& record) {
        CAction::Act_AddDLToRS_ClientEnquiry(errors, enquiry, record);
    });
    dispatcher.on(msg::DailyLiquidationEnd, [&](const FieldReader&) {
        CAction::Act_SortDLList_ClientEnquiry(errors, enquiry);
        emit enquiry.dailyLiquidationsEnded();
    });
    dispatcher.on(msg::Outstanding, decodeOutstandingPosition, [&](const COutstandingPosition& record) {
        CAction::Act_AddOPToRS_ClientEnquiry(errors, enquiry, record);
    });
    dispatcher.on(msg::OutstandingEnd, [&](const FieldReader&) {
        CAction::Act_SortOPList_ClientEnquiry(errors, enquiry);
        emit enquiry.outstandingPositionsEnded();
    });
    dispatcher.on(msg::CashMovement, decodeDepositInOut, [&](const CDepositInOut& record) {
        CAction::Act_AddIOToRS_ClientEnquiry(errors, enquiry, record);
    });
    // Deposits and currency balances are not sorted at their end markers.
    dispatcher.on(msg::CashMovementEnd, [&enquiry](const FieldReader&) { emit enquiry.depositsEnded(); });

    // Only the end of the answer lets a refresh go out again; it does so even when the window that
    // asked is gone.
    dispatcher.on(msg::EnquiryEnd, [&enquiry](const FieldReader&) {
        // The flag is cleared before the signal, so a window's handler already finds it false.
        enquiry.EnquiryInProgress = false;
        emit enquiry.enquiryEnded();
    });
}

}  // namespace qv

namespace CMsgSender {

void SendClientEnquiryRequest(qv::ErrorReporter& errors, qv::MessageSink& sink, const QString& clientCode,
                              const qv::CodePage& codePage) {
    errors.guard(qv::ErrorScope::ofClass(QStringLiteral("CMsgSender")), [&] {
        // The client code is encoded with the code page passed in; the window passes the
        // session's.
        const QByteArray code = codePage.encode(clientCode);
        qv::MessageWriter message(qv::msg::EnquiryRequest, qv::kEnquiryAnnounced);
        message.chr(std::string_view(code.constData(), static_cast<size_t>(code.size())), 15)
            .chr({}, 6)
            .f64(0.0)
            .chr({}, qv::kEnquiryAnnounced - qv::kEnquiryLayout);
        // Sending runs inside the guard, so a failure to send is reported under the CMsgSender
        // scope.
        sink.send(message);
    });
}

}  // namespace CMsgSender

namespace CAction {

void Act_StartGetData_ClientEnquiry(qv::ErrorReporter& errors) {
    errors.guard(qv::ErrorScope::ofCAction(), [] {});
}

}  // namespace CAction
