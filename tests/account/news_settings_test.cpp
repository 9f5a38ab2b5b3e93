// The news window's start page from deploy.ini: none by default, an http, https or file address
// when the deployment names one, and a refused value logged rather than loaded.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "account/news_settings.h"
#include "tests/account/account_test_support.h"

namespace qv {
namespace {

// Each test has its own temporary directory; write truncates deploy.ini there, so every call
// replaces the file's content at the same path.
class NewsSettingsFile : public ::testing::Test {
protected:
    QString write(const QByteArray& content) {
        const QString path = dir.filePath(QStringLiteral("deploy.ini"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        return path;
    }

    QTemporaryDir dir;
    testing::AccountEnv env;
};

// A missing file, a section without NewsPage and an empty NewsPage all give no start page, and
// none of them logs a line or shows a box.
TEST_F(NewsSettingsFile, NoFileOrNoKeyGivesNoStartPage) {
    EXPECT_TRUE(
        NewsSettings::read(dir.filePath(QStringLiteral("deploy.ini")), env.errors).startPage.isEmpty());
    const QString path = write("[Deployment]\r\nDefaultServer=10.0.0.1\r\n");
    EXPECT_TRUE(NewsSettings::read(path, env.errors).startPage.isEmpty());
    // The path returned earlier is reused, since write always targets the same file.
    write("[Deployment]\r\nNewsPage=\r\n");
    EXPECT_TRUE(NewsSettings::read(path, env.errors).startPage.isEmpty());
    EXPECT_TRUE(env.log.lastLine().isEmpty());
    EXPECT_TRUE(env.boxes.shown().empty());
}

// The surrounding spaces of the http case are trimmed; a javascript scheme, a relative path, ftp,
// an https address with no host and a host holding a space are all refused.
TEST_F(NewsSettingsFile, TakesAnAbsoluteWebOrFileAddressAndRefusesAnythingElse) {
    struct Case {
        const char* value;
        const char* expected;  // empty: refused
    } cases[] = {
        {"https://news.example.com/today", "https://news.example.com/today"},
        {"  http://10.1.2.3:8080/news.html  ", "http://10.1.2.3:8080/news.html"},
        {"file:///opt/house/news/index.html", "file:///opt/house/news/index.html"},
        {"javascript:alert(1)", ""},
        {"news/index.html", ""},
        {"ftp://files.example.com/news", ""},
        {"https://", ""},
        {"http://exa mple.com/", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const QString path = write(QByteArray("[Deployment]\r\nNewsPage=") + c.value + "\r\n");
        const NewsSettings settings = NewsSettings::read(path, env.errors);
        EXPECT_EQ(settings.startPage.toString().toStdString(), c.expected);
        // An empty expected value marks a refusal, which must leave a log line that names the
        // NewsPage key.
        if (*c.expected == '\0')
            EXPECT_TRUE(env.log.lastLine().contains(QStringLiteral("NewsPage")))
                << env.log.lastLine().toStdString();
        else
            EXPECT_TRUE(isUsableNewsAddress(settings.startPage));
    }
    EXPECT_TRUE(env.boxes.shown().empty());
}

}  // namespace
}  // namespace qv
