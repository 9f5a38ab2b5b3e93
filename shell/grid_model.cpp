/*
 * Holds a grid's cells for a Qt view. Row 0 is the header, kept in m_header and served through
 * headerData, and the rows after it are the model's rows. Each setter compares the new value with
 * the cell's and passes the cell to changed() only on a difference. With redraw on, announce
 * signals each cell at once; with it off, changes gather into one rectangle and one header span,
 * which flushChanges sends as single signals, paced by a timer. Row and column changes flush
 * first. Fonts come from a shared cache of bold and size variants of the base font.
 */
#include "shell/grid_model.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace qv {

GridModel::GridModel(QObject* parent) : QAbstractTableModel(parent) {
    // An interval of 0 fires on the next turn of the event loop; scheduleFlush restarts the timer
    // with a pacing wait.
    m_flushTimer.setSingleShot(true);
    m_flushTimer.setInterval(0);
    connect(&m_flushTimer, &QTimer::timeout, this, [this] {
        m_flushScheduled = false;
        // A flush that comes due after redraw has been turned off again is skipped, and the
        // changes stay gathered.
        if (m_redraw)
            flushChanges();
    });
    // Font slot 0 is the plain base font, not bold and at the base size; cells at index 0 give no
    // font role, so the view's own font applies.
    m_fontKeys.push_back({false, 0});
    m_fonts.push_back(m_baseFont);
}

void GridModel::setBaseFont(const QFont& font) {
    m_baseFont = font;
    // Rebuilds each cached variant from its key on the new base, so every cell's fontIndex stays
    // valid.
    for (size_t i = 0; i < m_fonts.size(); ++i) {
        QFont f = font;
        f.setBold(m_fontKeys[i].bold);
        if (m_fontKeys[i].points > 0)
            f.setPointSize(m_fontKeys[i].points);
        m_fonts[i] = f;
    }
    if (rowCount() > 0 && m_cols > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, m_cols - 1), {Qt::FontRole});
    if (m_cols > 0)
        emit headerDataChanged(Qt::Horizontal, 0, m_cols - 1);
}

void GridModel::setRows(int rows) {
    // Flushes first, so a gathered rectangle is sent while its rows still exist.
    flushChanges();
    // At least 1, because row 0, the header, always exists; setRows(1) leaves no data rows.
    rows = std::max(rows, 1);
    const int dataRows = rows - 1;
    const int have = static_cast<int>(m_rows.size());
    if (dataRows > have) {
        beginInsertRows({}, have, dataRows - 1);
        // New rows go in at the front of m_rows yet appear at the end of the model: m_rows is kept
        // back to front, with grid row i at m_rows.end() - i, which is also how insertRowAt and
        // removeRowAt address it.
        m_rows.insert(m_rows.begin(), static_cast<size_t>(dataRows - have), Row(static_cast<size_t>(m_cols)));
        endInsertRows();
    } else if (dataRows < have) {
        beginRemoveRows({}, dataRows, have - 1);
        // Erasing from the front drops the last grid rows: with 5 rows stored, setRows(3) erases
        // the 3 at the front, which are model rows 2 to 4.
        m_rows.erase(m_rows.begin(), m_rows.begin() + (have - dataRows));
        endRemoveRows();
    }
}

void GridModel::setCols(int cols) {
    cols = std::max(cols, 0);
    if (cols == m_cols)
        return;
    flushChanges();
    // begin is called before the storage changes and end after it, as Qt requires, so growing is
    // worked out before m_cols changes.
    if (cols > m_cols)
        beginInsertColumns({}, m_cols, cols - 1);
    else
        beginRemoveColumns({}, cols, m_cols - 1);
    const bool growing = cols > m_cols;
    m_cols = cols;
    m_header.resize(static_cast<size_t>(cols));
    for (auto& row : m_rows)
        row.resize(static_cast<size_t>(cols));
    if (growing)
        endInsertColumns();
    else
        endRemoveColumns();
}

