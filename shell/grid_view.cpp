/*
 * Shows any table model as a terminal grid, with grid row r read from model row r - 1 and row 0
 * read from the horizontal header. Every cell is painted by paintCell from a CellLook.
 * RoleDelegate fills that look from the model's roles, and GridDelegate fills it straight from a
 * GridModel cell. GridView keeps a width in twips for each column and grows that list when columns
 * appear. It records the cell under the mouse from its own viewport and from the header's
 * viewport, and it turns Enter into a double click. Grid puts its own GridModel and GridDelegate
 * in place of the role-based defaults.
 */
#include "shell/grid_view.h"

#include <QKeyEvent>

#include <QFontMetrics>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include "shell/units.h"

namespace qv {

namespace {

// The width a column takes until a window sets its own, in twips; it is turned into pixels only
// when applied.
constexpr int kDefaultColWidthTwips = 960;

// What one cell shows, however its model keeps it.
struct CellLook {
    QString text;
    QColor fore;  // invalid: the grid's own
    QColor back;  // invalid: none
    const QFont* font = nullptr;  // null: the grid's own
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    Qt::Alignment pictureAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    QPixmap picture;
};

// Paints a cell: back colour, picture at its own alignment, then the text in the cell's font,
// colour and alignment. A selected cell keeps its colours under a tint, so the price colours stay
// readable on the selected row.
void paintCell(QPainter* painter, const QStyleOptionViewItem& option, const CellLook& c) {
    const QRect r = option.rect;
    // The font and pen are changed below, and save/restore keeps those changes from reaching the
    // next cell painted with this painter.
    painter->save();
    if (c.back.isValid())
        painter->fillRect(r, c.back);
    if (option.state & QStyle::State_Selected) {
        QColor tint = option.palette.color(QPalette::Highlight);
        // The highlight is drawn at alpha 60 of 255, so a cell's own back colour still shows
        // through the tint.
        tint.setAlpha(60);
        painter->fillRect(r, tint);
    }
    // Leaves 2 px of padding on each side for the picture and the text.
    QRect inner = r.adjusted(2, 0, -2, 0);
    Qt::Alignment alignment = c.alignment;
    const QFont& font = c.font ? *c.font : option.font;
    if (!c.picture.isNull()) {
        // The picture is bounded in each dimension separately: a 24x24 picture in a 100x18 cell is
        // drawn into 24x18.
        const QSize size = c.picture.deviceIndependentSize().toSize().boundedTo(r.size());
        const QRect place = QStyle::alignedRect(option.direction, c.pictureAlignment, size, inner);
        painter->drawPixmap(place, c.picture);
        // A picture at the left edge keeps the text beside it rather than under it; a text too
        // wide for what is left keeps its end in view and runs over the picture's right side.
        if ((c.pictureAlignment & Qt::AlignLeft) && !c.text.isEmpty()) {
            // The free width right of the picture, less a 2 px gap. For example, with
            // inner.right() 97 and place.right() 18 this gives 77, so a 60 px text moves its left
            // edge to 20.
            const int beside = inner.right() - place.right() - 2;
            if (QFontMetrics(font).horizontalAdvance(c.text) <= beside) {
                inner.setLeft(place.right() + 2);
            } else {
                // Only the horizontal bits are replaced, so the cell's vertical alignment stays as
                // it was.
                alignment = (alignment & ~Qt::AlignHorizontal_Mask) | Qt::AlignRight;
            }
        }
    }
    if (!c.text.isEmpty()) {
        painter->setFont(font);
        const bool enabled = option.state & QStyle::State_Enabled;
        // The cell's own colour is used only while the view is enabled; otherwise the palette's
        // text colour for the active or disabled group applies.
        painter->setPen(c.fore.isValid() && enabled
                            ? c.fore
                            : option.palette.color(enabled ? QPalette::Active : QPalette::Disabled,
                                                   QPalette::Text));
        // TextSingleLine keeps a line break in the text from wrapping it inside the row's fixed
        // height.
        painter->drawText(inner, static_cast<int>(alignment) | Qt::TextSingleLine, c.text);
    }
    painter->restore();
}

// Paints a cell of any model from its roles.
class RoleDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        CellLook c;
        c.text = index.data(Qt::DisplayRole).toString();
        c.fore = index.data(Qt::ForegroundRole).value<QColor>();
        c.back = index.data(Qt::BackgroundRole).value<QColor>();
        const QVariant font = index.data(Qt::FontRole);
        // c.font points at this local, which lives until paintCell returns; that is the only time
        // the pointer is read.
        QFont cellFont;
        if (font.isValid()) {
            cellFont = font.value<QFont>();
            c.font = &cellFont;
        }
        const QVariant alignment = index.data(Qt::TextAlignmentRole);
        if (alignment.isValid())
            c.alignment = Qt::Alignment(alignment.toInt());
        c.picture = index.data(Qt::DecorationRole).value<QPixmap>();
        const QVariant pictureAlignment = index.data(GridModel::PictureAlignmentRole);
        if (pictureAlignment.isValid())
            c.pictureAlignment = Qt::Alignment(pictureAlignment.toInt());
        paintCell(painter, option, c);
    }
};

