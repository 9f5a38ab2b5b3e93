/*
 * Tests for how a ChildFrame stands in its QMdiSubWindow: twip placement, a close strip, a stretch
 * rule that resizes its body and keeps a minimum width, and staying inside the visible work area.
 * They also cover RedrawPause nesting on a Grid, twip-to-pixel rounding at several DPIs,
 * pulledInto for keeping a rectangle inside an area, and freeTilePlaces for laying tiles around
 * occupied rectangles. Each frame test builds a real QMdiArea and shows it so that Qt lays out
 * geometry before it is read back. The pixel figures assume 15 twips a pixel.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "shell/child_frame.h"
#include "shell/grid_view.h"
#include "shell/placement.h"
#include "shell/screen_units.h"
#include "shell/units.h"
#include "shell_test_support.h"

namespace {

using qv::ChildFrame;

// The body is sized by the stretch rule: its height is the window's less 750 twips, and a window
// narrower than 3000 twips is widened to 4000.
class SampleWindow : public ChildFrame {
public:
    explicit SampleWindow(qv::ErrorReporter& errors) : ChildFrame(errors, QStringLiteral("frmSample")) {
        addCloseStrip();
        body = new QWidget(this);
        setStretchRule(body, {.heightMargin = 750, .narrowerThan = 3000, .widenTo = 4000});
    }
    void place(int left, int top, int width, int height) { placeTwips(left, top, width, height); }
    QWidget* body;
};

TEST(ChildFrame, StandsInItsSubWindowAndFollowsTheResizeRule) {
    qv::testing::ShellEnv env;
    QMdiArea area;
    area.resize(1200, 900);
    auto* window = new SampleWindow(env.errors);
    QMdiSubWindow* sub = area.addSubWindow(window);
    area.show();
    EXPECT_EQ(window->frameWidget(), sub);
    EXPECT_EQ(window->objectName(), QStringLiteral("frmSample"));

    window->place(150, 300, 6000, 4500);
    // At 15 twips a pixel, 150, 300, 6000 and 4500 twips become 10, 20, 400 and 300 pixels.
    EXPECT_EQ(sub->geometry(), QRect(10, 20, 400, 300));
    // The strip is 125 twips narrower than the window, so 5875 twips rounds to 392 pixels, and the
    // body starts right under the strip.
    EXPECT_EQ(window->btnClose()->width(), qv::twipsToPixels(6000 - 125));
    EXPECT_EQ(window->body->y(), window->btnClose()->height());
    // 4500 - 750 = 3750 twips, which is 250 pixels.
    EXPECT_EQ(window->body->height(), qv::twipsToPixels(4500 - 750));

    // Narrower than the rule allows: widened, and laid out at the new width.
    sub->resize(100, 300);
    // 100 pixels is 1500 twips, under the rule's 3000, so the width becomes 4000 twips (about 267
    // pixels) instead of the 100 asked for.
    EXPECT_EQ(sub->width(), qv::twipsToPixels(4000));
    // The body follows the widened width, not the requested one.
    EXPECT_EQ(window->body->width(), qv::twipsToPixels(sub->width() * qv::kTwipsPerPixel - 125));

    // A negative top keeps the present top.
    window->place(300, -1, 6000, 4500);
    // The top stays at 20, from the earlier place at 300 twips.
    EXPECT_EQ(sub->y(), 20);

    // Maximised, the strip and the body fill the window; restored, the rule applies again.
    sub->showMaximized();
    EXPECT_EQ(window->btnClose()->width(), window->width());
    EXPECT_EQ(window->body->width(), window->width());
    EXPECT_EQ(window->body->geometry().bottom(), window->height() - 1);
    sub->showNormal();
    EXPECT_EQ(window->body->height(), qv::twipsToPixels(sub->height() * qv::kTwipsPerPixel - 750));
}

TEST(ChildFrame, CloseStripHidesTheSubWindowAndSaysSo) {
    qv::testing::ShellEnv env;
    QMdiArea area;
    auto* window = new SampleWindow(env.errors);
    QMdiSubWindow* sub = area.addSubWindow(window);
    area.show();
    sub->show();
    QSignalSpy closed(window, &ChildFrame::closedByButton);
    QTest::mouseClick(window->btnClose(), Qt::LeftButton);
    // The click hides the sub-window instead of closing it, which is what lets showInFront bring
    // the same window back.
    EXPECT_TRUE(sub->isHidden());
    EXPECT_EQ(closed.count(), 1);
    window->showInFront();
    EXPECT_FALSE(sub->isHidden());
}

// Redraw stays off while any pause is alive, so ending the inner pause must not turn it back on.
TEST(RedrawPause, NestedPausesResumeOnlyAtTheOutermost) {
    qv::Grid grid;
    ASSERT_TRUE(grid.redraw());
    {
        qv::RedrawPause outer(grid);
        EXPECT_FALSE(grid.redraw());
        {
            qv::RedrawPause inner(grid);
            EXPECT_FALSE(grid.redraw());
        }
        EXPECT_FALSE(grid.redraw());
    }
    EXPECT_TRUE(grid.redraw());
}

}  // namespace

namespace {

// Twips go through the screen's logical DPI: 96 is the 15 twips a pixel of every Qt 6 screen at any
// scale factor; 144 and 192 are what a platform reporting a rounded scale factor gives instead.
TEST(Units, TwipsFollowTheLogicalDpi) {
    struct Case {
        int twips;
        double dpi;
        int pixels;
    };
    // Pixels are twips times dpi over 1440, rounded to the nearest whole number and symmetric for
    // negatives. 7 twips at 96 is 0.47 and gives 0, 8 is 0.53 and gives 1, -8 gives -1, and 100
    // twips at 120 DPI is 8.33 and gives 8.
    const Case cases[] = {
        {1440, 96, 96},   {15250, 96, 1017},  {7, 96, 0},       {8, 96, 1},    {-8, 96, -1},
        {1440, 144, 144}, {15250, 144, 1525}, {1440, 192, 192}, {100, 120, 8}, {0, 144, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.twips) + " twips at " + std::to_string(c.dpi));
        EXPECT_EQ(qv::twipsToPixelsAt(c.twips, c.dpi), c.pixels);
        // At 96 DPI the plain twipsToPixels must give the same result.
        if (c.dpi == 96) {
            EXPECT_EQ(qv::twipsToPixelsAt(c.twips, c.dpi), qv::twipsToPixels(c.twips));
        }
    }
    // The round trip loses precision: 15250 twips became 1017 pixels, and 1017 pixels come back as
    // 1017 * 15 = 15255 twips.
    EXPECT_EQ(qv::pixelsToTwipsAt(1017, 96), 15255);
    EXPECT_EQ(qv::pixelsToTwipsAt(144, 144), 1440);
}

}  // namespace

namespace {

TEST(Placement, PullsARectangleIntoAnArea) {
    struct Case {
        const char* what;
        QRect rect;
        QRect pulled;
    };
    const QRect area(0, 0, 1000, 600);
    // A rectangle is moved, not shrunk, unless it is larger than the area in that direction. At
    // 5000 it lands at 1000 - 300 = 700 and 600 - 200 = 400.
    const Case cases[] = {
        {"inside stays", {10, 20, 300, 200}, {10, 20, 300, 200}},
        {"touching the far corner stays", {700, 400, 300, 200}, {700, 400, 300, 200}},
        {"below the bottom moves up", {100, 550, 300, 200}, {100, 400, 300, 200}},
        {"past the right moves left", {900, 10, 300, 200}, {700, 10, 300, 200}},
        {"above and left moves in", {-50, -30, 300, 200}, {0, 0, 300, 200}},
        {"far off moves to the nearest corner", {5000, 5000, 300, 200}, {700, 400, 300, 200}},
        {"too tall shrinks only in height", {100, 300, 300, 900}, {100, 0, 300, 600}},
        {"too wide shrinks only in width", {200, 100, 1540, 200}, {0, 100, 1000, 200}},
        {"larger both ways fills the area", {-10, -10, 1540, 1110}, {0, 0, 1000, 600}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(qv::pulledInto(c.rect, area), c.pulled);
        // The same cases shifted by (40, 30) check that the area's origin is honoured rather than
        // assumed to be zero.
        EXPECT_EQ(qv::pulledInto(c.rect.translated(40, 30), area.translated(40, 30)),
                  c.pulled.translated(40, 30));
    }
    // An area not laid out yet leaves the rectangle alone.
    EXPECT_EQ(qv::pulledInto(QRect(5000, 5, 10, 10), QRect()), QRect(5000, 5, 10, 10));
}

// It has no close strip and no stretch rule, so its size is whatever placement gives it.
class FixedWindow : public ChildFrame {
public:
    explicit FixedWindow(qv::ErrorReporter& errors) : ChildFrame(errors, QStringLiteral("frmFixed")) {
        first = new QLineEdit(this);
    }
    void place(int left, int top, int width, int height) { placeTwips(left, top, width, height); }
    QLineEdit* first;
};

// The work area is smaller than the designed places: whatever place a window is given, or none,
// it stands wholly inside the visible area once shown.
TEST(ChildFrame, StandsWhollyInsideTheVisibleWorkArea) {
    qv::testing::ShellEnv env;
    QMdiArea area;
    area.resize(700, 450);
    area.show();
    // The viewport bounds what is visible, since the area's frame takes part of the area's own
    // size.
    const QRect visible(QPoint(0, 0), area.viewport()->size());

    auto* placed = new FixedWindow(env.errors);
    QMdiSubWindow* placedSub = area.addSubWindow(placed);
    placed->place(0, 7000, 6000, 3000);  // 400 x 200 pixels at top 467: below the bottom
    placedSub->show();
    EXPECT_TRUE(visible.contains(placedSub->geometry())) << placedSub->geometry().y();
    // The window is only moved up: the 400 x 200 size given by 6000 x 3000 twips is kept.
    EXPECT_EQ(placedSub->size(), QSize(400, 200));

    auto* tall = new FixedWindow(env.errors);
    QMdiSubWindow* tallSub = area.addSubWindow(tall);
    tall->place(1500, 0, 6000, 9000);  // 600 pixels high in a 450-pixel area
    tallSub->show();
    // A left of 1500 twips is 100 pixels. 9000 twips is 600 pixels, taller than the area, so the
    // height is cut to the visible height at top 0.
    EXPECT_EQ(tallSub->geometry(), QRect(100, 0, 400, visible.height()));

    // No place given, moved off by the area's own placement or a later move: pulled in when shown.
    auto* loose = new FixedWindow(env.errors);
    QMdiSubWindow* looseSub = area.addSubWindow(loose);
    looseSub->setFixedSize(300, 250);
    // 500 + 300 and 400 + 250 both reach past the 700 x 450 area.
    looseSub->move(500, 400);
    looseSub->show();
    EXPECT_TRUE(visible.contains(looseSub->geometry())) << looseSub->x() << "," << looseSub->y();
    looseSub->hide();
    // A move made while hidden is also corrected on the next show.
    looseSub->move(-200, 300);
    looseSub->show();
    EXPECT_TRUE(visible.contains(looseSub->geometry())) << looseSub->x() << "," << looseSub->y();
}

}  // namespace

namespace {

TEST(Placement, TilesTakeTheFreePlacesInReadingOrder) {
    const QRect area(0, 0, 1000, 600);
    const QSize tile(170, 175);
    const QRect list(0, 0, 190, 550);
    const QRect prices(490, 0, 530, 270);
    struct Case {
        const char* what;
        std::vector<QRect> clear;
        int count;
        std::vector<QPoint> places;
    };
    // Five 170-wide tiles fit across 1000 (850), and a sixth would reach 1020, so seven places
    // fill row 0 and start row 175. Around the list and prices, rows 0 and 175 each take only x
    // 190, because a tile at 360 would reach 530 and overlap the prices starting at 490. From row
    // 350 the prices, which end at 270, are clear, so four tiles fit, the last at 700.
    const Case cases[] = {
        {"an empty area fills row by row",
         {},
         7,
         {{0, 0}, {170, 0}, {340, 0}, {510, 0}, {680, 0}, {0, 175}, {170, 175}}},
        {"beside the list, then below the prices",
         {list, prices},
         6,
         {{190, 0}, {190, 175}, {190, 350}, {360, 350}, {530, 350}, {700, 350}}},
        {"no room: fewer places", {QRect(0, 0, 1000, 500)}, 9, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // When the clear area takes 500 of the 600 rows, only 100 rows are left, less than a
        // tile's 175, so no places come back at all, not a partial nine.
        const std::vector<QPoint> places = qv::freeTilePlaces(area, tile, c.clear, c.count);
        EXPECT_EQ(places, c.places);
        // Every place is also checked against every occupied rectangle.
        for (const QPoint& p : places)
            for (const QRect& clear : c.clear)
                EXPECT_FALSE(clear.intersects(QRect(p, tile)));
    }
}

}  // namespace