void GridModel::insertRowAt(int index) {
    if (index < 1 || index > rows())
        throw std::out_of_range("grid row to insert is out of range");
    flushChanges();
    beginInsertRows({}, index - 1, index - 1);
    m_rows.emplace(m_rows.end() - (index - 1), static_cast<size_t>(m_cols));
    endInsertRows();
}

void GridModel::removeRowAt(int index) {
    if (index < 1 || index >= rows())
        throw std::out_of_range("grid row to remove is out of range");
    flushChanges();
    beginRemoveRows({}, index - 1, index - 1);
    // Grid row index sits at m_rows.end() - index, so this removes exactly model row index - 1.
    m_rows.erase(m_rows.end() - index);
    endRemoveRows();
}

void GridModel::throwOutOfRange() {
    throw std::out_of_range("grid cell is out of range");
}

const GridCell& GridModel::cell(int row, int col) const {
    return at(row, col);
}

void GridModel::announce(int row, int col) {
    // Row 0 is the header: with redraw on its column is signalled at once; with it off, the
    // pending header span widens.
    if (row == 0) {
        if (m_redraw) {
            emit headerDataChanged(Qt::Horizontal, col, col);
            return;
        }
        m_headerLeft = m_headerLeft < 0 ? col : std::min(m_headerLeft, col);
        m_headerRight = std::max(m_headerRight, col);
        return;
    }
    const int r = row - 1;
    if (m_redraw) {
        const QModelIndex i = index(r, col);
        emit dataChanged(i, i);
        return;
    }
    // The first pending cell opens the rectangle and later ones only stretch it. Cells at grid
    // positions (2,3) and (5,1) give model rows 1 to 4 and columns 1 to 3, so one signal also
    // covers cells that did not change.
    if (m_dirtyTop < 0) {
        m_dirtyTop = m_dirtyBottom = r;
        m_dirtyLeft = m_dirtyRight = col;
        return;
    }
    m_dirtyTop = std::min(m_dirtyTop, r);
    m_dirtyBottom = std::max(m_dirtyBottom, r);
    m_dirtyLeft = std::min(m_dirtyLeft, col);
    m_dirtyRight = std::max(m_dirtyRight, col);
}

void GridModel::flushChanges() {
    m_flushTimer.stop();
    m_flushScheduled = false;
    bool announced = false;
    if (m_dirtyTop >= 0) {
        // Clamped to the current size in case rows or columns have gone since; an empty result
        // sends nothing.
        const int bottom = std::min(m_dirtyBottom, rowCount() - 1);
        const int right = std::min(m_dirtyRight, m_cols - 1);
        if (m_dirtyTop <= bottom && m_dirtyLeft <= right) {
            emit dataChanged(index(m_dirtyTop, m_dirtyLeft), index(bottom, right));
            announced = true;
        }
        m_dirtyTop = m_dirtyBottom = m_dirtyLeft = m_dirtyRight = -1;
    }
    if (m_headerLeft >= 0) {
        emit headerDataChanged(Qt::Horizontal, m_headerLeft, std::min(m_headerRight, m_cols - 1));
        m_headerLeft = m_headerRight = -1;
        announced = true;
    }
    // Only a flush that sent a signal restarts the pacing clock that scheduleFlush reads.
    if (announced)
        m_sinceFlush.start();
}

void GridModel::scheduleFlush() {
    qint64 wait = 0;
    // Waits out the rest of kFramePeriodMs since the last flush that sent anything: one sent 4 ms
    // ago waits kFramePeriodMs - 4, never less than 0, and before any flush the timer fires at
    // once.
    if (m_sinceFlush.isValid())
        wait = std::max<qint64>(0, kFramePeriodMs - m_sinceFlush.elapsed());
    m_flushTimer.start(static_cast<int>(wait));
    m_flushScheduled = true;
}

