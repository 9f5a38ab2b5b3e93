/*
 * Checks the Grid widget, whose row 0 is drawn by the horizontal header while each grid row r from
 * 1 up is model row r-1. The fixture gives every test three columns and one row. Tests then grow
 * rows, write cells and watch the model's dataChanged and headerDataChanged signals through
 * QSignalSpy. They cover insert and remove order, refused ranges, change announcements with redraw
 * off and on, header styling, twip widths, mouse reporting, and numbers kept unformatted until
 * they are read or painted.
 */
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>

#include "shell/grid_view.h"
#include "shell/units.h"

using namespace qv;

namespace {

class GridTest : public ::testing::Test {
protected:
    // Three columns and a single row, which is the header row, so a fresh grid has no model rows:
    // four grid rows later give a model rowCount of 3.
    void SetUp() override {
        grid.setCols(3);
        grid.setRows(1);
    }
    // The first column of every row, top to bottom.
    QStringList column0() const {
        QStringList out;
        // Reads through grid.text, so row 0 comes from the header text and the other rows from the
        // model.
        for (int r = 0; r < grid.rows(); ++r)
            out << grid.text(r, 0);
        return out;
    }
    Grid grid;
};

}  // namespace

// Inserting at row 1 each time pushes earlier rows down, so "a", "b", "c" end up reversed below
// the header. The header text is also readable as the model's horizontal header data for column 0.
TEST_F(GridTest, InsertingAtRow1PutsTheNewestOnTopUnderTheHeader) {
    grid.setText(0, 0, "Head");
    for (const char* name : {"a", "b", "c"}) {
        grid.insertRow(1);
        grid.setText(1, 0, name);
    }
    EXPECT_EQ(column0(), (QStringList{"Head", "c", "b", "a"}));
    EXPECT_EQ(grid.rows(), 4);
    EXPECT_EQ(grid.model()->rowCount(), 3) << "row 0 is the header, not a model row";
    EXPECT_EQ(grid.model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "Head");

    // Removing grid row 2 drops "b", which is model row 1. Inserting at rows() appends an empty
    // row, so rows() itself is a valid insert position.
    grid.removeRow(2);
    EXPECT_EQ(column0(), (QStringList{"Head", "c", "a"}));
    grid.insertRow(grid.rows());
    EXPECT_EQ(column0(), (QStringList{"Head", "c", "a", ""}));
}

// With two rows, row 0 can be neither removed nor inserted at. Insert accepts 1..rows(), and
// setText accepts rows 0..rows()-1 and columns 0..cols()-1; anything else throws
// std::out_of_range. Once only the header is left, row 1 no longer exists.
TEST_F(GridTest, RowZeroAndRowsOutsideTheGridAreRefused) {
    grid.setRows(2);
    EXPECT_THROW(grid.removeRow(0), std::out_of_range);
    EXPECT_THROW(grid.insertRow(0), std::out_of_range);
    EXPECT_THROW(grid.insertRow(3), std::out_of_range);
    EXPECT_THROW(grid.setText(2, 0, "x"), std::out_of_range);
    EXPECT_THROW(grid.setText(1, 3, "x"), std::out_of_range);
    grid.removeRow(1);
    EXPECT_EQ(grid.rows(), 1);
    EXPECT_THROW(grid.removeRow(1), std::out_of_range);
}

// Each write emits dataChanged for that cell alone, at model index (row-1, col): grid (2,1)
// becomes model (1,1), with topLeft equal to bottomRight.
TEST_F(GridTest, ACellWriteAnnouncesThatCellOnly) {
    grid.setRows(4);
    QSignalSpy changed(grid.model(), &QAbstractItemModel::dataChanged);
    grid.setText(2, 1, "1.2345");
    grid.setForeColor(3, 2, Qt::red);
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed[0][0].toModelIndex(), grid.model()->index(1, 1));
    EXPECT_EQ(changed[0][1].toModelIndex(), grid.model()->index(1, 1));
    EXPECT_EQ(changed[1][0].toModelIndex(), grid.model()->index(2, 2));

    // setTextLatin1 and setForeColor compare against what is stored and stay silent when it is
    // equal, even though the first write came through setText.
    changed.clear();
    grid.setTextLatin1(2, 1, "1.2345");
    grid.setForeColor(3, 2, Qt::red);
    EXPECT_EQ(changed.count(), 0) << "writing what is there announces nothing";
    grid.setTextLatin1(2, 1, "1.23");
    EXPECT_EQ(grid.text(2, 1), "1.23");
    EXPECT_EQ(changed.count(), 1);
}

