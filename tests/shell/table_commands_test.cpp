// Copy and Export on every grid: the CSV of a grid parses back to its header and cells (commas,
// quotes, line breaks, outer spaces, Chinese), leaves out hidden columns and the blank last row and
// never hands a spreadsheet a formula; Ctrl+C copies the selected cells tab-separated; the context
// menu offers both, with the entries other layers add; a file that cannot be written says so.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QMenu>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "shell/grid_view.h"
#include "shell/table_commands.h"
#include "tests/common/error_env.h"

namespace qv {
namespace {

// RFC 4180 read back: fields split on commas outside quotes, doubled quotes inside them.
QList<QStringList> parseCsv(const QByteArray& bytes) {
    QString text = QString::fromUtf8(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                field += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            row << field;
            field.clear();
        } else if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            row << field;
            rows << row;
            row.clear();
            field.clear();
            ++i;
        } else {
            field += c;
        }
    }
    return rows;
}

class TableCommandsTest : public ::testing::Test {
protected:
    TableCommandsTest() {
        commands.install();
        grid.setCols(4);
        grid.setRows(5);  // header, three records, the blank last row
        const QStringList header{"Contract", "Remark", "Hidden", "P/L"};
        const QStringList rows[] = {{"EURUSD", "a, b and \"c\"", "x", "-1,234.50"},
                                    {"美元日元", "  two\nlines ", "y", "0.00"},
                                    {"GBPUSD", "=HYPERLINK(\"http://x\")", "z", "12.5"}};
        for (int col = 0; col < 4; ++col)
            grid.setText(0, col, header[col]);
        for (int r = 0; r < 3; ++r)
            for (int col = 0; col < 4; ++col)
                grid.setText(r + 1, col, rows[r][col]);
        grid.setColWidthTwips(2, 0);
        grid.resize(500, 200);
        grid.show();
    }
    ~TableCommandsTest() override { qApp->removeEventFilter(&commands); }

    QPoint cell(int row, int col) { return grid.visualRect(grid.model()->index(row - 1, col)).center(); }

    testing::PinnedErrorEnv env;
    TableCommands commands{env.boxes};
    Grid grid;
};

