// The rate monitor list, driven with Qt's event helpers: the tree of pages sorted by text, the
// function keys, Delete, the mouse, drag and drop with the edge auto-scroll, the page display with
// its F-key entries, hiding, and the files written at unload and read at the next load. Bad input:
// junk in the files, a drag onto nothing, keys with no page shown, thousands of contracts.
#include <gtest/gtest.h>

#include <QMdiSubWindow>

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "ratemon_fixture.h"
#include "shell/ini_file.h"

using namespace qv;
using namespace qv::test;

namespace {

class RateMonList : public ::testing::Test {
protected:
    frmRateMonList& list() { return *env.list; }
    QTreeWidget* tree() { return env.list->tvwRateMon(); }

    void key(int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(tree(), Qt::Key(k), modifiers);
    }
    QPoint at(const QString& nodeKey) { return tree()->visualItemRect(list().node(nodeKey)).center(); }
    void click(const QString& nodeKey) {
        QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {}, at(nodeKey));
    }
    // Qt 6.4: the double click reaches the view only after a click on the same point.
    void doubleClick(const QString& nodeKey) {
        click(nodeKey);
        QTest::mouseDClick(tree()->viewport(), Qt::LeftButton, {}, at(nodeKey));
    }
    // A drag from elsewhere (or from the tree) dropped at a point of the tree's viewport.
    void drop(const QString& text, const QPoint& pos) {
        QMimeData data;
        data.setText(text);
        QDragEnterEvent enter(pos, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(tree()->viewport(), &enter);
        QDragMoveEvent move(pos, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(tree()->viewport(), &move);
        QDropEvent dropped(pos, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(tree()->viewport(), &dropped);
    }
    // Moves a contract by selecting it and pressing Ctrl+Fn.
    void moveWithKeys(const QString& code, int page) {
        click(code);
        key(Qt::Key_F1 + page - 1, Qt::ControlModifier);
    }
    QString selected() {
        QTreeWidgetItem* item = list().selectedNode();
        return item ? item->data(0, Qt::UserRole).toString() : QString();
    }
    QString windowSetting(const char* key) {
        clsIniFile ini;
        ini.setFullPath(env.file(QStringLiteral("ZM-DEMO01.ini")));
        ini.setSectionName(QStringLiteral("frmRateMonList"));
        return ini.GetString(QLatin1String(key), QStringLiteral("<none>"));
    }

    RateMonEnv env;
};

TEST_F(RateMonList, AUserWithoutSettingsStartsWithEverythingHiddenOnAnEmptyFirstPage) {
    env.snapshot({"USDJPY", "EURUSD", "GBPUSD"});
    env.loadList();
    EXPECT_EQ(list().windowTitle(), QStringLiteral("Rate Monitor List"));
    ASSERT_EQ(tree()->topLevelItemCount(), 13);
    QStringList pages;
    for (int i = 0; i < 13; ++i)
        pages << tree()->topLevelItem(i)->data(0, Qt::UserRole).toString() + QLatin1Char(' ') +
                     tree()->topLevelItem(i)->text(0);
    EXPECT_EQ(pages.first(), QStringLiteral(".H Hidden"));
    EXPECT_EQ(pages.at(1), QStringLiteral(".P1 Page 1"));
    EXPECT_EQ(pages.last(), QStringLiteral(".P12 Page 12"));
    EXPECT_EQ(env.pageChildren(QStringLiteral(".H")), QStringList({"EURUSD", "GBPUSD", "USDJPY"}));
    EXPECT_EQ(list().currentPage(), QStringLiteral(".P1"));
    EXPECT_EQ(env.monitor.tileCount(), 3);
    EXPECT_EQ(env.visibleTiles(), 0);
    EXPECT_TRUE(env.shownTiles().isEmpty());
    EXPECT_TRUE(list().tmrRedrawTreeView().isActive());
    EXPECT_FALSE(list().Timer1().isActive());
    EXPECT_EQ(list().Timer1().interval(), 50);
    EXPECT_TRUE(env.log.lastLine().isEmpty()) << env.log.lastLine().toStdString();
}

TEST_F(RateMonList, APageShowsItsContractsSortedAndTheFKeysFocusThemInThatOrder) {
    ASSERT_TRUE(env.areaActive);
    env.snapshot({"G", "A", "E", "B"});
    env.loadList();
    for (const char* code : {"G", "A", "E"})
        moveWithKeys(QLatin1String(code), 5);
    EXPECT_EQ(env.pageChildren(QStringLiteral(".P5")), QStringList({"A", "E", "G"}));
    // A move does not display anything by itself.
    EXPECT_EQ(env.visibleTiles(), 0);

    key(Qt::Key_F5, Qt::ShiftModifier);
    EXPECT_EQ(list().currentPage(), QStringLiteral(".P5"));
    EXPECT_EQ(env.shownTiles(), QStringList({"A", "E", "G"}));
    EXPECT_EQ(env.visibleTiles(), 3);
    // The tiles stand in reading order beside the list.
    const QWidget* a = env.monitor.tile("A")->frameWidget();
    const QWidget* e = env.monitor.tile("E")->frameWidget();
    EXPECT_GT(a->x(), list().frameWidget()->geometry().right());
    EXPECT_EQ(e->x(), a->geometry().right() + 1);

    key(Qt::Key_F1);
    EXPECT_EQ(env.area.activeSubWindow(), env.monitor.tile("A")->frameWidget());
    EXPECT_TRUE(env.monitor.tile("A")->txtLots()->hasFocus());
    // The keypad "/" brings the focus back to the list.
    key(Qt::Key_Slash, Qt::KeypadModifier);
    EXPECT_EQ(env.area.activeSubWindow(), list().frameWidget());
    EXPECT_TRUE(tree()->hasFocus());
    key(Qt::Key_F3);
    EXPECT_EQ(env.area.activeSubWindow(), env.monitor.tile("G")->frameWidget());
    key(Qt::Key_Slash, Qt::KeypadModifier);
    key(Qt::Key_F4);  // no fourth tile: the list keeps the focus
    EXPECT_EQ(env.area.activeSubWindow(), list().frameWidget());
}

// The price window stands right beside the list: the tiles take the free places around it and
// cover none of its prices.
TEST_F(RateMonList, TilesCoverNoPriceWhereTheAreaHasRoom) {
    ASSERT_TRUE(env.areaActive);
    env.snapshot({"A", "B", "C", "D", "E"});
    env.loadList();
    for (const char* code : {"A", "B", "C", "D", "E"})
        moveWithKeys(QLatin1String(code), 4);
    auto* prices = new QWidget;
    prices->setObjectName(QStringLiteral("frmPriceFeed"));
    QMdiSubWindow* priceFrame = env.area.addSubWindow(prices);
    priceFrame->setGeometry(list().frameWidget()->geometry().right() + 20, 0, 420, 260);
    priceFrame->show();

    key(Qt::Key_F4, Qt::ShiftModifier);
    ASSERT_EQ(env.visibleTiles(), 5);
    const QRect area = env.area.viewport()->rect();
    for (const char* code : {"A", "B", "C", "D", "E"}) {
        const QRect tile = env.monitor.tile(code)->frameWidget()->geometry();
        EXPECT_FALSE(tile.intersects(priceFrame->geometry())) << code;
        EXPECT_FALSE(tile.intersects(list().frameWidget()->geometry())) << code;
        EXPECT_TRUE(area.contains(tile)) << code;
    }
}

TEST_F(RateMonList, CtrlFnAndDeleteMoveTheSelectedContractAndSelectTheFormerPagesFirstChild) {
    env.writeFile(QStringLiteral("QV-RateMonitor-DEMO01.ini"),
                  "[C]\r\nVirtualPage=.P12\r\n[A]\r\nVirtualPage=.P12\r\n[B]\r\nVirtualPage=.P2\r\n");
    env.snapshot({"C", "A", "B"});
    env.loadList();
    EXPECT_EQ(env.pageChildren(QStringLiteral(".P12")), QStringList({"A", "C"}));

    // Ctrl+F12 on a contract of page 12 leaves it there and selects the page's first child.
    moveWithKeys(QStringLiteral("C"), 12);
    EXPECT_EQ(env.pageChildren(QStringLiteral(".P12")), QStringList({"A", "C"}));
    EXPECT_EQ(selected(), QStringLiteral("A"));
    EXPECT_EQ(env.monitor.pageOf("C"), QStringLiteral(".P12"));

    // Delete on a page node does nothing; on a contract it goes to the hidden page.
    click(QStringLiteral(".P12"));
    key(Qt::Key_Delete);
    EXPECT_EQ(env.pageChildren(QStringLiteral(".P12")), QStringList({"A", "C"}));
    click(QStringLiteral("B"));
    key(Qt::Key_Delete);
    EXPECT_EQ(env.pageChildren(QStringLiteral(".H")), QStringList({"B"}));
    EXPECT_EQ(env.monitor.pageOf("B"), QStringLiteral(".H"));
    // Page 2 has no child left: the page itself is selected.
    EXPECT_EQ(selected(), QStringLiteral(".P2"));

    // Ctrl+Fn with a page selected moves nothing.
    key(Qt::Key_F3, Qt::ControlModifier);
    EXPECT_TRUE(env.pageChildren(QStringLiteral(".P3")).isEmpty());
}

TEST_F(RateMonList, ShiftFnAndADoubleClickShowAPageAClickOnlyChoosesIt) {
    env.writeFile(
        QStringLiteral("QV-RateMonitor-DEMO01.ini"),
        "[EURUSD]\r\nVirtualPage=.P12\r\n[GBPUSD]\r\nVirtualPage=.P3\r\n[USDJPY]\r\nVirtualPage=.H\r\n");
    env.snapshot({"EURUSD", "GBPUSD", "USDJPY"});
    env.loadList();
    key(Qt::Key_F12, Qt::ShiftModifier);
    EXPECT_EQ(list().currentPage(), QStringLiteral(".P12"));
    EXPECT_EQ(env.shownTiles(), QStringList({"EURUSD"}));

    click(QStringLiteral(".P3"));
    EXPECT_EQ(list().currentPage(), QStringLiteral(".P3"));
    EXPECT_EQ(env.shownTiles(), QStringList({"EURUSD"}));
    // A click on a contract changes nothing.
    click(QStringLiteral("EURUSD"));
    EXPECT_EQ(list().currentPage(), QStringLiteral(".P3"));

    doubleClick(QStringLiteral(".P3"));
    EXPECT_EQ(env.shownTiles(), QStringList({"GBPUSD"}));
    EXPECT_EQ(env.visibleTiles(), 1);
    // The hidden page is never shown by a double click, nor is a contract's page.
    doubleClick(QStringLiteral(".H"));
    EXPECT_EQ(env.shownTiles(), QStringList({"GBPUSD"}));
    doubleClick(QStringLiteral("EURUSD"));
    EXPECT_EQ(env.shownTiles(), QStringList({"GBPUSD"}));

    // A press on no node leaves nothing selected.
    QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {}, QPoint(5, tree()->viewport()->height() - 3));
    EXPECT_TRUE(selected().isEmpty());
}

TEST_F(RateMonList, DragAndDropMovesToThePageUnderThePointer) {
    env.writeFile(QStringLiteral("QV-RateMonitor-DEMO01.ini"),
                  "[EURUSD]\r\nVirtualPage=.P5\r\n[GBPUSD]\r\nVirtualPage=.P1\r\n");
    env.snapshot({"EURUSD", "GBPUSD", "USDJPY"});
    env.loadList();

    // The drag carries the selected node's key.
    click(QStringLiteral("USDJPY"));
    std::unique_ptr<QMimeData> data(list().dragData());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->text(), QStringLiteral("USDJPY"));

    // Dropped on a contract of page 5: to page 5.
    drop(QStringLiteral("USDJPY"), at(QStringLiteral("EURUSD")));
    EXPECT_EQ(env.pageChildren(QStringLiteral(".P5")), QStringList({"EURUSD", "USDJPY"}));
    EXPECT_EQ(env.monitor.pageOf("USDJPY"), QStringLiteral(".P5"));
    // Dropped on a page node: to that page.
    drop(QStringLiteral("USDJPY"), at(QStringLiteral(".P7")));
    EXPECT_EQ(env.pageChildren(QStringLiteral(".P7")), QStringList({"USDJPY"}));

    // A page dragged anywhere, a text that names no contract, a drop onto no node: nothing moves.
    const QStringList before = env.pageChildren(QStringLiteral(".P1")) +
                               env.pageChildren(QStringLiteral(".P5")) +
                               env.pageChildren(QStringLiteral(".P7"));
    drop(QStringLiteral(".P1"), at(QStringLiteral(".P7")));
    drop(QStringLiteral("NOSUCH"), at(QStringLiteral(".P7")));
    drop(QStringLiteral("GBPUSD"), QPoint(5, tree()->viewport()->height() - 3));
    EXPECT_EQ(env.pageChildren(QStringLiteral(".P1")) + env.pageChildren(QStringLiteral(".P5")) +
                  env.pageChildren(QStringLiteral(".P7")),
              before);
    EXPECT_EQ(tree()->topLevelItemCount(), 13);
    EXPECT_TRUE(env.log.lastLine().isEmpty()) << env.log.lastLine().toStdString();
}

TEST_F(RateMonList, DraggingNearAnEdgeScrollsTheTreeALineEachTick) {
    std::vector<std::string> codes;
    for (int i = 0; i < 60; ++i)
        codes.push_back("C" + std::to_string(100 + i));
    env.snapshot(codes);
    env.loadList();
    QScrollBar* bar = tree()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);

