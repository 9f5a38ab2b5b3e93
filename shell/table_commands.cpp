/*
 * Gives table views a Copy command and an Export to CSV command through one application-wide event
 * filter, which only starts working once install is called. eventFilter takes the copy key on a
 * view and context-menu events on a view or its viewport, keeping only views that hasTableCommands
 * accepts. It then either copies selectedCellsText to the clipboard or pops up a menu whose
 * entries call copy and askExport. askExport opens a save dialog that does not block, remembers
 * its folder in m_lastFolder and hands the chosen path to exportTo. exportTo writes tableCsv
 * through QSaveFile and reports any failure through the message-box service.
 */
#include "shell/table_commands.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QSaveFile>
#include <QSet>
#include <algorithm>

#include "shell/grid_view.h"
#include "shell/message_box.h"

namespace qv {

namespace {

// Property name written by markForTableCommands and read by hasTableCommands; both must use this
// same string.
constexpr char kMarker[] = "qvTableCommands";

// Turns tabs and line breaks into spaces so one cell cannot add a column or a row to the
// tab-separated text; "a\tb" becomes "a b".
QString flat(QString text) {
    for (QChar& c : text) {
        if (c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    }
    return text;
}

QString cellText(const QAbstractItemModel& model, int row, int col) {
    return model.data(model.index(row, col), Qt::DisplayRole).toString();
}

// Model columns in order, skipping hidden ones only when the view is a QTableView; any other view
// keeps every column, and a view without a model gives none.
std::vector<int> visibleColumns(const QAbstractItemView& view) {
    std::vector<int> cols;
    const QAbstractItemModel* model = view.model();
    const auto* table = qobject_cast<const QTableView*>(&view);
    for (int col = 0; model && col < model->columnCount(); ++col) {
        if (!table || !table->isColumnHidden(col))
            cols.push_back(col);
    }
    return cols;
}

// A text that reads as a plain number, such as "-1,234.50", is data, not a formula.
bool isNumber(const QString& text) {
    QString digits = text;
    digits.remove(QLatin1Char(','));
    bool ok = false;
    digits.toDouble(&ok);
    return ok;
}

// The table view a watched object stands for: the view itself (keys, the keyboard's menu key) or its
// viewport (the mouse).
QAbstractItemView* viewOf(QObject* watched) {
    if (auto* view = qobject_cast<QAbstractItemView*>(watched))
        return view;
    // The viewport check keeps out the view's other children, such as its headers, whose parent is
    // also the view.
    if (auto* view = qobject_cast<QAbstractItemView*>(watched->parent()); view && view->viewport() == watched)
        return view;
    return nullptr;
}

}  // namespace

void markForTableCommands(QAbstractItemView& view) {
    view.setProperty(kMarker, true);
}

bool hasTableCommands(const QAbstractItemView& view) {
    return qobject_cast<const GridView*>(&view) || view.property(kMarker).toBool();
}

QString selectedCellsText(const QAbstractItemView& view) {
    const QAbstractItemModel* model = view.model();
    if (!model)
        return QString();
    QModelIndexList selected =
        view.selectionModel() ? view.selectionModel()->selectedIndexes() : QModelIndexList();
    // With nothing selected, the current cell stands in for the selection.
    if (selected.isEmpty() && view.currentIndex().isValid())
        selected << view.currentIndex();
    if (selected.isEmpty())
        return QString();

    // firstCol starts at columnCount and lastCol at -1, so the first selected index sets both;
    // rows are then sorted and made unique.
    QSet<QPair<int, int>> chosen;
    std::vector<int> rows;
    int firstCol = model->columnCount();
    int lastCol = -1;
    for (const QModelIndex& index : selected) {
        chosen.insert({index.row(), index.column()});
        rows.push_back(index.row());
        firstCol = std::min(firstCol, index.column());
        lastCol = std::max(lastCol, index.column());
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    std::vector<int> cols;
    // Selecting (0,1) and (2,3) with column 2 hidden gives columns 1 and 3 over rows 0 and 2, so
    // the lines are "x\t" and "\ty".
    for (int col : visibleColumns(view)) {
        if (col >= firstCol && col <= lastCol)
            cols.push_back(col);
    }

    QStringList lines;
    for (int row : rows) {
        QStringList cells;
        for (int col : cols)
            cells << (chosen.contains({row, col}) ? flat(cellText(*model, row, col)) : QString());
        lines << cells.join(QLatin1Char('\t'));
    }
    return lines.join(QLatin1Char('\n'));
}

QString csvField(const QString& text) {
    QString field = text;
    // An empty text gives a null QChar, which matches none of the formula starts.
    const QChar first = field.isEmpty() ? QChar() : field.front();
    // For example, "=SUM(A1)" becomes "'=SUM(A1)" and "-x" becomes "'-x", while "-5" is left as it
    // is.
    const bool formula = first == QLatin1Char('=') || first == QLatin1Char('+') ||
                         first == QLatin1Char('@') || (first == QLatin1Char('-') && !isNumber(field));
    if (formula)
        field.prepend(QLatin1Char('\''));
    // The test runs after the apostrophe is added, so any quotes enclose it; for example, a"b is
    // written as "a""b".
    const bool quote = field.contains(QLatin1Char(',')) || field.contains(QLatin1Char('"')) ||
                       field.contains(QLatin1Char('\n')) || field.contains(QLatin1Char('\r')) ||
                       (!field.isEmpty() && (field.front().isSpace() || field.back().isSpace()));
    if (!quote)
        return field;
    field.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + field + QLatin1Char('"');
}

QByteArray tableCsv(const QAbstractItemView& view) {
    const QAbstractItemModel* model = view.model();
    // Starts with the UTF-8 byte order mark, so a view without a model still yields those three
    // bytes.
    QByteArray csv("\xEF\xBB\xBF");
    if (!model)
        return csv;
    const std::vector<int> cols = visibleColumns(view);
    const auto line = [&](const QStringList& cells) {
        QStringList fields;
        for (const QString& cell : cells)
            fields << csvField(cell);
        csv += fields.join(QLatin1Char(',')).toUtf8();
        csv += "\r\n";
    };
    QStringList header;
    for (int col : cols)
        header << model->headerData(col, Qt::Horizontal, Qt::DisplayRole).toString();
    line(header);
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList cells;
        // A row is written only when some visible cell has text; the header row is always written.
        bool any = false;
        for (int col : cols) {
            cells << cellText(*model, row, col);
            any = any || !cells.back().isEmpty();
        }
        // The lists end in a blank row that holds no record.
        if (any)
            line(cells);
    }
    return csv;
}

TableCommands::TableCommands(MessageBoxService& boxes, QObject* parent) : QObject(parent), m_boxes(boxes) {}

void TableCommands::install() {
    // A filter on the application sees events for every object, including views created later; the
    // type check at the top of eventFilter keeps this cheap.
    qApp->installEventFilter(this);
}

void TableCommands::copy(const QAbstractItemView& view) {
    const QString text = selectedCellsText(view);
    // An empty selection leaves the clipboard as it was.
    if (!text.isEmpty())
        QApplication::clipboard()->setText(text);
}

bool TableCommands::exportTo(const QAbstractItemView& view, const QString& path) {
    QSaveFile file(path);
    // QSaveFile replaces path only on commit, so a failed write leaves an existing file untouched;
    // the chain stops at the first failing step, whose error errorString then describes.
    if (file.open(QIODevice::WriteOnly) && file.write(tableCsv(view)) >= 0 && file.commit())
        return true;
    m_boxes.show(m_words.writeFailed + QLatin1Char(' ') + QDir::toNativeSeparators(path) + QLatin1Char('\n') +
                     file.errorString(),
                 QStringLiteral("Quorvane"), MessageBoxService::Icon::Warning);
    return false;
}

QString TableCommands::suggestedFileName(const QAbstractItemView& view) {
    QString title;
    // Takes the first non-empty title among the view and its non-window ancestors, and falls back
    // to the object name.
    for (const QWidget* w = &view; w && title.isEmpty(); w = w->parentWidget()) {
        if (!w->isWindow())
            title = w->windowTitle();
    }
    if (title.isEmpty())
        title = view.objectName();
    // Any character other than a letter, a digit, '-', '_' or a space becomes '_', so "Orders:
    // 3/4" turns into "Orders_ 3_4"; a title left empty gives "export.csv".
    for (QChar& c : title) {
        if (!c.isLetterOrNumber() && c != QLatin1Char('-') && c != QLatin1Char('_') && c != QLatin1Char(' '))
            c = QLatin1Char('_');
    }
    title = title.trimmed();
    return (title.isEmpty() ? QStringLiteral("export") : title) + QStringLiteral(".csv");
}

void TableCommands::askExport(QAbstractItemView& view) {
    // The first export starts in the home folder, and later ones start in the folder of the last
    // chosen file.
    const QString folder = m_lastFolder.isEmpty() ? QDir::homePath() : m_lastFolder;
    auto* dialog = new QFileDialog(view.window(), m_words.exportCsv,
                                   QDir(folder).filePath(suggestedFileName(view)), m_words.csvFiles);
    dialog->setObjectName(QStringLiteral("dlgExportCsv"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setDefaultSuffix(QStringLiteral("csv"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<QAbstractItemView> target(&view);
    // fileSelected fires only when the user accepts the dialog; the folder is remembered even if
    // the view has since been deleted.
    connect(dialog, &QFileDialog::fileSelected, this, [this, target](const QString& path) {
        m_lastFolder = QFileInfo(path).absolutePath();
        if (target)
            exportTo(*target, path);
    });
    dialog->open();  // returns at once: no nested event loop
}

QMenu* TableCommands::popupMenu(QAbstractItemView& view, const QPoint& pos, const QPoint& global) {
    // Parenting to the view deletes the menu with the view, and WA_DeleteOnClose deletes it once
    // it closes.
    auto* menu = new QMenu(&view);
    menu->setObjectName(QStringLiteral("mnuTableCommands"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<QAbstractItemView> target(&view);
    QAction* copyItem = menu->addAction(m_words.copy, this, [this, target] {
        if (target)
            copy(*target);
    });
    copyItem->setObjectName(QStringLiteral("mnuCopy"));
    copyItem->setShortcut(QKeySequence::Copy);
    QAction* exportItem = menu->addAction(m_words.exportCsv, this, [this, target] {
        if (target)
            askExport(*target);
    });
    exportItem->setObjectName(QStringLiteral("mnuExportCsv"));
    // at is invalid over no cell; extensions add their entries after Copy and Export, in the order
    // they were added.
    const QModelIndex at = view.indexAt(pos);
    for (const MenuExtension& extension : m_extensions)
        extension(*menu, view, at);
    menu->popup(global);  // returns at once, as the boxes do
    return menu;
}

bool TableCommands::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // Returning false lets every other event go on untouched.
    if (type != QEvent::ContextMenu && type != QEvent::KeyPress)
        return false;
    QAbstractItemView* view = viewOf(watched);
    if (!view || !hasTableCommands(*view))
        return false;
    if (type == QEvent::KeyPress) {
        // Only a key press on the view itself counts; returning true consumes it, so the view's
        // own copy handling does not also run.
        if (watched != view || !static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy))
            return false;
        copy(*view);
        return true;
    }
    const auto* menuEvent = static_cast<QContextMenuEvent*>(event);
    QPoint pos = menuEvent->pos();
    if (watched == view) {
        // The keyboard's menu key: the menu opens at the current cell.
        const QModelIndex current = view->currentIndex();
        // visualRect is in viewport coordinates, like a mouse position; with no current cell, the
        // menu opens at the viewport's top-left corner.
        pos = current.isValid() ? view->visualRect(current).center() : QPoint(0, 0);
    }
    // Returning true stops the view from showing a context menu of its own.
    popupMenu(*view, pos, view->viewport()->mapToGlobal(pos));
    return true;
}

}  // namespace qv
