// frmNews against local file pages: the tool bar in the language of the words, the caption through
// a fresh window's buttons, the loading word
// while Back, Forward and Refresh load, Stop giving the page's title, the start page, and the
// browser's place below the tool bar.
#include <gtest/gtest.h>

#ifdef QV_HAVE_WEBENGINE

#include <QAction>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "account/news_window.h"
#include "tests/account/account_test_support.h"

namespace qv {
namespace {

constexpr int kLoadWaitMs = 30000;

class NewsWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        writePage("first.html", "First page");
        writePage("second.html", "Second page");
    }

    void writePage(const char* name, const char* title) {
        QFile file(dir.filePath(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("<html><head><title>") + title + "</title></head><body><p>" + title +
                   "</p></body></html>");
    }
    QUrl page(const char* name) const { return QUrl::fromLocalFile(dir.filePath(QLatin1String(name))); }

    std::unique_ptr<frmNews> make(const QUrl& startPage = QUrl()) {
        auto window = std::make_unique<frmNews>(env.words, env.errors, QString(), startPage);
        window->Form_Load();
        window->show();
        return window;
    }

    // Presses a tool bar button and returns the caption the first tick of the load showed (taken
    // right as the load began) and the caption once the window is idle again.
    std::pair<QString, QString> pressAndFollow(frmNews& window, const char* key) {
        QString whileLoading;
        const auto seen =
            QObject::connect(window.brwWebBrowser(), &QWebEngineView::loadStarted, &window, [&] {
                window.timTimer_Timer();
                whileLoading = window.windowTitle();
            });
        window.toolButton(QLatin1String(key))->trigger();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !whileLoading.isEmpty() && !window.timTimer().isActive(); },
                                    kLoadWaitMs))
            << key;
        QObject::disconnect(seen);
        return {whileLoading, window.windowTitle()};
    }

    // Waits until the page with this title has loaded and the window has seen the load end.
    static bool shows(frmNews& window, const char* title) {
        return QTest::qWaitFor(
            [&] {
            return window.brwWebBrowser()->title() == QLatin1String(title) && !window.timTimer().isActive();
            },
            kLoadWaitMs);
    }

    QTemporaryDir dir;
    testing::AccountEnv env;
};

TEST_F(NewsWindow, AFreshWindowShowsAnEmptyPageAndItsButtonsOnlyTouchTheCaption) {
    auto window = make();
    EXPECT_EQ(window->objectName().toStdString(), "frmNews");
    EXPECT_EQ(window->windowTitle().toStdString(), "News");
    EXPECT_TRUE(window->brwWebBrowser()->url().isEmpty());
    EXPECT_EQ(window->timTimer().interval(), 5);
    for (const char* key : {"Back", "Forward", "Stop", "Refresh"})
        ASSERT_NE(window->toolButton(QLatin1String(key)), nullptr) << key;

    for (const char* key : {"Back", "Forward"}) {
        SCOPED_TRACE(key);
        window->toolButton(QLatin1String(key))->trigger();
        EXPECT_TRUE(window->timTimer().isActive());
        window->timTimer_Timer();
        EXPECT_FALSE(window->timTimer().isActive());
        EXPECT_EQ(window->windowTitle().toStdString(), "News");
    }
    // Stop: the caption becomes the page's title, which an empty page does not have.
    window->toolButton(QStringLiteral("Stop"))->trigger();
    EXPECT_FALSE(window->timTimer().isActive());
    EXPECT_EQ(window->windowTitle().toStdString(), window->brwWebBrowser()->title().toStdString());
    EXPECT_TRUE(window->brwWebBrowser()->url().isEmpty());
    EXPECT_TRUE(env.boxes.shown().empty());
}

// The tool bar speaks the language of the words; each button is still known by its key.
TEST_F(NewsWindow, TheToolBarCaptionsAreTheWords) {
    const std::pair<const char*, const char*> chinese[] = {
        {"Back", "后退"}, {"Forward", "前进"}, {"Stop", "停止"}, {"Refresh", "刷新"}};
    WordDict words(env.errors);
    words.insert(QStringLiteral("N001"), QStringLiteral("后退"));
    words.insert(QStringLiteral("N002"), QStringLiteral("前进"));
    words.insert(QStringLiteral("N003"), QStringLiteral("停止"));
    words.insert(QStringLiteral("N004"), QStringLiteral("刷新"));
    frmNews window(words, env.errors, QString(), QUrl());
    window.Form_Load();
    for (const auto& [key, word] : chinese) {
        const QAction* button = window.toolButton(QLatin1String(key));
        ASSERT_NE(button, nullptr) << key;
        EXPECT_EQ(button->text().toStdString(), word) << key;
    }
}

TEST_F(NewsWindow, TheButtonsWalkTheHistoryWithTheLoadingCaptionAndStopShowsTheTitle) {
    auto window = make(page("first.html"));
    QWebEngineView* browser = window->brwWebBrowser();
    ASSERT_TRUE(shows(*window, "First page"));
    EXPECT_EQ(window->windowTitle().toStdString(), "News");

    // The reader follows a link to the second page.
    browser->load(page("second.html"));
    ASSERT_TRUE(shows(*window, "Second page"));
    ASSERT_TRUE(browser->history()->canGoBack());

    const auto back = pressAndFollow(*window, "Back");
    EXPECT_EQ(back.first.toStdString(), "Loading...");
    EXPECT_EQ(back.second.toStdString(), "News");
    EXPECT_EQ(browser->url(), page("first.html"));

    const auto forward = pressAndFollow(*window, "Forward");
    EXPECT_EQ(forward.first.toStdString(), "Loading...");
    EXPECT_EQ(forward.second.toStdString(), "News");
    EXPECT_EQ(browser->url(), page("second.html"));

    const auto refresh = pressAndFollow(*window, "Refresh");
    EXPECT_EQ(refresh.first.toStdString(), "Loading...");
    EXPECT_EQ(refresh.second.toStdString(), "News");

    window->toolButton(QStringLiteral("Stop"))->trigger();
    EXPECT_FALSE(window->timTimer().isActive());
    EXPECT_EQ(window->windowTitle().toStdString(), "Second page");
    EXPECT_TRUE(env.boxes.shown().empty());
}

TEST_F(NewsWindow, TheBrowserFillsTheWidthBelowTheToolBar) {
    auto window = make();
    struct Case {
        int height;
        int browserHeight;
    } cases[] = {{320, 320 - 33}, {34, 1}, {33, 0}, {20, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        window->resize(478, c.height);
        EXPECT_EQ(window->brwWebBrowser()->geometry(), QRect(0, 32, 478, c.browserHeight));
    }
}

}  // namespace
}  // namespace qv

#endif  // QV_HAVE_WEBENGINE
