// The saved layout: the main window and the child windows round-trip through the user's file, the
// file's name stays a plain name in the program folder whatever the client code, a damaged file
// keeps every window within reach, the shown state comes back, and the default layout puts every
// window back where it first stood.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "desk/layout_keeper.h"

namespace qv {
namespace {

// A main window whose area holds child windows by form name, each placed where its load puts it.
struct Desk {
    Desk() {
        main.setCentralWidget(area);
        main.setGeometry(10, 20, 760, 520);
        main.show();
    }
    QMdiSubWindow* open(const QString& name, const QRect& first) {
        auto* body = new QWidget;
        body->setObjectName(name);
        QMdiSubWindow* sub = area->addSubWindow(body);
        sub->setGeometry(first);
        sub->show();
        return sub;
    }
    QMainWindow main;
    QMdiArea* area = new QMdiArea;
};

class LayoutTest : public ::testing::Test {
protected:
    std::unique_ptr<LayoutKeeper> keeper(Desk& desk) {
        auto k = std::make_unique<LayoutKeeper>(desk.main, *desk.area, ProgramFolder(dir.path()),
                                                QRect(0, 0, 700, 500));
        for (const char* name : {"frmViewTraders", "frmViewOrders"}) {
            k->addWindow({QLatin1String(name), true,
                          [&desk, name] {
                for (QMdiSubWindow* sub : desk.area->subWindowList())
                    if (sub->widget()->objectName() == QLatin1String(name))
                        return sub->isVisible();
                return false;
                          },
                          [&desk, name](bool shown) {
                for (QMdiSubWindow* sub : desk.area->subWindowList())
                    if (sub->widget()->objectName() == QLatin1String(name))
                        sub->setVisible(shown);
            }});
        }
        return k;
    }