void GridModel::setRedraw(bool on) {
    if (on == m_redraw)
        return;
    m_redraw = on;
    // Turning redraw off sends nothing; turning it on sends the gathered changes through the paced
    // timer, unless a flush is already due.
    if (on && !m_flushScheduled && (m_dirtyTop >= 0 || m_headerLeft >= 0))
        scheduleFlush();
}

void GridModel::setText(int row, int col, const QString& text) {
    GridCell& c = at(row, col);
    // A cell with a format always takes the write, and the write drops the format in favour of
    // plain text.
    if (!c.format && c.text == text)
        return;
    c.format = nullptr;
    c.text = text;
    changed(row, col);
}

namespace {

// Widens Latin-1 into UTF-16 over what is there, telling whether any character changed. Eight
// characters at a time in the compiler's vector types, then four in a word: the price path writes
// six texts a tick and the byte-by-byte loop was most of what a write cost.
bool widenLatin1Over(char16_t* out, const unsigned char* in, qsizetype n) {
    // The word step below builds its units in a 64-bit integer and stores it whole; only on a
    // little-endian machine does the low byte of each unit come first in memory.
    static_assert(std::endian::native == std::endian::little, "the word steps lay units out low byte first");
    using Bytes = unsigned char __attribute__((vector_size(8)));
    using Units = uint16_t __attribute__((vector_size(16)));
    uint64_t changed = 0;
    qsizetype i = 0;
    for (; i + 8 <= n; i += 8) {
        Bytes bytes;
        std::memcpy(&bytes, in + i, sizeof bytes);
        const Units wide = __builtin_convertvector(bytes, Units);
        uint64_t was[2];
        uint64_t now[2];
        std::memcpy(was, out + i, sizeof was);
        std::memcpy(now, &wide, sizeof now);
        // The 16 bytes are compared as two words: any set bit in the XOR marks a changed
        // character, and the OR keeps it.
        changed |= (was[0] ^ now[0]) | (was[1] ^ now[1]);
        std::memcpy(out + i, &wide, sizeof wide);
    }
    if (i + 4 <= n) {
        // Four characters as one word: each byte moved into the low half of its own 16-bit unit.
        uint32_t bytes;
        std::memcpy(&bytes, in + i, sizeof bytes);
        uint64_t wide = bytes;
        // Spreads four bytes into four units: bytes 11 22 33 44 load as 0x44332211, become
        // 0x0000443300002211, then 0x0044003300220011, which are the units 0x0011, 0x0022, 0x0033
        // and 0x0044.
        wide = (wide | (wide << 16)) & 0x0000FFFF0000FFFFull;
        wide = (wide | (wide << 8)) & 0x00FF00FF00FF00FFull;
        uint64_t was;
        std::memcpy(&was, out + i, sizeof was);
        changed |= was ^ wide;
        std::memcpy(out + i, &wide, sizeof wide);
        i += 4;
    }
    for (; i < n; ++i) {
        changed |= out[i] ^ in[i];
        out[i] = in[i];
    }
    return changed != 0;
}

}  // namespace

void GridModel::setTextLatin1(int row, int col, std::string_view text) {
    GridCell& c = at(row, col);
    const auto n = static_cast<qsizetype>(text.size());
    // out must hold n units. A difference in size resizes first and already counts as a change, so
    // whatever the resize leaves is overwritten before anything reads it.
    bool differs = c.text.size() != n || c.format;
    c.format = nullptr;
    if (differs)
        c.text.resize(n);
    // One pass writes and compares; data() copies only when a view still shares the old text.
    differs |= widenLatin1Over(reinterpret_cast<char16_t*>(c.text.data()),
                               reinterpret_cast<const unsigned char*>(text.data()), n);
    if (differs)
        changed(row, col);
}

void GridModel::setForeColor(int row, int col, const QColor& color) {
    GridCell& c = at(row, col);
    const bool has = color.isValid();
    // An invalid colour means none; a colour is stored as opaque RGB, so its alpha is not kept.
    const QRgb rgb = has ? color.rgb() : 0;
    if (c.hasFore == has && c.fore == rgb)
        return;
    c.hasFore = has;
    c.fore = rgb;
    changed(row, col);
}