// With redraw off, changes are held. Turning redraw back on queues one announcement for the event
// loop rather than emitting at once, so the second off/on round adds its cell (2,1) to the same
// pending range. After processEvents the range spans model (1,0) to (2,2), which is grid rows 2
// and 3 and columns 0 to 2. The bold header edit goes out as a single headerDataChanged whose
// first section is 2.
TEST_F(GridTest, RedrawOffCollectsChangesIntoOneRange) {
    grid.setRows(5);
    QSignalSpy changed(grid.model(), &QAbstractItemModel::dataChanged);
    QSignalSpy header(grid.model(), &QAbstractItemModel::headerDataChanged);
    grid.setRedraw(false);
    grid.setText(3, 1, "x");
    grid.setTextLatin1(3, 2, "y");
    grid.setPicture(3, 0, QPixmap(4, 4));
    grid.setFontBold(0, 2, true);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(header.count(), 0);
    grid.setRedraw(true);
    EXPECT_EQ(changed.count(), 0) << "announced when the event loop runs, with what else comes until then";
    grid.setRedraw(false);
    grid.setText(2, 1, "z");
    grid.setRedraw(true);
    QCoreApplication::processEvents();
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex(), grid.model()->index(1, 0));
    EXPECT_EQ(changed[0][1].toModelIndex(), grid.model()->index(2, 2));
    ASSERT_EQ(header.count(), 1);
    EXPECT_EQ(header[0][1].toInt(), 2);
    // A second pass of the event loop emits nothing more, because the pending range is gone once
    // it has been sent.
    QCoreApplication::processEvents();
    EXPECT_EQ(changed.count(), 1);
}

// Held changes are flushed synchronously before rows shift. The reported index is model row 1,
// where grid row 2 sat before insertRow(1) moved it, and nothing is left for the event loop
// afterwards.
TEST_F(GridTest, PendingChangesAreAnnouncedBeforeRowsMove) {
    grid.setRows(3);
    QSignalSpy changed(grid.model(), &QAbstractItemModel::dataChanged);
    grid.setRedraw(false);
    grid.setText(2, 0, "x");
    grid.setRedraw(true);
    grid.insertRow(1);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex().row(), 1) << "the index the cell had when it changed";
    QCoreApplication::processEvents();
    EXPECT_EQ(changed.count(), 1);
}

// Header row cells keep their style like any other cell, and the model returns it as FontRole and
// TextAlignmentRole header data. A section that was never styled returns an invalid QVariant for
// FontRole.
TEST_F(GridTest, HeaderRowCarriesItsStyleThroughTheHeaderView) {
    grid.setText(0, 1, "Bid");
    grid.setFontBold(0, 1, true);
    grid.setFontSize(0, 1, 10);
    grid.setAlignment(0, 1, Qt::AlignCenter);
    const QFont font = grid.model()->headerData(1, Qt::Horizontal, Qt::FontRole).value<QFont>();
    EXPECT_TRUE(font.bold());
    EXPECT_EQ(font.pointSize(), 10);
    EXPECT_EQ(grid.model()->headerData(1, Qt::Horizontal, Qt::TextAlignmentRole).toInt(),
              int(Qt::AlignCenter));
    EXPECT_FALSE(grid.model()->headerData(0, Qt::Horizontal, Qt::FontRole).isValid());
}

// Widths are set in twips at 15 per pixel: 900 becomes 60 and 240 becomes 16. The twip value read
// back is the one that was set. Zero hides the column, and a later nonzero width shows it again.
TEST_F(GridTest, WidthsAreTwipsAndZeroHidesTheColumn) {
    grid.setColWidthTwips(0, 900);
    grid.setColWidthTwips(1, 2010);
    grid.setColWidthTwips(2, 0);
    EXPECT_EQ(grid.columnWidth(0), 60);
    EXPECT_EQ(grid.columnWidth(1), twipsToPixels(2010));
    EXPECT_EQ(grid.colWidthTwips(1), 2010);
    EXPECT_TRUE(grid.isColumnHidden(2));
    EXPECT_EQ(grid.colWidthTwips(2), 0);
    grid.setColWidthTwips(2, 240);
    EXPECT_FALSE(grid.isColumnHidden(2));
    EXPECT_EQ(grid.columnWidth(2), 16);
}

