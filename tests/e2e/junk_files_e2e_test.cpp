// Junk in the terminal's files: login.txt, deploy.ini, the English language file, the rate
// monitor's three per-user files and the saved layout, each replaced by random bytes, cut short,
// blown up to 50 MB of random bytes, emptied, turned into a folder or made unreadable (not as root,
// who reads everything). The terminal must start, show only the boxes that file's faults call for,
// fall back to its defaults, and (for every file but login.txt, without which the demo site is not
// known) log on, open the rate monitor and disconnect again. A damaged login.txt is kept aside as
// login.txt.bad.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QMessageBox>
#include <QRandomGenerator>

#include "tests/e2e/terminal_fixture.h"

namespace qv::e2e {
namespace {

enum class Damage { RandomBytes, Truncated, Huge, Empty, Folder, Unreadable };

const char* nameOf(Damage d) {
    static const char* names[] = {"random bytes", "truncated", "50 MB", "empty", "a folder", "unreadable"};
    return names[static_cast<int>(d)];
}

QByteArray randomBytes(qsizetype size, quint32 seed) {
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator random(seed);
    random.fillRange(reinterpret_cast<quint32*>(bytes.data()), size / 4);
    return bytes;
}

// The boxes any log-on may show (the demo site's note).
const QStringList kAlwaysAllowed{QStringLiteral("Note: You are now connecting to the Osmeria DEMO site !")};

class JunkFiles : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_server = new InProcessServer;
        QString error;
        if (!s_server->start(QStringLiteral(QV_RUNTIME_DIR), {}, &error))
            FAIL() << error.toStdString();
        // One clean session writes the per-user files; their sound contents are what gets damaged.
        ScratchProgramFolder clean;
        ASSERT_TRUE(clean.prepare(QStringLiteral(QV_RUNTIME_DIR)));
        ASSERT_TRUE(clean.writeLogin(s_server->port(), QStringLiteral("DEMO01")));
        ASSERT_TRUE(writeBytes(clean.file(QStringLiteral("deploy.ini")),
                               "[Deployment]\r\nDefaultServer=127.0.0.1\r\nDefaultDemoServer=127.0.0.1\r\n"
                               "ProductionProxy=127.0.0.1\r\n"));
        {
            TerminalRun run;
            run.create(clean.path());
            ASSERT_TRUE(run.logOn(QStringLiteral("demo1")) && run.waitReady(30000));
            run.terminal().mainWindow().menuItem(QStringLiteral("mnuRateMonitorMaster"))->trigger();
            runEvents(300);
            run.disconnect();
            runEvents(100);
        }
        s_sound = new std::map<QString, QByteArray>;
        // The deployment's preset page is written by no session; this is its form.
        (*s_sound)[QStringLiteral("QV-DEMO01.ini")] = "[frmRateMonList]\r\nShowPage=1\r\n";
        for (const char* name : {"login.txt", "deploy.ini", "lang/DefinEng.dat", "QV-RateMonitor-DEMO01.ini",
                                 "QV-DEMO01.ini", "ZM-DEMO01.ini", "Layout-DEMO01.ini"}) {
            QFile file(clean.file(QLatin1String(name)));
            if (file.open(QIODevice::ReadOnly))
                (*s_sound)[QLatin1String(name)] = file.readAll();
        }
    }
    static void TearDownTestSuite() {
        delete s_server;
        delete s_sound;
    }

