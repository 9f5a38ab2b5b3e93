// The desk in the whole terminal against the demo server: the journal hears the log-on, the account
// bar's total follows the open position grid as live prices move it, the heart-beat is timed, the
// price window's context menu opens a contract's details and its tick chart, grids copy, and the
// layout a user leaves at the disconnect comes back at the next log-on. In English and in
// simplified Chinese; with QV_SCREENSHOT_DIR set, pictures of the main window are kept there.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QLineSeries>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include "app/desk_parts.h"
#include "app/terminal.h"
#include "shell/grid_view.h"
#include "tests/e2e/terminal_test.h"

namespace qv {
namespace {

using namespace e2e;

qint64 centsOf(QString shown) {
    shown.remove(QLatin1Char(','));
    return qRound64(shown.toDouble() * 100);
}

class DeskAgainstDemoServer : public TerminalTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(startServerAndTerminal(demoServerArguments(3, 50), QStringLiteral("DEMO01")));
        if (terminal)
            main().resize(1280, 860);
    }

    DeskParts& desk() { return terminal->desk(); }

    void logOn(const char* language = "optEng") {
        ASSERT_NO_FATAL_FAILURE(logOnAndWaitUntilReady(QStringLiteral("demo1"), language));
        closeBoxes();
    }

    void closeBoxes() {
        for (QMessageBox* box : main().findChildren<QMessageBox*>(QStringLiteral("messageBox")))
            box->close();
    }

    void disconnect() {
        main().menuItem(QStringLiteral("mnuDisconnect"))->trigger();
        ASSERT_TRUE(QTest::qWaitFor([this] { return !ready(); }, kWaitMs));
    }

    QMdiSubWindow* frameOf(QWidget* window) { return qobject_cast<QMdiSubWindow*>(window->parentWidget()); }

    // The floating P&L of every row of the open position grid in cents, once a pass has shown them.
    qint64 positionColumnCents() {
        const Grid& grid = *terminal->openPositions()->gridViewAllOpenPos();
        qint64 sum = 0;
        for (int row = 1; row < grid.rows() - 1; ++row)
            sum += centsOf(grid.text(row, PositionCol::FloatingPL));
        return sum;
    }

    // Right-click on a row of the price window: the menu it opens.
    QMenu* priceMenu(int row) {
        Grid& grid = *terminal->priceFeed()->gridPriceFeed();
        const QPoint at = grid.visualRect(grid.model()->index(row - 1, 1)).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, grid.viewport()->mapToGlobal(at));
        QApplication::sendEvent(grid.viewport(), &event);
        return grid.findChild<QMenu*>(QStringLiteral("mnuTableCommands"));
    }

    void picture(const QString& name) {
        const QString folder = qEnvironmentVariable("QV_SCREENSHOT_DIR");
        if (folder.isEmpty())
            return;
        QTest::qWait(600);  // a chart redraw and a repaint
        QDir().mkpath(folder);
        main().grab().save(QDir(folder).filePath(name));
    }

    // Opens the journal, the details and the chart of the first contract, and checks what they show.
    void openDeskWindows(const QString& detailsCaption, const QString& chartCaption) {
        main().menuItem(QStringLiteral("mnuJournal"))->trigger();
        ASSERT_TRUE(desk().journalWindow->isShown());
        EXPECT_TRUE(main().menuItem(QStringLiteral("mnuJournal"))->isChecked());

        const QString contract = terminal->priceFeed()->gridPriceFeed()->text(1, 0).trimmed();
        QMenu* menu = priceMenu(1);
        ASSERT_NE(menu, nullptr);
        QAction* details = menu->findChild<QAction*>(QStringLiteral("mnuContractDetails"));
        ASSERT_NE(details, nullptr);
        EXPECT_EQ(details->text(), detailsCaption + QStringLiteral("..."));
        details->trigger();
        menu->close();
        frmContractDetails* shown = desk().details->get();
        ASSERT_TRUE(shown && desk().details->isShown());
        EXPECT_EQ(shown->contract(), contract);
        EXPECT_EQ(shown->grdDetails()->text(1, 1), contract);

        menu = priceMenu(1);
        QAction* chart = menu->findChild<QAction*>(QStringLiteral("mnuTickChart"));
        ASSERT_NE(chart, nullptr);
        EXPECT_EQ(chart->text(), chartCaption);
        chart->trigger();
        menu->close();
        frmTickChart* window = desk().charts.value(contract);
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isVisible());
        ASSERT_TRUE(QTest::qWaitFor([window] { return window->bidSeries()->count() >= 3; }, kWaitMs));
        frameOf(shown)->move(560, 20);
        frameOf(window)->setGeometry(600, 300, 560, 330);
        frameOf(desk().journalWindow->get())->setGeometry(0, 420, 590, 230);
    }
};