    QMimeData data;
    data.setText(QStringLiteral("C100"));
    const auto dragOver = [&](int treeY) {
        const QPoint pos = tree()->viewport()->mapFrom(tree(), QPoint(10, treeY));
        QDragEnterEvent enter(pos, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(tree()->viewport(), &enter);
        QDragMoveEvent move(pos, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(tree()->viewport(), &move);
    };
    // Bottom zone: the last 200 twips (13 pixels) of the tree.
    dragOver(tree()->height() - 5);
    EXPECT_TRUE(list().Timer1().isActive());
    EXPECT_EQ(list().scrollDirection(), 1);
    const int top = bar->value();
    list().Timer1_Timer();
    list().Timer1_Timer();
    EXPECT_EQ(bar->value(), top + 2 * bar->singleStep());
    // Top zone: the first 100 twips (6 pixels).
    dragOver(3);
    EXPECT_EQ(list().scrollDirection(), -1);
    list().Timer1_Timer();
    EXPECT_EQ(bar->value(), top + bar->singleStep());
    // Between the zones the scrolling stops.
    dragOver(tree()->height() / 2);
    EXPECT_FALSE(list().Timer1().isActive());

    // The node under the pointer is marked; the redraw tick whitens the tree again.
    QTreeWidgetItem* under =
        tree()->itemAt(tree()->viewport()->mapFrom(tree(), QPoint(10, tree()->height() / 2)));
    ASSERT_NE(under, nullptr);
    EXPECT_NE(under->background(0).color(), QColor(Qt::white));
    EXPECT_NE(under->background(0).style(), Qt::NoBrush);
    list().tmrRedrawTreeView_Timer();
    for (QTreeWidgetItemIterator it(tree()); *it; ++it)
        EXPECT_EQ((*it)->background(0).color(), QColor(Qt::white));
}

TEST_F(RateMonList, EveryKeyIsConsumedAndKeysWithNothingToDoChangeNothing) {
    env.snapshot({"EURUSD", "GBPUSD"});
    env.loadList();
    click(QStringLiteral("EURUSD"));
    // The tree would move its current node; it never sees the key.
    key(Qt::Key_Down);
    key(Qt::Key_End);
    EXPECT_EQ(selected(), QStringLiteral("EURUSD"));
    // Nor would it unfold a folded page.
    tree()->collapseItem(list().node(QStringLiteral(".P2")));
    click(QStringLiteral(".P2"));
    for (const int k : {int(Qt::Key_Asterisk), int(Qt::Key_Plus), int(Qt::Key_Right)})
        key(k, Qt::KeypadModifier);
    EXPECT_FALSE(list().node(QStringLiteral(".P2"))->isExpanded());

    // Nothing selected, no tile under any key, a page with nothing on it.
    QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {}, QPoint(5, tree()->viewport()->height() - 3));
    for (int k = Qt::Key_F1; k <= Qt::Key_F12; ++k) {
        key(k);
        key(k, Qt::ControlModifier);
        key(k, Qt::ControlModifier | Qt::ShiftModifier);
    }
    key(Qt::Key_Delete);
    EXPECT_EQ(env.pageChildren(QStringLiteral(".H")), QStringList({"EURUSD", "GBPUSD"}));
    list().setCurrentPage(QStringLiteral(".P99"));
    list().cmdShow_Click();
    key(Qt::Key_F1);
    EXPECT_EQ(env.visibleTiles(), 0);
    EXPECT_TRUE(env.log.lastLine().isEmpty()) << env.log.lastLine().toStdString();
}

TEST_F(RateMonList, UnloadWritesThePagesAndThePlaceWhichTheNextLoadRestores) {
    env.snapshot({"EURUSD", "GBPUSD", "USDJPY"});
    env.loadList();
    QSignalSpy menu(&list(), &frmRateMonList::menuEntryEnabled);
    moveWithKeys(QStringLiteral("GBPUSD"), 3);
    moveWithKeys(QStringLiteral("EURUSD"), 3);
    key(Qt::Key_F3, Qt::ShiftModifier);
    list().frameWidget()->move(30, 45);
    env.unloadList();
    EXPECT_EQ(menu.count(), 1);
    EXPECT_EQ(env.monitor.tileCount(), 0);
    EXPECT_TRUE(env.area.subWindowList().isEmpty());

    EXPECT_EQ(env.readFile(QStringLiteral("QV-RateMonitor-DEMO01.ini")).toStdString(),
              "[EURUSD]\r\nVirtualPage=.P3\r\n[GBPUSD]\r\nVirtualPage=.P3\r\n[USDJPY]\r\nVirtualPage=.H\r\n");
    EXPECT_EQ(windowSetting("Left"), QStringLiteral("450"));
    EXPECT_EQ(windowSetting("Top"), QStringLiteral("675"));
    EXPECT_EQ(windowSetting("Width"), QStringLiteral("2850"));
    EXPECT_EQ(windowSetting("Height"), QStringLiteral("8220"));
    EXPECT_EQ(windowSetting("OnScreen"), QStringLiteral("True"));
    EXPECT_EQ(windowSetting("ShowPage"), QStringLiteral(".P3"));

    // The next log-on files the contracts from what was written, and the list opens where it was.
    env.market.clearPrices();
    env.snapshot({"EURUSD", "GBPUSD", "USDJPY"});
    env.loadList();
    EXPECT_EQ(list().currentPage(), QStringLiteral(".P3"));
    EXPECT_EQ(env.shownTiles(), QStringList({"EURUSD", "GBPUSD"}));
    EXPECT_EQ(list().frameWidget()->pos(), QPoint(30, 45));
    EXPECT_EQ(list().frameWidget()->size(), QSize(190, 548));
}

TEST_F(RateMonList, ClosingAfterShowingTheHiddenPageWritesNoShowPage) {
    env.writeFile(QStringLiteral("QV-DEMO01.ini"), "[frmRateMonList]\r\nShowPage=.H\r\n");
    env.snapshot({"EURUSD"});
    env.loadList();
    // A deployment's preset is honoured when the terminal has written nothing yet.
    EXPECT_EQ(list().currentPage(), QStringLiteral(".H"));
    EXPECT_EQ(env.shownTiles(), QStringList({"EURUSD"}));
    list().cmdHide_Click();
    env.unloadList();
    EXPECT_EQ(windowSetting("ShowPage"), QStringLiteral("<none>"));
    EXPECT_EQ(windowSetting("OnScreen"), QStringLiteral("False"));
}

TEST_F(RateMonList, HideGivesTheMenuEntryBackAndKeepsTheTiles) {
    env.writeFile(QStringLiteral("QV-RateMonitor-DEMO01.ini"), "[EURUSD]\r\nVirtualPage=.P1\r\n");
    env.snapshot({"EURUSD"});
    env.loadList();
    QSignalSpy menu(&list(), &frmRateMonList::menuEntryEnabled);
    auto* hide = list().findChild<QPushButton*>(QStringLiteral("cmdHide"));
    ASSERT_NE(hide, nullptr);
    EXPECT_EQ(hide->text(), QStringLiteral("Hide"));
    QTest::mouseClick(hide, Qt::LeftButton);
    EXPECT_EQ(menu.count(), 1);
    EXPECT_FALSE(list().frameWidget()->isVisible());
    EXPECT_EQ(env.visibleTiles(), 1);
    // The tiles still follow the prices.
    env.update({.code = "EURUSD", .bid = 1.2501, .ask = 1.2504});
    EXPECT_EQ(labelText(env.monitor.tile("EURUSD"), "lblBuyTail"), QStringLiteral("04"));
}

TEST_F(RateMonList, JunkInTheFilesIsLoggedAndLosesNothingElse) {
    env.writeFile(QStringLiteral("QV-RateMonitor-DEMO01.ini"),
                  "garbage\r\n[EURUSD]\r\nVirtualPage=.P13\r\n[[GBPUSD\r\nVirtualPage=.P2\r\n"
                  "[USDJPY]\r\nVirtualPage=\r\n[AUDUSD]\r\nVirtualPage=.P4\r\n\x01\x02\xff\r\n");
    env.writeFile(QStringLiteral("ZM-DEMO01.ini"),
                  "[frmRateMonList]\r\nLeft=-5000\r\nTop=banana\r\nShowPage=.P77\r\n");
    env.snapshot({"EURUSD", "GBPUSD", "USDJPY", "AUDUSD"});
    env.loadList();
    // Unknown pages go to the hidden page with a line in the log; the others stand where they were.
    EXPECT_EQ(env.pageChildren(QStringLiteral(".H")), QStringList({"EURUSD", "GBPUSD", "USDJPY"}));
    EXPECT_EQ(env.pageChildren(QStringLiteral(".P4")), QStringList({"AUDUSD"}));
    EXPECT_TRUE(env.log.lastLine().contains(QStringLiteral("Form_Load"))) << env.log.lastLine().toStdString();
    EXPECT_TRUE(env.log.lastLine().contains(QStringLiteral("frmRateMonList")));
    EXPECT_EQ(list().currentPage(), QStringLiteral(".P1"));
    EXPECT_EQ(list().frameWidget()->pos(), QPoint(0, 0));
    EXPECT_TRUE(env.boxes.shown().empty());

    env.unloadList();
    const QByteArray written = env.readFile(QStringLiteral("QV-RateMonitor-DEMO01.ini"));
    EXPECT_TRUE(written.startsWith("garbage\r\n")) << written.toStdString();
    EXPECT_TRUE(written.contains("[AUDUSD]\r\nVirtualPage=.P4\r\n"));
    EXPECT_TRUE(written.contains("\x01\x02\xff"));
}

// A stored page that names no page puts its contract on the hidden page, but the stored text stays
// in the file as it was (a long one not cut to the 255 characters a read returns) until the user
// moves that contract.
TEST_F(RateMonList, AStoredPageThatNamesNoPageStaysInTheFileUntilTheContractIsMoved) {
    const QByteArray longValue(300, 'z');
    const QByteArray stored =
        "[EURUSD]\r\nVirtualPage=.P13\r\n[GBPUSD]\r\nVirtualPage=p2\r\n"
        "[AUDUSD]\r\nVirtualPage=" +
        longValue + "\r\n[USDJPY]\r\nVirtualPage=.P0\r\n";
    env.writeFile(QStringLiteral("QV-RateMonitor-DEMO01.ini"), stored);
    env.snapshot({"EURUSD", "GBPUSD", "AUDUSD", "USDJPY"});
    for (int load = 1; load <= 2; ++load) {
        SCOPED_TRACE(load);
        env.loadList();
        EXPECT_EQ(env.pageChildren(QStringLiteral(".H")),
                  QStringList({"AUDUSD", "EURUSD", "GBPUSD", "USDJPY"}));
        EXPECT_TRUE(env.log.lastLine().contains(QStringLiteral("Form_Load")));
        env.unloadList();
        EXPECT_EQ(env.readFile(QStringLiteral("QV-RateMonitor-DEMO01.ini")).toStdString(),
                  stored.toStdString());
    }

    env.loadList();
    moveWithKeys(QStringLiteral("USDJPY"), 4);
    click(QStringLiteral("EURUSD"));
    key(Qt::Key_Delete);
    env.unloadList();
    EXPECT_EQ(env.readFile(QStringLiteral("QV-RateMonitor-DEMO01.ini")).toStdString(),
              "[EURUSD]\r\nVirtualPage=.H\r\n[GBPUSD]\r\nVirtualPage=p2\r\n[AUDUSD]\r\nVirtualPage=" +
                  longValue.toStdString() + "\r\n[USDJPY]\r\nVirtualPage=.P4\r\n");
}

TEST_F(RateMonList, ThousandsOfContractsLoadAndShowAPage) {
    std::vector<std::string> codes;
    QByteArray file;
    for (int i = 0; i < 2000; ++i) {
        codes.push_back("K" + std::to_string(20000 - i));
        file += "[" + QByteArray::fromStdString(codes.back()) +
                "]\r\nVirtualPage=" + ratePageKey(1 + i % 12).toLatin1() + "\r\n";
    }
    env.writeFile(QStringLiteral("QV-RateMonitor-DEMO01.ini"), file);
    env.snapshot(codes);
    QElapsedTimer timer;
    timer.start();
    env.loadList();
    const qint64 loadMs = timer.elapsed();
    EXPECT_EQ(env.monitor.tileCount(), 2000);
    const QStringList page1 = env.pageChildren(QStringLiteral(".P1"));
    ASSERT_EQ(page1.size(), 167);
    QStringList sorted = page1;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(page1, sorted);
    EXPECT_EQ(env.shownTiles(), page1);
    // Only the tiles shown stand in the main window's area.
    EXPECT_EQ(env.area.subWindowList().size(), 168);
    RecordProperty("load_ms", static_cast<int>(loadMs));
    EXPECT_LT(loadMs, 10000);
    QCoreApplication::processEvents();
}

}  // namespace