void GridModel::setBackColor(int row, int col, const QColor& color) {
    GridCell& c = at(row, col);
    const bool has = color.isValid();
    const QRgb rgb = has ? color.rgb() : 0;
    if (c.hasBack == has && c.back == rgb)
        return;
    c.hasBack = has;
    c.back = rgb;
    changed(row, col);
}

int GridModel::fontIndexFor(bool bold, int points) {
    // A linear search over the few cached variants; a new bold and size pair is appended and never
    // removed, so indices stay stable.
    for (size_t i = 0; i < m_fontKeys.size(); ++i)
        if (m_fontKeys[i].bold == bold && m_fontKeys[i].points == points)
            return static_cast<int>(i);
    QFont f = m_baseFont;
    f.setBold(bold);
    if (points > 0)
        f.setPointSize(points);
    m_fontKeys.push_back({bold, points});
    m_fonts.push_back(f);
    return static_cast<int>(m_fonts.size() - 1);
}

void GridModel::setFontBold(int row, int col, bool bold) {
    GridCell& c = at(row, col);
    if (c.bold == bold)
        return;
    c.bold = bold;
    c.fontIndex = fontIndexFor(c.bold, c.fontSize);
    changed(row, col);
}

void GridModel::setFontSize(int row, int col, int points) {
    GridCell& c = at(row, col);
    // 0 means the base font's size, and a negative size counts as 0.
    points = std::max(points, 0);
    if (c.fontSize == points)
        return;
    c.fontSize = points;
    c.fontIndex = fontIndexFor(c.bold, c.fontSize);
    changed(row, col);
}

void GridModel::setAlignment(int row, int col, Qt::Alignment alignment) {
    GridCell& c = at(row, col);
    if (c.alignment == alignment)
        return;
    c.alignment = alignment;
    changed(row, col);
}

void GridModel::setPicture(int row, int col, const QPixmap& picture) {
    GridCell& c = at(row, col);
    // Compared by cacheKey: the same pixmap shared again is skipped, while a separate pixmap that
    // looks the same still counts as a change.
    if (c.picture.cacheKey() == picture.cacheKey())
        return;
    c.picture = picture;
    changed(row, col);
}

void GridModel::setPictureAlignment(int row, int col, Qt::Alignment alignment) {
    GridCell& c = at(row, col);
    if (c.pictureAlignment == alignment)
        return;
    c.pictureAlignment = alignment;
    changed(row, col);
}

int GridModel::rowCount(const QModelIndex& parent) const {
    // Only data rows count here; the header is served by headerData, not as a model row.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int GridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_cols;
}

QVariant GridModel::cellData(const GridCell& c, int role) const {
    switch (role) {
        case Qt::DisplayRole:
            return c.shownText();
        case Qt::ForegroundRole:
            return c.hasFore ? QVariant(QColor(c.fore)) : QVariant();
        case Qt::BackgroundRole:
            return c.hasBack ? QVariant(QColor(c.back)) : QVariant();
        case Qt::FontRole:
            return c.fontIndex == 0 ? QVariant() : QVariant(m_fonts[static_cast<size_t>(c.fontIndex)]);
        case Qt::TextAlignmentRole:
            return QVariant(static_cast<int>(c.alignment));
        case Qt::DecorationRole:
            return c.picture.isNull() ? QVariant() : QVariant(c.picture);
        case PictureAlignmentRole:
            return QVariant(static_cast<int>(c.pictureAlignment));
        default:
            return {};
    }
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= m_cols)
        return {};
    // Model row r is grid row r + 1, since the header is grid row 0.
    return cellData(dataRow(index.row() + 1)[static_cast<size_t>(index.column())], role);
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= m_cols)
        return {};
    return cellData(m_header[static_cast<size_t>(section)], role);
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

}  // namespace qv
