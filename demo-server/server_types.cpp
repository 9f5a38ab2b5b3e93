/*
 * Converts between Qt dates and OLE automation dates, gives the YYYYMMDD text of text-date fields,
 * and derives a contract's pip from its decimal places.
 */
#include "demo-server/server_types.h"

#include <cmath>

namespace qv::demo {

namespace {
const QDate kOleEpoch(1899, 12, 30);
}

double toOleDate(const QDate& day) {
    return static_cast<double>(kOleEpoch.daysTo(day));
}

double toOleDate(const QDateTime& when) {
    const QTime t = when.time();
    // The integer division drops milliseconds, so 12:00:00.999 gives exactly 0.5.
    const double fraction = (t.msecsSinceStartOfDay() / 1000) / 86400.0;
    return toOleDate(when.date()) + fraction;
}

QDateTime fromOleDate(double ole) {
    const double days = std::floor(ole);
    const int secs = static_cast<int>(std::lround((ole - days) * 86400.0));
    return QDateTime(kOleEpoch.addDays(static_cast<qint64>(days)), QTime(0, 0)).addSecs(secs);
}

QString dateDigits(const QDate& day) {
    return day.toString("yyyyMMdd");
}

double ContractTerms::pip() const {
    return std::pow(10.0, -decimalPlace);
}

}  // namespace qv::demo
