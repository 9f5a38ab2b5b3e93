/*
 * Builds the terminal's main window: an MDI area as the central widget, menus whose actions are
 * kept by name, and a status bar with a text panel and a connection-picture panel. Menu clicks
 * leave the window only as signals; the view commands and the rate monitor list emit theirs only
 * when something is connected. setMenuState switches entries on and off from a table kept per
 * connection state, and Act_InitMenuWords_frmMain replaces the captions from the word dictionary.
 * placeMainWindow fits the designed place into the screen's available area and maximises the
 * window when the place had to change size.
 */
#include "shell/main_window.h"

#include <QCloseEvent>
#include <QIcon>
#include <QMenuBar>
#include <QMetaMethod>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>

#include "shell/placement.h"
#include "shell/units.h"

using namespace qv;

namespace {

// A rule's columns are indexed by the MenuState value, so their order must match the enum's: 1
// enables, 0 disables, -1 skips.
struct MenuRule {
    const char* name;
    // Enabled in LoggedOff, LogOnInProgress, Ready, Reconnecting; -1 leaves the entry as it is.
    int states[4];
};

// Example: in Reconnecting, column 3, Disconnect, Rate, View, News and Chart stay on while Client
// Enquiry, AddNewOrder and Change Password go off; the rate monitor list is untouched while logged
// off or logging on.
constexpr MenuRule kMenuRules[] = {
    {"mnuLogin", {1, 0, 0, 0}},
    {"mnuDisconnect", {0, 1, 1, 1}},
    {"mnuRate", {0, 0, 1, 1}},
    {"mnuRatePrice", {0, 0, 1, 1}},
    {"mnuRateMonitorMaster", {-1, -1, 1, 1}},
    {"mnuView", {0, 0, 1, 1}},
    {"mnuClientEnquiry", {0, 0, 1, 0}},
    {"mnuAddNewOrder", {0, 0, 1, 0}},
    {"mnuChangePassword", {0, 0, 1, 0}},
    {"mnuNews", {0, 0, 1, 1}},
    {"mnuChart", {0, 0, 1, 1}},
};

struct CaptionKey {
    const char* name;
    const char* key;
};

// Entries whose action does not exist are skipped; mnuRate and mnuRateMonitorMaster are not here
// but are given captions with English fallbacks.
constexpr CaptionKey kCaptionKeys[] = {
    {"mnuConnect", "G102"},       {"mnuLogin", "G113"},          {"mnuDisconnect", "G190"},
    {"mnuRatePrice", "G103"},     {"mnuView", "G104"},           {"mnuActiveTrade", "G105"},
    {"mnuInactiveTrade", "G106"}, {"mnuActiveOrder", "G107"},    {"mnuViewInactiveOrders", "G108"},
    {"mnuOpenPos", "G109"},       {"mnuAddNewOrder", "G110"},    {"mnuRefreshPL", "H186"},
    {"mnuClientEnquiry", "C062"}, {"mnuChangePassword", "G172"}, {"mnuNews", "H185"},
    {"mnuChart", "H188"},
};

// Stands in for a status picture that IMG does not hold, so the panel never goes blank.
QPixmap fallbackPicture(int image) {
    // A 12-pixel circle inside a 2-pixel transparent margin; image numbers 1, 2 and 3 have their
    // own colours and every other number gets the last one.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor colour;
    switch (image) {
        case 1:
            colour = QColor(40, 170, 60);
            break;
        case 2:
            colour = QColor(200, 40, 40);
            break;
        case 3:
            colour = QColor(255, 170, 0);
            break;
        default:
            colour = QColor(255, 220, 80);
            break;
    }
    painter.setPen(colour.darker(150));
    painter.setBrush(colour);
    painter.drawEllipse(QRectF(2, 2, 12, 12));
    return pixmap;
}

}  // namespace

namespace qv {

QString statusLine(MenuState state, const WordDict& words, const QString& host, int port,
                   const QString& user) {
    // LogOnInProgress adds host and port after its word and Ready adds the user: port 443 gives
    // the B002 word, a space, then host:443.
    switch (state) {
        case MenuState::LoggedOff:
            return words.G_ReturnWords(QStringLiteral("B001"));
        case MenuState::LogOnInProgress:
            return words.G_ReturnWords(QStringLiteral("B002")) + QLatin1Char(' ') + host + QLatin1Char(':') +
                   QString::number(port);
        case MenuState::Ready:
            return words.G_ReturnWords(QStringLiteral("B003")) + QLatin1Char(' ') + user;
        case MenuState::Reconnecting:
            return words.G_ReturnWords(QStringLiteral("B004"));
    }
    // Reached only for a value outside the four named states.
    return {};
}

}  // namespace qv

