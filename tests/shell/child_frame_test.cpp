#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "shell/child_frame.h"
#include "shell/grid_view.h"
#include "shell/screen_units.h"
#include "shell/units.h"
#include "shell_test_support.h"

namespace {

using qv::ChildFrame;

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
    EXPECT_EQ(sub->geometry(), QRect(10, 20, 400, 300));
    EXPECT_EQ(window->btnClose()->width(), qv::twipsToPixels(6000 - 125));
    EXPECT_EQ(window->body->y(), window->btnClose()->height());
    EXPECT_EQ(window->body->height(), qv::twipsToPixels(4500 - 750));

    // Narrower than the rule allows: widened, and laid out at the new width.
    sub->resize(100, 300);
    EXPECT_EQ(sub->width(), qv::twipsToPixels(4000));
    EXPECT_EQ(window->body->width(), qv::twipsToPixels(sub->width() * qv::kTwipsPerPixel - 125));

    // A negative top keeps the present top.
    window->place(300, -1, 6000, 4500);
    EXPECT_EQ(sub->y(), 20);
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
    EXPECT_TRUE(sub->isHidden());
    EXPECT_EQ(closed.count(), 1);
    window->showInFront();
    EXPECT_FALSE(sub->isHidden());
}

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
    const Case cases[] = {
        {1440, 96, 96}, {15250, 96, 1017}, {7, 96, 0},     {8, 96, 1},      {-8, 96, -1},
        {1440, 144, 144}, {15250, 144, 1525}, {1440, 192, 192}, {100, 120, 8}, {0, 144, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.twips) + " twips at " + std::to_string(c.dpi));
        EXPECT_EQ(qv::twipsToPixelsAt(c.twips, c.dpi), c.pixels);
        if (c.dpi == 96) {
            EXPECT_EQ(qv::twipsToPixelsAt(c.twips, c.dpi), qv::twipsToPixels(c.twips));
        }
    }
    EXPECT_EQ(qv::pixelsToTwipsAt(1017, 96), 15255);
    EXPECT_EQ(qv::pixelsToTwipsAt(144, 144), 1440);
}

}  // namespace
