// The connection of a replay: a socket that plays a wire trace's server side back to the terminal
// instead of talking to a server. The session connects, sends and closes as it always does; each
// connect takes the next connection of the trace, and its received messages arrive as data-arrival
// events, paced as recorded (or faster), until the trace shows the connection breaking (the same
// error event follows) or closed by the terminal. What the terminal sends goes nowhere. A terminal
// that goes through the proxy gets the proxy's "ok" first, whether or not the trace went through one.
#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <vector>

#include "protocol/wire_trace.h"
#include "session/client_socket.h"

namespace qv {

class ReplaySocket : public ClientSocket {
    Q_OBJECT
public:
    // speed: 1 plays at the recorded pace, 10 ten times faster; 0 or less as fast as the terminal
    // takes them (one message an event-loop turn).
    explicit ReplaySocket(std::vector<trace::Record> records, double speed = 1.0, QObject* parent = nullptr);

    State state() const override { return m_state; }
    void connectToServer(const QString& host, int port) override;
    void close() override;
    void sendBytes(ByteSpan bytes) override;

    // The user of the trace's first log-on (the user field of 102 or 104), empty without one.
    QString traceUser() const;

    // Every record has been played.
    bool atEnd() const { return m_next >= m_records.size(); }
    size_t messagesPlayed() const { return m_played; }

signals:
    // The last record of the trace has been played.
    void finished();

private:
    void takeConnection();
    void playDue();
    void schedule();
    void noteEnd();

    std::vector<trace::Record> m_records;
    double m_speed;
    size_t m_next = 0;
    size_t m_played = 0;
    State m_state = State::Closed;
    int64_t m_connectedAt = 0;  // the trace time of the connection being played
    QElapsedTimer m_sinceConnect;
    QTimer m_timer;
    QTimer m_connectTimer;
    bool m_finished = false;
    // The terminal sent the proxy log-on on this connection, and the replay answered it.
    bool m_proxyAsked = false;
    bool m_proxyAnswered = false;
};

}  // namespace qv
