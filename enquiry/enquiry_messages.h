// The account enquiry on the wire: the request (106) and the handlers of every message of the
// answer, from its start (130) to its end (139), registered on the dispatcher at start-up. The
// handlers fill the enquiry tables and announce each end marker through them.
#pragma once

#include <QString>
#include <functional>

namespace qv {
class ClientEnquiryTables;
class CodePage;
class ErrorReporter;
class MessageDispatcher;
class MessageSink;

// Registers 130, 131, 231, 232, 151, 159, 161, 169, 171, 179, 191, 192 and 139. codePage answers
// the terminal's code page at the time a message is decoded (it changes with the language chosen
// at log-on). The tables, the reporter and whatever codePage reads must outlive the dispatcher's
// use of them.
void registerEnquiryHandlers(MessageDispatcher& dispatcher, ClientEnquiryTables& enquiry,
                             ErrorReporter& errors, std::function<const CodePage&()> codePage);

}  // namespace qv

namespace CMsgSender {

// 106 with the client code in the terminal's code page. Its header announces 33 body bytes; the
// first 29 are the request's layout (the code, six NULs and a zero F64) and four NULs follow, so
// that the body is as long as its header says and the stream stays in step on either reading.
// Faults show the standard box.
void SendClientEnquiryRequest(qv::ErrorReporter& errors, qv::MessageSink& sink, const QString& clientCode,
                              const qv::CodePage& codePage);

}  // namespace CMsgSender

namespace CAction {

// 130: the answer begins; nothing to do.
void Act_StartGetData_ClientEnquiry(qv::ErrorReporter& errors);

}  // namespace CAction
