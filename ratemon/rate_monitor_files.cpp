#include "ratemon/rate_monitor_files.h"

namespace qv {

QString ratePageKey(int n) {
    if (n < 1 || n > kRateMonPageCount)
        return {};
    return QStringLiteral(".P") + QString::number(n);
}

int ratePageNumber(const QString& key) {
    if (!key.startsWith(QLatin1String(".P")) || key.size() > 4)
        return 0;
    bool ok = false;
    const int n = key.mid(2).toInt(&ok);
    // ".P01" or ".P+1" are no page keys, though they read as numbers.
    return ok && ratePageKey(n) == key ? n : 0;
}

bool isRatePageKey(const QString& key) {
    return key == kHiddenPage || ratePageNumber(key) != 0;
}

// The prefixes keep the name from ever being a device name alone ("CON" becomes "QV-CON.ini"), and
// the safe form keeps it a plain name in the program folder.
QString RateMonitorFiles::pageFile(const ProgramFolder& folder, const QString& clientCode) {
    return folder.file(QStringLiteral("QV-RateMonitor-") + ProgramFolder::safeFileName(clientCode) +
                       QStringLiteral(".ini"));
}

QString RateMonitorFiles::presetFile(const ProgramFolder& folder, const QString& clientCode) {
    return folder.file(QStringLiteral("QV-") + ProgramFolder::safeFileName(clientCode) +
                       QStringLiteral(".ini"));
}

QString RateMonitorFiles::windowFile(const ProgramFolder& folder, const QString& clientCode) {
    return folder.file(QStringLiteral("ZM-") + ProgramFolder::safeFileName(clientCode) +
                       QStringLiteral(".ini"));
}

}  // namespace qv