    // Every damage to one file, each in a fresh program folder with the other files sound.
    void damageEach(const QString& name, bool logOn, const QStringList& allowedBoxes) {
        ASSERT_TRUE(s_sound->count(name)) << name.toStdString() << " was not written by a clean session";
        for (const Damage damage : {Damage::RandomBytes, Damage::Truncated, Damage::Huge, Damage::Empty,
                                    Damage::Folder, Damage::Unreadable}) {
            SCOPED_TRACE(name.toStdString() + ", " + nameOf(damage));
            if (damage == Damage::Unreadable && ::geteuid() == 0)
                continue;
            ScratchProgramFolder folder;
            ASSERT_TRUE(folder.prepare(QStringLiteral(QV_RUNTIME_DIR)));
            for (const auto& [file, bytes] : *s_sound)
                ASSERT_TRUE(writeBytes(folder.file(file), bytes));
            const QString path = folder.file(name);
            const QByteArray sound = s_sound->at(name);
            switch (damage) {
                case Damage::RandomBytes:
                    ASSERT_TRUE(writeBytes(path, randomBytes(4096, 11)));
                    break;
                case Damage::Truncated:
                    ASSERT_TRUE(writeBytes(path, sound.left(sound.size() / 2 + 1)));
                    break;
                case Damage::Huge:
                    ASSERT_TRUE(writeBytes(path, randomBytes(50 * 1024 * 1024, 12)));
                    break;
                case Damage::Empty:
                    ASSERT_TRUE(writeBytes(path, {}));
                    break;
                case Damage::Folder:
                    ASSERT_TRUE(QFile::remove(path) && QDir().mkpath(path + QStringLiteral("/inside")));
                    break;
                case Damage::Unreadable:
                    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::Permissions{}));
                    break;
            }
            runTerminal(folder, logOn, allowedBoxes);
            if (name == QLatin1String("login.txt")) {
                const bool setAside = damage == Damage::RandomBytes || damage == Damage::Huge ||
                                      (damage == Damage::Truncated && loginFileDamaged(sound.left(sound.size() / 2 + 1)));
                EXPECT_EQ(QFile::exists(path + QStringLiteral(".bad")), setAside);
            }
            QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
    }

    void runTerminal(ScratchProgramFolder& folder, bool logOn, const QStringList& allowedBoxes) {
        TerminalRun run;
        run.create(folder.path());
        ASSERT_NE(run.loginDialog(), nullptr);
        EXPECT_TRUE(run.loginDialog()->isVisible());
        if (logOn) {
            ASSERT_TRUE(run.logOn(QStringLiteral("demo1")));
            ASSERT_TRUE(run.waitReady(30000)) << "no log-on";
            run.terminal().mainWindow().menuItem(QStringLiteral("mnuRateMonitorMaster"))->trigger();
            runEvents(200);
            EXPECT_TRUE(run.isReady());
            run.disconnect();
            runEvents(50);
        }
        for (const QMessageBox* box :
             run.terminal().mainWindow().findChildren<QMessageBox*>(QStringLiteral("messageBox"))) {
            const QString text = box->text();
            const bool allowed = std::any_of(allowedBoxes.begin(), allowedBoxes.end(),
                                             [&](const QString& start) { return text.startsWith(start); }) ||
                                 kAlwaysAllowed.contains(text);
            EXPECT_TRUE(allowed) << "box: " << text.toStdString();
        }
    }

    static inline InProcessServer* s_server = nullptr;
    static inline std::map<QString, QByteArray>* s_sound = nullptr;
};

TEST_F(JunkFiles, LoginFile) {
    damageEach(QStringLiteral("login.txt"), false,
               {QStringLiteral("Login File is Missing, please contract IT support.")});
}

TEST_F(JunkFiles, DeploymentFile) {
    damageEach(QStringLiteral("deploy.ini"), true, {});
}

TEST_F(JunkFiles, LanguageFile) {
    damageEach(QStringLiteral("lang/DefinEng.dat"), true,
               {QStringLiteral("Error Detected: Class = CAction, Sub = Act_ReadFile_Lang()"),
                QStringLiteral("Can't found file")});
}

TEST_F(JunkFiles, RateMonitorFiles) {
    for (const char* name : {"QV-RateMonitor-DEMO01.ini", "QV-DEMO01.ini", "ZM-DEMO01.ini"})
        damageEach(QLatin1String(name), true, {});
}

TEST_F(JunkFiles, LayoutFile) {
    damageEach(QStringLiteral("Layout-DEMO01.ini"), true, {});
}

}  // namespace
}  // namespace qv::e2e
