// The rate monitor's pages: filed from the page file at each snapshot (read once per snapshot, and
// only when it may have changed since the last read), kept through a reconnect's reload, written
// back in one piece; a page file over 1 MB neither read nor rewritten; the per-user file names for
// hostile client codes; junk in the page file.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QFileInfo>

#include "ratemon_fixture.h"

using namespace qv;
using namespace qv::test;

namespace {

QStringList filedPages(const RateMonitor& monitor) {
    QStringList pages;
    const auto& dict = monitor.VirtualPageDict();
    for (int i = 0; i < dict.count(); ++i)
        pages << QString::fromStdString(dict.keyAt(i)) + QLatin1Char('=') + dict.at(i);
    return pages;
}

TEST(RateMonitorPages, EveryContractOfTheSnapshotIsFiledFromThePageFile) {
    RateMonEnv env;
    env.writeFile(QStringLiteral("QV-RateMonitor-DEMO01.ini"),
                  "[EURUSD]\r\nVirtualPage=.P3\r\n[usdjpy]\r\nvirtualpage=.P12\r\n");
    env.snapshot({"EURUSD", "GBPUSD", "USDJPY"});
    EXPECT_EQ(filedPages(env.monitor), QStringList({"EURUSD=.P3", "GBPUSD=.H", "USDJPY=.P12"}));

    // The next snapshot empties the pages and files them afresh.
    env.writeFile(QStringLiteral("QV-RateMonitor-DEMO01.ini"), "[GBPUSD]\r\nVirtualPage=.P1\r\n");
    env.deliverEmpty(msg::PriceStart);
    EXPECT_TRUE(filedPages(env.monitor).isEmpty());
    env.market.clearPrices();
    env.load({}, {{.code = "GBPUSD", .bid = 1.3, .ask = 1.3002}});
    EXPECT_EQ(filedPages(env.monitor), QStringList({"GBPUSD=.P1"}));
}

TEST(RateMonitorPages, ThePageFileIsReadOncePerSnapshot) {
    RateMonEnv env;
    const QString name = QStringLiteral("QV-RateMonitor-DEMO01.ini");
    env.writeFile(name, "[EURUSD]\r\nVirtualPage=.P1\r\n[GBPUSD]\r\nVirtualPage=.P2\r\n");
    env.deliverEmpty(msg::PriceStart);
    env.load({}, {{.code = "EURUSD", .bid = 1.1, .ask = 1.1002}});
    // A change of the file half way through a snapshot is not seen: the file was read at its start.
    env.writeFile(name, "[EURUSD]\r\nVirtualPage=.P5\r\n[GBPUSD]\r\nVirtualPage=.P6\r\n");
    env.load({}, {{.code = "GBPUSD", .bid = 1.3, .ask = 1.3002}});
    EXPECT_EQ(filedPages(env.monitor), QStringList({"EURUSD=.P1", "GBPUSD=.P2"}));
}

TEST(RateMonitorPages, AContractTwiceInOneSnapshotIsLoggedAndKeepsItsFirstPage) {
    RateMonEnv env;
    env.snapshot({"EURUSD"});
    env.monitor.setPage("EURUSD", QStringLiteral(".P2"));
    env.load({}, {{.code = "EURUSD", .bid = 1.1, .ask = 1.1002}});
    EXPECT_EQ(filedPages(env.monitor), QStringList({"EURUSD=.P2"}));
    EXPECT_TRUE(env.log.lastLine().contains(QStringLiteral("AddRateMon")))
        << env.log.lastLine().toStdString();
    EXPECT_TRUE(env.log.lastLine().contains(QStringLiteral("CMsgHandler")));
    EXPECT_TRUE(env.boxes.shown().empty());
}

TEST(RateMonitorPages, AReloadAfterALostConnectionKeepsThePages) {
    RateMonEnv env;
    env.snapshot({"EURUSD", "GBPUSD"});
    env.monitor.setPage("GBPUSD", QStringLiteral(".P4"));
    // The reload's snapshot updates the prices in place: the pages stay as the user left them.
    env.session.ReconnectingFlag = true;
    env.deliverEmpty(msg::PriceStart);
    env.deliver(msg::PriceSnapshot, priceBody({.code = "GBPUSD", .bid = 1.31, .ask = 1.3102}));
    EXPECT_EQ(filedPages(env.monitor), QStringList({"EURUSD=.H", "GBPUSD=.P4"}));
}

TEST(RateMonitorPages, WrittenInOnePieceKeepingTheFilesOtherLines) {
    RateMonEnv env;
    const QString name = QStringLiteral("QV-RateMonitor-DEMO01.ini");
    env.writeFile(name,
                  "; kept\r\n[AUDUSD]\r\nVirtualPage=.P7\r\nTop=200\r\n[EURUSD]\r\nVirtualPage=.P1\r\n");
    env.snapshot({"EURUSD", "GBPUSD"});
    env.monitor.setPage("EURUSD", QStringLiteral(".P9"));
    env.monitor.setPage("GBPUSD", QStringLiteral(".P2"));
    env.monitor.writePages();
    EXPECT_EQ(env.readFile(name).toStdString(),
              "; kept\r\n[AUDUSD]\r\nVirtualPage=.P7\r\nTop=200\r\n[EURUSD]\r\nVirtualPage=.P9\r\n"
              "[GBPUSD]\r\nVirtualPage=.P2\r\n");

    // And the next snapshot reads back what was written.
    env.market.clearPrices();
    env.snapshot({"GBPUSD", "EURUSD", "AUDUSD"});
    EXPECT_EQ(filedPages(env.monitor), QStringList({"GBPUSD=.P2", "EURUSD=.P9", "AUDUSD=.P7"}));
}

TEST(RateMonitorPages, ThousandsOfContractsRoundTrip) {
    RateMonEnv env;
    std::vector<std::string> codes;
    for (int i = 0; i < 3000; ++i)
        codes.push_back("C" + std::to_string(10000 + i));
    env.snapshot(codes);
    for (int i = 0; i < 3000; i += 7)
        env.monitor.setPage(codes[size_t(i)], ratePageKey(1 + i % 12));
    env.monitor.writePages();
    const QStringList before = filedPages(env.monitor);
    env.market.clearPrices();
    env.snapshot(codes);
    EXPECT_EQ(filedPages(env.monitor), before);
    EXPECT_TRUE(env.log.lastLine().isEmpty()) << env.log.lastLine().toStdString();
}

// A page file is a few hundred bytes: one over 1 MB is no settings file. It is not read (every
// contract starts hidden, with a line in the error log) and not rewritten, so nothing in it is lost;
// one of exactly 1 MB is read and written as usual.
TEST(RateMonitorPages, APageFileOver1MBIsNeitherReadNorRewritten) {
    constexpr qsizetype kLimit = 1024 * 1024;
    const QString name = QStringLiteral("QV-RateMonitor-DEMO01.ini");
    const QByteArray head = "[EURUSD]\r\nVirtualPage=.P3\r\n;";
    for (const qsizetype size : {kLimit, kLimit + 1}) {
        SCOPED_TRACE(size);
        const bool over = size > kLimit;
        RateMonEnv env;
        const QByteArray bytes = head + QByteArray(size - head.size(), 'x');
        env.writeFile(name, bytes);
        env.snapshot({"EURUSD"});
        EXPECT_EQ(filedPages(env.monitor), QStringList({over ? "EURUSD=.H" : "EURUSD=.P3"}));
        EXPECT_EQ(env.log.lastLine().contains(QStringLiteral("AddRateMon")), over)
            << env.log.lastLine().toStdString();

        env.monitor.setPage("EURUSD", QStringLiteral(".P5"));
        if (over) {
            EXPECT_THROW(env.monitor.writePages(), TerminalFault);
            EXPECT_TRUE(env.readFile(name) == bytes);
        } else {
            env.monitor.writePages();
            EXPECT_TRUE(env.readFile(name).startsWith("[EURUSD]\r\nVirtualPage=.P5\r\n;xxx"));
        }
        EXPECT_TRUE(env.boxes.shown().empty());
    }
}

// The page file is read again at a snapshot only when it may have changed since it was last read:
// its size or time of change differ, or it had been changed so shortly before that read that a
// change since could leave its time as it was.
TEST(RateMonitorPages, ThePageFileIsReadAgainOnlyWhenItMayHaveChanged) {
    RateMonEnv env;
    const QString name = QStringLiteral("QV-RateMonitor-DEMO01.ini");
    const auto nextSnapshot = [&] {
        env.market.clearPrices();
        env.snapshot({"EURUSD"});
        return filedPages(env.monitor);
    };
    const auto age = [&] {
        QFile file(env.file(name));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-60),
                                     QFileDevice::FileModificationTime));
    };
    env.writeFile(name, "[EURUSD]\r\nVirtualPage=.P1\r\n");
    age();
    EXPECT_EQ(nextSnapshot(), QStringList({"EURUSD=.P1"}));
    EXPECT_EQ(env.monitor.pageFileReads(), 1);
    EXPECT_EQ(nextSnapshot(), QStringList({"EURUSD=.P1"}));
    EXPECT_EQ(env.monitor.pageFileReads(), 1);

    // Changed in place, to the same size: its time of change tells.
    env.writeFile(name, "[EURUSD]\r\nVirtualPage=.P2\r\n");
    EXPECT_EQ(nextSnapshot(), QStringList({"EURUSD=.P2"}));
    EXPECT_EQ(env.monitor.pageFileReads(), 2);
    // Read within moments of that change: read again, whatever its time says.
    EXPECT_EQ(nextSnapshot(), QStringList({"EURUSD=.P2"}));
    EXPECT_EQ(env.monitor.pageFileReads(), 3);

    // Written by the terminal itself: the next snapshot reads what was written.
    age();
    EXPECT_EQ(nextSnapshot(), QStringList({"EURUSD=.P2"}));
    env.monitor.setPage("EURUSD", QStringLiteral(".P7"));
    env.monitor.writePages();
    EXPECT_EQ(nextSnapshot(), QStringList({"EURUSD=.P7"}));

    // Gone: every contract starts hidden.
    ASSERT_TRUE(QFile::remove(env.file(name)));
    EXPECT_EQ(nextSnapshot(), QStringList({"EURUSD=.H"}));
}