// Paints a cell straight from its GridCell. Only here, for a cell being painted, is a kept number
// turned into its text.
class GridDelegate : public QStyledItemDelegate {
public:
    GridDelegate(const GridModel& model, QObject* parent) : QStyledItemDelegate(parent), m_model(model) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // Reads the cell directly, with the + 1 turning the model row into the grid row, so data()
        // and its QVariants are not used on the painting path.
        const GridCell& cell = m_model.cell(index.row() + 1, index.column());
        CellLook c;
        c.text = cell.shownText();
        if (cell.hasFore)
            c.fore = QColor(cell.fore);
        if (cell.hasBack)
            c.back = QColor(cell.back);
        // Font index 0 leaves c.font null, so paintCell falls back to the view's font.
        if (cell.fontIndex != 0)
            c.font = &m_model.fontAt(cell.fontIndex);
        c.alignment = cell.alignment;
        c.pictureAlignment = cell.pictureAlignment;
        c.picture = cell.picture;
        paintCell(painter, option, c);
    }

private:
    const GridModel& m_model;
};

}  // namespace

GridView::GridView(QWidget* parent) : QTableView(parent) {
    // The grids' customary 8.25-point text; windows that want another size set their own.
    QFont base = font();
    base.setPointSizeF(8.25);
    setFont(base);
    // The role-based delegate suits any model; Grid replaces it with GridDelegate once its own
    // model is set.
    setItemDelegate(new RoleDelegate(this));
    setEditTriggers(NoEditTriggers);
    setSelectionMode(SingleSelection);
    setSelectionBehavior(SelectRows);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setMouseTracking(true);

    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Every row gets the same fixed height of font height + 4, but never less than 16 px; a 13 px
    // font gives 17.
    verticalHeader()->setDefaultSectionSize(std::max(16, fontMetrics().height() + 4));

    QHeaderView* header = horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setSectionsMovable(false);
    header->setHighlightSections(false);
    header->setSectionsClickable(true);
    header->setStretchLastSection(false);
    header->setMinimumSectionSize(0);
    header->setMouseTracking(true);
    header->viewport()->setMouseTracking(true);
    // The header is a separate widget, so mouse moves and presses over it reach the view only
    // through this filter.
    header->viewport()->installEventFilter(this);
    installEventFilter(this);  // Enter, below
    connect(header, &QHeaderView::sectionClicked, this, [this](int section) {
        // A header click is recorded as mouse row 0, just as a hover over the header is.
        m_mouseRow = 0;
        m_mouseCol = section;
        emit gridClicked(0, section);
    });
    connect(this, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& index) { emit gridClicked(index.row() + 1, index.column()); });
}

