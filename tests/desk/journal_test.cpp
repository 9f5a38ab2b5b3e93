// The journal: notices the message window replaced, boxes and faults kept newest first with their
// time, its bound, runs of one line counted, the daily files, the masked password, and its window's
// table as the journal grows.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QFile>
#include <QTemporaryDir>

#include "desk/journal.h"
#include "desk/journal_window.h"
#include "shell/msgbox_window.h"
#include "shell/word_dict.h"
#include "tests/common/error_env.h"

namespace qv {
namespace {

using testing::PinnedErrorEnv;

// Collects the entry texts by index, where index 0 is the newest; with a bound of 3 after "notice
// 1" to "notice 5" it yields notice 5, 4, 3.
QStringList texts(const Journal& journal) {
    QStringList all;
    for (int i = 0; i < journal.count(); ++i)
        all << journal.at(i).text;
    return all;
}

// An unreadable or missing file gives an empty list, so a day that was never written compares
// equal to no lines; SkipEmptyParts drops the empty piece after the final newline.
QStringList fileLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Members are built in declaration order, so env and dir must stay above journal, and words above
// messages, which take them in their initializers.
struct JournalTest : ::testing::Test {
    // The journal hears the three sources as the terminal wires them.
    void wire() {
        // The second argument a box listener receives is not used by the journal.
        env.boxes.setListener(
            [this](const QString& text, const QString&) { journal.add(JournalKind::Box, text); });
        env.log.setListener(
            [this](const QString& d, const QString& r, const QString& o) { journal.addFault(d, r, o); });
        // The window reports each text it shows, so the current message is kept as well as the
        // ones it replaced.
        QObject::connect(&messages, &MessageWindow::messageShown,
                         [this](const QString& text) { journal.add(JournalKind::Message, text); });
    }

