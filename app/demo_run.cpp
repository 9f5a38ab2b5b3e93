#include "app/demo_run.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>

#include "session/connection_settings.h"

namespace qv {

namespace {

constexpr int kStopTimeoutMs = 3000;
constexpr qint64 kMaxReportedOutput = 2000;

bool copyTree(const QString& source, const QString& target) {
    QDirIterator it(source, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    const QDir from(source);
    bool ok = true;
    while (it.hasNext()) {
        const QString file = it.next();
        const QString destination = QDir(target).filePath(from.relativeFilePath(file));
        ok = QDir().mkpath(QFileInfo(destination).path()) && QFile::copy(file, destination) && ok;
    }
    return ok;
}

// The port of the server's "listening on 127.0.0.1:PORT" line, once the whole line is written;
// 0 before that.
quint16 portSaid(QFile& log) {
    static const QRegularExpression listening(QStringLiteral("^listening on 127\\.0\\.0\\.1:(\\d+)\\r?\\n"),
                                              QRegularExpression::MultilineOption);
    if (!log.open(QIODevice::ReadOnly))
        return 0;
    const QRegularExpressionMatch match = listening.match(QString::fromLocal8Bit(log.readAll()));
    log.close();
    bool ok = false;
    const uint port = match.hasMatch() ? match.captured(1).toUInt(&ok) : 0;
    return ok && port <= 65535 ? static_cast<quint16>(port) : 0;
}

}  // namespace

DemoRun::~DemoRun() {
    stop();
}

QString DemoRun::serverBesideProgram(const QString& programFolder) {
    return QStandardPaths::findExecutable(QStringLiteral("quorvane-demo-server"), {programFolder});
}

bool DemoRun::start(const QString& serverProgram, const ProgramFolder& userFolder, QString& error) {
    if (!m_folder.isValid()) {
        error = QStringLiteral("no folder for the demo run: ") + m_folder.errorString();
        return false;
    }
    if (serverProgram.isEmpty()) {
        error = QStringLiteral("the demo server (quorvane-demo-server) is not installed beside the program");
        return false;
    }
    // The server's own output goes to a file: a pipe nobody reads would fill up and stop it.
    m_server.setStandardOutputFile(folder().file(QStringLiteral("demo-server.log")));
    m_server.setProcessChannelMode(QProcess::MergedChannels);
    m_server.start(serverProgram, {QStringLiteral("--port"), QStringLiteral("0")});
    if (!m_server.waitForStarted(kStartTimeoutMs)) {
        error = QStringLiteral("the demo server did not start: ") + m_server.errorString();
        return false;
    }
    return waitForPort(error) && prepareFolder(userFolder, error);
}

bool DemoRun::waitForPort(QString& error) {
    QFile log(folder().file(QStringLiteral("demo-server.log")));
    const QDeadlineTimer deadline(kStartTimeoutMs);
    while (!deadline.hasExpired()) {
        if (const quint16 port = portSaid(log)) {
            m_port = port;
            return true;
        }
        // Waits a little for the server's first line; returns at once once the server has ended.
        m_server.waitForFinished(50);
        if (m_server.state() == QProcess::NotRunning) {
            // The run's folder goes with the run: what the server said is kept in the message.
            QString said;
            if (log.open(QIODevice::ReadOnly))
                said = QString::fromLocal8Bit(log.read(kMaxReportedOutput)).trimmed();
            error = QStringLiteral("the demo server stopped at once: ") + said;
            return false;
        }
    }
    error = QStringLiteral("the demo server did not say where it listens");
    return false;
}

// The language the user last logged on in, so the demo run starts in it too: one of the language
// files by name, or nothing for a missing or unknown value (the run then starts in English).
QString DemoRun::userLanguage(const ProgramFolder& userFolder) {
    const QSettings userLogin(userFolder.file(QStringLiteral("login.txt")), QSettings::IniFormat);
    const QString name = userLogin.value(QStringLiteral("ClientLogon/LanguageFileName")).toString().trimmed();
    return LoginFile::isLanguageFile(name) ? name : QString();
}

bool DemoRun::prepareFolder(const ProgramFolder& userFolder, QString& error) const {
    const ProgramFolder run = folder();
    for (const QString& sub : {QStringLiteral("lang"), QStringLiteral("IMG")}) {
        if (!copyTree(userFolder.file(sub), run.file(sub))) {
            error =
                QStringLiteral("cannot copy ") + userFolder.file(sub) + QStringLiteral(" for the demo run");
            return false;
        }
    }
    QFile login(run.file(QStringLiteral("login.txt")));
    QByteArray text = "[ConnectSite]\r\nLast=D\r\n[DemoConnectionSettings]\r\nHost=127.0.0.1\r\nPort=" +
                      QByteArray::number(m_port) +
                      "\r\nConnectThruProxy=0\r\nProxyConnectionName=QZ\r\n[ClientLogon]\r\nLogon=" +
                      QByteArray(kDemoAccount) + "\r\n";
    if (const QString language = userLanguage(userFolder); !language.isEmpty())
        text += "LanguageFileName=" + language.toLatin1() + "\r\n";
    if (!login.open(QIODevice::WriteOnly) || login.write(text) != text.size()) {
        error = QStringLiteral("cannot write the demo run's login.txt");
        return false;
    }
    return true;
}

void DemoRun::stop() {
    if (m_server.state() == QProcess::NotRunning)
        return;
    m_server.terminate();
    if (!m_server.waitForFinished(kStopTimeoutMs)) {
        m_server.kill();
        m_server.waitForFinished(kStopTimeoutMs);
    }
}

}  // namespace qv
