#include "shell/error_report.h"

namespace qv {

namespace {

// "Error Detected: Class = CAction, Sub = Act_Disconnect()  ", the text before the time.
QString standardErrorHead(const ErrorScope& scope, const QString& routine) {
    QString who;
    switch (scope.kind) {
        case ErrorScope::Kind::Class: who = QStringLiteral("Class = ") + scope.name; break;
        case ErrorScope::Kind::Form: who = QStringLiteral("Form = ") + scope.name; break;
        case ErrorScope::Kind::Global: who = QStringLiteral("Modules = Global"); break;
    }
    const QString kind = scope.function ? QStringLiteral("Function") : QStringLiteral("Sub");
    return QStringLiteral("Error Detected: %1, %2 = %3()  ").arg(who, kind, routine);
}

}  // namespace

QString standardErrorText(const ErrorScope& scope, const QString& routine, const QDateTime& now) {
    return standardErrorHead(scope, routine) + now.time().toString(QStringLiteral("hh:mm:ss"));
}

void ErrorReporter::report(const ErrorScope& scope, const QString& routine, const QString& detail,
                           const QString& suffix) {
    const QString owner = scope.kind == ErrorScope::Kind::Global ? QStringLiteral("Global") : scope.name;
    m_log.LogError(detail, routine, owner);
    // The same fault coming again is the same box whatever second it carries: the routine and the
    // suffix (the message identifier) say which fault it is.
    const QString head = standardErrorHead(scope, routine);
    m_boxes.show(standardErrorText(scope, routine, m_clock.now()) + suffix, QStringLiteral("Quorvane"),
                 MessageBoxService::Icon::None, head + suffix);
}

}  // namespace qv
