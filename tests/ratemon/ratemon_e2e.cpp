// The rate monitor in the whole terminal against the demo server: the menu entry opens the list,
// contracts arranged on a page show as tiles that follow the live prices, and the arrangement
// survives the user's disconnect and the next log-on, and a double click on a tile opens the deal
// window with the tile's lots. With QV_SCREENSHOT_DIR set, pictures of the main window with a page of
// tiles, then with the deal window, are saved there.
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

#include "app/terminal.h"
#include "shell/rate_text.h"
#include "tests/common/controls.h"
#include "tests/e2e/terminal_test.h"

namespace qv {
namespace {

using namespace e2e;
using testing::control;

QString tileText(const frmRateMonNewVersion* tile, const char* label) {
    return tile->findChild<QLabel*>(QLatin1String(label))->text();
}

// A rate as the terminal writes it for the contract.
QString rateText(double value, int decimals) {
    RateText text;
    text.format(value, decimals);
    return QString::fromLatin1(text.view().data(), static_cast<qsizetype>(text.view().size()));
}

class RateMonitorAgainstDemoServer : public TerminalTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(
            startServerAndTerminal(demoServerArguments(11, 50), QStringLiteral("DEMO01")));
    }

    QAction* menu(const char* name) { return main().menuItem(QLatin1String(name)); }

    void logOnAndWaitUntilReady() {
        QWidget* login = loginDialog();
        ASSERT_NE(login, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return login->isVisible(); }, kWaitMs));
        ASSERT_NO_FATAL_FAILURE(TerminalTest::logOnAndWaitUntilReady(QStringLiteral("demo1")));
    }

    frmRateMonList& openList() {
        QAction* entry = menu("mnuRateMonitorMaster");
        EXPECT_TRUE(entry->isEnabled());
        entry->trigger();
        EXPECT_FALSE(entry->isEnabled());
        frmRateMonList* list = terminal->rateMonList();
        EXPECT_NE(list, nullptr);
        EXPECT_TRUE(list && list->isVisible());
        return *list;
    }

    QStringList pageChildren(frmRateMonList& list, const QString& page) {
        QStringList codes;
        QTreeWidgetItem* node = list.node(page);
        for (int i = 0; node && i < node->childCount(); ++i)
            codes << node->child(i)->text(0);
        return codes;
    }

    void press(frmRateMonList& list, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(list.tvwRateMon(), Qt::Key(key), modifiers);
    }
    void select(frmRateMonList& list, const QString& code) {
        QTreeWidget* tree = list.tvwRateMon();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          tree->visualItemRect(list.node(code)).center());
    }
};

