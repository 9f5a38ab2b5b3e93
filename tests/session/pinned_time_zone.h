// Runs a test in a given time zone whatever the machine's zone is: TZ is set for the scope and the
// C library told, which Qt's local time follows; the zone the test started in comes back after.
#pragma once

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace qv::testing {

class PinnedTimeZone {
public:
    explicit PinnedTimeZone(const char* zone) {
        if (const char* was = std::getenv("TZ"))
            m_was = was;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~PinnedTimeZone() {
        if (m_was)
            ::setenv("TZ", m_was->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    PinnedTimeZone(const PinnedTimeZone&) = delete;
    PinnedTimeZone& operator=(const PinnedTimeZone&) = delete;

private:
    std::optional<std::string> m_was;
};

}  // namespace qv::testing
