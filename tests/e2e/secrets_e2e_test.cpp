// No secret anywhere: the terminal logs on with a distinctive password (first a wrong one, then the
// right one), uses every window, changes the password, loses its connection and logs on again by
// itself with the new password, and disconnects. Then every file under the program folder (the
// journal, the error log, the layout and rate monitor files, login.txt...) and everything the
// terminal printed are searched for each password and its SHA-1 digest in every form they could
// take: the text in UTF-8, Latin-1, UTF-16LE and UTF-16BE, the digest's raw bytes, its hexadecimal
// digits in upper and lower case (also in UTF-16) and its base64.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDirIterator>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <cstdio>

#include "shell/grid_view.h"
#include "tests/common/controls.h"
#include "tests/e2e/cutting_relay.h"
#include "tests/e2e/terminal_fixture.h"

namespace qv::e2e {
namespace {

using qv::testing::control;

// Six characters: the longest the change password window takes.
const QString kWrong = QStringLiteral("Rj4pXn");
const QString kRight = QStringLiteral("Kq7vWz");
const QString kNew = QStringLiteral("Tz9cLb");

QList<QByteArray> forms(const QString& password) {
    const QByteArray latin1 = password.toLatin1();
    const QByteArray digest = QCryptographicHash::hash(latin1, QCryptographicHash::Sha1);
    const auto utf16 = [](const QByteArray& ascii, bool littleEndian) {
        QByteArray out;
        for (const char c : ascii) {
            out.append(littleEndian ? c : '\0');
            out.append(littleEndian ? '\0' : c);
        }
        return out;
    };
    QList<QByteArray> all{latin1, password.toUtf8(), utf16(latin1, true), utf16(latin1, false), digest,
                          digest.toBase64()};
    for (const QByteArray& hex : {digest.toHex().toUpper(), digest.toHex()})
        all << hex << utf16(hex, true) << utf16(hex, false);
    return all;
}

// Everything written to standard output and standard error, and every Qt message, while alive.
class OutputCapture {
public:
    OutputCapture() {
        std::fflush(stdout);
        std::fflush(stderr);
        m_file = std::tmpfile();
        m_out = ::dup(1);
        m_err = ::dup(2);
        ::dup2(fileno(m_file), 1);
        ::dup2(fileno(m_file), 2);
        s_messages.clear();
        m_previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
            s_messages += text.toUtf8() + '\n';
        });
    }
    // Released early (a failed assertion): what was captured, the failure included, is shown.
    ~OutputCapture() {
        if (!m_file)
            return;
        const QByteArray captured = release();
        std::fwrite(captured.constData(), 1, static_cast<size_t>(captured.size()), stderr);
    }
    QByteArray release() {
        if (!m_file)
            return m_captured;
        qInstallMessageHandler(m_previous);
        std::fflush(stdout);
        std::fflush(stderr);
        ::dup2(m_out, 1);
        ::dup2(m_err, 2);
        ::close(m_out);
        ::close(m_err);
        std::rewind(m_file);
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, m_file)) > 0;)
            m_captured.append(buffer, static_cast<qsizetype>(n));
        std::fclose(m_file);
        m_file = nullptr;
        m_captured += s_messages;
        return m_captured;
    }

private:
    static inline QByteArray s_messages;
    std::FILE* m_file = nullptr;
    int m_out = -1, m_err = -1;
    QtMessageHandler m_previous = nullptr;
    QByteArray m_captured;
};

class Secrets : public ::testing::Test {
protected:
    void SetUp() override {
        QString error;
        ASSERT_TRUE(server.start(QStringLiteral(QV_RUNTIME_DIR), {}, &error)) << error.toStdString();
        ASSERT_EQ(server.server().accounts().changePassword(QStringLiteral("DEMO02"),
                                                             demo::passwordDigest(QStringLiteral("demo2")),
                                                             demo::passwordDigest(kRight)),
                  demo::AccountStore::PasswordChange::Changed);
        ASSERT_TRUE(relay.listen(server.port()));
        ASSERT_TRUE(folder.prepare(QStringLiteral(QV_RUNTIME_DIR)));
        ASSERT_TRUE(folder.writeLogin(relay.port(), QStringLiteral("DEMO02")));
    }