QString frmMain::titleFor(const QString& version) {
    return QStringLiteral("OSMERIA Forex DEMO Platform - Quorvane Version ") + version;
}

frmMain::frmMain(const QString& version, const QString& imgFolder, const WordDict* words, QWidget* parent)
    : QMainWindow(parent),
      m_mdi(new QMdiArea(this)),
      m_words(words),
      m_masterImages(imgFolder, QStringLiteral("status")),
      m_buttonImages(imgFolder, QStringLiteral("button")) {
    setObjectName(QStringLiteral("frmMain"));
    m_mdi->setObjectName(QStringLiteral("mdiArea"));
    m_mdi->setBackground(QColor(128, 128, 128));
    setCentralWidget(m_mdi);

    buildMenus();
    buildStatusBar();

    // Both entries exist because buildMenus ran just above; they are built and connected but
    // hidden.
    m_items.value(QStringLiteral("mnuChart"))->setVisible(false);
    m_items.value(QStringLiteral("mnuNews"))->setVisible(false);
    setWindowIcon(QIcon(imgFolder + QStringLiteral("/osmeria.ico")));
    setWindowTitle(titleFor(version));
    // A terminal watched all day opens on the whole of its screen; restored, it stands at its
    // designed place and size as far as the screen holds them.
    if (const QScreen* s = screen())
        placeMainWindow(*this, designedPlace(), s->availableGeometry(), true);
    else
        setGeometry(designedPlace());
    // The rate monitor list starts disabled, and setMenuState skips it while logged off or logging
    // on, so it stays off until Ready or Reconnecting.
    m_items.value(QStringLiteral("mnuRefreshPL"))->setVisible(false);
    m_items.value(QStringLiteral("mnuRateMonitorMaster"))->setEnabled(false);
    // Also sets the panel's tip to the disconnected word.
    setConnectionPicture(kPictureDisconnected);
}

QRect frmMain::designedPlace() {
    return {twipsToPixelPoint(kLeftTwips, kTopTwips), twipsToPixels(kWidthTwips, kHeightTwips)};
}

namespace qv {

void placeMainWindow(QMainWindow& main, const QRect& designed, const QRect& available, bool maximise) {
    // The frame is known once the window has been shown; before that only the inner place.
    const QMargins frame(main.geometry().left() - main.frameGeometry().left(),
                         main.geometry().top() - main.frameGeometry().top(),
                         main.frameGeometry().right() - main.geometry().right(),
                         main.frameGeometry().bottom() - main.geometry().bottom());
    // The designed inner place is grown by the frame, pulled into the available area, then shrunk
    // back, so the inner geometry is what gets set.
    const QRect outer = designed.marginsAdded(frame);
    const QRect pulled = pulledInto(outer, available);
    // Clears the maximised, full-screen and minimised states first, so the geometry set next is
    // the normal window's.
    main.setWindowState(main.windowState() &
                        ~(Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized));
    main.setGeometry(pulled.marginsRemoved(frame));
    // Maximised when asked, or when pulledInto changed the outer size, meaning the designed place
    // did not fit the available area as it stood.
    if (maximise || pulled.size() != outer.size())
        main.setWindowState(main.windowState() | Qt::WindowMaximized);
}

}  // namespace qv

// Child screens go on the MDI area's viewport, the widget fillHost makes them cover.
QWidget* frmMain::childHost() const {
    return m_mdi->viewport();
}

QAction* frmMain::menuItem(const QString& name) const {
    return m_items.value(name, nullptr);
}

QStringList frmMain::menuNames() const {
    return m_order;
}

// Adds to a menu found by name; returns null when the name is unknown or is not a menu. The first
// added entry puts a separator after the built-in ones, and the property stops later entries from
// adding another.
QAction* frmMain::addMenuEntry(const QString& menuName, const QString& name, const QString& caption) {
    QAction* owner = menuItem(menuName);
    QMenu* menu = owner ? owner->menu() : nullptr;
    if (!menu)
        return nullptr;
    if (!menu->property("qvEntriesAdded").toBool()) {
        menu->addSeparator();
        menu->setProperty("qvEntriesAdded", true);
    }
    return addItem(menu, name, caption);
}

QStatusBar* frmMain::sbrStatus() const {
    return statusBar();
}

// Panel 1 is the bar's one ordinary widget (index 0); the permanent ones follow it.
void frmMain::addStatusPanel(QWidget* panel) {
    // Later panels go after earlier ones and every one stays before the picture panel: the first
    // goes in at 1, pushing the picture panel to 2, and the next goes in at 2.
    statusBar()->insertPermanentWidget(1 + m_addedPanels++, panel);
}

