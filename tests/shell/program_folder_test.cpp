// The program folder: the QUORVANE_HOME override, seeding the user's data folder from installed
// assets without touching what the user has, and safe file names.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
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
    const QString appDir = QCoreApplication::applicationDirPath();
    if (QFileInfo(appDir + QStringLiteral("/lang")).isDir())
        GTEST_SKIP() << "the test program sits in a portable layout";
    const QString installed = QDir::cleanPath(appDir + QStringLiteral("/../share/quorvane"));
    if (QFileInfo::exists(installed))
        GTEST_SKIP() << installed.toStdString() << " already exists";

    // The installed assets are made up beside the test program and removed again whatever happens.
    struct RemoveAfter {
        QString path;
        ~RemoveAfter() {
            QDir(path).removeRecursively();
            QDir().rmdir(QFileInfo(path).path());  // share/, unless something else lives there
        }
    } cleanup{installed};

    QTemporaryDir data;
    EnvOverride home("QUORVANE_HOME", QByteArray());
    EnvOverride xdg("XDG_DATA_HOME", data.path().toLocal8Bit());
    ASSERT_TRUE(QDir().mkpath(installed + QStringLiteral("/lang")));
    ASSERT_TRUE(QDir().mkpath(installed + QStringLiteral("/IMG")));
    writeBytes(installed + QStringLiteral("/lang/DefinEng.dat"), "G102\tConnect\r\n");
    writeBytes(installed + QStringLiteral("/lang/DefinChi.dat"), "G102\t\xC4\xE3\r\n");
    writeBytes(installed + QStringLiteral("/IMG/tick.gif"), "GIF89a");

    const QString userFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    ASSERT_TRUE(userFolder.startsWith(data.path()));
    ASSERT_TRUE(QDir().mkpath(userFolder + QStringLiteral("/lang")));
    writeBytes(userFolder + QStringLiteral("/lang/DefinEng.dat"), "G102\tMine\r\n");

    const ProgramFolder folder = ProgramFolder::locate();

    EXPECT_EQ(folder.path(), userFolder);
    EXPECT_EQ(readBytes(folder.langFolder() + QStringLiteral("/DefinEng.dat")), QByteArray("G102\tMine\r\n"));
    EXPECT_EQ(readBytes(folder.langFolder() + QStringLiteral("/DefinChi.dat")),
              QByteArray("G102\t\xC4\xE3\r\n"));
    EXPECT_EQ(readBytes(folder.imgFolder() + QStringLiteral("/tick.gif")), QByteArray("GIF89a"));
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
