// The cell store behind every grid of the terminal: rows of cells with text, colours, font,
// alignment and picture, addressed as the windows address them (row 0 is the header row, data rows
// from 1). The price window and the list windows write into it; qv::Grid shows it. A cell holds
// either its text or a number with the format that turns it into text when a view asks for it, so
// a cell that changes many times between two paints, or is never on screen, is never formatted.
// Data rows are
// kept bottom first, so inserting at row 1, where every list adds its newest record, is an append,
// and a row is found by plain indexing; each write tells the view about the one cell it changed.
#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QElapsedTimer>
#include <QFont>
#include <QPixmap>
#include <QString>
#include <QTimer>
#include <algorithm>
#include <bit>
#include <cstdint>
#include <string_view>
#include <vector>

namespace qv {

// Turns a number kept in a cell into the text shown. A format object outlives the grids using it
// (the price window's formats are constants).
class CellFormat {
public:
    virtual ~CellFormat() = default;
    virtual QString text(double value, int arg) const = 0;
};

struct GridCell {
    QString text;
    // When set, the cell shows format->text(value, arg) and `text` is not used.
    const CellFormat* format = nullptr;
    double value = 0;
    int arg = 0;
    QRgb fore = 0;
    QRgb back = 0;
    bool hasFore = false;
    bool hasBack = false;
    bool bold = false;
    int fontSize = 0;   // points; 0 is the grid's own font size
    int fontIndex = 0;  // into the model's font table; 0 is the grid's own font
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    Qt::Alignment pictureAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    QPixmap picture;

    // The text as shown: formatted now for a cell that keeps a number.
    QString shownText() const { return format ? format->text(value, arg) : text; }
};

// Rows seen by Qt are the data rows only (grid row r is model row r - 1); row 0 is served as the
// horizontal header, so it stays in place while the data rows scroll under it.
class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit GridModel(QObject* parent = nullptr);

    // Grid rows, the header row included (never below 1).
    int rows() const { return static_cast<int>(m_rows.size()) + 1; }
    void setRows(int rows);
    int cols() const { return m_cols; }
    void setCols(int cols);

    // Inserts an empty row at index (1 to rows()); removes the row at index (1 to rows() - 1).
    // Throws std::out_of_range for any other index, the header row included.
    void insertRowAt(int index);
    void removeRowAt(int index);

    const GridCell& cell(int row, int col) const;
    // The cell's text as shown (formatted when it keeps a number).
    QString text(int row, int col) const { return cell(row, col).shownText(); }

    void setText(int row, int col, const QString& text);
    // Writes single-byte text into the cell's own buffer; no allocation once the cell has held a
    // text as long. The price path writes through this.
    void setTextLatin1(int row, int col, std::string_view text);
    // Keeps a number in the cell, to be formatted by `format` with `arg` only when a view shows it.
    // The cell counts as changed when the number, the format or the argument differ (bit for bit).
    void setValue(int row, int col, double value, int arg, const CellFormat* format) {
        GridCell& c = at(row, col);
        if (c.format == format && c.arg == arg && sameBits(c.value, value))
            return;
        c.format = format;
        c.value = value;
        c.arg = arg;
        changed(row, col);
    }
    void setForeColor(int row, int col, const QColor& color);
    void setBackColor(int row, int col, const QColor& color);
    // The text colour as an RGB triple, without a QColor: the price path colours four cells a tick,
    // so it is kept inline.
    void setForeRgb(int row, int col, QRgb rgb) {
        GridCell& c = at(row, col);
        if (c.hasFore && c.fore == rgb)
            return;
        c.hasFore = true;
        c.fore = rgb;
        changed(row, col);
    }
    void setFontBold(int row, int col, bool bold);
    void setFontSize(int row, int col, int points);
    void setAlignment(int row, int col, Qt::Alignment alignment);
    void setPicture(int row, int col, const QPixmap& picture);
    void setPictureAlignment(int row, int col, Qt::Alignment alignment);

    // While redraw is off, changed cells are collected. Switching redraw back on announces them
    // as one range once control returns to the event loop, merged with whatever else was
    // collected until then, and no sooner than one frame period after the previous announcement:
    // a burst of price updates costs the views one notice and one repaint per frame, not one per
    // update or per socket read. Inserting or removing a row announces what is pending first,
    // since it moves the indexes.
    void setRedraw(bool on);
    // Announces the collected changes now.
    void flushChanges();
    bool redraw() const { return m_redraw; }

    // The font a cell asks for, built from the base font.
    const QFont& fontAt(int index) const { return m_fonts[static_cast<size_t>(index)]; }
    void setBaseFont(const QFont& font);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Role under which data() hands the picture's alignment to the delegate.
    static constexpr int PictureAlignmentRole = Qt::UserRole + 1;
    // The shortest time between two announcements of collected changes: a 60 Hz screen's frame.
    static constexpr int kFramePeriodMs = 16;

private:
    using Row = std::vector<GridCell>;

    GridCell& at(int row, int col) {
        if (static_cast<unsigned>(col) >= static_cast<unsigned>(m_cols) ||
            static_cast<unsigned>(row) >= static_cast<unsigned>(rows()))
            throwOutOfRange();
        return row == 0 ? m_header[static_cast<size_t>(col)] : dataRow(row)[static_cast<size_t>(col)];
    }
    const GridCell& at(int row, int col) const { return const_cast<GridModel*>(this)->at(row, col); }
    [[noreturn]] static void throwOutOfRange();
    static bool sameBits(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }
    // Grid row r (1 and up) is stored at size - r.
    Row& dataRow(int row) { return m_rows[m_rows.size() - static_cast<size_t>(row)]; }
    const Row& dataRow(int row) const { return m_rows[m_rows.size() - static_cast<size_t>(row)]; }
    // Collecting (redraw off, a data row) is the common case on the price path: kept inline.
    void changed(int row, int col) {
        if (m_redraw || row == 0 || m_dirtyTop < 0) {
            announce(row, col);
            return;
        }
        const int r = row - 1;
        m_dirtyTop = std::min(m_dirtyTop, r);
        m_dirtyBottom = std::max(m_dirtyBottom, r);
        m_dirtyLeft = std::min(m_dirtyLeft, col);
        m_dirtyRight = std::max(m_dirtyRight, col);
    }
    void announce(int row, int col);
    void scheduleFlush();
    int fontIndexFor(bool bold, int points);
    QVariant cellData(const GridCell& cell, int role) const;

    Row m_header;
    std::vector<Row> m_rows;  // bottom row first
    int m_cols = 0;
    bool m_redraw = true;
    QTimer m_flushTimer;
    bool m_flushScheduled = false;
    QElapsedTimer m_sinceFlush;  // started at each announcement of collected changes

    // Pending change while redraw is off: a bounding box over data rows, a column range of the header.
    int m_dirtyTop = -1, m_dirtyBottom = -1, m_dirtyLeft = -1, m_dirtyRight = -1;
    int m_headerLeft = -1, m_headerRight = -1;

    struct FontKey {
        bool bold;
        int points;
    };
    std::vector<FontKey> m_fontKeys;
    std::vector<QFont> m_fonts;
    QFont m_baseFont;
};

}  // namespace qv