QMenu* frmMain::addSubMenu(const QString& name, const QString& caption) {
    QMenu* menu = menuBar()->addMenu(caption);
    menu->setObjectName(name);
    // The menu's action carries the menu's name and is stored under it, so menuItem(name)->menu()
    // finds the menu again for addMenuEntry.
    menu->menuAction()->setObjectName(name);
    m_items.insert(name, menu->menuAction());
    m_order << name;
    return menu;
}

// A null menu puts the item straight on the menu bar. A repeated name replaces the earlier action
// in the lookup but is listed again in m_order.
QAction* frmMain::addItem(QMenu* menu, const QString& name, const QString& caption) {
    auto* item = new QAction(caption, this);
    item->setObjectName(name);
    if (menu)
        menu->addAction(item);
    else
        menuBar()->addAction(item);
    m_items.insert(name, item);
    m_order << name;
    return item;
}

void frmMain::connectCommand(QAction* item, void (frmMain::*signal)()) {
    connect(item, &QAction::triggered, this, signal);
}

void frmMain::connectViewCommand(QAction* item, void (frmMain::*signal)()) {
    item->setCheckable(true);
    connect(item, &QAction::triggered, this, [this, item, signal] {
        // The check mark shows whether anything answers the signal: with no slot connected the
        // entry is left unchecked and nothing is emitted.
        const bool answered = isSignalConnected(QMetaMethod::fromSignal(signal));
        item->setChecked(answered);
        if (answered)
            emit(this->*signal)();
    });
}

void frmMain::buildMenus() {
    QMenu* connectMenu = addSubMenu(QStringLiteral("mnuConnect"), QStringLiteral("Connect"));
    QAction* login = addItem(connectMenu, QStringLiteral("mnuLogin"), QStringLiteral("Login"));
    login->setCheckable(true);
    connect(login, &QAction::triggered, this, [this, login] {
        // Checked again on every click, since a click on a checked entry would otherwise toggle it
        // off.
        login->setChecked(true);
        emit mnuLogin_Click();
    });
    connectCommand(addItem(connectMenu, QStringLiteral("mnuDisconnect"), QStringLiteral("Disconnect")),
                   &frmMain::mnuDisconnect_Click);

    QMenu* rateMenu = addSubMenu(QStringLiteral("mnuRate"), QStringLiteral("Rate"));
    connectCommand(addItem(rateMenu, QStringLiteral("mnuRatePrice"), QStringLiteral("Rate Price")),
                   &frmMain::mnuRatePrice_Click);
    QAction* rateMon =
        addItem(rateMenu, QStringLiteral("mnuRateMonitorMaster"), QStringLiteral("Rate Monitor List"));
    connect(rateMon, &QAction::triggered, this, [this, rateMon] {
        // With nothing connected the entry stays enabled; otherwise it is disabled on its click
        // and stays so until something enables it again.
        if (!isSignalConnected(QMetaMethod::fromSignal(&frmMain::mnuRateMonitorMaster_Click)))
            return;
        rateMon->setEnabled(false);
        emit mnuRateMonitorMaster_Click();
    });

    QMenu* viewMenu = addSubMenu(QStringLiteral("mnuView"), QStringLiteral("View"));
    connectViewCommand(
        addItem(viewMenu, QStringLiteral("mnuActiveTrade"), QStringLiteral("View Active Trade")),
        &frmMain::mnuActiveTrade_Click);
    connectViewCommand(
        addItem(viewMenu, QStringLiteral("mnuInactiveTrade"), QStringLiteral("View Inactive Trade")),
        &frmMain::mnuInactiveTrade_Click);
    connectViewCommand(
        addItem(viewMenu, QStringLiteral("mnuActiveOrder"), QStringLiteral("View Active Order")),
        &frmMain::mnuActiveOrder_Click);
    connectViewCommand(
        addItem(viewMenu, QStringLiteral("mnuViewInactiveOrders"), QStringLiteral("View Inactive Order")),
        &frmMain::mnuViewInactiveOrders_Click);
    connectViewCommand(addItem(viewMenu, QStringLiteral("mnuOpenPos"), QStringLiteral("View Open Position")),
                       &frmMain::mnuOpenPos_Click);

    connectCommand(addItem(nullptr, QStringLiteral("mnuAddNewOrder"), QStringLiteral("AddNewOrder")),
                   &frmMain::mnuAddNewOrder_Click);
    // The doubled ampersand shows one ampersand instead of marking a shortcut key.
    connectCommand(addItem(nullptr, QStringLiteral("mnuRefreshPL"), QStringLiteral("Refresh Floating P&&L")),
                   &frmMain::mnuRefreshPL_Click);
    connectCommand(addItem(nullptr, QStringLiteral("mnuClientEnquiry"), QStringLiteral("Client Enquiry")),
                   &frmMain::mnuClientEnquiry_Click);
    connectCommand(addItem(nullptr, QStringLiteral("mnuChangePassword"), QStringLiteral("Change Password")),
                   &frmMain::mnuChangePassword_Click);
    connectCommand(addItem(nullptr, QStringLiteral("mnuNews"), QStringLiteral("News")),
                   &frmMain::mnuNews_Click);
    connectCommand(addItem(nullptr, QStringLiteral("mnuChart"), QStringLiteral("Chart")),
                   &frmMain::mnuChart_Click);
}

