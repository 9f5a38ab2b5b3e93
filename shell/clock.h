// "Now" for the whole terminal. Everything that asks the time (the server time offset, order
// expiry, date ranges, the time in error texts) asks this object, so tests can set it.
#pragma once

#include <QDateTime>
#include <optional>

namespace qv {

class Clock {
public:
    // The local present time, or the time a test pinned.
    QDateTime now() const { return m_fixed ? *m_fixed : QDateTime::currentDateTime(); }
    void setFixed(const QDateTime& when) { m_fixed = when; }
    void advance(qint64 seconds) {
        if (m_fixed)
            m_fixed = m_fixed->addSecs(seconds);
    }
    void release() { m_fixed.reset(); }

private:
    std::optional<QDateTime> m_fixed;
};

}  // namespace qv
