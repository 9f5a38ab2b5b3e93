// qv::GridView, the one grid look of the terminal: a QTableView over any table model with the
// operations the windows use on their grids (the cell texts, colours, font, alignment and picture
// as the model's roles give them, column widths in twips, the cell under the mouse). Row 0 is the
// header row: it is drawn as the horizontal header, so it stays put while the data rows scroll.
// qv::Grid is a GridView over its own cell store (GridModel), which the windows write cell by cell:
// the price window, the open position list and the contract details. The trade and order lists
// show their table models in a plain GridView.
#pragma once

#include <QTableView>
#include <string_view>
#include <vector>

#include "shell/grid_model.h"

namespace qv {

class GridView : public QTableView {
    Q_OBJECT
public:
    explicit GridView(QWidget* parent = nullptr);

    // Shows the model (row r of the model is grid row r + 1). The view does not own it.
    void setGridModel(QAbstractItemModel* model);

    // Grid rows, the header row included; columns.
    int rows() const { return model() ? model()->rowCount() + 1 : 1; }
    int cols() const { return model() ? model()->columnCount() : 0; }

    // What a cell shows, as its model's roles give it (row 0: the header).
    QString text(int row, int col) const;
    // An invalid colour for a cell that takes the grid's own.
    QColor foreColor(int row, int col) const;
    QColor backColor(int row, int col) const;
    bool fontBold(int row, int col) const;
    // Points; 0 for the grid's own font.
    int fontSize(int row, int col) const;
    Qt::Alignment alignment(int row, int col) const;
    QPixmap picture(int row, int col) const;
    Qt::Alignment pictureAlignment(int row, int col) const;

    // Column widths in twips; 0 hides the column.
    void setColWidthTwips(int col, int twips);
    int colWidthTwips(int col) const;

    // The cell under the mouse at its last move, press or click: row 0 over the header, -1 when
    // the mouse was over no cell.
    int mouseRow() const { return m_mouseRow; }
    int mouseCol() const { return m_mouseCol; }
    // The current cell (the one last clicked or selected); 0 when there is none.
    int row() const;
    int col() const;
    void setCurrentCell(int row, int col);

signals:
    // A click on a cell (row 0 for the header) and a double click on a data cell.
    void gridClicked(int row, int col);
    void gridDoubleClicked(int row, int col);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Keeps a width for every column, new ones at the default width.
    void fitWidthsToColumns();

private:
    void trackMouse(const QPoint& viewportPos);
    QVariant roleAt(int row, int col, int role) const;

    std::vector<int> m_widthTwips;
    int m_mouseRow = -1;
    int m_mouseCol = -1;
};

class Grid : public GridView {
    Q_OBJECT
public:
    explicit Grid(QWidget* parent = nullptr);

    GridModel& cells() { return *m_model; }
    const GridModel& cells() const { return *m_model; }

    int rows() const { return m_model->rows(); }
    void setRows(int rows) { m_model->setRows(rows); }
    int cols() const { return m_model->cols(); }
    void setCols(int cols);
    void insertRow(int index) { m_model->insertRowAt(index); }
    void removeRow(int index) { m_model->removeRowAt(index); }

    QString text(int row, int col) const { return m_model->text(row, col); }
    void setText(int row, int col, const QString& text) { m_model->setText(row, col, text); }
    void setTextLatin1(int row, int col, std::string_view text) { m_model->setTextLatin1(row, col, text); }
    void setValue(int row, int col, double value, int arg, const CellFormat* format) {
        m_model->setValue(row, col, value, arg, format);
    }
    // An invalid colour for a cell that takes the grid's own.
    QColor foreColor(int row, int col) const;
    QColor backColor(int row, int col) const;
    void setForeColor(int row, int col, const QColor& color) { m_model->setForeColor(row, col, color); }
    void setForeRgb(int row, int col, QRgb rgb) { m_model->setForeRgb(row, col, rgb); }
    void setBackColor(int row, int col, const QColor& color) { m_model->setBackColor(row, col, color); }
    bool fontBold(int row, int col) const { return m_model->cell(row, col).bold; }
    int fontSize(int row, int col) const { return m_model->cell(row, col).fontSize; }
    void setFontBold(int row, int col, bool bold) { m_model->setFontBold(row, col, bold); }
    void setFontSize(int row, int col, int points) { m_model->setFontSize(row, col, points); }
    Qt::Alignment alignment(int row, int col) const { return m_model->cell(row, col).alignment; }
    void setAlignment(int row, int col, Qt::Alignment a) { m_model->setAlignment(row, col, a); }
    QPixmap picture(int row, int col) const { return m_model->cell(row, col).picture; }
    void setPicture(int row, int col, const QPixmap& picture) { m_model->setPicture(row, col, picture); }
    Qt::Alignment pictureAlignment(int row, int col) const {
        return m_model->cell(row, col).pictureAlignment;
    }
    void setPictureAlignment(int row, int col, Qt::Alignment a) { m_model->setPictureAlignment(row, col, a); }

    // Redraw off collects the changes; redraw on announces them together when control returns to
    // the event loop, which repaints them.
    void setRedraw(bool on);
    bool redraw() const { return m_model->redraw(); }

private:
    GridModel* m_model;
};

}  // namespace qv
