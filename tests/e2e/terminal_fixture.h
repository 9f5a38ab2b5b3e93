// The whole terminal against the demo server, for the end-to-end tests and the proof programs: the
// server inside this process (so its books can be read directly), a program folder of its own with
// lang/, IMG/ and a login.txt pointing the demo site at a port, and the terminal object built as the
// program builds it, offscreen, logged on through its log-on dialog. Helpers wait for the Ready
// state and compare the terminal's active trade, order and position tables with the server's books
// for the account. Nothing here depends on a test framework, so the proof programs in bench/ use it
// as the tests do.
#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <memory>
#include <set>

#include "app/terminal.h"
#include "demo-server/demo_server.h"

namespace qv::e2e {

// Runs the event loop for a while.
inline void runEvents(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs the event loop until done() holds; false when it did not within ms.
inline bool waitUntil(const std::function<bool()>& done, int ms) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > ms)
            return false;
        runEvents(5);
    }
    return true;
}

inline bool copyTree(const QString& from, const QString& to) {
    const QDir source(from);
    if (!source.exists() || !QDir().mkpath(to))
        return false;
    for (const QFileInfo& entry : source.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString target = to + QLatin1Char('/') + entry.fileName();
        if (entry.isDir() ? !copyTree(entry.filePath(), target) : !QFile::copy(entry.filePath(), target))
            return false;
    }
    return true;
}

inline bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The demo server on the demo data files of the runtime folder, listening on a free loopback port.
class InProcessServer {
public:
    struct Options {
        uint64_t seed = 7;
        int tickMs = 100;
    };

    // runtimeDir holds demo/accounts.txt and demo/contracts.txt.
    bool start(const QString& runtimeDir, Options options, QString* error) {
        demo::ServerOptions server;
        server.port = 0;
        server.seed = options.seed;
        server.tickMs = options.tickMs;
        server.suspensions = false;
        server.accountsPath = runtimeDir + QStringLiteral("/demo/accounts.txt");
        server.contractsPath = runtimeDir + QStringLiteral("/demo/contracts.txt");
        demo::ContractCatalogue catalogue;
        demo::AccountStore accounts;
        if (!catalogue.loadFile(server.contractsPath, error) || !accounts.loadFile(server.accountsPath, error))
            return false;
        m_server = std::make_unique<demo::DemoServer>(server, std::move(catalogue), std::move(accounts));
        m_server->setLogSink([this](const QString& line) { m_log += line + QLatin1Char('\n'); });
        return m_server->start(error);
    }
    demo::DemoServer& server() { return *m_server; }
    quint16 port() const { return m_server->port(); }
    // The server's log lines so far.
    const QString& log() const { return m_log; }

private:
    // Before the server: it logs while it stops, in its destructor.
    QString m_log;
    std::unique_ptr<demo::DemoServer> m_server;
};

// A program folder of its own: the runtime folder's lang/ and IMG/ and a login.txt for the demo
// site at the given port, with the given user as the last one; through the proxy exchange when
// asked (the connection name left to the default).
class ScratchProgramFolder {
public:
    bool prepare(const QString& runtimeDir) {
        return m_dir.isValid() && copyTree(runtimeDir + QStringLiteral("/lang"), file(QStringLiteral("lang"))) &&
               copyTree(runtimeDir + QStringLiteral("/IMG"), file(QStringLiteral("IMG")));
    }
    bool writeLogin(quint16 port, const QString& user, bool throughProxy = false) {
        return writeBytes(file(QStringLiteral("login.txt")),
                          QStringLiteral("[ConnectSite]\r\nLast=D\r\n[DemoConnectionSettings]\r\nHost=127.0.0.1\r\n"
                                         "Port=%1\r\nConnectThruProxy=%2\r\n[ClientLogon]\r\nLogon=%3\r\n")
                              .arg(port)
                              .arg(throughProxy ? 1 : 0)
                              .arg(user)
                              .toLatin1());
    }
    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

// The terminal object, as app/ builds it, in a program folder.
class TerminalRun {
public:
    void create(const QString& folder) {
        m_terminal = std::make_unique<Terminal>(ProgramFolder(folder), QStringLiteral("0.1.0"));
        m_terminal->start();
    }
    void destroy() { m_terminal.reset(); }
    Terminal& terminal() { return *m_terminal; }
    bool exists() const { return m_terminal != nullptr; }

    QWidget* loginDialog() { return m_terminal->mainWindow().findChild<QWidget*>(QStringLiteral("frmLogin")); }

    // Types the password into the log-on dialog (the user name is the one login.txt remembers) and
    // presses OK; false when the dialog is not there. languageOption is the objectName of a
    // language choice ("optChi") or null for the one shown.
    bool logOn(const QString& password, const char* languageOption = nullptr) {
        QWidget* dialog = loginDialog();
        auto* box = dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("txtPassword")) : nullptr;
        auto* ok = dialog ? dialog->findChild<QPushButton*>(QStringLiteral("cmdOK")) : nullptr;
        if (!box || !ok || !ok->isEnabled())
            return false;
        if (languageOption) {
            auto* option = dialog->findChild<QRadioButton*>(QLatin1String(languageOption));
            if (!option)
                return false;
            option->setChecked(true);
        }
        box->setText(password);
        ok->click();
        return true;
    }

