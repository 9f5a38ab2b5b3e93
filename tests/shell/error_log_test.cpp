// The error log: one line per fault, memory-only mode, rotation, and a log that cannot be written.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "shell_test_support.h"

using qv::ErrorLog;
using qv::testing::readBytes;

namespace {

// The clock is fixed so that every timestamp in the expected lines is known in advance.
struct ErrorLogTest : ::testing::Test {
    ErrorLogTest() { clock.setFixed(QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3))); }
    QString logPath() const { return dir.filePath(QStringLiteral("error.log")); }

    QTemporaryDir dir;
    qv::Clock clock;
};

}  // namespace

// LogError takes the description, routine and owner, but the line is written as time, owner,
// routine and description, separated by tabs.
TEST_F(ErrorLogTest, WritesOneTimestampedLinePerFault) {
    ErrorLog log(dir.path(), clock);
    log.LogError(QStringLiteral("Division by zero - 11"), QStringLiteral("AddCCYBalanceToRS"),
                 QStringLiteral("CMsgHandler"));
    // 61 seconds later, 09:07:03 becomes 09:08:04.
    clock.advance(61);
    log.LogError(QStringLiteral("first\r\nsecond\tthird"), QStringLiteral("Timer1_Timer"),
                 QStringLiteral("frmRateMonList"));

    EXPECT_EQ(log.filePath(), logPath());
    // CR, LF and tab each become one space, so "first\r\nsecond\tthird" reads "first  second
    // third", and one fault stays one line of four fields.
    EXPECT_EQ(readBytes(logPath()),
              QByteArray("2024-03-05 09:07:03\tCMsgHandler\tAddCCYBalanceToRS\tDivision by zero - 11\n"
                         "2024-03-05 09:08:04\tfrmRateMonList\tTimer1_Timer\tfirst  second third\n"));
    EXPECT_EQ(log.lastLine(),
              QStringLiteral("2024-03-05 09:08:04\tfrmRateMonList\tTimer1_Timer\tfirst  second third"));
}

