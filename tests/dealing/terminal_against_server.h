// The whole terminal logged on to the demo server, for the end-to-end tests of dealing and orders:
// each test starts its own server (with the arguments it needs) and program folder, logs on through
// the log-on dialog as the user does, and at its end fails on any error box or logged fault.
// Helpers open the deal window from the price window and read the positions and trades back.
#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTcpSocket>
#include <QTest>

#include "protocol/message_sink.h"
#include "session/msg_sender.h"
#include "shell/grid_view.h"
#include "tests/common/controls.h"
#include "tests/e2e/terminal_test.h"

namespace qv::e2e {

using qv::testing::control;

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

class TerminalAgainstDemoServer : public TerminalTest {
protected:
    // Starts the server with the extra arguments and a terminal logged on as the account, in the
    // language of the log-on dialog's option (English when none is named).
    void start(const QStringList& extra, const char* user = "DEMO02", const char* password = "demo2",
               const char* languageOption = nullptr) {
        ASSERT_TRUE(DemoServerProcess::isBuilt())
            << "quorvane-demo-server is not built in " << QV_RUNTIME_DIR;
        ASSERT_NO_FATAL_FAILURE(startServer(demoServerArguments(7, 100) + extra, QLatin1String(user)));
        startTerminal();
        ASSERT_NO_FATAL_FAILURE(logOnAndWaitUntilReady(QLatin1String(password), languageOption));
        ASSERT_EQ(terminal->dealing().state().QuoteState, QuoteMode::Nothing);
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
        QTest::keyClicks(control<QLineEdit>(*w, "txtLots"), lots);
        QTest::mouseClick(control<QPushButton>(*w, "btnRequest"), Qt::LeftButton);
        EXPECT_EQ(w->requestState(), RequestState::QuoteAsked);
        return w;
    }

    bool waitForQuote(frmAddTrade* w) {
        return QTest::qWaitFor(
            [w] {
            return control<QPushButton>(*w, "btnBid")->isEnabled() &&
                   !control<QuoteLabel>(*w, "lblBid")->text().isEmpty();
            },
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

    size_t tradeCount() { return terminal->trading().ActiveTradeTable().size(); }

    // A copy of the demo contracts file with one text replaced, for the server's --contracts.
    QString contractsWith(const QByteArray& from, const QByteArray& to) {
        QFile catalogue(QStringLiteral(QV_SOURCE_DIR "/assets/demo/contracts.txt"));
        if (!catalogue.open(QIODevice::ReadOnly))
            return {};
        QByteArray contracts = catalogue.readAll();
        if (!contracts.contains(from))
            return {};
        contracts.replace(from, to);
        const QString path = folder.file(QStringLiteral("contracts.txt"));
        return writeBytes(path, contracts) ? path : QString();
    }
};

}  // namespace qv::e2e
