// The account bar: the total floating P&L equals the sum of the open position grid's P&L column
// after every pass of a series of prices (half cents included), the connection state, and the
// heart-beat round trip timed with a set clock.
#include <gtest/gtest.h>

#include <QStatusBar>
#include <memory>

#include "desk/account_bar.h"
#include "market/fx_record.h"
#include "shell/main_window.h"
#include "tests/trading-windows/list_window_test_support.h"
#include "trading/floating_pl.h"
#include "trading/view_all_open_pos_window.h"

namespace qv {
namespace {

using namespace qv::testing;

// "-1,234.56" in cents, read the way a person adds up the column.
qint64 centsOf(const QString& shown) {
    QString digits = shown;
    digits.remove(QLatin1Char(','));
    return qRound64(digits.toDouble() * 100);
}

class AccountBarTest : public ::testing::Test {
protected:
    AccountBarTest() {
        env.words.insert(QStringLiteral("C072"), QStringLiteral("Floating P/L"));
        env.words.insert(QStringLiteral("K013"), QStringLiteral("Connected"));
        env.words.insert(QStringLiteral("K016"), QStringLiteral("Reconnecting"));
        env.words.insert(QStringLiteral("K017"), QStringLiteral("Heart-beat"));
        env.words.insert(QStringLiteral("K018"), QStringLiteral("ms"));
        // A contract of one unit a lot, so a position's P&L lands on half cents.
        CContractInfo unit;
        unit.setContractFx("XAGUSD");
        unit.setDecimalPlace(3);
        unit.setTradingCCY("1");
        unit.setRateDisplayNotationCode("1");
        unit.setContractSize(1);
        env.contracts.add(unit);
    }
    void price(const char* code, double bid, double ask) {
        CFxRecord r;
        r.setContractID(code);
        r.setBid(bid);
        r.setAsk(ask);
        if (CFxRecord* known = rates.find(code))
            *known = r;
        else
            rates.add(code, r);
    }
    qint64 columnCents() {
        Grid& grid = *window->gridViewAllOpenPos();
        qint64 sum = 0;
        for (int row = 1; row < grid.rows() - 1; ++row)
            sum += centsOf(grid.text(row, PositionCol::FloatingPL));
        return sum;
    }
    QString barTotal() { return bar.lblFloatingPL()->text().section(QStringLiteral(": "), 1); }