void GridView::setGridModel(QAbstractItemModel* model) {
    setModel(model);
    // Fits the widths to the new model's columns right away, and again whenever that model adds
    // columns or resets.
    fitWidthsToColumns();
    if (model) {
        connect(model, &QAbstractItemModel::columnsInserted, this, &GridView::fitWidthsToColumns);
        connect(model, &QAbstractItemModel::modelReset, this, &GridView::fitWidthsToColumns);
    }
}

void GridView::fitWidthsToColumns() {
    const size_t before = m_widthTwips.size();
    // Resizing keeps the widths already stored and drops those past the new count. For example,
    // going from 3 to 5 columns sets only columns 3 and 4 to the default width.
    m_widthTwips.resize(static_cast<size_t>(std::max(cols(), 0)), kDefaultColWidthTwips);
    for (size_t c = before; c < m_widthTwips.size(); ++c)
        setColumnWidth(static_cast<int>(c), twipsToPixels(kDefaultColWidthTwips));
}

QVariant GridView::roleAt(int row, int col, int role) const {
    const QAbstractItemModel* m = model();
    // Throws std::out_of_range when there is no model, or when the row or column lies outside the
    // grid.
    if (!m || col < 0 || col >= cols() || row < 0 || row >= rows())
        throw std::out_of_range("grid cell is out of range");
    // Row 0 is answered by headerData and every other row by the model index at row - 1.
    return row == 0 ? m->headerData(col, Qt::Horizontal, role) : m->index(row - 1, col).data(role);
}

QString GridView::text(int row, int col) const {
    return roleAt(row, col, Qt::DisplayRole).toString();
}

QColor GridView::foreColor(int row, int col) const {
    return roleAt(row, col, Qt::ForegroundRole).value<QColor>();
}

QColor GridView::backColor(int row, int col) const {
    return roleAt(row, col, Qt::BackgroundRole).value<QColor>();
}

bool GridView::fontBold(int row, int col) const {
    const QVariant font = roleAt(row, col, Qt::FontRole);
    return font.isValid() && font.value<QFont>().bold();
}

int GridView::fontSize(int row, int col) const {
    const QVariant font = roleAt(row, col, Qt::FontRole);
    // Rounds fractional sizes, so the grids' 8.25-point font reads back as 8; a cell with no font
    // of its own gives 0.
    return font.isValid() ? qRound(font.value<QFont>().pointSizeF()) : 0;
}

Qt::Alignment GridView::alignment(int row, int col) const {
    const QVariant a = roleAt(row, col, Qt::TextAlignmentRole);
    return a.isValid() ? Qt::Alignment(a.toInt()) : (Qt::AlignLeft | Qt::AlignVCenter);
}

QPixmap GridView::picture(int row, int col) const {
    return roleAt(row, col, Qt::DecorationRole).value<QPixmap>();
}

Qt::Alignment GridView::pictureAlignment(int row, int col) const {
    const QVariant a = roleAt(row, col, GridModel::PictureAlignmentRole);
    return a.isValid() ? Qt::Alignment(a.toInt()) : (Qt::AlignLeft | Qt::AlignVCenter);
}

Grid::Grid(QWidget* parent) : GridView(parent), m_model(new GridModel(this)) {
    // The base font is set from the 8.25-point font chosen in GridView's constructor, before any
    // cell asks the model for a font built from it.
    m_model->setBaseFont(font());
    setGridModel(m_model);
    setItemDelegate(new GridDelegate(*m_model, this));
}

void Grid::setCols(int cols) {
    m_model->setCols(cols);
    // Refits right after the model changes, so m_widthTwips is exactly as long as cols() when
    // colWidthTwips indexes it.
    fitWidthsToColumns();
}

QColor Grid::foreColor(int row, int col) const {
    // Reads the cell itself, header row included, instead of going through the roles; these member
    // functions are not virtual, so a call through a GridView reference runs the role-based
    // version.
    const GridCell& c = m_model->cell(row, col);
    return c.hasFore ? QColor(c.fore) : QColor();
}

