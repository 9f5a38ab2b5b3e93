// The server time of message 84 on the days the clocks change: the OLE date is the server's wall
// time, so it must come out as that wall time in the local zone, and the server time offset taken
// from it must be what the two clocks show, whatever zone the machine is in.
#include <gtest/gtest.h>

#include "pinned_time_zone.h"
#include "session_harness.h"

namespace qv::testing {
namespace {

// The OLE automation date of a wall time: whole days since 1899-12-30 and the time as the fraction.
double oleDate(const QDate& date, const QTime& time) {
    return static_cast<double>(QDate(1899, 12, 30).daysTo(date)) + time.msecsSinceStartOfDay() / 86400000.0;
}

std::string wall(const QDateTime& when) {
    return when.isValid() ? when.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")).toStdString()
                          : "invalid";
}

TEST(ServerTime, OleDatesKeepTheirWallTimeOnDaysTheClocksChange) {
    const struct Case {
        const char* zone;
        QDate date;
        QTime time;
        const char* expected;
    } cases[] = {
        // Spring forward at 01:00: the morning after the change.
        {"Europe/London", QDate(2024, 3, 31), QTime(10, 0), "2024-03-31 10:00:00.000"},
        {"Europe/London", QDate(2024, 3, 31), QTime(0, 30), "2024-03-31 00:30:00.000"},
        {"Europe/London", QDate(2024, 3, 31), QTime(23, 59, 59), "2024-03-31 23:59:59.000"},
        // Fall back at 02:00: the afternoon after the change.
        {"Europe/London", QDate(2024, 10, 27), QTime(10, 0), "2024-10-27 10:00:00.000"},
        {"Europe/London", QDate(2024, 10, 27), QTime(15, 30, 45), "2024-10-27 15:30:45.000"},
        {"America/New_York", QDate(2024, 3, 10), QTime(9, 15, 20), "2024-03-10 09:15:20.000"},
        {"America/New_York", QDate(2024, 11, 3), QTime(18, 0), "2024-11-03 18:00:00.000"},
        {"Asia/Shanghai", QDate(2024, 3, 31), QTime(10, 0), "2024-03-31 10:00:00.000"},
        // A wall time the local clocks skip is taken as the moment just past the gap.
        {"Europe/London", QDate(2024, 3, 31), QTime(1, 30), "2024-03-31 02:30:00.000"},
    };
    for (const Case& c : cases) {
        PinnedTimeZone zone(c.zone);
        EXPECT_EQ(wall(dateTimeFromOle(oleDate(c.date, c.time))), c.expected) << c.zone << " " << c.expected;
    }
}

TEST(ServerTime, AFractionThatRoundsToMidnightIsTheNextDay) {
    PinnedTimeZone zone("Europe/London");
    // 23:59:59.9997 rounds to the next whole millisecond, which is the next day's midnight.
    const double lastInstant = oleDate(QDate(2024, 3, 31), QTime(0, 0)) + 86399.9997 / 86400.0;
    EXPECT_EQ(wall(dateTimeFromOle(lastInstant)), "2024-04-01 00:00:00.000");
}

class ServerTimeOffset : public SessionHarness {};

TEST_F(ServerTimeOffset, IsWhatTheTwoClocksShowOnDaysTheClocksChange) {
    const struct Case {
        const char* zone;
        QDate day;
    } cases[] = {
        {"Europe/London", QDate(2024, 3, 31)},    {"Europe/London", QDate(2024, 10, 27)},
        {"America/New_York", QDate(2024, 3, 10)}, {"America/New_York", QDate(2024, 11, 3)},
        {"Asia/Shanghai", QDate(2024, 3, 31)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + c.day.toString(Qt::ISODate).toStdString());
        PinnedTimeZone zone(c.zone);
        // The local clock says 10:00:00; the server says 10:05:30 of the same day.
        clock.setFixed(QDateTime(c.day, QTime(10, 0)));
        const double server = oleDate(c.day, QTime(10, 5, 30));
        std::vector<uint8_t> body(8);
        std::memcpy(body.data(), &server, 8);

        deliver(84, body);
        EXPECT_EQ(state.ServerTimeOffset, 330);
        EXPECT_EQ(wall(session->G_CalSystemTime()),
                  c.day.toString(Qt::ISODate).toStdString() + " 10:05:30.000");
        EXPECT_EQ(session->G_CalSystemDate(), c.day);
    }
}

}  // namespace
}  // namespace qv::testing
