/*
 * Saves and restores, per client, the places of the main window and of the tracked MDI sub-windows
 * in an INI file, in twips. An event filter on the area's viewport watches every new child. A
 * tracked sub-window's first show records its default place and applies any restored one, and
 * later moves and resizes update m_places. restore reads the file into m_places and m_savedShown
 * and places open windows at once; restoreShown then applies the shown flags. Clear rules move
 * pairs of windows apart only when neither was placed from the file.
 */
#include "desk/layout_keeper.h"

#include <QChildEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QSettings>
#include <optional>

#include "shell/main_window.h"
#include "shell/placement.h"
#include "shell/units.h"

namespace qv {

namespace {

// This property is set on a sub-window once its first show has been handled, so firstShown runs
// once for each sub-window.
constexpr char kSeen[] = "qvLayoutSeen";
const QString kMainGroup = QStringLiteral("frmMain");

// The least of a window that stays in view, and the sizes a place may have, in pixels.
constexpr int kMinVisible = 60;
// kMaxSize bounds both sizes and, once converted to twips, the coordinates read from the file.
constexpr int kMinWidth = 80;
constexpr int kMinHeight = 40;
constexpr int kMaxSize = 20000;

std::optional<int> twipsValue(const QSettings& ini, const QString& key) {
    bool ok = false;
    // A value that is not an integer, or lies beyond kMaxSize pixels either way, is rejected
    // rather than clamped.
    const int twips = ini.value(key).toString().trimmed().toInt(&ok);
    if (!ok || twips < -kMaxSize * kTwipsPerPixel || twips > kMaxSize * kTwipsPerPixel)
        return std::nullopt;
    return twipsToPixels(twips);
}

std::optional<QRect> readPlace(const QSettings& ini) {
    const auto left = twipsValue(ini, QStringLiteral("Left"));
    const auto top = twipsValue(ini, QStringLiteral("Top"));
    const auto width = twipsValue(ini, QStringLiteral("Width"));
    const auto height = twipsValue(ini, QStringLiteral("Height"));
    // The place is all or nothing: a missing or bad key, or a width or height that is not
    // positive, discards all four values.
    if (!left || !top || !width || !height || *width <= 0 || *height <= 0)
        return std::nullopt;
    return QRect(*left, *top, *width, *height);
}

void writePlace(QSettings& ini, const QRect& place) {
    // Pixels are written back as twips, the unit twipsValue reads.
    ini.setValue(QStringLiteral("Left"), place.left() * kTwipsPerPixel);
    ini.setValue(QStringLiteral("Top"), place.top() * kTwipsPerPixel);
    ini.setValue(QStringLiteral("Width"), place.width() * kTwipsPerPixel);
    ini.setValue(QStringLiteral("Height"), place.height() * kTwipsPerPixel);
}

// "1" or "0"; anything else is no answer.
std::optional<bool> flagValue(const QSettings& ini, const QString& key) {
    const QString value = ini.value(key).toString().trimmed();
    if (value == QLatin1String("1"))
        return true;
    if (value == QLatin1String("0"))
        return false;
    return std::nullopt;
}

QRect boundedSize(QRect place) {
    // Only the size is clamped: a width of 30 becomes 80, and a height of 25000 becomes 20000. The
    // position is left to the caller.
    place.setWidth(std::clamp(place.width(), kMinWidth, kMaxSize));
    place.setHeight(std::clamp(place.height(), kMinHeight, kMaxSize));
    return place;
}

}  // namespace

LayoutKeeper::LayoutKeeper(QMainWindow& main, QMdiArea& area, ProgramFolder folder, QRect defaultMain,
                           QObject* parent)
    : QObject(parent),
      m_main(main),
      m_area(area),
      m_folder(std::move(folder)),
      m_defaultMain(defaultMain),
      m_defaultMaximized(main.windowState().testFlag(Qt::WindowMaximized)) {
    // The viewport's filter catches sub-windows added later; those that already exist are watched
    // directly.
    m_area.viewport()->installEventFilter(this);
    for (QMdiSubWindow* sub : m_area.subWindowList())
        sub->installEventFilter(this);
}

void LayoutKeeper::addWindow(LayoutWindow window) {
    m_windows.push_back(std::move(window));
}

void LayoutKeeper::keepClear(const QString& keeper, const QString& other, int otherMinWidthTwips) {
    m_clearRules.push_back({keeper, other, otherMinWidthTwips});
}

// Each rule whose two windows stand at first or default places, both seen: the keeper clear of the
// other and in front. The places it gives become the defaults.
void LayoutKeeper::standWindowsClear() {
    const QRect area(QPoint(0, 0), m_area.viewport()->size());
    for (const ClearRule& rule : m_clearRules) {
        QMdiSubWindow* keeper = liveFrame(rule.keeper);
        QMdiSubWindow* other = liveFrame(rule.other);
        // A rule is skipped when either window is missing, was placed from the file, has not yet
        // been shown, or is maximized. A layout read from the file is therefore never rearranged.
        if (!keeper || !other || m_fromFile.contains(rule.keeper) || m_fromFile.contains(rule.other) ||
            !keeper->property(kSeen).toBool() || !other->property(kSeen).toBool() || keeper->isMaximized() ||
            other->isMaximized())
            continue;
        const ClearPlaces places =
            standClear(keeper->geometry(), other->geometry(), area, twipsToPixels(rule.otherMinWidthTwips));
        // Nothing changes when standClear keeps both places, so the keeper is not raised without
        // need.
        if (places.keeper == keeper->geometry() && places.other == other->geometry())
            continue;
        other->setGeometry(places.other);
        keeper->setGeometry(places.keeper);
        // The keeper is raised after both moves so it ends in front. The new places become the
        // defaults that restoreDefault returns to.
        keeper->raise();
        m_defaults.insert(rule.keeper, places.keeper);
        m_defaults.insert(rule.other, places.other);
    }
}

QString LayoutKeeper::layoutFile(const ProgramFolder& folder, const QString& clientCode) {
    // The client code goes through safeFileName, giving one layout file per client code.
    return folder.file(QStringLiteral("Layout-") + ProgramFolder::safeFileName(clientCode) +
                       QStringLiteral(".ini"));
}

bool LayoutKeeper::tracks(const QString& formName) const {
    return std::any_of(m_windows.begin(), m_windows.end(),
                       [&](const LayoutWindow& w) { return w.formName == formName; });
}

QString LayoutKeeper::formNameOf(const QMdiSubWindow& sub) {
    // A sub-window is known by its widget's object name. A sub-window without a widget has an
    // empty name and is never tracked.
    return sub.widget() ? sub.widget()->objectName() : QString();
}

QMdiSubWindow* LayoutKeeper::liveFrame(const QString& formName) const {
    // The first sub-window with that form name is returned; a form that is not open gives null.
    for (QMdiSubWindow* sub : m_area.subWindowList()) {
        if (formNameOf(*sub) == formName)
            return sub;
    }
    return nullptr;
}

// A window stands wholly in the visible window area, whatever the file said: moved in, and shrunk
// only where the area is smaller than the window.
QRect LayoutKeeper::keptInArea(QRect place) const {
    // The size bounds apply first, and then pulledInto moves the place into the viewport's
    // rectangle.
    return pulledInto(boundedSize(place), QRect(QPoint(0, 0), m_area.viewport()->size()));
}

// The main window comes back wholly on a screen of this desktop that shows part of it, or at its
// own place when none would.
QRect LayoutKeeper::keptOnScreen(QRect place) const {
    place = boundedSize(place);
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect common = screen->availableGeometry().intersected(place);
        // A screen counts when at least 60 by 30 pixels of the window fall on its available area;
        // the first such screen in the list takes the whole window. If a saved x of 5000 lies on
        // no current screen, the window keeps its size at the default position.
        if (common.width() >= kMinVisible && common.height() >= kMinVisible / 2)
            return pulledInto(place, screen->availableGeometry());
    }
    place.moveTo(m_defaultMain.topLeft());
    return place;
}

