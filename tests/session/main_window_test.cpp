/*
 * Checks the shell's main window and its helper windows. The first group covers frmMain: its title
 * and start placement, the order and visibility of its menu entries, and which entries
 * setMenuState enables in each session state. It also covers how view and login commands tick
 * their entries, and how captions, the status line and the connection tip are taken from a
 * WordDict. The rest checks the twip-to-pixel conversion, the message window that keeps one text,
 * the loading window's arrow timer, and modCloseBtn, which can make a sub-window refuse every
 * close but its own.
 */
#include <gtest/gtest.h>

#include <QScreen>

#include <QCloseEvent>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>

#include "shell/close_box.h"
#include "shell/loading_window.h"
#include "shell/main_window.h"
#include "shell/msgbox_window.h"
#include "shell/units.h"
#include "tests/common/error_env.h"

namespace qv {
namespace {

// Dereferences what menuItem returns without a check, so every name passed here must be one of the
// entries listed in the start-state test.
bool enabled(const frmMain& main, const char* name) {
    return main.menuItem(QLatin1String(name))->isEnabled();
}

TEST(MainWindow, TitleSizeAndStartState) {
    frmMain main(QStringLiteral("2.1.7"), QString());
    EXPECT_EQ(main.windowTitle(), QStringLiteral("OSMERIA Forex DEMO Platform - Quorvane Version 2.1.7"));
    // It opens maximised, its normal place within the screen (smaller than the designed 1027 x 740).
    EXPECT_TRUE(main.windowState().testFlag(Qt::WindowMaximized));
    // A maximised window must still fit inside the screen's available area, which is why the
    // designed 1027 x 740 is not expected here.
    EXPECT_TRUE(main.screen()->availableGeometry().contains(main.geometry()));
    EXPECT_EQ(main.statusBar()->objectName(), QStringLiteral("sbrStatus"));
    EXPECT_EQ(main.connectionPicture(), frmMain::kPictureDisconnected);
    // These three are built but hidden; they still appear in menuNames below, so hiding an entry
    // does not remove it.
    for (const char* hidden : {"mnuNews", "mnuChart", "mnuRefreshPL"})
        EXPECT_FALSE(main.menuItem(QLatin1String(hidden))->isVisible()) << hidden;
    // The rate monitor entry starts disabled and is only switched on by the Ready state, as a
    // later test shows.
    EXPECT_FALSE(enabled(main, "mnuRateMonitorMaster"));
    const QStringList expected = {"mnuConnect",
                                  "mnuLogin",
                                  "mnuDisconnect",
                                  "mnuRate",
                                  "mnuRatePrice",
                                  "mnuRateMonitorMaster",
                                  "mnuView",
                                  "mnuActiveTrade",
                                  "mnuInactiveTrade",
                                  "mnuActiveOrder",
                                  "mnuViewInactiveOrders",
                                  "mnuOpenPos",
                                  "mnuAddNewOrder",
                                  "mnuRefreshPL",
                                  "mnuClientEnquiry",
                                  "mnuChangePassword",
                                  "mnuNews",
                                  "mnuChart"};
    // menuNames gives the entries in this fixed order, hidden ones included, so adding or moving
    // an entry changes this list.
    EXPECT_EQ(main.menuNames(), expected);
    // In a Qt action text "&&" shows a single ampersand, while a lone "&" would turn the next
    // letter into a mnemonic.
    EXPECT_EQ(main.menuItem(QStringLiteral("mnuRefreshPL"))->text(), QStringLiteral("Refresh Floating P&&L"));
}

// The designed place where the screen holds it; otherwise maximised, and never beyond the screen
// (1600 x 1000 at a scale factor of 1.5 is 1067 x 667 of these pixels).
TEST(MainWindow, PlacedAsDesignedOnlyWhereTheScreenHoldsIt) {
    struct Case {
        QRect available;
        bool maximised;
    };
    // Worked cases: 1600 x 1000 holds 1027 x 740, so the window keeps its designed size. 1067 x
    // 667 and 1000 x 800 are each too small in at least one direction, so the window is maximised.
    // A screen placed at x = 1600 holds the window, so it is placed inside that area rather than
    // at the origin.
    const Case cases[] = {{{0, 0, 1600, 1000}, false},
                          {{0, 0, 1067, 667}, true},
                          {{0, 0, 1000, 800}, true},
                          {{1600, 0, 1280, 1024}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.available.width());
        frmMain main(QStringLiteral("2.1.7"), QString());
        qv::placeMainWindow(main, frmMain::designedPlace(), c.available, false);
        EXPECT_EQ(main.isMaximized(), c.maximised);
        // Maximised or not, the geometry must stay within the given area. For the offset screen
        // this means the designed place is moved onto that screen.
        EXPECT_TRUE(c.available.contains(main.geometry()));
        if (!c.maximised) {
            EXPECT_EQ(main.size(), QSize(1027, 740));
        }
    }
}

TEST(MainWindow, MenuStatesFollowTheSessionState) {
    // LoggedOff, LogOnInProgress, Ready, Reconnecting
    const struct Row {
        const char* name;
        // Indexed by the state order in the comment above, so on[2] is the expected state in
        // Ready.
        bool on[4];
    } rows[] = {
        {"mnuLogin", {true, false, false, false}},       {"mnuDisconnect", {false, true, true, true}},
        {"mnuRate", {false, false, true, true}},         {"mnuRatePrice", {false, false, true, true}},
        {"mnuView", {false, false, true, true}},         {"mnuClientEnquiry", {false, false, true, false}},
        {"mnuAddNewOrder", {false, false, true, false}}, {"mnuChangePassword", {false, false, true, false}},
    };
    frmMain main(QStringLiteral("1.0.0"), QString());
    const MenuState states[] = {MenuState::LoggedOff, MenuState::LogOnInProgress, MenuState::Ready,
                                MenuState::Reconnecting};
    // s indexes both states[] and each row's on[] array, so the two orders must match.
    for (int s = 0; s < 4; ++s) {
        main.setMenuState(states[s]);
        for (const Row& row : rows)
            EXPECT_EQ(enabled(main, row.name), row.on[s]) << row.name << " in state " << s;
        // News and Chart stay invisible, and an invisible entry cannot be chosen whatever its state.
        EXPECT_FALSE(main.menuItem(QStringLiteral("mnuNews"))->isVisible());
        EXPECT_FALSE(main.menuItem(QStringLiteral("mnuChart"))->isVisible());
    }
}

// setMenuState switches the rate monitor entry on when it reaches Ready, but returning to
// LoggedOff leaves it as it was; the session's own disconnect path is what turns it off again.
TEST(MainWindow, RateMonitorEntryIsLeftAsItWasUntilReady) {
    frmMain main(QStringLiteral("1.0.0"), QString());
    main.setMenuState(MenuState::LogOnInProgress);
    EXPECT_FALSE(enabled(main, "mnuRateMonitorMaster"));
    main.setMenuState(MenuState::Ready);
    EXPECT_TRUE(enabled(main, "mnuRateMonitorMaster"));
    main.setMenuState(MenuState::LoggedOff);
    EXPECT_TRUE(enabled(main, "mnuRateMonitorMaster"));
}

TEST(MainWindow, ViewCommandTicksOnlyWhenAWindowAnswersIt) {
    frmMain main(QStringLiteral("1.0.0"), QString());
    main.setMenuState(MenuState::Ready);
    // With nothing connected to mnuActiveTrade_Click, choosing the entry leaves it unticked,
    // because no window answered it.
    QAction* item = main.menuItem(QStringLiteral("mnuActiveTrade"));
    item->trigger();
    EXPECT_FALSE(item->isChecked());

    int shown = 0;
    // Once a receiver is connected, each trigger emits the signal and ticks the entry.
    QObject::connect(&main, &frmMain::mnuActiveTrade_Click, [&] { ++shown; });
    item->trigger();
    item->trigger();  // chosen again while open: still ticked, brought to the front again
    EXPECT_EQ(shown, 2);
    EXPECT_TRUE(item->isChecked());
    // Ticking is not toggled by the menu: only setMenuChecked clears it, and a closing view uses
    // it to untick its entry.
    main.setMenuChecked(QStringLiteral("mnuActiveTrade"), false);  // the window's own close button
    EXPECT_FALSE(item->isChecked());
}

TEST(MainWindow, LoginCommandTicksItsEntry) {
    frmMain main(QStringLiteral("1.0.0"), QString());
    // The spy is connected to mnuLogin_Click, so the entry has a receiver when it is triggered.
    QSignalSpy login(&main, &frmMain::mnuLogin_Click);
    main.menuItem(QStringLiteral("mnuLogin"))->trigger();
    EXPECT_EQ(login.count(), 1);
    EXPECT_TRUE(main.menuItem(QStringLiteral("mnuLogin"))->isChecked());
}

// Every caption comes from the words; the two the program once fixed ("Rate", "Rate Monitor List")
// keep their English where the words lack them, the others show their key.
TEST(MainWindow, CaptionsComeFromTheWords) {
    // ErrorEnv supplies the error sink that the WordDict reports to.
    testing::ErrorEnv env;
    WordDict words(env.errors);
    words.insert(QStringLiteral("G102"), QStringLiteral("Verbinden"));
    words.insert(QStringLiteral("G105"), QStringLiteral("Aktive Trades"));
    words.insert(QStringLiteral("B007"), QStringLiteral("Kurse"));
    frmMain main(QStringLiteral("1.0.0"), QString());
    main.Act_InitMenuWords_frmMain(words);
    EXPECT_EQ(main.menuItem(QStringLiteral("mnuConnect"))->text(), QStringLiteral("Verbinden"));
    EXPECT_EQ(main.menuItem(QStringLiteral("mnuActiveTrade"))->text(), QStringLiteral("Aktive Trades"));
    // G113 is not in the dictionary, so the login caption falls back to showing its key.
    EXPECT_EQ(main.menuItem(QStringLiteral("mnuLogin"))->text(), QStringLiteral("G113"));
    EXPECT_EQ(main.menuItem(QStringLiteral("mnuRate"))->text(), QStringLiteral("Kurse"));
    // The dictionary has no word for this entry either, but it keeps its English caption rather
    // than a key.
    EXPECT_EQ(main.menuItem(QStringLiteral("mnuRateMonitorMaster"))->text(),
              QStringLiteral("Rate Monitor List"));
}

// With the simplified Chinese file loaded, the status bar and the connection picture's tip speak
// Chinese; the tip follows a language loaded after it was set once the menus take the new words.
TEST(MainWindow, StatusLineAndConnectionTipComeFromTheWords) {
    testing::ErrorEnv env;
    WordDict words(env.errors);
    // QV_SOURCE_DIR points at the source tree, so the test reads the real language files shipped
    // with the program.
    const QString langFolder = QStringLiteral(QV_SOURCE_DIR "/assets/lang");
    const auto load = [&](const char* file) {
        const QString name = QLatin1String(file);
        // The code page is chosen from the file name, so each language file is decoded with its
        // own encoding.
        words.Act_ReadFile_Lang(langFolder, langFolder + u'/' + name, CodePage::forLanguageFile(name));
    };
    // The window is given a pointer to the dictionary, so words loaded after construction can
    // still reach it.
    frmMain main(QStringLiteral("1.0.0"), QString(), &words);
    load("DefinChi.dat");
    const struct {
        MenuState state;
        const char* line;
    } lines[] = {
        {MenuState::LoggedOff, "未连接"},
        {MenuState::LogOnInProgress, "正在连接 10.1.2.3:56789"},
        {MenuState::Ready, "已登录用户 DEMO01"},
        {MenuState::Reconnecting, "连接中断，正在重新连接"},
    };
    // statusLine is a free function: it fills the host, port and user into the state's wording.
    // Only the LogOnInProgress and Ready lines use them.
    for (const auto& row : lines)
        EXPECT_EQ(statusLine(row.state, words, QStringLiteral("10.1.2.3"), 56789, QStringLiteral("DEMO01"))
                      .toStdString(),
                  row.line);

    // The connection picture is the status-bar widget with this object name, and its tool tip
    // carries the connection wording.
    const QWidget* picture = main.findChild<QWidget*>(QStringLiteral("sbrStatusPanel2"));
    ASSERT_NE(picture, nullptr);
    // Setting the picture also sets its tip from the currently loaded words.
    main.setConnectionPicture(frmMain::kPictureConnected);
    EXPECT_EQ(picture->toolTip().toStdString(), "已连接");
    main.setConnectionPicture(frmMain::kPictureDisconnected);
    EXPECT_EQ(picture->toolTip().toStdString(), "已断开连接");

    load("DefinTB.dat");
    // Loading a second file alone does not change the tip; re-running Act_InitMenuWords_frmMain
    // makes it re-read the dictionary for the current picture.
    main.Act_InitMenuWords_frmMain(words);
    EXPECT_EQ(picture->toolTip().toStdString(), "已中斷連線");
}

TEST(Units, TwipsToPixels) {
    const struct {
        int twips, pixels;
    } cases[] = {{0, 0}, {15, 1}, {7, 0}, {8, 1}, {1440, 96}, {15400, 1027}, {11100, 740}, {-15, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(twipsToPixels(c.twips), c.pixels) << c.twips;
}

// Base classes are built before members, so ErrorEnv's errors exist by the time words is
// initialised from them.
class ShellWindows : public ::testing::Test, protected testing::ErrorEnv {
protected:
    WordDict words{errors};
};

TEST_F(ShellWindows, MessageWindowShowsOnlyTheNewestText) {
    words.insert(QStringLiteral("A045"), QStringLiteral("Close"));
    QMdiArea area;
    // The window is built before it has a host; setHost must come before showMessage, which places
    // it in that area.
    MessageWindow messages(words, errors, QString());
    messages.setHost(&area);
    messages.showMessage(QStringLiteral("first"));
    messages.showMessage(QStringLiteral("second"));
    // A second message replaces the first in the same sub-window instead of opening another, so
    // the area still holds one window.
    EXPECT_EQ(messages.text(), QStringLiteral("second"));
    EXPECT_EQ(area.subWindowList().size(), 1);
    // The OK button's caption comes from word A045.
    EXPECT_EQ(messages.window()->cmdOK()->text(), QStringLiteral("Close"));
    // The size is in pixels, checked on the sub-window that the MDI area holds.
    EXPECT_EQ(area.subWindowList().front()->size(), QSize(375, 153));

    QSignalSpy closed(&messages, &MessageWindow::closedByUser);
    // A real click goes through the button; it emits closedByUser once and unloads the window.
    QTest::mouseClick(messages.window()->cmdOK(), Qt::LeftButton);
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(messages.isLoaded());
    // After an unload, the next message loads the window again.
    messages.showMessage(QStringLiteral("third"));
    EXPECT_EQ(messages.text(), QStringLiteral("third"));
}

TEST_F(ShellWindows, LoadingArrowsCycleFromOneToTen) {
    // boxes records every message box shown through ErrorEnv, so the load's notice can be read
    // back.
    LoadingWindow loading(words, boxes, errors);
    loading.load();
    ASSERT_TRUE(loading.isLoaded());
    // Loading always shows the demo-site notice box first.
    EXPECT_EQ(boxes.lastText(), QStringLiteral("Note: You are now connecting to the Osmeria DEMO site !"));
    // M119 is not in the dictionary, so the title shows its key.
    EXPECT_EQ(loading.window()->lblTitle()->text(), QStringLiteral("M119"));
    EXPECT_TRUE(loading.window()->tmrLoading().isActive());
    // The arrows advance every 500 ms while the window is loaded.
    EXPECT_EQ(loading.window()->tmrLoading().interval(), 500);
    QLabel* display = loading.window()->lblDisplay();
    EXPECT_EQ(display->text(), QStringLiteral(">"));
    // Each tick adds one '>' up to ten, starting from the single arrow shown on load.
    for (int arrows = 2; arrows <= 10; ++arrows) {
        loading.window()->tmrLoading_Timer();
        EXPECT_EQ(display->text(), QString(arrows, u'>'));
    }
    // The tick after ten wraps back to a single arrow rather than growing to eleven.
    loading.window()->tmrLoading_Timer();
    EXPECT_EQ(display->text(), QStringLiteral(">"));

    // The form pointer is kept before unloading, so the same form's timer can be checked once the
    // window is unloaded.
    frmLoading* form = loading.window();
    loading.unload();
    EXPECT_FALSE(loading.isLoaded());
    EXPECT_FALSE(form->tmrLoading().isActive());
}

TEST(CloseBox, DisabledCloseBoxRefusesEveryCloseButTheWindowsOwn) {
    // A null widget is reported as -1 and nothing else happens.
    EXPECT_EQ(modCloseBtn::EnableCloseButton(nullptr, false), -1);

    QMdiArea area;
    auto* view = new QWidget;
    QMdiSubWindow* sub = area.addSubWindow(view);
    area.show();
    sub->show();
    // Disabling twice still returns 0: the call can be repeated on the same window.
    EXPECT_EQ(modCloseBtn::EnableCloseButton(view, false), 0);
    EXPECT_EQ(modCloseBtn::EnableCloseButton(view, false), 0);
    EXPECT_FALSE(modCloseBtn::isCloseButtonEnabled(view));
    // The flag is taken off the MDI sub-window that holds the view, not off the view itself.
    EXPECT_FALSE(sub->windowFlags() & Qt::WindowCloseButtonHint);

    // With the box disabled, an ordinary close is refused and the window stays shown.
    EXPECT_FALSE(sub->close());
    EXPECT_TRUE(sub->isVisible());

    // closeByOwnButton is the one path that still closes a window whose box is disabled.
    modCloseBtn::closeByOwnButton(view);
    EXPECT_FALSE(sub->isVisible());

    sub->show();
    // Enabling again restores the flag, and a plain close succeeds again.
    EXPECT_EQ(modCloseBtn::EnableCloseButton(view, true), 0);
    EXPECT_TRUE(modCloseBtn::isCloseButtonEnabled(view));
    EXPECT_TRUE(sub->close());
}

}  // namespace
}  // namespace qv