    // Logged on, the load complete, no reconnect or reload in progress.
    bool isReady() const {
        const SessionState& s = m_terminal->state();
        return s.LoggedOn && s.InitialLoadDone && !s.ReconnectingFlag &&
               !m_terminal->session().tmrReConnect().isActive();
    }
    bool waitReady(int ms) {
        return waitUntil([this] { return isReady(); }, ms);
    }

    void disconnect() { m_terminal->mainWindow().menuItem(QStringLiteral("mnuDisconnect"))->trigger(); }

private:
    std::unique_ptr<Terminal> m_terminal;
};

// An account's active trades, working orders and open positions as comparable lines.
struct Book {
    std::set<QString> trades;
    std::set<QString> orders;
    std::set<QString> positions;
    bool operator==(const Book&) const = default;
};

inline QString bookLine(std::initializer_list<QString> fields) {
    return QStringList(fields).join(QLatin1Char('|'));
}

inline QString tableText(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())).replace(QChar(0), u' ').trimmed();
}

inline QString amount(double value) {
    return QString::number(value, 'f', 6);
}

// Every row of the terminal's three tables, whatever a window's filter shows.
inline Book terminalBook(Terminal& terminal) {
    Book book;
    const auto rows = [](RecordTable& t, std::set<QString>& out,
                         const std::function<QString(RecordTable&, RecordTable::Slot)>& line) {
        for (RecordTable::Slot s = 0; s < t.slotCount(); ++s)
            if (t.slotLive(s))
                out.insert(line(t, s));
    };
    const auto text = [](RecordTable& t, RecordTable::Slot s, const char* column) {
        return tableText(t.valueOfSlot(s, t.columnIndex(column)).text());
    };
    const auto number = [](RecordTable& t, RecordTable::Slot s, const char* column) {
        return amount(t.valueOfSlot(s, t.columnIndex(column)).number());
    };
    const auto integer = [](RecordTable& t, RecordTable::Slot s, const char* column) {
        return QString::number(t.valueOfSlot(s, t.columnIndex(column)).integer());
    };
    TradingTables& tables = terminal.trading();
    for (const CSTTradeRecord& t : tables.ActiveTradeTable())
        book.trades.insert(bookLine({QString::number(t.TradeNum()), tableText(t.ContractFx()),
                                     tableText(t.BSCode()), amount(t.Lots()), amount(t.Rate())}));
    for (const CSTOrderRecord& o : tables.ActiveOrderTable())
        book.orders.insert(bookLine({QString::number(o.OrderNum()), tableText(o.ContractFx()),
                                     tableText(o.BSCode()), amount(o.Lots()), amount(o.Rate()),
                                     tableText(o.OrderStatus())}));
    rows(tables.OpenPositionTable(), book.positions, [&](RecordTable& t, RecordTable::Slot s) {
        return bookLine({text(t, s, "RefNum"), text(t, s, "ContractFx"), text(t, s, "BuySellCode"),
                         number(t, s, "Lots"), number(t, s, "Rate")});
    });
    return book;
}

// The same lines from the house's books: the lists the server answers the initial load with.
inline Book serverBook(const demo::DealingDesk& desk, const QString& client) {
    Book book;
    const auto side = [](char c) { return QString(QLatin1Char(c)); };
    for (const demo::Trade& t : desk.activeTrades(client))
        book.trades.insert(bookLine({QString::number(t.tradeNum), t.contract.trimmed(), side(t.side),
                                     amount(t.lots), amount(t.rate)}));
    for (const demo::Order& o : desk.activeOrders(client))
        book.orders.insert(bookLine({QString::number(o.orderNum), o.contract.trimmed(), side(o.side),
                                     amount(o.lots), amount(o.rate), o.status.trimmed()}));
    for (const demo::Position& p : desk.openPositions(client))
        book.positions.insert(bookLine({p.refNum.trimmed(), p.contract.trimmed(), side(p.side), amount(p.lots),
                                        amount(p.rate)}));
    return book;
}

// The lines one book has and the other lacks, for a failure message.
inline QString bookDifference(const Book& terminal, const Book& server) {
    QString out;
    const auto diff = [&out](const char* what, const std::set<QString>& a, const std::set<QString>& b) {
        for (const QString& line : a)
            if (!b.count(line))
                out += QStringLiteral("  %1 only in the terminal: %2\n").arg(QLatin1String(what), line);
        for (const QString& line : b)
            if (!a.count(line))
                out += QStringLiteral("  %1 only on the server: %2\n").arg(QLatin1String(what), line);
    };
    diff("trade", terminal.trades, server.trades);
    diff("order", terminal.orders, server.orders);
    diff("position", terminal.positions, server.positions);
    return out;
}

}  // namespace qv::e2e