    QStringList boxTexts() {
        QStringList texts;
        for (const QMessageBox* box :
             run.terminal().mainWindow().findChildren<QMessageBox*>(QStringLiteral("messageBox")))
            texts << box->text();
        return texts;
    }
    void show(const char* entry) {
        QAction* action = run.terminal().mainWindow().menuItem(QLatin1String(entry));
        ASSERT_NE(action, nullptr) << entry;
        ASSERT_TRUE(action->isEnabled()) << entry;
        action->trigger();
        runEvents(200);
    }
    void useEveryWindow() {
        Terminal& t = run.terminal();
        for (const char* entry : {"mnuInactiveTrade", "mnuViewInactiveOrders", "mnuActiveTrade", "mnuActiveOrder",
                                  "mnuOpenPos", "mnuClientEnquiry", "mnuRateMonitorMaster", "mnuJournal"})
            show(entry);
        for (QPushButton* search : t.mainWindow().findChildren<QPushButton*>(QStringLiteral("btnSearch")))
            if (search->isEnabled())
                search->click();
        // A deal: a quote for a lot of the first contract, taken at the bid.
        Grid& grid = *t.priceFeed()->gridPriceFeed();
        const QPoint p = grid.visualRect(grid.model()->index(0, 1)).center();
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, p);
        QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, p);
        frmAddTrade* deal = t.dealWindow();
        ASSERT_NE(deal, nullptr);
        QTest::keyClicks(control<QLineEdit>(*deal, "txtLots"), QStringLiteral("1"));
        QTest::mouseClick(control<QPushButton>(*deal, "btnRequest"), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([deal] { return control<QPushButton>(*deal, "btnBid")->isEnabled(); }, 20000));
        const size_t trades = t.trading().ActiveTradeTable().size();
        QTest::mouseClick(control<QPushButton>(*deal, "btnBid"), Qt::LeftButton);
        EXPECT_TRUE(waitUntil([&] { return t.trading().ActiveTradeTable().size() > trades; }, 20000));
        show("mnuAddNewOrder");
    }

    InProcessServer server;
    CuttingRelay relay;
    ScratchProgramFolder folder;
    TerminalRun run;
};

TEST_F(Secrets, NoPasswordNorItsDigestIsLeftInAnyFileOrOutputAndTheReLogOnUsesTheNewOne) {
    OutputCapture capture;
    run.create(folder.path());
    ASSERT_TRUE(run.logOn(kWrong));
    ASSERT_TRUE(waitUntil([this] { return boxTexts().contains(QStringLiteral("Logon Failed")); }, 20000));
    run.disconnect();
    ASSERT_TRUE(run.logOn(kRight));
    ASSERT_TRUE(run.waitReady(30000));
    ASSERT_NO_FATAL_FAILURE(useEveryWindow());

    show("mnuChangePassword");
    QWidget* change = run.terminal().mainWindow().findChild<QWidget*>(QStringLiteral("frmChangePassword"));
    ASSERT_NE(change, nullptr);
    change->findChild<QLineEdit*>(QStringLiteral("txtOldPass"))->setText(kRight);
    change->findChild<QLineEdit*>(QStringLiteral("txtNewPass"))->setText(kNew);
    change->findChild<QLineEdit*>(QStringLiteral("txtConfirmPass"))->setText(kNew);
    change->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
    ASSERT_TRUE(waitUntil([this] { return server.server().accounts().verify(QStringLiteral("DEMO02"), kNew); }, 20000));
    ASSERT_TRUE(waitUntil([this] { return run.terminal().state().UserPassword == kNew; }, 20000))
        << "the confirmed change did not reach the session";

    // The line breaks: the terminal logs on again by itself, with the new password.
    relay.cutCurrent({0, 0, CuttingRelay::Ending::Reset});
    ASSERT_TRUE(waitUntil([this] { return !run.isReady(); }, 20000));
    EXPECT_TRUE(run.waitReady(30000)) << "no re-log-on with the new password";
    EXPECT_FALSE(boxTexts().contains(QStringLiteral("Relogin Fail")));

    run.disconnect();
    runEvents(200);
    run.destroy();
    const QByteArray output = capture.release();

    struct Place {
        QString name;
        QByteArray bytes;
    };
    std::vector<Place> places{{QStringLiteral("the terminal's output"), output}};
    for (QDirIterator it(folder.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
        QFile file(it.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        places.push_back({file.fileName(), file.readAll()});
    }
    EXPECT_TRUE(std::any_of(places.begin(), places.end(),
                            [](const Place& p) { return p.name.contains(QStringLiteral("Journal-")); }))
        << "the journal was not written, so it was not searched";
    for (const QString& password : {kWrong, kRight, kNew})
        for (const QByteArray& needle : forms(password))
            for (const Place& place : places)
                EXPECT_FALSE(place.bytes.contains(needle))
                    << place.name.toStdString() << " holds " << password.toStdString() << " as "
                    << needle.toHex().toStdString();
}

}  // namespace
}  // namespace qv::e2e
