// One child window of the main window as the terminal manages it: created on first use inside the
// MDI area, loaded hidden, shown again (which brings it to the front) and unloaded where the
// session says so. The factory builds the window with the owners it needs.
#pragma once

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <functional>

namespace qv {

template <typename Window>
class ChildWindow {
public:
    using Factory = std::function<Window*()>;

    ChildWindow(QMdiArea* area, Factory factory) : m_area(area), m_factory(std::move(factory)) {}

    Window* get() const { return m_window.data(); }
    bool isLoaded() const { return !m_window.isNull(); }

    // Creates and loads the window when it does not exist yet; it stays hidden.
    Window& load() {
        if (m_window.isNull()) {
            Window* window = m_factory();
            m_sub = m_area->addSubWindow(window);
            m_sub->setAttribute(Qt::WA_DeleteOnClose);
            m_window = window;
            window->Form_Load();
            m_sub->hide();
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

    void unload() {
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
};

}  // namespace qv
