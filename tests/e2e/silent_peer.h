// A server that falls silent without closing, as behind a pulled cable: the terminal is Ready
// through a CuttingRelay, the relay stops forwarding both ways and keeps the connection open, and
// the time until the terminal gives the line up (the fourth heart-beat left unanswered) is measured,
// then the time until it is Ready again on a new connection with its tables equal to the house's
// books. The test runs it with a short beat; bench/silent_peer_proof.cpp with the real one.
#pragma once

#include <QLabel>

#include "tests/e2e/cutting_relay.h"
#include "tests/e2e/terminal_fixture.h"

namespace qv::e2e {

class SilentPeer {
public:
    struct Options {
        QString runtimeDir;
        int beatMs = SessionController::kHeartBeatInterval;
        int reconnectMs = SessionController::kReconnectInterval;
    };
    struct Result {
        bool detected = false;
        double detectedSeconds = 0;  // from the silence to the line given up
        bool warned = false;         // the message window told the user
        bool recovered = false;
        double recoveredSeconds = 0;  // from the silence to Ready again
        bool booksEqual = false;
    };

    explicit SilentPeer(Options options) : m_options(std::move(options)) {}

    bool setUp(QString* error) {
        if (!m_server.start(m_options.runtimeDir, {}, error))
            return false;
        if (!m_relay.listen(m_server.port()) || !m_folder.prepare(m_options.runtimeDir) ||
            !m_folder.writeLogin(m_relay.port(), QStringLiteral("DEMO01"))) {
            *error = QStringLiteral("cannot set up the relay and the program folder");
            return false;
        }
        m_run.create(m_folder.path());
        m_run.terminal().session().tmrReConnect().setInterval(m_options.reconnectMs);
        if (!m_run.logOn(QStringLiteral("demo1")) || !m_run.waitReady(30000)) {
            *error = QStringLiteral("the log-on did not complete");
            return false;
        }
        beatAt(m_options.beatMs);
        // A few answered beats first, so the silence starts in the middle of a normal exchange.
        runEvents(m_options.beatMs * 2 + m_options.beatMs / 3);
        return true;
    }

    Result run() {
        Result result;
        QElapsedTimer clock;
        clock.start();
        m_relay.silenceCurrent();
        const int bound = 6 * m_options.beatMs + 5000;
        result.detected = waitUntil([this] { return m_run.terminal().state().ReconnectingFlag; }, bound);
        result.detectedSeconds = double(clock.elapsed()) / 1000.0;
        result.warned = messageText().contains(QStringLiteral("The Network is unstable"));
        result.recovered = m_run.waitReady(3 * m_options.reconnectMs + 30000);
        result.recoveredSeconds = double(clock.elapsed()) / 1000.0;
        result.booksEqual = result.recovered && waitUntil(
                                                    [this] {
            return terminalBook(m_run.terminal()) ==
                   serverBook(m_server.server().desk(), QStringLiteral("DEMO01"));
                                                    },
                                                    10000);
        return result;
    }

private:
    // The beat is set again after each log-on; a shorter one keeps the test short.
    void beatAt(int ms) {
        if (ms != SessionController::kHeartBeatInterval)
            m_run.terminal().session().tmrHeartBeat().setInterval(ms);
    }
    QString messageText() {
        auto* label = m_run.terminal().mainWindow().findChild<QLabel*>(QStringLiteral("txtMsg"));
        return label ? label->text() : QString();
    }

    Options m_options;
    InProcessServer m_server;
    CuttingRelay m_relay;
    ScratchProgramFolder m_folder;
    TerminalRun m_run;
};

}  // namespace qv::e2e