    QTemporaryDir dir;
};

TEST_F(LayoutTest, WindowsComeBackWhereTheyStoodAtTheNextLogOn) {
    const QString user = QStringLiteral("DEMO01");
    {
        Desk desk;
        auto k = keeper(desk);
        QMdiSubWindow* trades = desk.open(QStringLiteral("frmViewTraders"), QRect(0, 0, 300, 200));
        QMdiSubWindow* orders = desk.open(QStringLiteral("frmViewOrders"), QRect(0, 210, 300, 200));
        desk.main.setGeometry(40, 30, 720, 480);
        trades->setGeometry(120, 45, 330, 150);
        orders->hide();
        ASSERT_TRUE(k->save(user));
    }
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("Layout-DEMO01.ini"))));

    Desk desk;
    auto k = keeper(desk);
    k->restore(user);
    EXPECT_EQ(desk.main.geometry(), QRect(40, 30, 720, 480));
    // Each window loads where it always does, then takes its saved place as it first shows.
    QMdiSubWindow* trades = desk.open(QStringLiteral("frmViewTraders"), QRect(0, 0, 300, 200));
    QMdiSubWindow* orders = desk.open(QStringLiteral("frmViewOrders"), QRect(0, 210, 300, 200));
    EXPECT_EQ(trades->geometry(), QRect(120, 45, 330, 150));
    EXPECT_EQ(orders->geometry(), QRect(0, 210, 300, 200));
    k->restoreShown();
    EXPECT_TRUE(trades->isVisible());
    EXPECT_FALSE(orders->isVisible());

    // The file keeps twips, as every place of the terminal is given.
    QFile file(LayoutKeeper::layoutFile(ProgramFolder(dir.path()), user));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(file.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("Left=1800"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Width=4950"))) << text.toStdString();
}

TEST_F(LayoutTest, AHostileClientCodeNamesAPlainFileInTheProgramFolder) {
    const QString hostile[] = {QStringLiteral("../../etc/passwd"),
                               QStringLiteral("..\\..\\boot.ini"),
                               QStringLiteral("CON"),
                               QStringLiteral("a/b:c*d?e\"f<g>h|i"),
                               QStringLiteral(".hidden"),
                               QStringLiteral("客户一"),
                               QString(300, QLatin1Char('x')),
                               QString()};
    for (const QString& code : hostile) {
        SCOPED_TRACE(code.toStdString());
        const QFileInfo file(LayoutKeeper::layoutFile(ProgramFolder(dir.path()), code));
        EXPECT_EQ(file.absolutePath(), QDir(dir.path()).absolutePath());
        EXPECT_TRUE(file.fileName().startsWith(QStringLiteral("Layout-")));
        EXPECT_LE(file.fileName().size(), 255);

        Desk desk;
        auto k = keeper(desk);
        QMdiSubWindow* trades = desk.open(QStringLiteral("frmViewTraders"), QRect(0, 0, 300, 200));
        trades->setGeometry(60, 75, 315, 165);
        ASSERT_TRUE(k->save(code));
        ASSERT_TRUE(file.exists());

        Desk again;
        auto restored = keeper(again);
        restored->restore(code);
        EXPECT_EQ(again.open(QStringLiteral("frmViewTraders"), QRect(0, 0, 300, 200))->geometry(),
                  QRect(60, 75, 315, 165));
    }
    // Nothing was written outside the program folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
}

TEST_F(LayoutTest, ADamagedFileKeepsEveryWindowWithinReach) {
    QFile file(LayoutKeeper::layoutFile(ProgramFolder(dir.path()), QStringLiteral("U1")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        "[frmMain]\nLeft=-9000000\nTop=-9000000\nWidth=999999999999\nHeight=abc\n"
        "[frmViewTraders]\nLeft=-150000\nTop=200000\nWidth=15\nHeight=15\nShown=yes\n"
        "[frmViewOrders]\nLeft=x\nTop=1\nWidth=2\nHeight=3\nShown=0\n"
        "[frmViewOrders\n\x01\xff garbage\n");
    file.close();

    Desk desk;
    const QRect before = desk.main.geometry();
    auto k = keeper(desk);
    k->restore(QStringLiteral("U1"));
    EXPECT_EQ(desk.main.geometry(), before);  // no usable place: the main window stays

    QMdiSubWindow* trades = desk.open(QStringLiteral("frmViewTraders"), QRect(0, 0, 300, 200));
    const QRect area = desk.area->viewport()->rect();
    const QRect place = trades->geometry();
    EXPECT_GE(place.width(), 80);
    EXPECT_GE(place.height(), 40);
    EXPECT_TRUE(place.intersects(area)) << place.x() << "," << place.y();
    EXPECT_GE(place.top(), 0);
    QMdiSubWindow* orders = desk.open(QStringLiteral("frmViewOrders"), QRect(5, 210, 300, 200));
    EXPECT_EQ(orders->geometry(), QRect(5, 210, 300, 200));
    k->restoreShown();
    EXPECT_TRUE(trades->isVisible());  // "yes" is no answer: the window stays as it is
    EXPECT_FALSE(orders->isVisible());
}

TEST_F(LayoutTest, DefaultLayoutPutsEveryWindowBackWhereItFirstStood) {
    Desk desk;
    auto k = keeper(desk);
    QMdiSubWindow* trades = desk.open(QStringLiteral("frmViewTraders"), QRect(0, 0, 300, 200));
    trades->setGeometry(200, 100, 250, 120);
    desk.main.setGeometry(50, 60, 640, 400);
    k->restoreDefault();
    EXPECT_EQ(trades->geometry(), QRect(0, 0, 300, 200));
    // Its frame, title bar included, at the top left of the screen.
    EXPECT_EQ(desk.main.frameGeometry().topLeft(), QPoint(0, 0));
    EXPECT_EQ(desk.main.size(), QSize(700, 500));
}

// A layout saved on a larger screen comes back within this one.
TEST_F(LayoutTest, AMainWindowSavedLargerThanTheScreenComesBackWithinIt) {
    QFile file(LayoutKeeper::layoutFile(ProgramFolder(dir.path()), QStringLiteral("U2")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[frmMain]\nLeft=1500\nTop=-300\nWidth=30000\nHeight=20000\nMaximized=0\n");
    file.close();
    Desk desk;
    auto k = keeper(desk);
    k->restore(QStringLiteral("U2"));
    const QRect screen = desk.main.screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(desk.main.geometry()))
        << desk.main.x() << "," << desk.main.y() << " " << desk.main.width() << "x" << desk.main.height();
}

// The default places are larger than this screen and this area: the main window stays within the
// screen and a child window within the visible area.
TEST_F(LayoutTest, DefaultLayoutKeepsEveryWindowWithinReach) {
    Desk desk;
    const QRect screen = desk.main.screen()->availableGeometry();
    LayoutKeeper k(desk.main, *desk.area, ProgramFolder(dir.path()),
                   QRect(0, 0, screen.width() + 500, screen.height() + 300));
    k.addWindow({QStringLiteral("frmViewTraders"), true, [] { return true; }, [](bool) {}});
    QMdiSubWindow* trades = desk.open(QStringLiteral("frmViewTraders"), QRect(0, 600, 300, 200));
    k.restoreDefault();
    QTest::qWait(1);
    EXPECT_TRUE(screen.contains(desk.main.geometry()))
        << desk.main.geometry().width() << "x" << desk.main.geometry().height();
    EXPECT_TRUE(desk.area->viewport()->rect().contains(trades->geometry())) << trades->y();
}

TEST_F(LayoutTest, AUserWithoutAFileKeepsTheWindowsWhereTheyLoad) {
    Desk desk;
    auto k = keeper(desk);
    const QRect before = desk.main.geometry();
    k->restore(QStringLiteral("NEWUSER"));
    EXPECT_EQ(desk.main.geometry(), before);
    EXPECT_EQ(desk.open(QStringLiteral("frmViewTraders"), QRect(7, 8, 300, 200))->geometry(),
              QRect(7, 8, 300, 200));
}

// The price window stays clear of a widened open position window at first and default places:
// beside it where the area has room, else in front with the position window narrowed no further
// than its own width; a place the user saved is left alone.
TEST_F(LayoutTest, PricesStayClearOfTheOpenPositionWindow) {
    struct Case {
        const char* what;
        int areaWidth;
        bool saved;
        QRect prices;
        QRect positions;
    };
    const Case cases[] = {
        {"room beside", 740, false, QRect(420, 0, 300, 150), QRect(0, 0, 420, 250)},
        {"no room", 600, false, QRect(260, 0, 300, 150), QRect(0, 0, 260, 250)},
        {"saved places", 740, true, QRect(200, 0, 300, 150), QRect(0, 0, 420, 250)},
    };
    const QString prices = QStringLiteral("frmPriceFeed");
    const QString positions = QStringLiteral("frmViewAllOpenPos");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.saved) {
            QFile file(LayoutKeeper::layoutFile(ProgramFolder(dir.path()), QStringLiteral("U3")));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("[frmPriceFeed]\nLeft=3000\nTop=0\nWidth=4500\nHeight=2250\n"
                       "[frmViewAllOpenPos]\nLeft=0\nTop=0\nWidth=6300\nHeight=3750\n");
        }
        Desk desk;
        desk.main.resize(c.areaWidth, 520);
        QTest::qWait(1);
        LayoutKeeper k(desk.main, *desk.area, ProgramFolder(dir.path()), QRect(0, 0, c.areaWidth, 520));
        k.addWindow({prices});
        k.addWindow({positions});
        k.keepClear(prices, positions, 260 * 15);
        k.restore(QStringLiteral("U3"));
        QMdiSubWindow* priceWindow = desk.open(prices, QRect(200, 0, 300, 150));
        QMdiSubWindow* positionWindow = desk.open(positions, QRect(0, 0, 420, 250));
        EXPECT_EQ(priceWindow->geometry(), c.prices);
        EXPECT_EQ(positionWindow->geometry(), c.positions);
        if (!c.saved) {
            EXPECT_EQ(desk.area->subWindowList(QMdiArea::StackingOrder).last(), priceWindow);
            priceWindow->setGeometry(5, 5, 100, 100);
            positionWindow->setGeometry(50, 50, 500, 300);
            k.restoreDefault();
            EXPECT_EQ(priceWindow->geometry(), c.prices);
            EXPECT_EQ(positionWindow->geometry(), c.positions);
        }
    }
}

}  // namespace
}  // namespace qv
