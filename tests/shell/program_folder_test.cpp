// The program folder: the QUORVANE_HOME override, seeding the user's data folder from installed
// assets without touching what the user has, and safe file names.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "shell/program_folder.h"
#include "shell_test_support.h"

using qv::ProgramFolder;
using qv::testing::readBytes;
using qv::testing::writeBytes;

namespace {

// Sets or clears an environment variable for one test and puts the old value back.
class EnvOverride {
public:
    EnvOverride(const char* name, const QByteArray& value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name)) {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~EnvOverride() {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

}  // namespace

TEST(ProgramFolder, HomeVariableWins) {
    QTemporaryDir dir;
    EnvOverride home("QUORVANE_HOME", dir.path().toLocal8Bit() + "/./");
    const ProgramFolder folder = ProgramFolder::locate();
    EXPECT_EQ(folder.path(), dir.path());
    EXPECT_EQ(folder.file(QStringLiteral("login.txt")), dir.path() + QStringLiteral("/login.txt"));
    EXPECT_EQ(folder.langFolder(), dir.path() + QStringLiteral("/lang"));
    EXPECT_EQ(folder.imgFolder(), dir.path() + QStringLiteral("/IMG"));
}

TEST(ProgramFolder, SeedsTheUserDataFolderFromInstalledAssets) {
    QTemporaryDir root;
    const QString installed = root.filePath(QStringLiteral("share/quorvane"));
    const QString appDir = root.filePath(QStringLiteral("bin"));  // no lang/ beside the program
    const QString userFolder = root.filePath(QStringLiteral("user"));
    ASSERT_TRUE(QDir().mkpath(installed + QStringLiteral("/lang")));
    ASSERT_TRUE(QDir().mkpath(installed + QStringLiteral("/IMG")));
    ASSERT_TRUE(QDir().mkpath(appDir));
    writeBytes(installed + QStringLiteral("/lang/DefinEng.dat"), "G102\tConnect\r\n");
    writeBytes(installed + QStringLiteral("/lang/DefinChi.dat"), "G102\t\xC4\xE3\r\n");
    writeBytes(installed + QStringLiteral("/IMG/tick.gif"), "GIF89a");
    ASSERT_TRUE(QDir().mkpath(userFolder + QStringLiteral("/lang")));
    writeBytes(userFolder + QStringLiteral("/lang/DefinEng.dat"), "G102\tMine\r\n");

    const QStringList assets{root.filePath(QStringLiteral("missing")), installed};
    const ProgramFolder folder = ProgramFolder::locate(QString(), appDir, userFolder, assets);

    EXPECT_EQ(folder.path(), userFolder);
    // A file the user already has is kept; what is missing is copied from the installed assets.
    EXPECT_EQ(readBytes(folder.langFolder() + QStringLiteral("/DefinEng.dat")), QByteArray("G102\tMine\r\n"));
    EXPECT_EQ(readBytes(folder.langFolder() + QStringLiteral("/DefinChi.dat")),
              QByteArray("G102\t\xC4\xE3\r\n"));
    EXPECT_EQ(readBytes(folder.imgFolder() + QStringLiteral("/tick.gif")), QByteArray("GIF89a"));

    // The portable layout wins over the user's folder once the program's folder holds lang/.
    ASSERT_TRUE(QDir().mkpath(appDir + QStringLiteral("/lang")));
    EXPECT_EQ(ProgramFolder::locate(QString(), appDir, userFolder, assets).path(), appDir);
}

// A first run finds the settings files too: login.txt and deploy.ini come from the installed
// defaults, writable by the user (the installed copies are read-only), and a file the user already
// has, even one left broken, is never replaced.
TEST(ProgramFolder, SeedsTheSettingsFilesWithoutReplacingTheUsers) {
    QTemporaryDir root;
    const QString installed = root.filePath(QStringLiteral("share/quorvane"));
    const QString appDir = root.filePath(QStringLiteral("bin"));
    ASSERT_TRUE(QDir().mkpath(installed + QStringLiteral("/lang")));
    ASSERT_TRUE(QDir().mkpath(appDir));
    const QByteArray login = "[ConnectSite]\r\nLast=D\r\n";
    const QByteArray deploy = "[Deployment]\r\nDefaultServer=127.0.0.1\r\n";
    writeBytes(installed + QStringLiteral("/login.txt"), login);
    writeBytes(installed + QStringLiteral("/deploy.ini"), deploy);
    for (const char* name : {"/login.txt", "/deploy.ini"})
        ASSERT_TRUE(QFile::setPermissions(installed + QLatin1String(name),
                                          QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));

    const struct {
        const char* user;
        QByteArray userLogin;  // what the user's login.txt holds before the start; null: no file
        QByteArray loginAfter;
    } cases[] = {
        {"fresh", QByteArray(), login},
        {"returning", "[ClientLogon]\r\nLogon=C001\r\n", "[ClientLogon]\r\nLogon=C001\r\n"},
        {"broken", "\x01\x02", "\x01\x02"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.user);
        const QString userFolder = root.filePath(QLatin1String(c.user));
        ASSERT_TRUE(QDir().mkpath(userFolder));
        if (!c.userLogin.isNull())
            writeBytes(userFolder + QStringLiteral("/login.txt"), c.userLogin);

        const ProgramFolder folder = ProgramFolder::locate(QString(), appDir, userFolder, {installed});

        EXPECT_EQ(readBytes(folder.file(QStringLiteral("login.txt"))), c.loginAfter);
        EXPECT_EQ(readBytes(folder.file(QStringLiteral("deploy.ini"))), deploy);
        for (const char* name : {"login.txt", "deploy.ini"})
            EXPECT_TRUE(QFile::permissions(folder.file(QLatin1String(name))) & QFile::WriteOwner) << name;
    }
}

TEST(ProgramFolder, SafeFileNameKeepsOnlyHarmlessCharacters) {
    const struct {
        QString name;
        QString safe;
    } cases[] = {
        {QStringLiteral("C001-a_b.txt"), QStringLiteral("C001-a_b.txt")},
        {QStringLiteral("../etc/passwd"), QStringLiteral("_._etc_passwd")},
        {QStringLiteral(".hidden"), QStringLiteral("_hidden")},
        {QStringLiteral("a b\\c:d*e"), QStringLiteral("a_b_c_d_e")},
        {QStringLiteral("\u5BA2\u6237"), QStringLiteral("__")},
        {QString(), QStringLiteral("_")},
        {QString(300, QLatin1Char('x')), QString(200, QLatin1Char('x'))},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProgramFolder::safeFileName(c.name), c.safe) << c.name.toStdString();
}
