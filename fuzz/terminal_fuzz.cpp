// The whole terminal's receive path: arbitrary bytes, as the server would send them, through the
// framer, AnalyzeData and every handler the terminal registers, with its tables, dictionaries and
// windows live. The terminal is built as the program builds it (offscreen), logged on once to an
// in-process demo server through the log-on dialog, with the price, list, order, enquiry, rate
// monitor, password and deal windows open; each input is then fed to its framer from a clean
// header. Whatever the bytes say, the terminal must not crash; an input that ends its session (a
// refused log-on, a closed link) is followed by a fresh log-on before the next.
//
// The first byte is the read size (0: the whole input in one read, else that many bytes times 3);
// the rest is the server's byte stream.
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <cstdlib>
#include <memory>
#include <set>

#include "account/web_engine_setup.h"
#include "app/terminal.h"
#include "demo-server/demo_server.h"
#include "fuzz/fuzz_support.h"

namespace {

constexpr int kLogOnWaitMs = 20000;

// Runs the event loop until the condition holds or the time is up.
template <typename Condition>
bool waitFor(Condition condition, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

bool copyFolder(const QString& from, const QString& to) {
    QDir().mkpath(to);
    for (const QFileInfo& entry : QDir(from).entryInfoList(QDir::Files)) {
        if (!QFile::copy(entry.filePath(), to + QLatin1Char('/') + entry.fileName()))
            return false;
    }
    return true;
}

class Harness {
public:
    Harness() {
        QString error;
        qv::demo::ContractCatalogue catalogue;
        qv::demo::AccountStore accounts;
        if (!catalogue.loadFile(QStringLiteral(QV_SOURCE_DIR "/assets/demo/contracts.txt"), &error) ||
            !accounts.loadFile(QStringLiteral(QV_SOURCE_DIR "/assets/demo/accounts.txt"), &error))
            qv::fuzz::fail("cannot read the demo data:", error);
        qv::demo::ServerOptions options;
        options.port = 0;
        options.seed = 7;
        options.suspensions = false;
        m_server = std::make_unique<qv::demo::DemoServer>(options, std::move(catalogue), std::move(accounts));
        m_server->setLogSink([](const QString&) {});
        if (!m_server->start(&error))
            qv::fuzz::fail("the demo server did not start:", error);
        // Prices move only when an input says so; the link stays quiet between inputs.
        m_server->pausePrices();

        const QString home = qv::fuzz::scratchFolder() + QStringLiteral("/terminal");
        for (const char* sub : {"lang", "IMG"})
            qv::fuzz::check(copyFolder(QStringLiteral(QV_SOURCE_DIR "/assets/") + QLatin1String(sub),
                                       home + QLatin1Char('/') + QLatin1String(sub)),
                            "cannot copy the assets");
        qv::fuzz::writeFile(home + QStringLiteral("/login.txt"),
                            QStringLiteral("[ConnectSite]\r\nLast=D\r\n[DemoConnectionSettings]\r\nHost=127.0.0.1\r\n"
                                           "Port=%1\r\nConnectThruProxy=0\r\n[ClientLogon]\r\nLogon=DEMO01\r\n")
                                .arg(m_server->port())
                                .toLatin1());
        m_terminal = std::make_unique<qv::Terminal>(qv::ProgramFolder(home), QStringLiteral("0.1.0"));
        m_terminal->start();
        logOn();
    }

    void feed(const uint8_t* data, size_t size, size_t chunk) {
        if (!ready())
            logOn();
        qv::ReceiveFramer& framer = m_terminal->framer();
        framer.reset(qv::ReceiveFramer::kExpectHeader);
        if (!m_reportPath.isEmpty())
            m_idCounter.reset(qv::ReceiveFramer::kExpectHeader);
        for (size_t pos = 0; pos < size; pos += chunk) {
            const qv::ByteSpan piece(data + pos, std::min(chunk, size - pos));
            if (!m_reportPath.isEmpty())
                m_idCounter.feed(piece);
            framer.feed(piece);
        }
        // What the server itself sends next starts on a header again.
        framer.reset(qv::ReceiveFramer::kExpectHeader);
        QCoreApplication::processEvents();
        if (++m_inputs % 256 == 0)
            closeBoxes();
    }

    // Which identifiers with a handler the inputs delivered whole, for scripts/fuzz (QV_FUZZ_REPORT
    // names the file): a framer of its own sees the same bytes the terminal's does.
    void writeReport() const {
        if (m_reportPath.isEmpty())
            return;
        std::vector<int16_t> registered;
        for (int id = 0; id < 32768; ++id)
            if (m_terminal->dispatcher().handles(static_cast<int16_t>(id)))
                registered.push_back(static_cast<int16_t>(id));
        QStringList reached, missed;
        for (const int16_t id : registered)
            (m_delivered.count(id) ? reached : missed).push_back(QString::number(id));
        QFile file(m_reportPath);
        if (!file.open(QIODevice::WriteOnly))
            return;
        file.write(QStringLiteral("handlers_reached: %1/%2 log_ons: %3\nnot reached: %4\n")
                       .arg(reached.size())
                       .arg(registered.size())
                       .arg(m_logOns)
                       .arg(missed.join(QLatin1Char(' ')))
                       .toUtf8());
    }

private:
    bool ready() const {
        const qv::SessionState& s = m_terminal->state();
        return s.LoggedOn && s.InitialLoadDone && !s.ReconnectingFlag && m_terminal->connected();
    }

    // Every box the inputs raised goes, so none stands over the dialog or piles up.
    void closeBoxes() {
        for (QMessageBox* box : m_terminal->mainWindow().findChildren<QMessageBox*>())
            box->done(QMessageBox::Ok);
    }

    void logOn() {
        // A reconnect under way is left to finish on its own.
        if (m_terminal->state().LoggedOn && waitFor([this] { return ready(); }, 3000)) {
            openWindows();
            return;
        }
        closeBoxes();
        frmMain& main = m_terminal->mainWindow();
        emit main.mnuDisconnect_Click();
        emit main.mnuLogin_Click();
        auto* dialog = main.findChild<QWidget*>(QStringLiteral("frmLogin"));
        auto* password = dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("txtPassword")) : nullptr;
        auto* ok = dialog ? dialog->findChild<QPushButton*>(QStringLiteral("cmdOK")) : nullptr;
        qv::fuzz::check(password && ok, "no log-on dialog");
        password->setText(QStringLiteral("demo1"));
        ok->click();
        if (!waitFor([this] { return ready(); }, kLogOnWaitMs))
            qv::fuzz::fail("the terminal did not log on to the demo server");
        openWindows();
        ++m_logOns;
    }

    // The windows the handlers of the steady state update, as the user opens them.
    void openWindows() {
        frmMain& main = m_terminal->mainWindow();
        emit main.mnuRatePrice_Click();
        emit main.mnuActiveTrade_Click();
        emit main.mnuInactiveTrade_Click();
        emit main.mnuActiveOrder_Click();
        emit main.mnuViewInactiveOrders_Click();
        emit main.mnuOpenPos_Click();
        emit main.mnuClientEnquiry_Click();
        emit main.mnuRateMonitorMaster_Click();
        emit main.mnuChangePassword_Click();
        emit main.mnuAddNewOrder_Click();
        if (auto* prices = m_terminal->priceFeed())
            emit prices->priceDoubleClicked(1, 1);  // the deal window for the first contract
        QCoreApplication::processEvents();
    }

    const QString m_reportPath = qEnvironmentVariable("QV_FUZZ_REPORT");
    qv::ReceiveFramer m_idCounter{{.onMessage = [this](uint32_t, int16_t id, qv::ByteSpan) { m_delivered.insert(id); }}};
    std::set<int16_t> m_delivered;
    std::unique_ptr<qv::demo::DemoServer> m_server;
    std::unique_ptr<qv::Terminal> m_terminal;
    uint64_t m_inputs = 0;
    int m_logOns = 0;
};

Harness* harness = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char*** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qv::fuzz::quietQt();
    qv::prepareEmbeddedBrowser();
    // Qt gets the program name only: libFuzzer's options are not Qt's.
    static int qtArgc = 1;
    static char* qtArgv[] = {(*argv)[0], nullptr};
    // The application, the terminal and the server live until the process ends and are never
    // destroyed: taken down among the exit handlers, their windows would reach Qt's thread storage
    // after it has gone. They stay reachable, so the leak check does not count them.
    new QApplication(qtArgc, qtArgv);
    harness = new Harness;
    std::atexit([] { harness->writeReport(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const size_t chunk = data[0] == 0 ? size : static_cast<size_t>(data[0]) * 3;
    harness->feed(data + 1, size - 1, chunk);
    return 0;
}
