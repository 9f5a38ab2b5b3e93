// The whole terminal logged on to the demo server, for the end-to-end tests of dealing and orders:
// each test starts its own server (with the arguments it needs) and program folder, logs on through
// the log-on dialog as the user does, and at its end fails on any error box or logged fault.
// Helpers open the deal window from the price window and read the positions and trades back.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "app/terminal.h"
#include "protocol/message_sink.h"
#include "session/msg_sender.h"
#include "shell/grid_view.h"
#include "tests/e2e/demo_server_process.h"

namespace qv::e2e {

inline constexpr int kWaitMs = 20000;

inline bool copyFolder(const QString& from, const QString& to) {
    const QDir source(from);
    if (!source.exists() || !QDir().mkpath(to))
        return false;
    for (const QFileInfo& entry : source.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString target = to + QLatin1Char('/') + entry.fileName();
        if (entry.isDir() ? !copyFolder(entry.filePath(), target) : !QFile::copy(entry.filePath(), target))
            return false;
    }
    return true;
}

inline QString clean(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()))
        .replace(QChar(0), u' ')
        .trimmed();
}

struct PositionRow {
    QString ref;
    QString contract;
    QString side;
    double lots = 0;
};

class TerminalAgainstDemoServer : public ::testing::Test {
protected:
    // Starts the server with the extra arguments and a terminal logged on as the account, in the
    // language of the log-on dialog's option (English when none is named).
    void start(const QStringList& extra, const char* user = "DEMO02", const char* password = "demo2",
               const char* languageOption = nullptr) {
        ASSERT_TRUE(DemoServerProcess::isBuilt())
            << "quorvane-demo-server is not built in " << QV_RUNTIME_DIR;
        ASSERT_TRUE(dir.isValid());
        for (const char* folder : {"lang", "IMG"})
            ASSERT_TRUE(copyFolder(QStringLiteral(QV_RUNTIME_DIR "/") + QLatin1String(folder),
                                   dir.filePath(QLatin1String(folder))));
        port = server.start(0, QStringList{"--seed", "7", "--no-suspend", "--tick-ms", "100"} + extra);
        ASSERT_NE(port, 0) << "the demo server did not report its port";
        QFile login(dir.filePath(QStringLiteral("login.txt")));
        ASSERT_TRUE(login.open(QIODevice::WriteOnly));
        login.write(QStringLiteral("[ConnectSite]\r\nLast=D\r\n[DemoConnectionSettings]\r\nHost=127.0.0.1\r\n"
                                   "Port=%1\r\nConnectThruProxy=0\r\n[ClientLogon]\r\nLogon=%2\r\n")
                        .arg(port)
                        .arg(QLatin1String(user))
                        .toLatin1());
        login.close();
        terminal = std::make_unique<Terminal>(ProgramFolder(dir.path()), QStringLiteral("0.1.0"));
        terminal->start();

        QWidget* dialog = terminal->mainWindow().findChild<QWidget*>(QStringLiteral("frmLogin"));
        ASSERT_NE(dialog, nullptr);
        QTest::keyClicks(dialog->findChild<QLineEdit*>(QStringLiteral("txtPassword")),
                         QLatin1String(password));
        if (languageOption) {
            auto* option = dialog->findChild<QRadioButton*>(QLatin1String(languageOption));
            ASSERT_NE(option, nullptr) << languageOption;
            option->setChecked(true);
        }
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor(
            [this] {
            const SessionState& s = terminal->state();
            return s.LoggedOn && s.InitialLoadDone && !s.ReconnectingFlag;
            },
            kWaitMs));
        ASSERT_EQ(terminal->dealing().state().QuoteState, QuoteMode::Nothing);
    }

    void TearDown() override {
        if (terminal) {
            for (const QMessageBox* box :
                 terminal->mainWindow().findChildren<QMessageBox*>(QStringLiteral("messageBox")))
                EXPECT_FALSE(box->text().startsWith(QStringLiteral("Error Detected")))
                    << box->text().toStdString();
            QFile log(dir.filePath(QStringLiteral("error.log")));
            if (log.open(QIODevice::ReadOnly))
                ADD_FAILURE() << "faults were logged:\n" << log.readAll().toStdString();
        }
        terminal.reset();
        server.stop();
    }

    // A double click on the contract's row of the price window, as the user gives it.
    frmAddTrade* openDealWindow(const QString& contract) {
        Grid& grid = *terminal->priceFeed()->gridPriceFeed();
        for (int row = 1; row < grid.rows(); ++row) {
            if (grid.text(row, 0).trimmed() != contract)
                continue;
            const QPoint p = grid.visualRect(grid.model()->index(row - 1, 1)).center();
            QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, p);
            QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, p);
            return terminal->dealWindow();
        }
        ADD_FAILURE() << "no price row for " << contract.toStdString();
        return nullptr;
    }

    frmAddTrade* requestQuote(const QString& contract, const QString& lots) {
        frmAddTrade* w = openDealWindow(contract);
        if (!w)
            return nullptr;
        EXPECT_TRUE(w->isVisible());
        QTest::keyClicks(w->txtLots(), lots);
        QTest::mouseClick(w->btnRequest(), Qt::LeftButton);
        EXPECT_EQ(w->l_Request, QStringLiteral("A"));
        return w;
    }

    bool waitForQuote(frmAddTrade* w) {
        return QTest::qWaitFor([w] { return w->btnBid()->isEnabled() && !w->lblBid()->text().isEmpty(); },
                               kWaitMs);
    }

    std::vector<PositionRow> positions() {
        RecordTable& t = terminal->trading().OpenPositionTable();
        std::vector<PositionRow> rows;
        for (size_t i = 0; i < t.recordCount(); ++i)
            rows.push_back({clean(t.valueAt(i, t.columnIndex("RefNum")).text()),
                            clean(t.valueAt(i, t.columnIndex("ContractFx")).text()),
                            clean(t.valueAt(i, t.columnIndex("BuySellCode")).text()),
                            t.valueAt(i, t.columnIndex("Lots")).number()});
        return rows;
    }

    size_t tradeCount() { return terminal->trading().ActiveTradeTable().recordCount(); }

    // A copy of the demo contracts file with one text replaced, for the server's --contracts.
    QString contractsWith(const QByteArray& from, const QByteArray& to) {
        QFile catalogue(QStringLiteral(QV_SOURCE_DIR "/assets/demo/contracts.txt"));
        if (!catalogue.open(QIODevice::ReadOnly))
            return {};
        QByteArray contracts = catalogue.readAll();
        if (!contracts.contains(from))
            return {};
        contracts.replace(from, to);
        const QString path = dir.filePath(QStringLiteral("contracts.txt"));
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly))
            return {};
        out.write(contracts);
        return path;
    }

    QTemporaryDir dir;
    DemoServerProcess server;
    quint16 port = 0;
    std::unique_ptr<Terminal> terminal;
};

}  // namespace qv::e2e