bool LayoutKeeper::save(const QString& clientCode) {
    QSettings ini(layoutFile(m_folder, clientCode), QSettings::IniFormat);
    // The file is cleared first, so windows that are no longer tracked, or have no place, leave no
    // old group behind.
    ini.clear();
    ini.beginGroup(kMainGroup);
    writePlace(ini,
               m_main.isMaximized() || m_main.isMinimized() ? m_main.normalGeometry() : m_main.geometry());
    ini.setValue(QStringLiteral("Maximized"), m_main.isMaximized() ? 1 : 0);
    ini.endGroup();
    for (const LayoutWindow& window : m_windows) {
        // An open, normal sub-window gives its current geometry. Otherwise the last place recorded
        // by the filter or read from the file is used, and a window with neither is left out.
        QRect place = m_places.value(window.formName);
        if (QMdiSubWindow* sub = liveFrame(window.formName);
            sub && !sub->isMaximized() && !sub->isMinimized())
            place = sub->geometry();
        if (!place.isValid())
            continue;
        ini.beginGroup(window.formName);
        writePlace(ini, place);
        // Shown is 0 when the window gives no isShown callback.
        ini.setValue(QStringLiteral("Shown"), window.isShown && window.isShown() ? 1 : 0);
        ini.endGroup();
    }
    ini.sync();
    // The result reports whether writing the file succeeded.
    return ini.status() == QSettings::NoError;
}

