// Writing the wire trace (protocol/wire_trace.h has the format): WireTraceFile appends one line a
// record to a file in the program folder and flushes it at once, so a trace survives the program
// stopping; TracingSocket stands in front of the real socket and writes what the terminal sends and
// what happens to the connection. What the terminal receives is written by the receive path, one
// line a message as the framer cuts them (connectReceivePath's onReceived hook).
#pragma once

#include <QFile>
#include <QString>
#include <memory>

#include "protocol/wire_trace.h"
#include "session/client_socket.h"
#include "shell/clock.h"

namespace qv {

class WireTraceFile {
public:
    // "WireTrace-yyyyMMdd-HHmmss.txt" at the clock's present time.
    static QString fileNameFor(const QDateTime& when);

    // Opens (creates) the file and writes the header; isOpen() says whether that worked.
    WireTraceFile(const QString& path, const Clock& clock);

    bool isOpen() const { return m_file.isOpen(); }
    QString path() const { return m_file.fileName(); }
    QString errorString() const { return m_file.errorString(); }

    // A message of either direction; the secrets of a sent one are masked before it is written.
    void message(trace::Kind kind, int16_t id, ByteSpan body);
    void sentBytes(ByteSpan bytes);
    void event(trace::Kind kind, int32_t code = 0);

private:
    void write(const trace::Record& record);

    QFile m_file;
    const Clock& m_clock;
};

class TracingSocket : public ClientSocket {
    Q_OBJECT
public:
    TracingSocket(ClientSocket& inner, WireTraceFile& trace, QObject* parent = nullptr);

    State state() const override { return m_inner.state(); }
    void connectToServer(const QString& host, int port) override { m_inner.connectToServer(host, port); }
    void close() override;
    void sendBytes(ByteSpan bytes) override;

private:
    ClientSocket& m_inner;
    WireTraceFile& m_trace;
};

}  // namespace qv
