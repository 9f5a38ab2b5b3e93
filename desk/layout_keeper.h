// The saved window layout: the main window's place and size and each child window's place, size
// and whether it is shown, kept per user in "Layout-" + U + ".ini" in the program folder (U the
// client code of the log-on in the same safe form as the rate monitor's files). Saved when the user
// disconnects or the program ends; read at the next log-on, when the main window takes its place at
// once and each child window takes its own the first time it shows, and the windows that were shown
// or hidden are shown or hidden again once the initial load is complete. The View menu's entry puts
// every window back where it first stood. Places are in twips, as the windows give them; a file's
// values are checked and kept within the screen, so a damaged file never hides a window.
#pragma once

#include <QHash>
#include <QObject>
#include <QRect>
#include <QSet>
#include <QString>
#include <functional>
#include <vector>

#include "shell/program_folder.h"

class QMainWindow;
class QMdiArea;
class QMdiSubWindow;

namespace qv {

// One child window the layout covers, by its form name (the objectName of the window inside its
// sub-window).
struct LayoutWindow {
    QString formName;
    // Whether its shown state comes back at the log-on (the views; not the dialogs).
    bool restoreShown = false;
    std::function<bool()> isShown;
    // Shows (loading it when needed) or hides the window.
    std::function<void(bool shown)> setShown;
};

class LayoutKeeper : public QObject {
    Q_OBJECT
public:
    // defaultMain is the main window's own place and size in pixels; its state now (maximised or
    // not) is the default too.
    LayoutKeeper(QMainWindow& main, QMdiArea& area, ProgramFolder folder, QRect defaultMain,
                 QObject* parent = nullptr);

    void addWindow(LayoutWindow window);
    // At their first places and the default ones (never the user's saved places), the keeper stands
    // clear of the other and in front of it (standClear: the other is narrowed no further than
    // otherMinWidthTwips when the area has no room beside it).
    void keepClear(const QString& keeper, const QString& other, int otherMinWidthTwips);

    // "Layout-" + the safe form of the client code + ".ini" in the program folder.
    static QString layoutFile(const ProgramFolder& folder, const QString& clientCode);

    // Writes the layout of the windows as they stand; false when the file could not be written.
    bool save(const QString& clientCode);
    // Reads the user's file (a missing or unreadable one leaves the windows where they are).
    void restore(const QString& clientCode);
    // The windows shown or hidden as the file says (after the initial load).
    void restoreShown();
    // Every window back at its first place and size, the main window too.
    void restoreDefault();

    // Where a window will stand or stands now (pixels in the window area), if known.
    QRect placeOf(const QString& formName) const { return m_places.value(formName); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QMdiSubWindow* liveFrame(const QString& formName) const;
    static QString formNameOf(const QMdiSubWindow& sub);
    bool tracks(const QString& formName) const;
    void firstShown(QMdiSubWindow& sub, const QString& name);
    QRect keptInArea(QRect place) const;
    QRect keptOnScreen(QRect place) const;
    void standWindowsClear();

    QMainWindow& m_main;
    QMdiArea& m_area;
    ProgramFolder m_folder;
    QRect m_defaultMain;
    bool m_defaultMaximized;  // the main window's first state
    std::vector<LayoutWindow> m_windows;
    QHash<QString, QRect> m_places;    // the last place of each window, saved or seen
    QHash<QString, QRect> m_defaults;  // where each window first stood
    QHash<QString, bool> m_savedShown;
    QSet<QString> m_fromFile;  // the windows whose place the user's file gave
    struct ClearRule {
        QString keeper;
        QString other;
        int otherMinWidthTwips;
    };
    std::vector<ClearRule> m_clearRules;
};

}  // namespace qv