void frmMain::buildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("sbrStatus"));
    bar->setSizeGripEnabled(true);
    m_panel1 = new QLabel(bar);
    m_panel1->setObjectName(QStringLiteral("sbrStatusPanel1"));
    m_panel1->setMinimumWidth(240);
    m_panel2 = new QLabel(bar);
    m_panel2->setObjectName(QStringLiteral("sbrStatusPanel2"));
    m_panel2->setFixedSize(24, 20);
    m_panel2->setAlignment(Qt::AlignCenter);
    // Panel 1 takes the spare width, at least 240 pixels; panel 2 is fixed at 24 by 20 to hold the
    // 16-pixel picture.
    bar->addWidget(m_panel1, 1);
    bar->addPermanentWidget(m_panel2);
}

void frmMain::setMenuState(MenuState state) {
    // The cast relies on the enum's order matching the table's columns: LoggedOff,
    // LogOnInProgress, Ready, Reconnecting.
    const auto column = static_cast<int>(state);
    for (const MenuRule& rule : kMenuRules) {
        const int enabled = rule.states[column];
        if (enabled >= 0)
            setMenuEnabled(QLatin1String(rule.name), enabled == 1);
    }
}

void frmMain::setMenuEnabled(const QString& name, bool enabled) {
    if (QAction* item = menuItem(name))
        item->setEnabled(enabled);
}

void frmMain::setMenuChecked(const QString& name, bool checked) {
    if (QAction* item = menuItem(name)) {
        // Made checkable first, because setChecked does nothing on an action that is not
        // checkable.
        item->setCheckable(true);
        item->setChecked(checked);
    }
}

void frmMain::setConnectionPicture(int image) {
    m_picture = image;
    QPixmap pixmap = m_masterImages.image(image);
    if (pixmap.isNull())
        pixmap = fallbackPicture(image);
    // 16 by 16 on the screen, at the picture's own pixel ratio so a sharp twin stays sharp.
    const qreal ratio = pixmap.devicePixelRatio();
    // Example: a picture at ratio 2 is scaled to 32 by 32 pixels and shown at 16 by 16.
    QPixmap shown = pixmap.scaled(QSize(16, 16) * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    shown.setDevicePixelRatio(ratio);
    m_panel2->setPixmap(shown);
    updateConnectionTip();
}

void frmMain::updateConnectionTip() {
    // B006 only for the disconnected picture and B005 for any other; with no words the key itself
    // is shown.
    const QString key = m_picture == kPictureDisconnected ? QStringLiteral("B006") : QStringLiteral("B005");
    m_panel2->setToolTip(m_words ? m_words->G_ReturnWords(key) : key);
}

void frmMain::setStatusText(const QString& text) {
    m_panel1->setText(text);
}

void frmMain::Act_InitMenuWords_frmMain(const WordDict& words) {
    for (const CaptionKey& entry : kCaptionKeys) {
        if (QAction* item = menuItem(QLatin1String(entry.name)))
            item->setText(words.G_ReturnWords(QLatin1String(entry.key)));
    }
    // The rate menu had fixed English captions; they keep them where the words lack theirs.
    menuItem(QStringLiteral("mnuRate"))
        ->setText(words.wordOr(QStringLiteral("B007"), QStringLiteral("Rate")));
    menuItem(QStringLiteral("mnuRateMonitorMaster"))
        ->setText(words.wordOr(QStringLiteral("Q001"), QStringLiteral("Rate Monitor List")));
    // The tip was set in the words of the last picture change, which may be another language's.
    updateConnectionTip();
}

void frmMain::closeEvent(QCloseEvent* event) {
    // Form_Unload is emitted before the close is accepted, so listeners run while the window still
    // stands; the close is never refused here.
    emit Form_Unload();
    event->accept();
}