TEST_F(RateMonitorAgainstDemoServer, TilesFollowLivePricesAndThePagesSurviveTheNextLogOn) {
    ASSERT_NO_FATAL_FAILURE(logOnAndWaitUntilReady());
    const MarketData& market = terminal->market();
    const int count = market.RateDict.count();
    ASSERT_GE(count, 3);
    frmRateMonList& list = openList();
    // A new user: everything on the hidden page, the first page shown and empty.
    EXPECT_EQ(pageChildren(list, QStringLiteral(".H")).size(), market.RateDict.count());
    EXPECT_EQ(list.currentPage(), QStringLiteral(".P1"));

    // All but two contracts to page 1, the last two to page 2, with the keys.
    QStringList onPage1;
    for (int i = 0; i < count - 2; ++i) {
        const QString code = QString::fromStdString(market.RateDict.keyAt(i));
        select(list, code);
        press(list, Qt::Key_F1, Qt::ControlModifier);
        onPage1 << code;
    }
    for (int i = count - 2; i < count; ++i) {
        select(list, QString::fromStdString(market.RateDict.keyAt(i)));
        press(list, Qt::Key_F2, Qt::ControlModifier);
    }
    const QStringList page2 = pageChildren(list, QStringLiteral(".P2"));
    EXPECT_EQ(page2.size(), 2);
    press(list, Qt::Key_F1, Qt::ShiftModifier);
    std::sort(onPage1.begin(), onPage1.end());
    ASSERT_EQ(pageChildren(list, QStringLiteral(".P1")), onPage1);

    // Each tile of the page shows its contract's latest price as the price updates bring it.
    std::vector<frmRateMonNewVersion*> tiles;
    for (int i = 0; i < onPage1.size(); ++i) {
        frmRateMonNewVersion* tile = list.keyTile(frmRateMonList::kKeyF1 + i);
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->contractCode(), onPage1[i]);
        EXPECT_TRUE(tile->frameWidget()->isVisible());
        tiles.push_back(tile);
    }
    QStringList firstBids;
    for (frmRateMonNewVersion* tile : tiles)
        firstBids << tileText(tile, "lblBid");
    const auto followed = [&] {
        for (size_t i = 0; i < tiles.size(); ++i) {
            const CFxRecord* price = market.RateDict.find(onPage1[int(i)].toStdString());
            const QString bid = rateText(price->Bid(), price->PriceDecimalPlace());
            const QString ask = rateText(price->Ask(), price->PriceDecimalPlace());
            if (tileText(tiles[i], "lblBid") == firstBids[int(i)] || tileText(tiles[i], "lblBid") != bid ||
                tileText(tiles[i], "lblAsk") != ask)
                return false;
            // The panels show the split of those prices: the tail the last two characters.
            const QString tails = tileText(tiles[i], "lblSelltail") + tileText(tiles[i], "lblBuyTail");
            if (tails != bid.right(2) + ask.right(2) && tails != ask.right(2) + bid.right(2))
                return false;
        }
        return true;
    };
    EXPECT_TRUE(QTest::qWaitFor(followed, kWaitMs)) << "the tiles did not follow the prices";

    const QString shots = qEnvironmentVariable("QV_SCREENSHOT_DIR");
    if (!shots.isEmpty()) {
        QTest::qWait(300);
        main().grab().save(shots + QStringLiteral("/rate_monitor_page.png"));
        // Time for a capture of the whole screen from outside, as the file appears.
        QTest::qWait(2000);
    }

    // A double click on a panel with 2 lots typed on the tile opens the deal window with 2 lots.
    frmRateMonNewVersion* second = tiles[1];
    EXPECT_EQ(terminal->dealWindow(), nullptr);
    control<QLineEdit>(*second, "txtLots")->setText(QStringLiteral("abc"));
    QWidget* buyTail = second->findChild<QLabel*>(QStringLiteral("lblBuyTail"));
    QTest::mouseClick(buyTail, Qt::LeftButton);
    QTest::mouseDClick(buyTail, Qt::LeftButton);
    EXPECT_EQ(terminal->dealWindow(), nullptr) << "lots that are no number open nothing";
    control<QLineEdit>(*second, "txtLots")->setText(QStringLiteral("2"));
    QTest::mouseClick(buyTail, Qt::LeftButton);
    QTest::mouseDClick(buyTail, Qt::LeftButton);
    frmAddTrade* deal = terminal->dealWindow();
    ASSERT_NE(deal, nullptr);
    EXPECT_TRUE(deal->isVisible());
    EXPECT_EQ(deal->contract(), onPage1[1]);
    EXPECT_EQ(control<QLineEdit>(*deal, "txtLots")->text(), QStringLiteral("2"));
    EXPECT_TRUE(terminal->dealing().state().DealWindowOpen);

    if (!shots.isEmpty()) {
        QTest::qWait(300);
        main().grab().save(shots + QStringLiteral("/rate_monitor_deal.png"));
        QTest::qWait(2000);
    }

    // The user's disconnect unloads the list and writes the pages; the entry stays off until the
    // next initial load.
    menu("mnuDisconnect")->trigger();
    EXPECT_EQ(terminal->dealWindow(), nullptr);
    EXPECT_EQ(terminal->rateMonList(), nullptr);
    EXPECT_EQ(terminal->rateMonitor().tileCount(), 0);
    EXPECT_FALSE(menu("mnuRateMonitorMaster")->isEnabled());
    EXPECT_TRUE(QFile::exists(folder.file(QStringLiteral("QV-RateMonitor-DEMO01.ini"))));

    ASSERT_NO_FATAL_FAILURE(logOnAndWaitUntilReady());
    frmRateMonList& again = openList();
    EXPECT_EQ(pageChildren(again, QStringLiteral(".P1")), onPage1);
    EXPECT_EQ(pageChildren(again, QStringLiteral(".P2")), page2);
    EXPECT_EQ(again.currentPage(), QStringLiteral(".P1"));
    ASSERT_NE(again.keyTile(frmRateMonList::kKeyF1), nullptr);
    EXPECT_EQ(again.keyTile(frmRateMonList::kKeyF1)->contractCode(), onPage1.first());

    // Hide gives the entry back; the entry shows the same list again.
    QTest::mouseClick(again.findChild<QPushButton*>(QStringLiteral("cmdHide")), Qt::LeftButton);
    EXPECT_TRUE(menu("mnuRateMonitorMaster")->isEnabled());
    EXPECT_FALSE(again.isVisible());
    EXPECT_EQ(&openList(), &again);
}

}  // namespace
}  // namespace qv
