/*
 * Keeps a trace file of the wire traffic: each sent message, each raw send and each socket event
 * becomes one timestamped record, written and flushed at once. TracingSocket wraps a ClientSocket,
 * passing its signals on and logging connects and errors. Its sends reach the trace only after
 * they succeed.
 */
#include "session/wire_trace_file.h"

#include <cstring>

#include "protocol/packet_header.h"

namespace qv {

// Names the file to the second, so two traces started within one second share a file, which the
// constructor opens for append.
QString WireTraceFile::fileNameFor(const QDateTime& when) {
    return QStringLiteral("WireTrace-") + when.toString(QStringLiteral("yyyyMMdd-HHmmss")) +
           QStringLiteral(".txt");
}

WireTraceFile::WireTraceFile(const QString& path, const Clock& clock) : m_file(path), m_clock(clock) {
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    // Only a new or empty file gets the header, so appending to an existing trace does not repeat
    // it.
    if (m_file.size() == 0) {
        const std::string text = trace::header();
        m_file.write(text.data(), static_cast<qint64>(text.size()));
        m_file.flush();
    }
}

void WireTraceFile::write(const trace::Record& record) {
    // When the open failed, every record is silently dropped.
    if (!m_file.isOpen())
        return;
    const std::string line = trace::formatRecord(record);
    m_file.write(line.data(), static_cast<qint64>(line.size()));
    m_file.flush();
}

void WireTraceFile::message(trace::Kind kind, int16_t id, ByteSpan body) {
    trace::Record record;
    record.msecs = m_clock.now().toMSecsSinceEpoch();
    record.kind = kind;
    record.id = id;
    record.body.assign(body.begin(), body.end());
    // Only sent bodies are masked, and only in the record's copy; the bytes already sent are
    // untouched.
    if (kind == trace::Kind::Sent)
        trace::maskSecrets(id, record.body);
    write(record);
}

void WireTraceFile::sentBytes(ByteSpan bytes) {
    // Every send is one whole message (MessageSink); one whose header does not account for exactly
    // its bytes is the proxy log-on text.
    if (bytes.size() >= CPacketHeader::kSize) {
        int16_t id = 0;
        uint16_t length = 0;
        std::memcpy(&id, bytes.data(), 2);
        std::memcpy(&length, bytes.data() + 2, 2);
        // Id and length are read in host byte order; a header saying length 6 matches only a send
        // of kSize + 6 bytes.
        if (size_t(length) + CPacketHeader::kSize == bytes.size()) {
            message(trace::Kind::Sent, id, bytes.subspan(CPacketHeader::kSize));
            return;
        }
    }
    trace::Record record;
    record.msecs = m_clock.now().toMSecsSinceEpoch();
    record.kind = trace::Kind::SentBytes;
    record.body.assign(bytes.begin(), bytes.end());
    write(record);
}

void WireTraceFile::event(trace::Kind kind, int32_t code) {
    trace::Record record;
    record.msecs = m_clock.now().toMSecsSinceEpoch();
    record.kind = kind;
    record.code = code;
    write(record);
}

TracingSocket::TracingSocket(ClientSocket& inner, WireTraceFile& trace, QObject* parent)
    : ClientSocket(parent), m_inner(inner), m_trace(trace) {
    setObjectName(inner.objectName());
    // The event is written before the re-emit, so the trace shows it ahead of any sends its
    // handlers make.
    connect(&inner, &ClientSocket::Connect, this, [this] {
        m_trace.event(trace::Kind::Connected);
        emit Connect();
    });
    connect(&inner, &ClientSocket::DataArrival, this, &ClientSocket::DataArrival);
    connect(&inner, &ClientSocket::Error, this, [this](int code, const QString& description) {
        m_trace.event(trace::Kind::Broken, code);
        emit Error(code, description);
    });
}

void TracingSocket::close() {
    // Closing an already closed socket writes no record.
    if (m_inner.state() != State::Closed)
        m_trace.event(trace::Kind::Closed);
    m_inner.close();
}

void TracingSocket::sendBytes(ByteSpan bytes) {
    // Written once it went: a send that fails throws, and the message never reached the wire.
    m_inner.sendBytes(bytes);
    m_trace.sentBytes(bytes);
}

}  // namespace qv
