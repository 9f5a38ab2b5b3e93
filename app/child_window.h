// The child windows of the main window as the terminal manages them. ChildWindow<T> creates one
// window on first use inside the MDI area, loads it hidden, shows it again (which brings it to the
// front) and unloads it; it reports every change of "shown". WindowPolicy is each window's life,
// declared once where the terminal registers it: when it loads, what the lost connection, the reload
// and the disconnect do to it, and the View-menu entry that is ticked exactly while it is shown.
// ChildWindowSet applies the policies at the session's hooks, in registration order.
#pragma once

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

namespace qv {

struct WindowPolicy {
    // The View-menu entry ticked while the window is shown; empty for none.
    QString menuName;
    // Loaded hidden when the initial load completes (message 84), so its grid exists before any
    // window is shown; otherwise it loads on first use.
    bool loadOnInitialLoad = false;
    // Unloaded by the clean-up after a lost connection that keeps the lists (the dealing dialogs).
    bool unloadOnConnectionLost = false;
    // Unloaded by the clean-up before a complete reload, and by the user's disconnect.
    bool unloadOnReload = true;
    bool unloadOnDisconnect = true;
    // Told false while the connection is being restored and true when the reload has ended; only
    // called for a loaded window.
    std::function<void(bool enabled)> enable;
    // Refills the window from its tables when the reload has ended, before it is enabled again.
    std::function<void()> refill;
};

// What the set needs of a ChildWindow, whatever its window type.
class ManagedWindow {
public:
    virtual ~ManagedWindow() = default;
    virtual QWidget* widget() const = 0;
    virtual void loadWindow() = 0;
    virtual void showWindow() = 0;
    virtual void unload() = 0;
    // Told true and false as the window is shown and hidden (false when it is unloaded).
    std::function<void(bool shown)> shownChanged;
};

namespace detail {
// Watches a sub-window's own show and hide (not those of its ancestors) and its end.
class ShownWatcher : public QObject {
public:
    ShownWatcher(QWidget* watched, std::function<void(bool)> report)
        : QObject(watched), m_watched(watched), m_report(std::move(report)) {
        watched->installEventFilter(this);
    }
    ~ShownWatcher() override {
        if (m_report)
            m_report(false);
    }
    // The owner is going: nothing more is reported.
    void detach() { m_report = nullptr; }

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (object == m_watched && (event->type() == QEvent::Show || event->type() == QEvent::Hide) &&
            m_report)
            m_report(!m_watched->isHidden());
        return false;
    }

private:
    QWidget* m_watched;
    std::function<void(bool)> m_report;
};
}  // namespace detail

template <typename Window>
class ChildWindow : public ManagedWindow {
public:
    using Factory = std::function<Window*()>;

    ChildWindow(QMdiArea* area, Factory factory) : m_area(area), m_factory(std::move(factory)) {}
    ~ChildWindow() override {
        if (m_watcher)
            m_watcher->detach();
    }
    ChildWindow(const ChildWindow&) = delete;
    ChildWindow& operator=(const ChildWindow&) = delete;

    Window* get() const { return m_window.data(); }
    QWidget* widget() const override { return m_window.data(); }
    bool isLoaded() const { return !m_window.isNull(); }
    bool isShown() const { return m_sub && !m_sub->isHidden(); }

    // Creates and loads the window when it does not exist yet; it stays hidden.
    Window& load() {
        if (m_window.isNull()) {
            Window* window = m_factory();
            m_sub = m_area->addSubWindow(window);
            m_sub->setAttribute(Qt::WA_DeleteOnClose);
            m_window = window;
            window->Form_Load();
            m_sub->hide();
            m_watcher = new detail::ShownWatcher(m_sub, [this](bool shown) {
                if (shownChanged)
                    shownChanged(shown);
            });
        }
        return *m_window;
    }

    // Hide, then show: an open window comes to the front.
    Window& show() {
        Window& window = load();
        m_sub->hide();
        m_sub->show();
        window.show();
        m_area->setActiveSubWindow(m_sub);
        return window;
    }

    void hide() {
        if (m_sub)
            m_sub->hide();
    }

    void loadWindow() override { load(); }
    void showWindow() override { show(); }

    void unload() override {
        if (m_sub)
            delete m_sub.data();
        else
            delete m_window.data();
    }

private:
    QMdiArea* m_area;
    Factory m_factory;
    QPointer<QMdiSubWindow> m_sub;
    QPointer<Window> m_window;
    QPointer<detail::ShownWatcher> m_watcher;
};

// Every child window with its policy. The terminal registers each window once and calls the
// moments below from the session's hooks.
class ChildWindowSet {
public:
    // tick(menuName, shown) keeps a View-menu entry equal to "that window is shown".
    explicit ChildWindowSet(std::function<void(const QString&, bool)> tick) : m_tick(std::move(tick)) {}

    void add(ManagedWindow& window, WindowPolicy policy) {
        if (!policy.menuName.isEmpty())
            window.shownChanged = [this, name = policy.menuName](bool shown) { m_tick(name, shown); };
        m_entries.push_back({&window, std::move(policy)});
    }

    // Message 84: the windows that load with the initial load, hidden.
    void initialLoadDone() {
        for (Entry& entry : m_entries)
            if (entry.policy.loadOnInitialLoad)
                entry.window->loadWindow();
    }

    // The connection was lost after a complete load: the dealing dialogs go, the rest is disabled.
    void connectionLostKeepingWindows() {
        for (Entry& entry : m_entries) {
            if (entry.policy.unloadOnConnectionLost)
                entry.window->unload();
            else if (entry.policy.enable && entry.window->widget())
                entry.policy.enable(false);
        }
    }

    // The reload after a re-log-on has ended: refill, then enable again.
    void reloadEnded() {
        for (Entry& entry : m_entries) {
            if (!entry.window->widget())
                continue;
            if (entry.policy.refill)
                entry.policy.refill();
            if (entry.policy.enable)
                entry.policy.enable(true);
        }
    }

    void reloadStarting() {
        for (Entry& entry : m_entries)
            if (entry.policy.unloadOnReload)
                entry.window->unload();
    }

    void disconnected() {
        for (Entry& entry : m_entries)
            if (entry.policy.unloadOnDisconnect)
                entry.window->unload();
    }

    // Program end: every window goes, the last registered first, while its owners still exist.
    void unloadAll() {
        for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it)
            it->window->unload();
    }

private:
    struct Entry {
        ManagedWindow* window;
        WindowPolicy policy;
    };
    std::function<void(const QString&, bool)> m_tick;
    std::vector<Entry> m_entries;
};

}  // namespace qv