TEST(RateMonitorFiles, AHostileClientCodeNamesAPlainFileInTheProgramFolder) {
    QTemporaryDir dir;
    const ProgramFolder folder(dir.path());
    const QString longCode(300, QLatin1Char('A'));
    for (const QString& code : {QStringLiteral("../x"), QStringLiteral("CON"), QStringLiteral("a/b"),
                                QStringLiteral("..\\..\\evil"), QStringLiteral("/etc/passwd"), longCode,
                                QString(), QStringLiteral("nul"), QStringLiteral("LPT1.txt")}) {
        SCOPED_TRACE(code.toStdString());
        for (const QString& file :
             {RateMonitorFiles::pageFile(folder, code), RateMonitorFiles::presetFile(folder, code),
              RateMonitorFiles::windowFile(folder, code)}) {
            const QFileInfo info(file);
            EXPECT_EQ(info.absolutePath(), QFileInfo(dir.path()).absoluteFilePath()) << file.toStdString();
            EXPECT_LE(info.fileName().size(), 255);
            EXPECT_TRUE(info.fileName().startsWith(QLatin1String("QV-")) ||
                        info.fileName().startsWith(QLatin1String("ZM-")));
            EXPECT_TRUE(info.fileName().endsWith(QLatin1String(".ini")));
            // Only the safe characters; no name of a device on its own.
            for (const QChar c : info.fileName())
                EXPECT_TRUE(c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u'.')
                    << file.toStdString();
        }
    }

    // And the monitor writes there and reads back from there.
    RateMonEnv env(QStringLiteral("../x"));
    env.snapshot({"EURUSD"});
    env.monitor.setPage("EURUSD", QStringLiteral(".P6"));
    env.monitor.writePages();
    const QStringList written = QDir(env.dir.path()).entryList(QDir::Files);
    EXPECT_EQ(written, QStringList({"QV-RateMonitor-_._x.ini"}));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(env.dir.path()).absolutePath() + QStringLiteral("/x.ini")));
    env.market.clearPrices();
    env.snapshot({"EURUSD"});
    EXPECT_EQ(filedPages(env.monitor), QStringList({"EURUSD=.P6"}));
}

TEST(RateMonitorFiles, PageKeys) {
    for (const char* key : {".H", ".P1", ".P9", ".P10", ".P12"})
        EXPECT_TRUE(isRatePageKey(QLatin1String(key))) << key;
    for (const char* key : {"", ".h", ".P0", ".P13", ".P01", ".P+1", "P1", ".P1 ", "EURUSD", ".P"})
        EXPECT_FALSE(isRatePageKey(QLatin1String(key))) << key;
    EXPECT_EQ(ratePageNumber(QStringLiteral(".P12")), 12);
    EXPECT_EQ(ratePageKey(3), QStringLiteral(".P3"));
}

}  // namespace
