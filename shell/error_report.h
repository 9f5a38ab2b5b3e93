// The standard error report: the text "Error Detected: Class = X, Sub = Y()  hh:nn:ss" in a box,
// and the fault's details in the error log. Every routine that traps faults runs its body through
// ErrorReporter::guard, which turns any exception into that report and ends the routine; the report
// names the routine the guard is called in, as the compiler gives it (routine_name.h).
#pragma once

#include <QString>
#include <exception>
#include <utility>

#include "shell/clock.h"
#include "shell/error_log.h"
#include "shell/message_box.h"
#include "shell/routine_name.h"

namespace qv {

// Who failed: "Class = CAction", "Form = frmMain" or "Modules = Global"; and whether the routine
// is a Sub or a Function of the global module.
struct ErrorScope {
    enum class Kind { Class, Form, Global };
    Kind kind;
    QString name;
    bool function = false;

    static ErrorScope ofClass(const QString& name) { return {Kind::Class, name}; }
    static ErrorScope ofForm(const QString& name) { return {Kind::Form, name}; }
    // The operations class every subsystem reopens.
    static ErrorScope ofCAction() { return {Kind::Class, QStringLiteral("CAction")}; }
    static ErrorScope global() { return {Kind::Global, QString()}; }
    static ErrorScope globalFunction() { return {Kind::Global, QString(), true}; }
};

// "Error Detected: Class = CAction, Sub = Act_Disconnect()  12:34:56"
QString standardErrorText(const ErrorScope& scope, const QString& routine, const QDateTime& now);

// The name a report gives the routine at `where`.
inline QString routineOf(const SourceLocation& where) {
    return QString::fromLatin1(routineName(where.function_name()));
}

// A fault the terminal treats as one though C++ does not raise it (a division by zero, a code that
// is not a number).
class TerminalFault : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ErrorReporter {
public:
    ErrorReporter(MessageBoxService& boxes, const Clock& clock, ErrorLog& log)
        : m_boxes(boxes), m_clock(clock), m_log(log) {}

    // Shows the standard box (with an optional suffix such as "  Case ID =50") and logs the detail.
    void report(const ErrorScope& scope, const QString& routine, const QString& detail,
                const QString& suffix = QString());

    // Runs body; any exception becomes the standard report naming the routine the call stands in.
    // Returns false when body faulted.
    template <typename Body>
    bool guard(const ErrorScope& scope, Body&& body, SourceLocation where = SourceLocation::current()) {
        try {
            std::forward<Body>(body)();
            return true;
        } catch (const std::exception& fault) {
            report(scope, routineOf(where), QString::fromLocal8Bit(fault.what()));
        } catch (...) {
            report(scope, routineOf(where), QStringLiteral("unknown fault"));
        }
        return false;
    }

    // Runs body; any exception goes to the error log only (message-handler and rate monitor
    // routines), naming the routine the call stands in. Returns false when body faulted.
    template <typename Body>
    bool guardToLog(const QString& owner, Body&& body, SourceLocation where = SourceLocation::current()) {
        try {
            std::forward<Body>(body)();
            return true;
        } catch (const std::exception& fault) {
            m_log.LogError(QString::fromLocal8Bit(fault.what()), routineOf(where), owner);
        } catch (...) {
            m_log.LogError(QStringLiteral("unknown fault"), routineOf(where), owner);
        }
        return false;
    }

    MessageBoxService& boxes() { return m_boxes; }
    ErrorLog& log() { return m_log; }
    const Clock& clock() const { return m_clock; }

private:
    MessageBoxService& m_boxes;
    const Clock& m_clock;
    ErrorLog& m_log;
};

}  // namespace qv
