// The session flags and server values of one connection's life, owned by the session and read by
// every layer above it (the market decides from them whether a price applies, the dealing windows
// read the system parameters). One instance lives in the terminal object.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <deque>
#include <optional>

#include "shell/code_page.h"

namespace qv {

// Server system parameters by name, in the order they first arrived (message 1587).
class SystemParamDictionary {
public:
    void clear() {
        m_names.clear();
        m_values.clear();
    }
    void set(const QString& name, const QString& value) {
        const auto i = m_names.indexOf(name);
        if (i < 0) {
            m_names.push_back(name);
            m_values.push_back(value);
        } else {
            m_values[i] = value;
        }
    }
    bool contains(const QString& name) const { return m_names.contains(name); }
    QString value(const QString& name, const QString& fallback = QString()) const {
        const auto i = m_names.indexOf(name);
        return i < 0 ? fallback : m_values[i];
    }
    int count() const { return static_cast<int>(m_names.size()); }
    // The i-th parameter in arrival order, 0-based.
    const QString& nameAt(int i) const { return m_names.at(i); }
    const QString& valueAt(int i) const { return m_values.at(i); }

private:
    QStringList m_names;
    QStringList m_values;
};

// The new passwords of the password changes sent and not answered yet, oldest first. The server
// answers the changes in the order they were sent, so each answer belongs to the oldest one still
// pending. Memory only, like UserPassword: never logged, never written.
class PendingPasswordChanges {
public:
    void add(const QString& newPassword) { m_passwords.push_back(newPassword); }
    // The new password of the oldest change still pending, taken off; nothing when none is.
    std::optional<QString> takeOldest() {
        if (m_passwords.empty())
            return std::nullopt;
        QString oldest = std::move(m_passwords.front());
        m_passwords.pop_front();
        return oldest;
    }
    bool isEmpty() const { return m_passwords.empty(); }
    void clear() { m_passwords.clear(); }

private:
    std::deque<QString> m_passwords;
};

struct SessionState {
    bool LoggedOn = false;
    bool ReLogonFlag = false;
    bool ReconnectingFlag = false;
    bool InitialLoadDone = false;
    int32_t HeartBeatCount = 0;
    QString CurrentClientCode;
    QString UserPassword;         // kept in memory only, for the re-log-on; never written anywhere
    // The changes sent and not answered yet: a confirmed answer makes its change's new password
    // UserPassword, so the next re-log-on carries it. The answers a lost connection took along never
    // come: a refused re-log-on then tries the next change's password, an accepted one forgets them.
    PendingPasswordChanges PendingPasswords;
    qint64 ServerTimeOffset = 0;  // whole seconds, server minus local
    int16_t l_Reconnect = 0;
    SystemParamDictionary SystemParamDict;
    // 'A' when price updates are applied, 'S' while they are not (from log-on until the price window
    // has loaded, and from a connection loss until the re-log-on is accepted).
    QChar PriceUpdateState = u'S';
    // The code page of the language chosen at log-on: wire texts are encoded and decoded in it.
    CodePage codePage;
};

}  // namespace qv
