// The first place of the list windows in the main window's work area: as wide as their columns
// need where the area allows, never wider than the area.
#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTest>
#include <memory>

#include "list_window_test_support.h"
#include "trading/view_all_open_pos_window.h"
#include "trading/view_orders_window.h"
#include "trading/view_traders_window.h"

namespace {

using namespace qv::testing;

// Loads a list window into a work area of the given width, as the terminal does, and shows it.
template <typename Window>
struct Placed {
    Placed(WindowEnv& env, int areaWidth) {
        area.resize(areaWidth, 700);
        area.show();
        window = new Window(env.context());
        sub = area.addSubWindow(window);
        window->Form_Load();
        sub->show();
        QTest::qWait(1);
    }
    QMdiArea area;
    Window* window = nullptr;
    QMdiSubWindow* sub = nullptr;
};

TEST(ListWindowPlace, EveryColumnShowsWhereTheAreaAllows) {
    WindowEnv env;
    {
        Placed<frmViewAllOpenPos> positions(env, 1500);
        EXPECT_EQ(positions.window->gridViewAllOpenPos()->horizontalScrollBar()->maximum(), 0)
            << "window " << positions.sub->width();
        EXPECT_EQ(positions.sub->pos(), QPoint(0, 0));
    }
    {
        Placed<frmViewTraders> trades(env, 1500);
        qv::GridView& grid = *trades.window->gridViewTraders();
        int columns = 0;
        for (int col = 0; col < grid.cols(); ++col)
            columns += grid.colWidthTwips(col);
        EXPECT_EQ(grid.horizontalScrollBar()->maximum(), 0)
            << "window " << trades.sub->width() << " columns " << columns;
    }
    {
        Placed<frmViewOrders> orders(env, 1800);
        EXPECT_EQ(orders.window->gridViewOrders()->horizontalScrollBar()->maximum(), 0)
            << "window " << orders.sub->width();
    }
    // A narrow area: as wide as the area, and the grid scrolls.
    Placed<frmViewAllOpenPos> narrow(env, 640);
    EXPECT_EQ(narrow.sub->geometry().right(), narrow.area.viewport()->width() - 1);
    EXPECT_LE(narrow.sub->width(), narrow.area.viewport()->width());
}

}  // namespace
