// What the dealing desk's sources share and nothing else needs: the lot arithmetic that keeps
// netted and partly closed lots exact, the largest deal or order, and the weekday stepping behind
// value dates and the starting book. Only the desk's own .cpp files include it.
#pragma once

#include <QDate>
#include <cmath>
#include <cstdlib>

namespace qv::demo {

inline constexpr double kLotEpsilon = 1e-9;
inline constexpr double kMaxLots = 9999;

inline double roundLots(double lots) {
    return std::round(lots * 1e9) / 1e9;
}

inline QDate addWeekdays(QDate day, int n) {
    const int step = n < 0 ? -1 : 1;
    for (int left = std::abs(n); left > 0;) {
        day = day.addDays(step);
        if (day.dayOfWeek() <= 5)
            --left;
    }
    return day;
}

}  // namespace qv::demo