TEST_F(GridTest, DoubleClickReportsTheCellUnderTheMouse) {
    grid.setRows(4);
    for (int r = 1; r < 4; ++r)
        grid.setText(r, 0, QString::number(r));
    grid.resize(400, 300);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    QSignalSpy dbl(&grid, &Grid::gridDoubleClicked);
    // visualRect takes a model index, so model row 1 here is grid row 2.
    const QPoint p = grid.visualRect(grid.model()->index(1, 1)).center();
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, p);
    // The single click comes first, and only one gridDoubleClicked follows. The double-click
    // reports grid row 2 and column 1, and it also sets mouseRow, mouseCol and the current row.
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, p);
    ASSERT_EQ(dbl.count(), 1);
    EXPECT_EQ(dbl[0][0].toInt(), 2);
    EXPECT_EQ(dbl[0][1].toInt(), 1);
    EXPECT_EQ(grid.mouseRow(), 2);
    EXPECT_EQ(grid.mouseCol(), 1);
    EXPECT_EQ(grid.row(), 2);

    QSignalSpy clicked(&grid, &Grid::gridClicked);
    const QHeaderView* header = grid.horizontalHeader();
    // A click on the header section of column 2 comes out as gridClicked on row 0.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(2) + 5, header->height() / 2));
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked[0][0].toInt(), 0);
    EXPECT_EQ(clicked[0][1].toInt(), 2);
    EXPECT_EQ(grid.mouseRow(), 0);
}

// Five thousand inserts at row 1 leave the newest first and the oldest at the last row. Model row
// 4999 is grid row 5000.
TEST_F(GridTest, ManyInsertsAtRow1KeepOrder) {
    for (int i = 0; i < 5000; ++i) {
        grid.insertRow(1);
        grid.setText(1, 0, QString::number(i));
    }
    EXPECT_EQ(grid.rows(), 5001);
    EXPECT_EQ(grid.text(1, 0), "4999");
    EXPECT_EQ(grid.text(5000, 0), "0");
    EXPECT_EQ(grid.model()->data(grid.model()->index(4999, 0)).toString(), "0");
}

namespace {

// Counts its calls, to show when a kept number is turned into text.
class CountingFormat : public CellFormat {
public:
    // Formats with arg as the count of digits after the point. calls is mutable because text is
    // const.
    QString text(double value, int arg) const override {
        ++calls;
        return QString::number(value, 'f', arg);
    }
    mutable int calls = 0;
};

}  // namespace

// setValue keeps the number and its argument without formatting. Each differing value announces
// the cell, but formatting runs only when the text is read: once through grid.text and once
// through the model's DisplayRole, and 1.099 with argument 2 gives "1.10". A later plain text
// replaces the kept number, and setTextLatin1 with the text the cell held before still replaces
// the number 2.5 without formatting it.
TEST_F(GridTest, AKeptNumberIsFormattedOnlyWhenAskedForAndReplacedByAText) {
    CountingFormat format;
    grid.setRows(3);
    QSignalSpy changed(grid.model(), &QAbstractItemModel::dataChanged);
    for (int i = 0; i < 100; ++i)
        grid.setValue(1, 1, 1.0 + i / 1000.0, 4, &format);
    EXPECT_EQ(format.calls, 0);
    EXPECT_EQ(changed.count(), 100);
    grid.setValue(1, 1, 1.099, 4, &format);
    EXPECT_EQ(changed.count(), 100) << "the same number announces nothing";
    grid.setValue(1, 1, 1.099, 2, &format);
    EXPECT_EQ(changed.count(), 101) << "another argument is another text";

    EXPECT_EQ(grid.text(1, 1), "1.10");
    EXPECT_EQ(grid.model()->data(grid.model()->index(0, 1), Qt::DisplayRole).toString(), "1.10");
    EXPECT_EQ(format.calls, 2);

    grid.setText(1, 1, "plain");
    EXPECT_EQ(grid.text(1, 1), "plain");
    grid.setValue(1, 1, 2.5, 1, &format);
    grid.setTextLatin1(1, 1, "plain");
    EXPECT_EQ(grid.text(1, 1), "plain") << "a text over a number, even the one it held before";
    EXPECT_EQ(format.calls, 2);
}

// With a 200-pixel view over 1000 rows of kept numbers, a repaint formats only the rows that are
// drawn, so the call count is above zero and under 100.
TEST_F(GridTest, PaintingFormatsTheVisibleRowsOnly) {
    CountingFormat format;
    grid.setRows(1001);
    grid.resize(300, 200);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    for (int row = 1; row <= 1000; ++row)
        grid.setValue(row, 1, row, 0, &format);
    grid.viewport()->repaint();
    EXPECT_GT(format.calls, 0) << "the rows on screen are painted";
    EXPECT_LT(format.calls, 100) << "the rows below the view are never formatted";
}
