// frmMain, the multi-document main window: the menu tree, the status bar with the connection
// picture, the MDI area that holds every other window, and the two image lists. It knows nothing of
// the session: each menu command is a signal, and the menu states, ticks and pictures are set
// through its slots; the composition root in app/ connects both sides.
#pragma once

#include <QAction>
#include <QHash>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>

#include "shell/image_list.h"
#include "shell/word_dict.h"

namespace qv {

// The names (objectNames) of the menu entries that other layers tick, enable or show.
namespace menu {
inline constexpr QLatin1StringView Login("mnuLogin");
inline constexpr QLatin1StringView RatePrice("mnuRatePrice");
inline constexpr QLatin1StringView RateMonitorMaster("mnuRateMonitorMaster");
inline constexpr QLatin1StringView ActiveTrade("mnuActiveTrade");
inline constexpr QLatin1StringView InactiveTrade("mnuInactiveTrade");
inline constexpr QLatin1StringView ActiveOrder("mnuActiveOrder");
inline constexpr QLatin1StringView InactiveOrders("mnuViewInactiveOrders");
inline constexpr QLatin1StringView OpenPos("mnuOpenPos");
inline constexpr QLatin1StringView AddNewOrder("mnuAddNewOrder");
inline constexpr QLatin1StringView RefreshPL("mnuRefreshPL");
inline constexpr QLatin1StringView ClientEnquiry("mnuClientEnquiry");
inline constexpr QLatin1StringView ChangePassword("mnuChangePassword");
inline constexpr QLatin1StringView News("mnuNews");
inline constexpr QLatin1StringView Chart("mnuChart");
inline constexpr QLatin1StringView View("mnuView");
// Entries the View menu gains after its own: the journal and the default window layout.
inline constexpr QLatin1StringView Journal("mnuJournal");
inline constexpr QLatin1StringView DefaultLayout("mnuDefaultLayout");
}  // namespace menu

// The enabled states of the menus, one per session state of the log-on life.
enum class MenuState {
    LoggedOff,        // program start, user disconnect
    LogOnInProgress,  // OK pressed until the initial load is complete (or abandoned)
    Ready,            // initial load complete
    Reconnecting,     // connection lost after a complete load, until the reload ends
};

// The status bar's line for a session state, in the language of words: the server being connected
// to, the user logged on.
QString statusLine(MenuState state, const WordDict& words, const QString& host, int port,
                   const QString& user);

// Puts a main window at its designed place on a screen whose free area is available, its normal
// place pulled into that area so no part of it (the status bar, the title bar) is ever beyond the
// screen's edge; maximised when asked, or when the designed size does not fit.
void placeMainWindow(QMainWindow& main, const QRect& designed, const QRect& available, bool maximise);

}  // namespace qv

class frmMain : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int kLeftTwips = 0;
    static constexpr int kTopTwips = 0;
    static constexpr int kWidthTwips = 15400;
    static constexpr int kHeightTwips = 11100;

    // Status pictures of MasterImageList shown in panel 2.
    static constexpr int kPictureConnected = 1;
    static constexpr int kPictureDisconnected = 2;

    // version is "major.minor.revision"; imgFolder holds osmeria.ico and the image list pictures;
    // words, when given, speak the connection picture's tip (else the tip shows its key).
    frmMain(const QString& version, const QString& imgFolder, const qv::WordDict* words = nullptr,
            QWidget* parent = nullptr);

    static QString titleFor(const QString& version);
    // The designed place and size, in pixels.
    static QRect designedPlace();

    QMdiArea* mdiArea() const { return m_mdi; }
    // Where the full-area screens (log-on dialog, loading screen) are placed, top-left at 0,0.
    QWidget* childHost() const;
    // A menu entry by its name ("mnuLogin", ...); nullptr for an unknown name.
    QAction* menuItem(const QString& name) const;
    QStringList menuNames() const;
    // Adds an entry at the end of a sub-menu (by its name), after a separator when it is the first
    // one added there; it is ticked, enabled and captioned by name like the others. nullptr when
    // there is no such sub-menu.
    QAction* addMenuEntry(const QString& menuName, const QString& name, const QString& caption);

    const qv::ImageList& MasterImageList() const { return m_masterImages; }
    const qv::ImageList& ButtonImageList() const { return m_buttonImages; }
    QStatusBar* sbrStatus() const;
    // A panel of another layer's, in the status bar left of panel 2 and right of those added before.
    void addStatusPanel(QWidget* panel);
    int connectionPicture() const { return m_picture; }

public slots:
    // Act_MidiLoadAllowMenu_Main (LoggedOff), Act_AfterGetInitDataAllowMenu_Main (Ready), and the
    // states in between.
    void setMenuState(qv::MenuState state);
    void setMenuEnabled(const QString& name, bool enabled);
    void setMenuChecked(const QString& name, bool checked);
    // Panel 2: a picture of MasterImageList by its 1-based index, with its tip.
    void setConnectionPicture(int image);
    // Panel 1: a short line of text.
    void setStatusText(const QString& text);
    // The connection picture's tip in the words as they are now (a log-on may have loaded another
    // language since the picture was set).
    void updateConnectionTip();
    // Menu captions from the language words (at start and after each accepted log-on); the
    // connection picture's tip follows the words given at construction.
    void Act_InitMenuWords_frmMain(const qv::WordDict& words);

signals:
    void mnuLogin_Click();
    void mnuDisconnect_Click();
    void mnuRatePrice_Click();
    void mnuRateMonitorMaster_Click();
    void mnuActiveTrade_Click();
    void mnuInactiveTrade_Click();
    void mnuActiveOrder_Click();
    void mnuViewInactiveOrders_Click();
    void mnuOpenPos_Click();
    void mnuAddNewOrder_Click();
    void mnuRefreshPL_Click();
    void mnuClientEnquiry_Click();
    void mnuChangePassword_Click();
    void mnuNews_Click();
    void mnuChart_Click();
    // The main window is closing and the program ends.
    void Form_Unload();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QAction* addItem(QMenu* menu, const QString& name, const QString& caption);
    QMenu* addSubMenu(const QString& name, const QString& caption);
    void buildMenus();
    void buildStatusBar();
    // A view command: ticks its entry and is passed on when a window answers it; otherwise the
    // entry stays unticked and nothing happens.
    void connectViewCommand(QAction* item, void (frmMain::*signal)());
    void connectCommand(QAction* item, void (frmMain::*signal)());

    QMdiArea* m_mdi;
    QHash<QString, QAction*> m_items;
    QStringList m_order;
    QLabel* m_panel1 = nullptr;
    QLabel* m_panel2 = nullptr;
    int m_addedPanels = 0;
    int m_picture = 0;
    const qv::WordDict* m_words;
    qv::ImageList m_masterImages;
    qv::ImageList m_buttonImages;
};