// An empty folder means no file at all: only lastLine keeps the fault, and nothing appears in the
// temporary folder.
TEST_F(ErrorLogTest, EmptyFolderKeepsTheLastLineInMemoryOnly) {
    ErrorLog log(QString(), clock);
    log.LogError(QStringLiteral("boom"), QStringLiteral("AddRateMon"), QStringLiteral("CMsgHandler"));
    EXPECT_TRUE(log.filePath().isEmpty());
    EXPECT_EQ(log.lastLine(), QStringLiteral("2024-03-05 09:07:03\tCMsgHandler\tAddRateMon\tboom"));
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST_F(ErrorLogTest, RotatesBeforeTheFileGrowsPastItsLimit) {
    constexpr qint64 kLimit = 100;
    ErrorLog log(dir.path(), clock, kLimit);
    // Each line is 19 + 1 + 5 + 1 + 1 + 1 + 9 + 1 = 38 bytes: two fit, the third rotates.
    QByteArray written;
    for (int i = 0; i < 7; ++i) {
        const QString description = QStringLiteral("fault #%1").arg(i, 2, 10, QLatin1Char('0'));
        log.LogError(description, QStringLiteral("R"), QStringLiteral("Owner"));
        written += log.lastLine().toUtf8() + '\n';
        EXPECT_LE(QFileInfo(logPath()).size(), kLimit) << "after line " << i;
    }
    const QByteArray current = readBytes(logPath());
    const QByteArray older = readBytes(logPath() + QStringLiteral(".1"));
    EXPECT_EQ(current.count('\n'), 1);  // lines 0-1, 2-3, 4-5 rotated out in turn; 6 is alone
    EXPECT_EQ(older.count('\n'), 2);
    // The .1 file holds the two lines just before the current one, so nothing was dropped at the
    // last rotation.
    EXPECT_TRUE(written.endsWith(older + current)) << "a line was lost or reordered at the rotation";
}

TEST_F(ErrorLogTest, ALineLongerThanTheLimitIsCutToFit) {
    // 24 bytes of time and names leave 40 of the 64 for the description: 13 three-byte characters
    // and one byte that must not be written.
    ErrorLog log(dir.path(), clock, 65);
    log.LogError(QString(200, QChar(0x4F60)), QStringLiteral("R"), QStringLiteral("O"));
    const QByteArray bytes = readBytes(logPath());
    EXPECT_EQ(bytes.size(), 24 + 39 + 1);
    EXPECT_TRUE(bytes.endsWith('\n'));
    // The line still ends in a whole character followed by the newline.
    EXPECT_TRUE(QString::fromUtf8(bytes).endsWith(QStringLiteral("\x4F60\n"))) << "the cut split a character";
}

// One folder is missing two levels deep and the other path is a plain file. In both cases nothing
// is thrown and the line stays in lastLine.
TEST_F(ErrorLogTest, ALogThatCannotBeWrittenNeitherThrowsNorForgets) {
    const QString notAFolder = dir.filePath(QStringLiteral("plain-file"));
    qv::testing::writeBytes(notAFolder, "x");
    for (const QString& folder : {dir.filePath(QStringLiteral("missing/deeper")), notAFolder}) {
        ErrorLog log(folder, clock);
        EXPECT_NO_THROW(log.LogError(QStringLiteral("boom"), QStringLiteral("R"), QStringLiteral("O")));
        EXPECT_EQ(log.lastLine(), QStringLiteral("2024-03-05 09:07:03\tO\tR\tboom"));
    }
    // Logging does not create the missing folders.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("missing"))));
}

TEST_F(ErrorLogTest, RepeatsOfOneFaultAreCountedNotWritten) {
    ErrorLog log(dir.path(), clock);
    const QString routine = QStringLiteral("CalculateFloatingPLforOpenPositions");
    log.LogError(QStringLiteral("Division by zero"), routine, QStringLiteral("CMsgHandler"));
    const QByteArray first = readBytes(logPath());
    for (int price = 0; price < 500; ++price)
        log.LogError(QStringLiteral("Division by zero"), routine, QStringLiteral("CMsgHandler"));
    // The 500 repeats leave the file untouched, and lastLine keeps the time of the first
    // occurrence.
    EXPECT_EQ(readBytes(logPath()), first) << "a repeat touched the file";
    EXPECT_EQ(log.lastLine(), QStringLiteral("2024-03-05 09:07:03\tCMsgHandler\t") + routine +
                                  QStringLiteral("\tDivision by zero"));

    // The next other fault closes the run with its count.
    clock.advance(2);
    log.LogError(QStringLiteral("boom"), QStringLiteral("AddRateMon"), QStringLiteral("CMsgHandler"));
    EXPECT_EQ(readBytes(logPath()),
              first +
                  "2024-03-05 09:07:05\tCMsgHandler\tCalculateFloatingPLforOpenPositions\t"
                  "last message repeated 500 times\n"
                  "2024-03-05 09:07:05\tCMsgHandler\tAddRateMon\tboom\n");
}

TEST_F(ErrorLogTest, AFaultRepeatingWithoutEndIsCountedOncePerMinuteAndOnClosing) {
    {
        ErrorLog log(dir.path(), clock);
        // One fault per second for two and a half minutes.
        for (int second = 0; second < 150; ++second) {
            log.LogError(QStringLiteral("same"), QStringLiteral("R"), QStringLiteral("O"));
            clock.advance(1);
        }
    }
    // Calls come at seconds 0 to 149. The first is written, repeats 1 to 60 are summed up at
    // 09:08:03 and repeats 61 to 120 at 09:09:03. The 29 left are summed up when the log is
    // destroyed at the end of the inner scope, by which time the clock has reached 09:09:33.
    EXPECT_EQ(readBytes(logPath()),
              QByteArray("2024-03-05 09:07:03\tO\tR\tsame\n"
                         "2024-03-05 09:08:03\tO\tR\tlast message repeated 60 times\n"
                         "2024-03-05 09:09:03\tO\tR\tlast message repeated 60 times\n"
                         "2024-03-05 09:09:33\tO\tR\tlast message repeated 29 times\n"));
}