    PinnedErrorEnv env;
    QTemporaryDir dir;
    Journal journal{env.clock, dir.path()};
    WordDict words{env.errors};
    MessageWindow messages{words, env.errors, QString()};
};

// A routine that faults.
void Act_Test(ErrorReporter& errors) {
    // The guard catches the throw; the expected texts show it reaching both the fault log and the
    // box listener.
    errors.guard(ErrorScope::ofCAction(), [] { throw TerminalFault("boom"); });
}

// The clock reads 09:07:03 at first, so the entries fall at 09:07:03, 09:07:05 for the fault and
// its box, and 09:07:06.
TEST_F(JournalTest, KeepsWhatTheMessageWindowReplacedWithBoxesAndFaultsNewestFirst) {
    wire();
    messages.showMessage(QStringLiteral("Order No.: 12 accepted"));
    env.clock.advance(2);
    Act_Test(env.errors);
    env.clock.advance(1);
    messages.showMessage(QStringLiteral("Trade No.: 7 received"));

    EXPECT_EQ(messages.text(), QStringLiteral("Trade No.: 7 received"));
    // Two messages, the fault's detail and the box that reported it.
    ASSERT_EQ(journal.count(), 4);
    EXPECT_EQ(journal.at(0).kind, JournalKind::Message);
    EXPECT_EQ(journal.at(0).text, QStringLiteral("Trade No.: 7 received"));
    EXPECT_EQ(journal.at(0).time.time(), QTime(9, 7, 6));
    // The fault's detail, then the box the user saw.
    EXPECT_EQ(journal.at(1).kind, JournalKind::Box);
    // The box is newer than the fault's detail, so the detail was added first.
    EXPECT_EQ(journal.at(1).text,
              QStringLiteral("Error Detected: Class = CAction, Sub = Act_Test()  09:07:05"));
    EXPECT_EQ(journal.at(2).kind, JournalKind::Error);
    EXPECT_EQ(journal.at(2).text, QStringLiteral("CAction Act_Test(): boom"));
    EXPECT_EQ(journal.at(3).text, QStringLiteral("Order No.: 12 accepted"));
    EXPECT_EQ(journal.at(3).time.time(), QTime(9, 7, 3));
}

TEST_F(JournalTest, KeepsAtMostItsBoundAndItsTableFollows) {
    // An empty folder and a bound of 3: adding five entries drops the two oldest.
    Journal small(env.clock, QString(), 3);
    JournalModel model(small, words);
    // Fatal mode fails at once if the model's row signals do not match the rows added and dropped
    // at the bound.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    for (int i = 1; i <= 5; ++i)
        small.add(JournalKind::Message, QStringLiteral("notice %1").arg(i));
    EXPECT_EQ(texts(small), (QStringList{"notice 5", "notice 4", "notice 3"}));
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.index(0, JournalModel::Text).data().toString(), QStringLiteral("notice 5"));
    // Row 2 holds "notice 3"; the clock never moved, so every entry carries 09:07:03.
    EXPECT_EQ(model.index(2, JournalModel::Time).data().toString(), QStringLiteral("05/Mar/2024 09:07:03"));
    // The bound when none is given.
    EXPECT_EQ(Journal(env.clock, QString()).limit(), 10000);
}

TEST_F(JournalTest, ARunOfOneLineIsOneEntryCountedInMemoryAndInTheFile) {
    JournalModel model(journal, words);
    for (int i = 0; i < 3; ++i) {
        journal.add(JournalKind::Error, QStringLiteral("same fault"));
        env.clock.advance(1);
    }
    // The adds fall at 09:07:03, :04 and :05, and the same kind and text fold into one entry.
    ASSERT_EQ(journal.count(), 1);
    EXPECT_EQ(journal.at(0).repeats, 3);
    // The folded entry takes the time of its latest repeat.
    EXPECT_EQ(journal.at(0).time.time(), QTime(9, 7, 5));
    EXPECT_EQ(model.index(0, JournalModel::Text).data().toString(), QStringLiteral("same fault  (x3)"));
    // The same text of another kind is another line.
    journal.add(JournalKind::Box, QStringLiteral("same fault"));
    EXPECT_EQ(journal.count(), 2);

    // The file keeps the first line, a count of the two further repeats stamped at the last one,
    // and then the box line.
    EXPECT_EQ(fileLines(journal.dayFile(QDate(2024, 3, 5))),
              (QStringList{"2024-03-05 09:07:03\tERROR\tsame fault",
                           "2024-03-05 09:07:05\tERROR\tlast line repeated 2 times",
                           "2024-03-05 09:07:06\tBOX\tsame fault"}));
}

TEST_F(JournalTest, EachDayHasItsFileInUtf8WithOneLinePerEntry) {
    // CR and LF each become a space ("8  已" has two), and the tab at 118 does too, so a line keeps
    // three tab-separated fields.
    journal.add(JournalKind::Message, QStringLiteral("新订单 8\r\n已接受"));
    // A new date sends later entries to a new file named by that date.
    env.clock.setFixed(QDateTime(QDate(2024, 3, 6), QTime(0, 0, 1)));
    journal.add(JournalKind::Box, QStringLiteral("next\tday"));
    EXPECT_EQ(fileLines(dir.filePath(QStringLiteral("Journal-20240305.txt"))),
              QStringList{QStringLiteral("2024-03-05 09:07:03\tMESSAGE\t新订单 8  已接受")});
    EXPECT_EQ(fileLines(dir.filePath(QStringLiteral("Journal-20240306.txt"))),
              QStringList{QStringLiteral("2024-03-06 00:00:01\tBOX\tnext day")});
}

TEST_F(JournalTest, ThePasswordIsNeverKept) {
    QString password = QStringLiteral("demo1");
    // The provider is read again on each add, so changing the password between adds changes what
    // is masked.
    journal.setSecrets([&password] { return QStringList{password}; });
    journal.add(JournalKind::Box, QStringLiteral("log-on refused for DEMO01/demo1, try demo1x"));
    password = QStringLiteral("a1");
    journal.add(JournalKind::Box, QStringLiteral("a1 a12 ba1 (a1)"));
    // With an empty password the next entry is kept as written.
    password.clear();
    journal.add(JournalKind::Box, QStringLiteral("nothing to hide"));

    EXPECT_EQ(texts(journal), (QStringList{"nothing to hide", "*** a12 ba1 (***)",
                                           "log-on refused for DEMO01/***, try ***x"}));
    const QStringList lines = fileLines(journal.dayFile(QDate(2024, 3, 5)));
    ASSERT_EQ(lines.size(), 3);
    for (const QString& line : lines)
        EXPECT_FALSE(line.contains(QStringLiteral("demo1"))) << line.toStdString();
}

TEST_F(JournalTest, AFolderThatCannotBeWrittenKeepsTheJournalInMemory) {
    // The folder does not exist; entries stay in memory and no day file is created.
    Journal lost(env.clock, dir.filePath(QStringLiteral("missing/folder")));
    lost.add(JournalKind::Message, QStringLiteral("still kept"));
    EXPECT_EQ(texts(lost), QStringList{"still kept"});
    EXPECT_FALSE(QFile::exists(lost.dayFile(QDate(2024, 3, 5))));
}

}  // namespace
}  // namespace qv
