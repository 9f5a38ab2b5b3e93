// frmNews, the news window: an embedded web browser under a tool bar with Back, Forward, Stop and
// Refresh. It opens on the deployment's news page (an empty page when there is none) and otherwise
// works on the browser's own history. While a page loads the caption reads the loading word; Stop
// ends that at once with the page's title as the caption. Nothing inside the window reports errors.
// Built only when Qt WebEngine is available (QV_HAVE_WEBENGINE).
#pragma once

#ifdef QV_HAVE_WEBENGINE

#include <QString>
#include <QTimer>
#include <QUrl>

#include "shell/child_frame.h"

class QAction;
class QToolBar;
class QWebEngineView;

namespace qv {

class WordDict;
}  // namespace qv

class frmNews : public qv::ChildFrame {
    Q_OBJECT
public:
    static constexpr const char* kFormName = "frmNews";
    static constexpr int kWidthTwips = 7170;
    static constexpr int kHeightTwips = 4800;
    static constexpr int kBrowserTopTwips = 480;
    // The inner height the tool bar takes from the browser.
    static constexpr int kToolBarReserveTwips = 500;
    static constexpr int kTimerIntervalMs = 5;

    frmNews(const qv::WordDict& words, qv::ErrorReporter& errors, QString imgFolder, QUrl startPage,
            QWidget* parent = nullptr);

    // Caption, icon and design size; then the start page, when there is one, starts loading.
    void Form_Load();

    // A tool bar button by its key: "Back", "Forward", "Stop", "Refresh" (captioned with the words of
    // "N001" to "N004"); other keys do nothing.
    void tbToolBar_ButtonClick(const QString& key);
    // While the browser is busy the caption is the loading word; once it is idle the timer stops
    // and the caption is the window's word again.
    void timTimer_Timer();

    QToolBar* tbToolBar() const { return m_toolBar; }
    QAction* toolButton(const QString& key) const;
    QWebEngineView* brwWebBrowser() const { return m_browser; }
    // Whether the browser is loading a page.
    bool isBusy() const { return m_busy; }
    QTimer& timTimer() { return m_timer; }

protected:
    void layoutControls() override;

private:
    void addToolButton(const QString& key, const QString& wordKey, int standardIcon);

    const qv::WordDict& m_words;
    QString m_imgFolder;
    QUrl m_startPage;
    QToolBar* m_toolBar;
    QWebEngineView* m_browser;
    QTimer m_timer;
    bool m_busy = false;
};

#endif  // QV_HAVE_WEBENGINE