TEST_F(DeskAgainstDemoServer, JournalBarPriceMenuAndCopyInEnglish) {
    ASSERT_NO_FATAL_FAILURE(logOn());

    // The log-on's note came as a box: the journal has it, and today's file too.
    bool noted = false;
    for (int i = 0; i < desk().journal.count(); ++i)
        noted = noted || (desk().journal.at(i).kind == JournalKind::Box &&
                          desk().journal.at(i).text.contains(QStringLiteral("DEMO site")));
    EXPECT_TRUE(noted);
    EXPECT_TRUE(QFile::exists(desk().journal.dayFile(QDate::currentDate())));

    // The total follows the grid through live prices.
    AccountBar& bar = desk().accountBar;
    EXPECT_EQ(bar.lblConnection()->text(), QStringLiteral("Connected"));
    const Grid& positions = *terminal->openPositions()->gridViewAllOpenPos();
    ASSERT_GT(positions.rows(), 2);
    QSignalSpy passes(&terminal->trading(), &TradingTables::floatingPLRecalculated);
    for (int round = 0; round < 3; ++round) {
        const QString before = positions.text(1, PositionCol::FloatingPL);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
            return passes.count() > 0 && (round == 0 || positions.text(1, PositionCol::FloatingPL) != before);
            },
            kWaitMs));
        bar.tmrAccountBar_Timer();
        EXPECT_EQ(centsOf(bar.lblFloatingPL()->text().section(QStringLiteral(": "), 1)),
                  positionColumnCents())
            << bar.lblFloatingPL()->text().toStdString();
    }

    terminal->session().tmrHeartBeat_Timer();
    ASSERT_TRUE(QTest::qWaitFor([&bar] { return bar.roundTripMs() >= 0; }, kWaitMs));
    EXPECT_TRUE(bar.lblHeartBeat()->text().endsWith(QStringLiteral(" ms")))
        << bar.lblHeartBeat()->text().toStdString();

    ASSERT_NO_FATAL_FAILURE(
        openDeskWindows(QStringLiteral("Contract Details"), QStringLiteral("Tick Chart")));

    // Ctrl+C on the active trade list.
    GridView& trades = *terminal->activeTrades()->gridViewTraders();
    trades.setCurrentCell(1, 0);
    trades.selectRow(0);
    trades.setFocus();
    QTest::keyClick(&trades, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text().section(QLatin1Char('\t'), 0, 0), trades.text(1, 0));
    picture(QStringLiteral("desk_english.png"));
}

TEST_F(DeskAgainstDemoServer, LayoutLeftAtTheDisconnectComesBackAtTheNextLogOn) {
    ASSERT_NO_FATAL_FAILURE(logOn());
    QMdiSubWindow* trades = frameOf(terminal->activeTrades());
    trades->setGeometry(100, 140, 420, 200);
    terminal->activeOrders()->btnClose()->click();
    main().menuItem(QStringLiteral("mnuJournal"))->trigger();
    frameOf(desk().journalWindow->get())->setGeometry(30, 300, 400, 150);
    main().setGeometry(20, 30, 760, 540);  // within the test screen's 800 x 600
    ASSERT_NO_FATAL_FAILURE(disconnect());
    EXPECT_TRUE(QFile::exists(folder.file(QStringLiteral("Layout-DEMO01.ini"))));

    main().setGeometry(0, 0, 700, 500);
    ASSERT_NO_FATAL_FAILURE(logOn());
    EXPECT_EQ(main().geometry(), QRect(20, 30, 760, 540));
    EXPECT_EQ(frameOf(terminal->activeTrades())->geometry(), QRect(100, 140, 420, 200));
    EXPECT_FALSE(frameOf(terminal->activeOrders())->isVisible());
    EXPECT_FALSE(main().menuItem(QStringLiteral("mnuActiveOrder"))->isChecked());
    ASSERT_TRUE(desk().journalWindow->isShown());
    EXPECT_EQ(frameOf(desk().journalWindow->get())->geometry(), QRect(30, 300, 400, 150));
    EXPECT_TRUE(frameOf(terminal->openPositions())->isVisible());

    // The default layout puts the moved window back where it loads.
    main().menuItem(QStringLiteral("mnuDefaultLayout"))->trigger();
    EXPECT_EQ(frameOf(terminal->activeTrades())->pos(), QPoint(0, frmViewTraders::kTop / 15));
}

TEST_F(DeskAgainstDemoServer, EveryCaptionComesFromTheChineseWords) {
    ASSERT_NO_FATAL_FAILURE(logOn("optChi"));
    EXPECT_EQ(main().menuItem(QStringLiteral("mnuJournal"))->text(), QStringLiteral("日志"));
    EXPECT_EQ(main().menuItem(QStringLiteral("mnuDefaultLayout"))->text(), QStringLiteral("恢复默认布局"));
    EXPECT_EQ(desk().accountBar.lblConnection()->text(), QStringLiteral("已连接"));
    EXPECT_TRUE(desk().accountBar.lblFloatingPL()->text().startsWith(QStringLiteral("浮动盈亏: ")));
    ASSERT_NO_FATAL_FAILURE(openDeskWindows(QStringLiteral("合约详情"), QStringLiteral("分笔走势图")));
    QMenu* menu = priceMenu(1);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->findChild<QAction*>(QStringLiteral("mnuCopy"))->text(), QStringLiteral("复制"));
    menu->close();
    EXPECT_EQ(desk().journalWindow->get()->model().headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("内容"));
    picture(QStringLiteral("desk_chinese.png"));
}

}  // namespace
}  // namespace qv