void LayoutKeeper::restore(const QString& clientCode) {
    // State left from an earlier client is cleared first, so a missing file leaves every window at
    // its default.
    m_places.clear();
    m_savedShown.clear();
    m_fromFile.clear();
    const QString path = layoutFile(m_folder, clientCode);
    if (!QFileInfo::exists(path))
        return;
    // A damaged file gives what it still holds; each value is checked as it is read.
    QSettings ini(path, QSettings::IniFormat);
    ini.beginGroup(kMainGroup);
    if (const auto place = readPlace(ini)) {
        // showNormal comes before setGeometry, so the place applies to the normal window.
        // Maximized is then applied on top, and a missing or bad flag means not maximized.
        m_main.showNormal();
        m_main.setGeometry(keptOnScreen(*place));
        if (flagValue(ini, QStringLiteral("Maximized")).value_or(false))
            m_main.showMaximized();
    }
    ini.endGroup();
    for (const LayoutWindow& window : m_windows) {
        // Only the groups of tracked windows are read; other groups in the file are ignored.
        if (!ini.childGroups().contains(window.formName))
            continue;
        ini.beginGroup(window.formName);
        if (const auto place = readPlace(ini)) {
            m_places.insert(window.formName, *place);
            // m_fromFile keeps these windows out of the clear rules.
            m_fromFile.insert(window.formName);
        }
        // The shown flag is kept only for windows that allow it, and only when it reads 1 or 0;
        // restoreShown applies it later.
        if (const auto shown = flagValue(ini, QStringLiteral("Shown")); window.restoreShown && shown)
            m_savedShown.insert(window.formName, *shown);
        ini.endGroup();
        // Windows that are already open move now, kept inside the area; the others get their place
        // at first show.
        if (QMdiSubWindow* sub = liveFrame(window.formName); sub && m_places.contains(window.formName))
            sub->setGeometry(keptInArea(m_places.value(window.formName)));
    }
}

void LayoutKeeper::restoreShown() {
    for (const LayoutWindow& window : m_windows) {
        const auto saved = m_savedShown.constFind(window.formName);
        // Windows lacking either callback are skipped. The saved flags are used once and then
        // forgotten.
        if (saved == m_savedShown.cend() || !window.setShown || !window.isShown)
            continue;
        if (window.isShown() != *saved)
            window.setShown(*saved);
    }
    m_savedShown.clear();
}

void LayoutKeeper::restoreDefault() {
    // Without a screen, the default rectangle is set as it is; with one, placeMainWindow fits it
    // to the screen's available area.
    const QScreen* screen = m_main.screen();
    if (screen)
        placeMainWindow(m_main, m_defaultMain, screen->availableGeometry(), m_defaultMaximized);
    else
        m_main.setGeometry(m_defaultMain);
    // Forgetting the places and their file origin lets later moves be recorded afresh and lets the
    // clear rules act again.
    m_places.clear();
    m_fromFile.clear();
    for (const LayoutWindow& window : m_windows) {
        QMdiSubWindow* sub = liveFrame(window.formName);
        const auto place = m_defaults.constFind(window.formName);
        if (!sub || place == m_defaults.cend())
            continue;
        // showNormal undoes a maximized or minimized state before the default place is set.
        sub->showNormal();
        sub->setGeometry(keptInArea(*place));
    }
    standWindowsClear();
}

void LayoutKeeper::firstShown(QMdiSubWindow& sub, const QString& name) {
    sub.setProperty(kSeen, true);
    // The place a window has at its first show, before any saved place is applied, becomes its
    // default.
    m_defaults.insert(name, sub.geometry());
    if (m_places.contains(name))
        sub.setGeometry(keptInArea(m_places.value(name)));
    standWindowsClear();
}

bool LayoutKeeper::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == m_area.viewport()) {
        // A sub-window is announced while it is still being built, before it is one: every child
        // is watched, and the sub-windows are told apart when their events come.
        if (type == QEvent::ChildAdded)
            static_cast<QChildEvent*>(event)->child()->installEventFilter(this);
        return false;
    }
    // Only the show, move and resize events of tracked sub-windows matter. Every event still
    // reaches the watched object, because the filter always returns false.
    if (type != QEvent::Show && type != QEvent::Move && type != QEvent::Resize)
        return false;
    auto* sub = qobject_cast<QMdiSubWindow*>(watched);
    if (!sub)
        return false;
    const QString name = formNameOf(*sub);
    if (name.isEmpty() || !tracks(name))
        return false;
    if (type == QEvent::Show) {
        if (!sub->property(kSeen).toBool())
            firstShown(*sub, name);
        return false;
    }
    // Moves and resizes are recorded only for a seen, visible, normal window. Geometry set before
    // the first show, and a maximized or minimized one, never overwrite the recorded place.
    if (sub->property(kSeen).toBool() && sub->isVisible() && !sub->isMaximized() && !sub->isMinimized())
        m_places.insert(name, sub->geometry());
    return false;
}

}  // namespace qv
