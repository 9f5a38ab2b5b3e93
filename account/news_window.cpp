#include "account/news_window.h"

#ifdef QV_HAVE_WEBENGINE

#include <QAction>
#include <QStyle>
#include <QToolBar>
#include <QWebEngineView>

#include "shell/units.h"
#include "shell/word_dict.h"

using namespace qv;

namespace {

// The window reports nothing: a step that fails (going back with no history, say) is skipped.
template <typename Step>
void quietly(Step&& step) {
    try {
        step();
    } catch (...) {
    }
}

}  // namespace

frmNews::frmNews(const WordDict& words, ErrorReporter& errors, QString imgFolder, QUrl startPage,
                 QWidget* parent)
    : ChildFrame(errors, QLatin1String(kFormName), parent),
      m_words(words),
      m_imgFolder(std::move(imgFolder)),
      m_startPage(std::move(startPage)),
      m_toolBar(new QToolBar(this)),
      m_browser(new QWebEngineView(this)) {
    m_toolBar->setObjectName(QStringLiteral("tbToolBar"));
    m_toolBar->setMovable(false);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    addToolButton(QStringLiteral("Back"), QStringLiteral("N001"), QStyle::SP_ArrowBack);
    addToolButton(QStringLiteral("Forward"), QStringLiteral("N002"), QStyle::SP_ArrowForward);
    addToolButton(QStringLiteral("Stop"), QStringLiteral("N003"), QStyle::SP_BrowserStop);
    addToolButton(QStringLiteral("Refresh"), QStringLiteral("N004"), QStyle::SP_BrowserReload);

    m_browser->setObjectName(QStringLiteral("brwWebBrowser"));
    m_browser->move(0, twipsToPixels(kBrowserTopTwips));

    m_timer.setObjectName(QStringLiteral("timTimer"));
    m_timer.setInterval(kTimerIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, [this] { timTimer_Timer(); });
    // The browser is busy from the start of a load to its end. The page's own loading flag may drop
    // before the load has finished, and a load begins only after the button's first tick may have
    // run, so the window follows the two signals and has the timer watch every load that begins
    // (also one started from a link in the page).
    connect(m_browser, &QWebEngineView::loadStarted, this, [this] {
        m_busy = true;
        quietly([&] { m_timer.start(); });
    });
    connect(m_browser, &QWebEngineView::loadFinished, this, [this] { m_busy = false; });
}

// The button is known by its key; its caption is the word of wordKey.
void frmNews::addToolButton(const QString& key, const QString& wordKey, int standardIcon) {
    QAction* action =
        m_toolBar->addAction(style()->standardIcon(static_cast<QStyle::StandardPixmap>(standardIcon)),
                             m_words.G_ReturnWords(wordKey));
    action->setObjectName(key);
    connect(action, &QAction::triggered, this, [this, key] { tbToolBar_ButtonClick(key); });
}

QAction* frmNews::toolButton(const QString& key) const {
    return m_toolBar->findChild<QAction*>(key);
}

void frmNews::Form_Load() {
    quietly([&] { setWindowTitle(m_words.G_ReturnWords(QStringLiteral("H185"))); });
    quietly([&] { setFrameIcon(m_imgFolder); });
    quietly([&] { frameWidget()->resize(twipsToPixels(kWidthTwips, kHeightTwips)); });
    if (!m_startPage.isEmpty())
        quietly([&] { m_browser->load(m_startPage); });
}

void frmNews::tbToolBar_ButtonClick(const QString& key) {
    quietly([&] { m_timer.start(); });
    if (key == QLatin1String("Back")) {
        quietly([&] { m_browser->back(); });
    } else if (key == QLatin1String("Forward")) {
        quietly([&] { m_browser->forward(); });
    } else if (key == QLatin1String("Refresh")) {
        quietly([&] { m_browser->reload(); });
    } else if (key == QLatin1String("Stop")) {
        quietly([&] { m_timer.stop(); });
        quietly([&] { m_browser->stop(); });
        quietly([&] { setWindowTitle(m_browser->title()); });
    }
}

void frmNews::timTimer_Timer() {
    quietly([&] {
        if (m_busy) {
            setWindowTitle(m_words.G_ReturnWords(QStringLiteral("H187")));
            return;
        }
        m_timer.stop();
        setWindowTitle(m_words.G_ReturnWords(QStringLiteral("H185")));
    });
}

// The browser spans the inner width below the tool bar; the tool bar keeps 500 twips of the inner
// height, and a window lower than that shows no browser at all.
void frmNews::layoutControls() {
    quietly([&] {
        const int reserve = twipsToPixels(kToolBarReserveTwips);
        m_toolBar->setGeometry(0, 0, width(), twipsToPixels(kBrowserTopTwips));
        m_browser->resize(width(), height() > reserve ? height() - reserve : 0);
    });
}

#endif  // QV_HAVE_WEBENGINE
