#include "session/replay_socket.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "protocol/message_ids.h"
#include "shell/error_report.h"

namespace qv {

using trace::Kind;

ReplaySocket::ReplaySocket(std::vector<trace::Record> records, double speed, QObject* parent)
    : ClientSocket(parent), m_records(std::move(records)), m_speed(speed) {
    setObjectName(QStringLiteral("Winsock1"));
    m_timer.setSingleShot(true);
    m_connectTimer.setSingleShot(true);
    m_connectTimer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, &ReplaySocket::playDue);
    connect(&m_connectTimer, &QTimer::timeout, this, &ReplaySocket::takeConnection);
}

void ReplaySocket::connectToServer(const QString&, int) {
    close();
    // As a real socket does, the outcome arrives later, as an event of its own.
    m_state = State::Connecting;
    m_connectTimer.start();
}

void ReplaySocket::close() {
    m_state = State::Closed;
    m_timer.stop();
    m_connectTimer.stop();
}

void ReplaySocket::sendBytes(ByteSpan bytes) {
    if (m_state != State::Connected)
        throw TerminalFault("the connection to the server is not open");
    // Bytes whose header does not account for them are the proxy log-on text.
    uint16_t length = 0;
    if (bytes.size() >= 4)
        std::memcpy(&length, bytes.data() + 2, 2);
    if (bytes.size() < 4 || size_t(length) + 4 != bytes.size()) {
        m_proxyAsked = true;
        m_timer.start(0);
    }
}

QString ReplaySocket::traceUser() const {
    for (const trace::Record& record : m_records) {
        if (record.kind == Kind::Sent && (record.id == msg::Logon || record.id == msg::Relogon)) {
            const size_t n = std::min<size_t>(record.body.size(), 15);
            QByteArray user(reinterpret_cast<const char*>(record.body.data()), static_cast<qsizetype>(n));
            return QString::fromLatin1(user.replace('\0', ' ')).trimmed();
        }
    }
    return {};
}

// The next connection of the trace: a connect that failed there fails here with the same code; one
// that came up comes up, and its messages follow.
void ReplaySocket::takeConnection() {
    while (m_next < m_records.size()) {
        const trace::Record& record = m_records[m_next++];
        if (record.kind == Kind::Broken) {
            m_state = State::Closed;
            emit Error(record.code, tr("the connection failed here in the trace"));
            noteEnd();
            return;
        }
        if (record.kind == Kind::Connected) {
            m_connectedAt = record.msecs;
            m_sinceConnect.start();
            m_state = State::Connected;
            m_proxyAsked = false;
            m_proxyAnswered = false;
            emit Connect();
            schedule();
            return;
        }
    }
    m_state = State::Closed;
    emit Error(SocketErrorCode::kConnectionRefused, tr("the trace holds no further connection"));
    noteEnd();
}

void ReplaySocket::schedule() {
    if (m_state != State::Connected)
        return;
    if (atEnd()) {
        noteEnd();
        return;
    }
    int wait = 0;
    if (m_speed > 0) {
        const double due = double(m_records[m_next].msecs - m_connectedAt) / m_speed;
        wait =
            static_cast<int>(std::clamp(std::ceil(due) - double(m_sinceConnect.elapsed()), 0.0, 3600000.0));
    }
    m_timer.start(wait);
}

void ReplaySocket::playDue() {
    // Fast replay hands one message a turn, so the terminal's timers and repaints run between them
    // as they would between reads; a paced replay hands every message that is due.
    bool playedOne = false;
    if (m_state == State::Connected && m_proxyAsked && !m_proxyAnswered) {
        m_proxyAnswered = true;
        playedOne = true;
        static const char kAccepted[] = {0, 'o', 'k'};
        emit DataArrival(QByteArray(kAccepted, 3));
    }
    while (m_state == State::Connected && !atEnd()) {
        const trace::Record& record = m_records[m_next];
        if (m_speed > 0 && double(record.msecs - m_connectedAt) / m_speed > double(m_sinceConnect.elapsed()))
            break;
        if (m_speed <= 0 && playedOne)
            break;
        switch (record.kind) {
            case Kind::Received: {
                ++m_next;
                ++m_played;
                playedOne = true;
                const std::vector<uint8_t> bytes = trace::wireBytes(record);
                emit DataArrival(QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                            static_cast<qsizetype>(bytes.size())));
                break;
            }
            case Kind::Broken:
                ++m_next;
                m_state = State::Error;
                emit Error(record.code, tr("the connection broke here in the trace"));
                noteEnd();
                return;
            case Kind::Closed:
                // The terminal closed the connection here; the replayed one does the same by itself.
                ++m_next;
                noteEnd();
                return;
            case Kind::Connected:
                // A later connection: it is played when the terminal connects again.
                return;
            default:
                // What the terminal sent is not played back; the proxy's answer was given above.
                ++m_next;
                break;
        }
    }
    schedule();
}

void ReplaySocket::noteEnd() {
    if (atEnd() && !m_finished) {
        m_finished = true;
        emit finished();
    }
}

}  // namespace qv
