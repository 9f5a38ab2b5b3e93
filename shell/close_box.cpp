/*
 * Disables a window's close box by hanging a CloseGuard child object on its frame (the MDI
 * sub-window holding the window, else the window itself) and clearing the close-button hint.
 * Deleting the guard and setting the hint again re-enables it. The guard's presence is the only
 * state: isCloseButtonEnabled just looks for it. closeByOwnButton lets one close through by
 * switching the guard's flag on around the frame's close().
 */
#include "shell/close_box.h"

#include <QCloseEvent>
#include <QMdiSubWindow>

namespace qv::modCloseBtn {

namespace {

// guardOf finds the guard among the frame's direct children by this object name, so a frame that
// already has one never gets a second.
const char* const kGuardName = "qv_closeBoxGuard";

// Refuses close requests on the frame it watches, except the one the window's own button makes.
class CloseGuard : public QObject {
public:
    explicit CloseGuard(QWidget* frame) : QObject(frame) {
        setObjectName(QLatin1String(kGuardName));
        frame->installEventFilter(this);
    }
    void allowNextClose(bool allow) { m_allow = allow; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Ignoring the event and reporting it handled keeps the frame open; every other event
        // passes on.
        if (event->type() == QEvent::Close && !m_allow) {
            event->ignore();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_allow = false;
};

QWidget* frameOf(QWidget* window) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget()); sub && sub->widget() == window)
        return sub;
    return window;
}

CloseGuard* guardOf(const QWidget* frame) {
    return frame->findChild<CloseGuard*>(QLatin1String(kGuardName), Qt::FindDirectChildrenOnly);
}

void setCloseHint(QWidget* frame, bool on) {
    Qt::WindowFlags flags = frame->windowFlags();
    if (!(flags & Qt::CustomizeWindowHint)) {
        // Leaving the default decoration: state every part of it that is kept.
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinMaxButtonsHint;
    }
    flags.setFlag(Qt::WindowCloseButtonHint, on);
    // Unchanged flags return early, since setWindowFlags would hide the frame for nothing.
    if (flags == frame->windowFlags())
        return;
    const bool visible = frame->isVisible();
    frame->setWindowFlags(flags);
    if (visible && frame->isWindow())
        frame->show();  // a top-level window is hidden by a change of its flags
}

}  // namespace

int EnableCloseButton(QWidget* window, bool enable) {
    if (!window)
        return -1;
    QWidget* frame = frameOf(window);
    CloseGuard* guard = guardOf(frame);
    if (!enable) {
        if (guard)
            return 0;
        new CloseGuard(frame);  // owned by the frame
        setCloseHint(frame, false);
        return 0;
    }
    if (!guard)
        return 0;
    // Deleting the guard also removes its event filter, so close requests reach the frame again.
    delete guard;
    setCloseHint(frame, true);
    return 0;
}

bool isCloseButtonEnabled(const QWidget* window) {
    if (!window)
        return false;
    return guardOf(frameOf(const_cast<QWidget*>(window))) == nullptr;
}

void closeByOwnButton(QWidget* window) {
    if (!window)
        return;
    QWidget* frame = frameOf(window);
    CloseGuard* guard = guardOf(frame);
    if (guard)
        guard->allowNextClose(true);
    frame->close();
    // The flag goes back off right after, so only this one close() passes the guard.
    if (guard)
        guard->allowNextClose(false);
}

}  // namespace qv::modCloseBtn
