// The bundled demo server as a child process of an end-to-end test: started on a free loopback port
// (or a given one, to come back on the same port after a kill), stopped or killed on demand. Used by
// the session and terminal end-to-end tests.
#pragma once

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <memory>

namespace qv {

class DemoServerProcess {
public:
    static QString program() { return QStringLiteral(QV_RUNTIME_DIR "/quorvane-demo-server"); }
    static bool isBuilt() { return QFile::exists(program()); }

    ~DemoServerProcess() { stop(); }

    // Starts the server; port 0 takes a free one. Returns the port it listens on, or 0.
    quint16 start(quint16 port, const QStringList& extra = {}) {
        m_process = std::make_unique<QProcess>();
        m_process->setProgram(program());
        m_process->setArguments(QStringList{QStringLiteral("--port"), QString::number(port)} + extra);
        m_process->setProcessChannelMode(QProcess::SeparateChannels);
        m_process->start();
        if (!m_process->waitForStarted(5000))
            return 0;
        static const QRegularExpression listening(QStringLiteral("listening on 127\\.0\\.0\\.1:(\\d+)"));
        QByteArray out;
        for (int i = 0; i < 100 && !out.contains('\n'); ++i) {
            m_process->waitForReadyRead(100);
            out += m_process->readAllStandardOutput();
        }
        m_output = out;
        const auto match = listening.match(QString::fromLatin1(out));
        return match.hasMatch() ? static_cast<quint16>(match.captured(1).toUInt()) : 0;
    }

    // Drops what the server prints from now on: a long run's log would only pile up here.
    void discardOutput() {
        if (!m_process)
            return;
        QProcess* process = m_process.get();
        QObject::connect(process, &QProcess::readyReadStandardOutput, process,
                         [process] { process->readAllStandardOutput(); });
        process->readAllStandardOutput();
        m_output.clear();
    }

    // Everything the server has printed so far (its log lines).
    QString output() {
        if (m_process)
            m_output += m_process->readAllStandardOutput();
        return QString::fromLatin1(m_output);
    }

    void stop() {
        if (!m_process)
            return;
        m_process->terminate();
        if (!m_process->waitForFinished(3000))
            m_process->kill();
        m_process->waitForFinished(3000);
        m_process.reset();
    }

    // A crash as the client sees it: the connection is reset without a word.
    void kill() {
        if (!m_process)
            return;
        m_process->kill();
        m_process->waitForFinished(3000);
        m_process.reset();
    }

private:
    std::unique_ptr<QProcess> m_process;
    QByteArray m_output;
};

}  // namespace qv
