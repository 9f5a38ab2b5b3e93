/*
 * Checks the login settings file and the two dialogs around it. LoginFile reads connection
 * settings, the last user and the last language from an INI-like text file, falling back to
 * defaults for missing or unreadable values. A damaged file is copied aside to a ".bad" name, and
 * a sound file holding whatever could be read is written in its place. frmConfig edits host, port
 * and proxy and saves them only when the port is valid. frmLogin is driven through its keys,
 * focus, language options and layout.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "session/config_dialog.h"
#include "session_harness.h"

namespace qv::testing {
namespace {

// ErrorEnv supplies the errors sink, the recorded boxes and the clock. Each test gets its own
// temporary directory, so files never carry over between tests.
class LoginSettings : public ::testing::Test, protected testing::ErrorEnv {
protected:
    QString path() const { return dir.filePath(QStringLiteral("login.txt")); }
    // A new LoginFile is built on each call, so every load reads the disk afresh; default
    // DeploymentSettings provide the built-in addresses.
    LoginFile file() { return LoginFile(path(), DeploymentSettings{}, errors); }

    QTemporaryDir dir;
};

TEST_F(LoginSettings, MissingEmptyPartialOrJunkFilesFallBackToDefaults) {
    const QString missing = QStringLiteral("Login File is Missing, please contract IT support.");
    const struct Case {
        const char* name;
        std::optional<QByteArray> content;
        QString site, host;
        int port;
        int proxy;
        QString proxyName, user, message;
    } cases[] = {
        {"missing", std::nullopt, "P", "127.0.0.1", 56790, 0, "QZ", "", missing},
        {"empty", QByteArray(), "P", "127.0.0.1", 56790, 0, "QZ", "", ""},
        {"complete",
         QByteArray("[ConnectSite]\r\nLast=D\r\n[DemoConnectionSettings]\r\nHost=demo.host\r\nPort=1234\r\n"
                    "ConnectThruProxy=1\r\nProxyConnectionName=PX\r\n[ClientLogon]\r\nLogon=DEMO01\r\n"),
         "D", "demo.host", 1234, 1, "PX", "DEMO01", ""},
        {"cut off in a key", QByteArray("[ConnectionSettings]\r\nHost=prod.host\r\nPo"), "P", "prod.host",
         56790, 0, "QZ", "", ""},
        {"numbers that are not", QByteArray("[ConnectionSettings]\r\nPort=12ab\r\nConnectThruProxy=yes\r\n"),
         "P", "127.0.0.1", 56790, 0, "QZ", "", ""},
        {"port out of range", QByteArray("[ConnectionSettings]\r\nPort=70000\r\n"), "P", "127.0.0.1", 56790,
         0, "QZ", "", ""},
        {"binary junk", QByteArray("\x00\xff[\x01=\n\n]]]==\r\x80\x81", 14), "P", "127.0.0.1", 56790, 0, "QZ",
         "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no file, so only cases that have content write one.
        QFile::remove(path());
        if (c.content)
            writeFile(path(), *c.content);
        boxes.clear();
        ConnectionSettings settings;
        // Starting from a stale name shows that the load clears the user when the file names none.
        QString user = QStringLiteral("stale");
        const LoginFile::Found found = file().Act_LoginIniLoad(settings, user);
        EXPECT_EQ(settings.LoginSite, c.site);
        EXPECT_EQ(settings.Host, c.host);
        EXPECT_EQ(settings.Port, c.port);
        EXPECT_EQ(settings.ConnectThruProxy, c.proxy);
        EXPECT_EQ(settings.ProxyConnectionName, c.proxyName);
        EXPECT_EQ(user, c.user);
        // The settings code shows nothing: it says what it found, and the main window tells the user.
        EXPECT_TRUE(boxes.shown().empty());
        // The message comes only from the Found result, and only Missing maps to it.
        EXPECT_EQ(found == LoginFile::Found::Missing ? QString(LoginFile::kMissingMessage) : QString(),
                  c.message);
    }
}

TEST_F(LoginSettings, ADamagedFileIsKeptAsideAndASoundOneKeepsWhatCouldBeRead) {
    // The expected user is DEMO01 in every case but the oversized one. A file counts as damaged
    // when it holds a NUL, a line of text without an equals sign, a key with no name, or ends
    // inside a key. A file cut inside a section header is still sound.
    const struct Case {
        const char* name;
        QByteArray content;
        bool damaged;
        const char* user = "DEMO01";
    } cases[] = {
        {"sound", "[ConnectSite]\r\nLast=D\r\n; a note\r\n\r\n[ClientLogon]\r\nLogon=DEMO01\r\n", false},
        {"sound with a byte-order mark", "\xEF\xBB\xBF[ClientLogon]\nLogon=DEMO01", false},
        {"cut inside a header", "[ClientLogon]\r\nLogon=DEMO01\r\n[Conn", false},
        {"cut inside a key", "[ClientLogon]\r\nLogon=DEMO01\r\n[ConnectSite]\r\nLa", true},
        {"a NUL", QByteArray("[ClientLogon]\r\nLogon=DEMO01\r\n[ConnectSite]\r\nLast=D\0\0", 52), true},
        {"a line of text", "[ClientLogon]\r\nLogon=DEMO01\r\nhello\r\n[ConnectSite]\r\nLast=D\r\n", true},
        {"a key without a name", "[ClientLogon]\r\nLogon=DEMO01\r\n=5\r\n", true},
        // Too big to be read at all: kept aside, and an empty sound file in its place.
        {"over a megabyte", "[ClientLogon]\r\nLogon=DEMO01\r\n" + QByteArray(1024 * 1024, ';'), true, ""},
    };
    // The damaged bytes are copied to this name beside the login file.
    const QString bad = path() + QStringLiteral(".bad");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(bad);
        writeFile(path(), c.content);
        // The standalone detector must agree with what the load decides for the same bytes.
        EXPECT_EQ(loginFileDamaged(c.content), c.damaged);
        ConnectionSettings settings;
        QString user;
        (void)file().Act_LoginIniLoad(settings, user);
        EXPECT_EQ(user, QLatin1String(c.user));
        EXPECT_EQ(QFile::exists(bad), c.damaged);
        QFile now(path());
        ASSERT_TRUE(now.open(QIODevice::ReadOnly));
        const QByteArray written = now.readAll();
        if (!c.damaged) {
            // A sound file is left exactly as it was written.
            EXPECT_EQ(written, c.content);
            continue;
        }
        // The damaged bytes are kept whole; the new file is sound and holds what could be read.
        QFile aside(bad);
        ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
        EXPECT_EQ(aside.readAll(), c.content);
        EXPECT_FALSE(loginFileDamaged(written)) << written.toStdString();
        // The logon line survives the rewrite unless the case expects no user, which happens only
        // for the oversized file that was never read.
        EXPECT_EQ(written.contains("Logon=DEMO01"), *c.user != 0) << written.toStdString();
        // Only in "a line of text" is Last=D a whole readable line. In the NUL case the NULs sit
        // at the end of that line, and in the key case it is cut to "La".
        EXPECT_EQ(written.contains("Last=D"), QByteArray(c.name) == "a line of text");
    }
    // A second damaged file replaces the first one kept aside.
    writeFile(path(), QByteArray("junk\x01", 5));
    ConnectionSettings settings;
    QString user;
    (void)file().Act_LoginIniLoad(settings, user);
    QFile aside(bad);
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    // The copy kept aside now holds the second file's bytes. With no Logon line in that file, the
    // user stays empty.
    EXPECT_EQ(aside.readAll(), QByteArray("junk\x01", 5));
    EXPECT_TRUE(user.isEmpty());
}

// The language of the last log-on is one of the three files or, whatever else the file says, English.
TEST_F(LoginSettings, TheLastLanguageIsOneOfTheThreeFiles) {
    // Only DefinEng.dat, DefinChi.dat and DefinTB.dat are accepted. Surrounding spaces are
    // trimmed, and the key counts only under ClientLogon, so any other value or section falls back
    // to English.
    const struct Case {
        const char* name;
        std::optional<QByteArray> content;
        const char* language;
    } cases[] = {
        {"missing file", std::nullopt, "DefinEng.dat"},
        {"no key", QByteArray("[ClientLogon]\r\nLogon=DEMO01\r\n"), "DefinEng.dat"},
        {"simplified", QByteArray("[ClientLogon]\r\nLanguageFileName=DefinChi.dat\r\n"), "DefinChi.dat"},
        {"traditional, spaced", QByteArray("[ClientLogon]\r\nLanguageFileName=  DefinTB.dat \r\n"),
         "DefinTB.dat"},
        {"another file", QByteArray("[ClientLogon]\r\nLanguageFileName=../../etc/passwd\r\n"),
         "DefinEng.dat"},
        {"another section", QByteArray("[ConnectSite]\r\nLanguageFileName=DefinChi.dat\r\n"), "DefinEng.dat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path());
        if (c.content)
            writeFile(path(), *c.content);
        boxes.clear();
        // A fresh LoginFile reads the language from disk every time, and no box may appear, even
        // for a missing file.
        EXPECT_EQ(file().lastLanguage().toStdString(), c.language);
        EXPECT_TRUE(boxes.shown().empty());
    }
    // A damaged file set aside keeps the language in the sound one.
    writeFile(path(), "[ClientLogon]\r\nLanguageFileName=DefinTB.dat\r\nhello\r\n");
    ConnectionSettings settings;
    QString user;
    (void)file().Act_LoginIniLoad(settings, user);
    // The load set the damaged file aside, and the sound rewrite must still carry LanguageFileName
    // for the next read.
    EXPECT_TRUE(QFile::exists(path() + QStringLiteral(".bad")));
    EXPECT_EQ(file().lastLanguage().toStdString(), "DefinTB.dat");
}

TEST_F(LoginSettings, DeploymentFileGivesTheHouseAddresses) {
    const QString deploy = dir.filePath(QStringLiteral("deploy.ini"));
    // Without a deployment file, the demo server defaults to the loopback address.
    EXPECT_EQ(DeploymentSettings::read(deploy).defaultDemoServer, QStringLiteral("127.0.0.1"));
    writeFile(deploy, "[Deployment]\r\nDefaultServer=a.example\r\nDefaultDemoServer=b.example\r\n");
    const DeploymentSettings settings = DeploymentSettings::read(deploy);
    EXPECT_EQ(settings.defaultServer, QStringLiteral("a.example"));
    EXPECT_EQ(settings.defaultDemoServer, QStringLiteral("b.example"));
    // A key the file leaves out keeps its default, while the keys it has override theirs.
    EXPECT_EQ(settings.productionProxy, QStringLiteral("127.0.0.1"));
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(LoginSettings, LinkDialogRefusesABadPortAndWritesAGoodOne) {
    // In brace order these are host old.host, port 1111, no proxy and proxy name QZ.
    ConnectionSettings settings{QStringLiteral("old.host"), 1111, 0, QStringLiteral("QZ")};
    LoginFile loginFile = file();
    frmConfig config(settings, loginFile, boxes, QString());
    config.showDialog();
    EXPECT_EQ(config.txtHostName()->text(), QStringLiteral("old.host"));
    EXPECT_EQ(config.txtSocketPort()->text(), QStringLiteral("1111"));

    config.txtHostName()->setText(QStringLiteral("new.host"));
    config.txtProxy()->setText(QStringLiteral(" px9 "));
    config.chkProxy()->setChecked(true);
    config.txtSocketPort()->setText(QStringLiteral("12a"));
    config.cmdOK_Click();
    EXPECT_EQ(boxes.lastText(), QStringLiteral("Port number is invalid!"));
    // A rejected port is stored as zero, yet the host typed before it has already reached the
    // settings. The dialog stays open and nothing is written.
    EXPECT_EQ(settings.Port, 0);
    EXPECT_EQ(settings.Host, QStringLiteral("new.host"));
    EXPECT_FALSE(config.isHidden());
    EXPECT_FALSE(QFile::exists(path()));

    config.txtSocketPort()->setText(QStringLiteral("7001"));
    config.cmdOK_Click();
    EXPECT_TRUE(config.isHidden());
    const QByteArray written = readFile(path());
    EXPECT_TRUE(written.contains("[ConnectionSettings]"));
    EXPECT_TRUE(written.contains("Host=new.host"));
    EXPECT_TRUE(written.contains("Port=7001"));
    EXPECT_TRUE(written.contains("ConnectThruProxy=1"));
    // The proxy name is trimmed and upper-cased, so " px9 " is saved as PX9.
    EXPECT_TRUE(written.contains("ProxyConnectionName=PX9"));
}

class LogOnDialog : public ::testing::Test {
protected:
    // An empty image folder leaves the pictures unloaded.
    frmLogin login{QString()};
};

TEST_F(LogOnDialog, FocusStartsInThePasswordWhenTheUserIsKnown) {
    login.Form_Load(QStringLiteral("DEMO01"), QStringLiteral("D"));
    login.showDialog();
    // When the user name is already known, focus starts in the password box; otherwise it starts
    // in the user name box.
    EXPECT_EQ(login.focusWidget(), login.txtPassword());
    EXPECT_EQ(login.loginSite(), QStringLiteral("D"));

    frmLogin fresh{QString()};
    fresh.Form_Load(QString(), QStringLiteral("P"));
    fresh.showDialog();
    EXPECT_EQ(fresh.focusWidget(), fresh.txtUserName());
    EXPECT_EQ(fresh.loginSite(), QStringLiteral("P"));
}

TEST_F(LogOnDialog, EnterAnywhereIsOkAndEscapeIsCancel) {
    login.Form_Load(QStringLiteral("DEMO01"), QStringLiteral("D"));
    login.showDialog();
    QSignalSpy ok(&login, &frmLogin::cmdOK_Click);
    QSignalSpy cancel(&login, &frmLogin::cmdCancel_Click);

    QTest::keyClicks(login.txtPassword(), QStringLiteral("pw"));
    // Return in a text box triggers OK.
    QTest::keyClick(login.txtPassword(), Qt::Key_Return);
    EXPECT_EQ(ok.count(), 1);
    // Enter on the Cancel button still counts as OK, not Cancel.
    QTest::keyClick(login.cmdCancel(), Qt::Key_Enter);
    EXPECT_EQ(ok.count(), 2);
    EXPECT_EQ(cancel.count(), 0);
    // Escape triggers Cancel from any control.
    QTest::keyClick(login.txtUserName(), Qt::Key_Escape);
    EXPECT_EQ(cancel.count(), 1);

    // With OK disabled, Return does nothing.
    login.cmdOK()->setEnabled(false);
    QTest::keyClick(login.txtPassword(), Qt::Key_Return);
    EXPECT_EQ(ok.count(), 2);
}

TEST_F(LogOnDialog, PasswordIsMaskedAndTheSiteOptionsAreHidden) {
    EXPECT_EQ(login.txtPassword()->echoMode(), QLineEdit::Password);
    for (const char* name : {"opProduct", "opDemo", "lblProduction", "lblDemo", "picLogo"})
        EXPECT_TRUE(login.findChild<QWidget*>(QLatin1String(name))->isHidden()) << name;
    for (const char* name : {"optEng", "optChi", "optTB", "picDemoLogo", "cmdOK", "cmdCancel", "cmdLink"})
        EXPECT_FALSE(login.findChild<QWidget*>(QLatin1String(name))->isHidden()) << name;
    // English is chosen when no option has been changed, and checking optTB switches the file
    // name.
    EXPECT_EQ(login.Act_CheckLang_frmLogin(), QStringLiteral("DefinEng.dat"));
    login.findChild<QRadioButton*>(QStringLiteral("optTB"))->setChecked(true);
    EXPECT_EQ(login.Act_CheckLang_frmLogin(), QStringLiteral("DefinTB.dat"));
}

TEST(LogOnDialogPictures, TheDemoLogoAndEachLanguageNameArePicturesAndThePasswordShowsStars) {
    // With the asset folder given, each label must show its image and no fallback text.
    frmLogin login{QStringLiteral(QV_SOURCE_DIR "/assets/IMG")};
    for (const char* name : {"picDemoLogo", "picEng", "picChi", "picTB"}) {
        const auto* picture = login.findChild<QLabel*>(QLatin1String(name));
        ASSERT_NE(picture, nullptr) << name;
        EXPECT_FALSE(picture->pixmap().isNull()) << name << " shows text in place of its picture";
        EXPECT_TRUE(picture->text().isEmpty()) << name;
    }
    login.showDialog();
    QTest::keyClicks(login.txtPassword(), QStringLiteral("demo1"));
    EXPECT_EQ(login.txtPassword()->text(), QStringLiteral("demo1"));
    // The echo shows one star per typed character, five for "demo1", while text keeps the real
    // password.
    EXPECT_EQ(login.txtPassword()->displayText(), QStringLiteral("*****"));
}

TEST_F(LogOnDialog, NothingIsClippedAtTheDesignSize) {
    login.showDialog();
    for (QWidget* child : login.findChildren<QWidget*>()) {
        // Only controls that are actually shown are checked, so the hidden site options are
        // skipped.
        if (child->isHidden() || !child->isVisibleTo(&login))
            continue;
        // Each shown control must be at least as wide as its minimum size hint and lie wholly
        // inside the dialog.
        EXPECT_GE(child->width(), child->minimumSizeHint().width()) << child->objectName().toStdString();
        const QRect inDialog(child->mapTo(&login, QPoint(0, 0)), child->size());
        EXPECT_TRUE(login.rect().contains(inDialog)) << child->objectName().toStdString();
    }
}

}  // namespace
}  // namespace qv::testing

// On a small screen (or a large scale factor) the log-on screen fits the area it covers, so its
// boxes and buttons stay wholly in sight instead of being laid out for the designed size and cut.
TEST(LogOnScreen, FitsASmallAreaWithEveryControlInSight) {
    QWidget host;
    // The host stands for the area of a small screen that the dialog has to cover.
    host.resize(680, 480);
    frmLogin login(QString(), &host);
    host.show();
    login.Form_Load(QStringLiteral("DEMO01"), QStringLiteral("D"));
    login.showDialog();
    // One pass of the event loop lets the dialog take on the host's geometry before it is
    // measured.
    QTest::qWait(1);
    // The dialog must fill exactly the host's area, and each named control, mapped into the host,
    // must fit inside it.
    EXPECT_EQ(login.geometry(), host.rect());
    for (const char* name : {"txtUserName", "txtPassword", "optEng", "optTB", "cmdOK", "cmdCancel", "cmdLink"}) {
        const auto* control = login.findChild<QWidget*>(QLatin1String(name));
        ASSERT_NE(control, nullptr) << name;
        const QRect place(control->mapTo(&host, QPoint(0, 0)), control->size());
        EXPECT_TRUE(host.rect().contains(place)) << name << " at " << place.x() << "," << place.y() << " "
                                                 << place.width() << "x" << place.height();
    }
}