TEST_F(TableCommandsTest, CsvParsesBackToTheShownCellsOfTheVisibleColumns) {
    const QByteArray csv = tableCsv(grid);
    EXPECT_TRUE(csv.startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(csv.endsWith("\r\n"));
    const QList<QStringList> rows = parseCsv(csv);
    ASSERT_EQ(rows.size(), 4);  // no blank last row
    EXPECT_EQ(rows[0], (QStringList{"Contract", "Remark", "P/L"}));
    EXPECT_EQ(rows[1], (QStringList{"EURUSD", "a, b and \"c\"", "-1,234.50"}));
    EXPECT_EQ(rows[2], (QStringList{"美元日元", "  two\nlines ", "0.00"}));
    // A text a spreadsheet would run is kept as text.
    EXPECT_EQ(rows[3], (QStringList{"GBPUSD", "'=HYPERLINK(\"http://x\")", "12.5"}));
}

TEST(CsvField, FormulasAreDefusedAndNumbersLeftAlone) {
    const struct {
        const char* text;
        const char* field;
    } cases[] = {
        {"plain", "plain"},
        {"-12.50", "-12.50"},
        {"-1,234.50", "\"-1,234.50\""},
        {"-x", "'-x"},
        {"+1+1", "'+1+1"},
        {"@SUM(A1)", "'@SUM(A1)"},
        {"=1", "'=1"},
        {"", ""},
        {" pad", "\" pad\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(csvField(QString::fromUtf8(c.text)), QString::fromUtf8(c.field)) << c.text;
}

TEST_F(TableCommandsTest, CtrlCCopiesTheSelectedCellsTabSeparated) {
    QApplication::clipboard()->clear();
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell(2, 0));
    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_C, Qt::ControlModifier);
    // The whole row is selected; the hidden column stays out and the line break becomes a space.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("美元日元\t  two lines \t0.00"));

    // A block of cells from two rows: one line each, unselected cells empty.
    QTableView view;
    markForTableCommands(view);
    view.setModel(&grid.cells());
    view.setSelectionMode(QAbstractItemView::MultiSelection);
    view.selectionModel()->select(grid.cells().index(0, 0), QItemSelectionModel::Select);
    view.selectionModel()->select(grid.cells().index(2, 3), QItemSelectionModel::Select);
    EXPECT_EQ(selectedCellsText(view), QStringLiteral("EURUSD\t\t\t\n\t\t\t12.5"));
}

TEST_F(TableCommandsTest, ContextMenuOffersCopyExportAndTheEntriesOfOtherLayers) {
    QString heardAt;
    commands.addMenuExtension([&heardAt](QMenu& menu, QAbstractItemView& view, const QModelIndex& at) {
        heardAt = view.model()->data(at).toString();
        menu.addAction(QStringLiteral("Details"))->setObjectName(QStringLiteral("mnuDetails"));
    });
    commands.setWords({QStringLiteral("复制"), QStringLiteral("导出为CSV..."), QStringLiteral("CSV (*.csv)"),
                       QStringLiteral("无法写入文件：")});
    QContextMenuEvent event(QContextMenuEvent::Mouse, cell(3, 1), grid.viewport()->mapToGlobal(cell(3, 1)));
    QApplication::sendEvent(grid.viewport(), &event);
    auto* menu = grid.findChild<QMenu*>(QStringLiteral("mnuTableCommands"));
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    QStringList entries;
    for (QAction* action : menu->actions())
        if (!action->isSeparator())
            entries << action->objectName() + QLatin1Char('=') + action->text();
    EXPECT_EQ(entries, (QStringList{"mnuCopy=复制", "mnuExportCsv=导出为CSV...", "mnuDetails=Details"}));
    EXPECT_EQ(heardAt, QStringLiteral("=HYPERLINK(\"http://x\")"));
    menu->close();

    // A plain table view (a date picker's calendar) gets no menu.
    QTableView plain;
    plain.setModel(&grid.cells());
    plain.show();
    QContextMenuEvent other(QContextMenuEvent::Mouse, QPoint(5, 5),
                            plain.viewport()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(plain.viewport(), &other);
    EXPECT_EQ(plain.findChild<QMenu*>(), nullptr);
}

TEST_F(TableCommandsTest, ExportWritesTheFileOrSaysWhyNot) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("trades.csv"));
    ASSERT_TRUE(commands.exportTo(grid, path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), tableCsv(grid));
    EXPECT_TRUE(env.boxes.shown().empty());

    EXPECT_FALSE(commands.exportTo(grid, dir.filePath(QStringLiteral("no/such/folder/x.csv"))));
    ASSERT_EQ(env.boxes.shown().size(), 1u);
    EXPECT_TRUE(env.boxes.lastText().startsWith(QStringLiteral("The file could not be written:")));
}

// Every grid has the commands, a cell grid or a view of a list's model; another table view only
// when marked.
TEST(TableCommandsReach, EveryGridAndMarkedViews) {
    Grid cells;
    GridView list;
    QTableView other;
    EXPECT_TRUE(hasTableCommands(cells));
    EXPECT_TRUE(hasTableCommands(list));
    EXPECT_FALSE(hasTableCommands(other));
    markForTableCommands(other);
    EXPECT_TRUE(hasTableCommands(other));
}

TEST(TableCommandsName, TheExportIsNamedAfterTheWindow) {
    QWidget window;
    QWidget frame(&window);
    frame.setWindowTitle(QStringLiteral("查看有效交易: 5/3"));
    Grid grid(&frame);
    grid.setObjectName(QStringLiteral("gridViewTraders"));
    EXPECT_EQ(TableCommands::suggestedFileName(grid), QStringLiteral("查看有效交易_ 5_3.csv"));
    Grid lone;
    lone.setObjectName(QStringLiteral("gridViewTraders"));
    EXPECT_EQ(TableCommands::suggestedFileName(lone), QStringLiteral("gridViewTraders.csv"));
}

}  // namespace
}  // namespace qv
