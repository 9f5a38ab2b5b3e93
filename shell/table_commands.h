// Copy and Export for every list of the terminal: the grids (qv::Grid) and any other table view
// marked for it. TableCommands watches the whole application once, so a grid has the commands from
// the moment it exists: Ctrl+C copies the selected cells as tab-separated lines (they paste into a
// spreadsheet as cells), and the context menu offers Copy and Export to CSV (UTF-8, a header row,
// the texts as the grid shows them). Other layers add their own entries to a grid's context menu.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

class QAbstractItemModel;
class QAbstractItemView;
class QMenu;
class QModelIndex;

namespace qv {

class MessageBoxService;

// A table view other than a grid gets the commands when marked.
void markForTableCommands(QAbstractItemView& view);
bool hasTableCommands(const QAbstractItemView& view);

// The selected cells of the view (the current cell when none is selected) as lines of
// tab-separated texts, one line per row, over the visible columns between the first and the last
// selected one; unselected cells in that block are empty. A tab or line break inside a text
// becomes a space.
QString selectedCellsText(const QAbstractItemView& view);

// One CSV field: quoted when it holds a comma, a quote, a line break or an outer space; quotes
// doubled. A text a spreadsheet would run as a formula (it starts with "=", "+", "@", or "-" and is
// no number) gets a leading apostrophe, so a text that came from outside is never run.
QString csvField(const QString& text);

// The whole table as CSV: a UTF-8 byte order mark (spreadsheets then read Chinese text right),
// the header row, then every row that shows any text, over the visible columns; lines end in
// CR LF.
QByteArray tableCsv(const QAbstractItemView& view);

class TableCommands : public QObject {
    Q_OBJECT
public:
    struct Words {
        QString copy = QStringLiteral("Copy");
        QString exportCsv = QStringLiteral("Export to CSV...");
        QString csvFiles = QStringLiteral("CSV files (*.csv)");
        QString writeFailed = QStringLiteral("The file could not be written:");
    };
    // An entry another layer adds to a view's context menu; at is the cell under the mouse
    // (invalid over no cell).
    using MenuExtension = std::function<void(QMenu& menu, QAbstractItemView& view, const QModelIndex& at)>;

    explicit TableCommands(MessageBoxService& boxes, QObject* parent = nullptr);

    // Watches every widget of the application; the commands reach grids created before and after.
    void install();
    void setWords(const Words& words) { m_words = words; }
    void addMenuExtension(MenuExtension extension) { m_extensions.push_back(std::move(extension)); }

    // Copies the selected cells to the clipboard.
    void copy(const QAbstractItemView& view);
    // Writes the table as CSV to path; a failure is shown in a box and false returned.
    bool exportTo(const QAbstractItemView& view, const QString& path);
    // The context menu of the view for the cell at viewport point pos, shown at global without
    // waiting for a choice. Returns the menu, which deletes itself when it closes.
    QMenu* popupMenu(QAbstractItemView& view, const QPoint& pos, const QPoint& global);
    // Asks where to export with a file dialog that does not block; the file is written on OK.
    void askExport(QAbstractItemView& view);

    // The default export name: the window's title made a safe file name, with ".csv".
    static QString suggestedFileName(const QAbstractItemView& view);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MessageBoxService& m_boxes;
    Words m_words;
    std::vector<MenuExtension> m_extensions;
    QString m_lastFolder;
};

}  // namespace qv