    WindowEnv env;
    RateDictionary rates;
    AccountBar bar{env.tables, env.words, env.clock};
    std::unique_ptr<frmViewAllOpenPos> window;
};

TEST_F(AccountBarTest, TotalIsTheSumOfThePositionColumnAfterEveryPass) {
    for (int i = 0; i < 3; ++i)
        env.tables.addPosition(env.errors, position("H" + std::to_string(i), "XAGUSD", "B", 1, 1.0),
                               RecordOrigin::List);
    env.tables.addPosition(env.errors, position("E1", "EURUSD", "S", 3, 1.25), RecordOrigin::List);
    env.tables.addPosition(env.errors, position("J1", "USDJPY", "B", 2, 150.0), RecordOrigin::List);
    window = std::make_unique<frmViewAllOpenPos>(env.context());
    window->Form_Load();

    const struct {
        double silver, euroBid, euroAsk, yenBid, yenAsk;
    } prices[] = {
        {1.125, 1.2550, 1.2552, 150.10, 150.12},  // each silver position shows 0.13; together 0.375
        {0.875, 1.2481, 1.2483, 149.87, 149.89},  // -0.13 each
        {1.005, 1.25, 1.25, 150.0, 150.0},
        {1.0, 1.31234, 1.31236, 151.333, 151.335},
    };
    for (const auto& p : prices) {
        price("XAGUSD", p.silver, p.silver);
        price("EURUSD", p.euroBid, p.euroAsk);
        price("USDJPY", p.yenBid, p.yenAsk);
        ASSERT_TRUE(recalculateFloatingPL(env.errors, env.tables, env.contracts, rates));
        EXPECT_TRUE(bar.tmrAccountBar().isActive());  // the pass asked for a redraw
        bar.tmrAccountBar_Timer();
        EXPECT_FALSE(bar.tmrAccountBar().isActive());
        SCOPED_TRACE(p.silver);
        EXPECT_EQ(centsOf(barTotal()), columnCents()) << barTotal().toStdString();
    }
    // The first row of prices in full: the half cents are summed as the cells round them.
    price("XAGUSD", 1.125, 1.125);
    price("EURUSD", 1.2550, 1.2552);
    price("USDJPY", 150.10, 150.12);
    ASSERT_TRUE(recalculateFloatingPL(env.errors, env.tables, env.contracts, rates));
    bar.tmrAccountBar_Timer();
    QStringList column;
    for (int row = 1; row <= 5; ++row)
        column << window->gridViewAllOpenPos()->text(row, PositionCol::FloatingPL);
    EXPECT_EQ(column, (QStringList{"20,000.00", "-1,560.00", "0.13", "0.13", "0.13"}));
    // 18,440.375 summed before rounding; the cells add up to 18,440.39.
    EXPECT_EQ(bar.lblFloatingPL()->text(), QStringLiteral("Floating P/L: 18,440.39"));
}

TEST_F(AccountBarTest, NoPositionsShowsNoFigureAndAnEmptiedTableClearsIt) {
    bar.tmrAccountBar_Timer();
    EXPECT_EQ(bar.lblFloatingPL()->text(), QStringLiteral("Floating P/L: -"));
    env.tables.addPosition(env.errors, position("E1", "EURUSD", "B", 1, 1.25, 1.26, -7.5), RecordOrigin::New);
    bar.tmrAccountBar_Timer();
    EXPECT_EQ(bar.lblFloatingPL()->text(), QStringLiteral("Floating P/L: -7.50"));
    env.tables.cleanAll(env.errors);
    EXPECT_TRUE(bar.tmrAccountBar().isActive());
    bar.tmrAccountBar_Timer();
    EXPECT_EQ(bar.lblFloatingPL()->text(), QStringLiteral("Floating P/L: -"));
}

TEST_F(AccountBarTest, HeartBeatRoundTripWithASetClock) {
    const QDateTime start = env.clock.now();
    bar.setConnectionState(MenuState::Ready);
    EXPECT_EQ(bar.lblConnection()->text(), QStringLiteral("Connected"));
    EXPECT_EQ(bar.lblHeartBeat()->text(), QStringLiteral("Heart-beat: -"));

    bar.heartBeatSent();
    env.clock.setFixed(start.addMSecs(10000));
    bar.heartBeatSent();
    env.clock.setFixed(start.addMSecs(10042));
    bar.heartBeatAnswered();  // the first beat's answer, 10,042 ms after it went
    EXPECT_EQ(bar.roundTripMs(), 10042);
    env.clock.setFixed(start.addMSecs(10055));
    bar.heartBeatAnswered();
    EXPECT_EQ(bar.roundTripMs(), 55);
    EXPECT_EQ(bar.lblHeartBeat()->text(), QStringLiteral("Heart-beat: 55 ms"));
    bar.heartBeatAnswered();  // an answer to nothing sent changes nothing
    EXPECT_EQ(bar.roundTripMs(), 55);

    // A lost connection forgets the beats in flight: an answer after it times nothing.
    bar.heartBeatSent();
    bar.setConnectionState(MenuState::Reconnecting);
    EXPECT_EQ(bar.lblConnection()->text(), QStringLiteral("Reconnecting"));
    EXPECT_EQ(bar.lblHeartBeat()->text(), QStringLiteral("Heart-beat: -"));
    bar.setConnectionState(MenuState::Ready);
    env.clock.setFixed(start.addMSecs(60000));
    bar.heartBeatAnswered();
    EXPECT_EQ(bar.roundTripMs(), -1);
}

TEST_F(AccountBarTest, PanelsStandLeftOfTheConnectionPicture) {
    frmMain main(QStringLiteral("1.0.0"), env.imgFolder);
    bar.attach(main);
    QStatusBar* status = main.sbrStatus();
    main.show();
    const QWidget* picture = status->findChild<QWidget*>(QStringLiteral("sbrStatusPanel2"));
    ASSERT_NE(picture, nullptr);
    EXPECT_LT(bar.lblHeartBeat()->geometry().right(), picture->geometry().left());
    EXPECT_LT(bar.lblFloatingPL()->geometry().right(), bar.lblConnection()->geometry().left());
    EXPECT_LT(bar.lblConnection()->geometry().right(), bar.lblHeartBeat()->geometry().left());
    const QWidget* text = status->findChild<QWidget*>(QStringLiteral("sbrStatusPanel1"));
    EXPECT_LT(text->geometry().left(), bar.lblFloatingPL()->geometry().left());
}

}  // namespace
}  // namespace qv
