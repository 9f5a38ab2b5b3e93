#include "shell/error_report.h"

namespace qv {

QString standardErrorText(const ErrorScope& scope, const QString& routine, const QDateTime& now) {
    QString who;
    switch (scope.kind) {
        case ErrorScope::Kind::Class: who = QStringLiteral("Class = ") + scope.name; break;
        case ErrorScope::Kind::Form: who = QStringLiteral("Form = ") + scope.name; break;
        case ErrorScope::Kind::Global: who = QStringLiteral("Modules = Global"); break;
    }
    const QString kind = scope.function ? QStringLiteral("Function") : QStringLiteral("Sub");
    return QStringLiteral("Error Detected: %1, %2 = %3()  %4")
        .arg(who, kind, routine, now.time().toString(QStringLiteral("hh:mm:ss")));
}

void ErrorReporter::report(const ErrorScope& scope, const QString& routine, const QString& detail,
                           const QString& suffix) {
    const QString owner = scope.kind == ErrorScope::Kind::Global ? QStringLiteral("Global") : scope.name;
    m_log.LogError(detail, routine, owner);
    m_boxes.show(standardErrorText(scope, routine, m_clock.now()) + suffix);
}

}  // namespace qv