QColor Grid::backColor(int row, int col) const {
    const GridCell& c = m_model->cell(row, col);
    return c.hasBack ? QColor(c.back) : QColor();
}

// Only the model's announcements are held back: switching the viewport's own updates back on
// would repaint the whole grid, where one row changed.
void Grid::setRedraw(bool on) {
    m_model->setRedraw(on);
}

void GridView::setColWidthTwips(int col, int twips) {
    if (col < 0 || col >= cols())
        throw std::out_of_range("grid column is out of range");
    // A negative width is stored as 0 and so hides the column; any other width shows the column
    // again at the converted pixel width.
    twips = std::max(twips, 0);
    m_widthTwips[static_cast<size_t>(col)] = twips;
    if (twips == 0) {
        setColumnHidden(col, true);
        return;
    }
    setColumnHidden(col, false);
    setColumnWidth(col, twipsToPixels(twips));
}

int GridView::colWidthTwips(int col) const {
    if (col < 0 || col >= cols())
        throw std::out_of_range("grid column is out of range");
    return m_widthTwips[static_cast<size_t>(col)];
}

int GridView::row() const {
    const QModelIndex i = currentIndex();
    // Turns the model row into a grid row, so 0 can only mean that no cell is current.
    return i.isValid() ? i.row() + 1 : 0;
}

int GridView::col() const {
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.column() : 0;
}

void GridView::setCurrentCell(int row, int col) {
    // An out-of-range cell, the header row included, is ignored without an exception, unlike the
    // column-width calls.
    if (row < 1 || row >= rows() || col < 0 || col >= cols())
        return;
    setCurrentIndex(model()->index(row - 1, col));
}

void GridView::trackMouse(const QPoint& viewportPos) {
    const QModelIndex i = indexAt(viewportPos);
    // Both values are -1 when the point is over no cell, such as the empty area below the last
    // row.
    m_mouseRow = i.isValid() ? i.row() + 1 : -1;
    m_mouseCol = i.isValid() ? i.column() : -1;
}

void GridView::mouseMoveEvent(QMouseEvent* event) {
    trackMouse(event->position().toPoint());
    QTableView::mouseMoveEvent(event);
}

void GridView::mousePressEvent(QMouseEvent* event) {
    trackMouse(event->position().toPoint());
    QTableView::mousePressEvent(event);
}

void GridView::mouseDoubleClickEvent(QMouseEvent* event) {
    trackMouse(event->position().toPoint());
    // The base class runs first; the signal follows only for a left double click on a data row,
    // never on row 0 or off the cells.
    QTableView::mouseDoubleClickEvent(event);
    if (m_mouseRow >= 1 && event->button() == Qt::LeftButton)
        emit gridDoubleClicked(m_mouseRow, m_mouseCol);
}

bool GridView::eventFilter(QObject* watched, QEvent* event) {
    // Enter on the current data cell is the keyboard's double click: gridDoubleClicked, with the
    // cell taken as the one under the mouse (the handlers read it there).
    if (watched == this && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // The keypad modifier is masked out, so keypad Enter counts, while Shift, Ctrl or Alt with
        // Enter falls through to the table view.
        const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        const QModelIndex current = currentIndex();
        if (enter && plain && current.isValid() && state() != EditingState) {
            m_mouseRow = current.row() + 1;
            m_mouseCol = current.column();
            emit gridDoubleClicked(m_mouseRow, m_mouseCol);
            // Returning true consumes the key, so QTableView never sees this Enter.
            return true;
        }
    }
    if (watched == horizontalHeader()->viewport() &&
        (event->type() == QEvent::MouseMove || event->type() == QEvent::MouseButtonPress)) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        m_mouseRow = 0;
        // logicalIndexAt gives -1 past the last section, so the recorded column can be -1 while
        // the row is 0.
        m_mouseCol = horizontalHeader()->logicalIndexAt(mouse->position().toPoint());
    }
    return QTableView::eventFilter(watched, event);
}

}  // namespace qv
