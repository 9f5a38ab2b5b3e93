// `quorvane --demo`: a run of the terminal against the bundled demo dealing server instead of the
// dealing house. The server is started beside the program on a free loopback port, and the run gets
// a program folder of its own (the user's languages and pictures, a login.txt naming the server and
// the demo account), so the user's own settings files are neither read for the link nor written.
// The server stops when the run ends.
#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include "shell/program_folder.h"

namespace qv {

class DemoRun {
public:
    static constexpr const char* kDemoAccount = "DEMO01";
    static constexpr int kStartTimeoutMs = 15000;

    DemoRun() = default;
    DemoRun(const DemoRun&) = delete;
    DemoRun& operator=(const DemoRun&) = delete;
    // Stops the server.
    ~DemoRun();

    // Starts the server program and prepares the run's folder from the user's. False, with the
    // reason in error, when the server cannot be started or never says where it listens.
    bool start(const QString& serverProgram, const ProgramFolder& userFolder, QString& error);

    ProgramFolder folder() const { return ProgramFolder(m_folder.path()); }
    quint16 port() const { return m_port; }

    // The language file the user last logged on with, when it is one of the terminal's; else empty.
    static QString userLanguage(const ProgramFolder& userFolder);

    // The demo server's program beside this one's, or an empty text when there is none.
    static QString serverBesideProgram(const QString& programFolder);

private:
    bool waitForPort(QString& error);
    bool prepareFolder(const ProgramFolder& userFolder, QString& error) const;
    void stop();

    QTemporaryDir m_folder;
    QProcess m_server;
    quint16 m_port = 0;
};

}  // namespace qv
