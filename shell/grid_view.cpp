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

constexpr int kDefaultColWidthTwips = 960;

// Paints a cell straight from its GridCell: back colour, picture at its own alignment, then the
// text in the cell's font, colour and alignment. A selected cell keeps its colours under a tint,
// so the price colours stay readable on the selected row.
class GridDelegate : public QStyledItemDelegate {
public:
    GridDelegate(const GridModel& model, QObject* parent) : QStyledItemDelegate(parent), m_model(model) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const GridCell& c = m_model.cell(index.row() + 1, index.column());
        // Only here, for a cell being painted, is a kept number turned into its text.
        const QString text = c.shownText();
        const QRect r = option.rect;
        painter->save();
        if (c.hasBack)
            painter->fillRect(r, QColor(c.back));
        if (option.state & QStyle::State_Selected) {
            QColor tint = option.palette.color(QPalette::Highlight);
            tint.setAlpha(60);
            painter->fillRect(r, tint);
        }
        QRect inner = r.adjusted(2, 0, -2, 0);
        Qt::Alignment alignment = c.alignment;
        if (!c.picture.isNull()) {
            const QSize size = c.picture.deviceIndependentSize().toSize().boundedTo(r.size());
            const QRect place = QStyle::alignedRect(option.direction, c.pictureAlignment, size, inner);
            painter->drawPixmap(place, c.picture);
            // A picture at the left edge keeps the text beside it rather than under it; a text too
            // wide for what is left keeps its end in view and runs over the picture's right side.
            if ((c.pictureAlignment & Qt::AlignLeft) && !text.isEmpty()) {
                const QFont& font = c.fontIndex == 0 ? option.font : m_model.fontAt(c.fontIndex);
                const int beside = inner.right() - place.right() - 2;
                if (QFontMetrics(font).horizontalAdvance(text) <= beside) {
                    inner.setLeft(place.right() + 2);
                } else {
                    alignment = (alignment & ~Qt::AlignHorizontal_Mask) | Qt::AlignRight;
                }
            }
        }
        if (!text.isEmpty()) {
            painter->setFont(c.fontIndex == 0 ? option.font : m_model.fontAt(c.fontIndex));
            const bool enabled = option.state & QStyle::State_Enabled;
            painter->setPen(
                c.hasFore && enabled
                    ? QColor(c.fore)
                    : option.palette.color(enabled ? QPalette::Active : QPalette::Disabled, QPalette::Text));
            painter->drawText(inner, static_cast<int>(alignment) | Qt::TextSingleLine, text);
        }
        painter->restore();
    }

private:
    const GridModel& m_model;
};

}  // namespace

Grid::Grid(QWidget* parent) : QTableView(parent), m_model(new GridModel(this)) {
    // The grids' customary 8.25-point text; windows that want another size set their own.
    QFont base = font();
    base.setPointSizeF(8.25);
    setFont(base);
    m_model->setBaseFont(font());
    setModel(m_model);
    setItemDelegate(new GridDelegate(*m_model, this));
    setEditTriggers(NoEditTriggers);
    setSelectionMode(SingleSelection);
    setSelectionBehavior(SelectRows);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setMouseTracking(true);

    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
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
    header->viewport()->installEventFilter(this);
    installEventFilter(this);  // Enter, below
    connect(header, &QHeaderView::sectionClicked, this, [this](int section) {
        m_mouseRow = 0;
        m_mouseCol = section;
        emit gridClicked(0, section);
    });
    connect(this, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& index) { emit gridClicked(index.row() + 1, index.column()); });
}

void Grid::setCols(int cols) {
    const int before = m_model->cols();
    m_model->setCols(cols);
    m_widthTwips.resize(static_cast<size_t>(m_model->cols()), kDefaultColWidthTwips);
    for (int c = before; c < m_model->cols(); ++c)
        setColumnWidth(c, twipsToPixels(kDefaultColWidthTwips));
}

QColor Grid::foreColor(int row, int col) const {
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

void Grid::setColWidthTwips(int col, int twips) {
    if (col < 0 || col >= cols())
        throw std::out_of_range("grid column is out of range");
    twips = std::max(twips, 0);
    m_widthTwips[static_cast<size_t>(col)] = twips;
    if (twips == 0) {
        setColumnHidden(col, true);
        return;
    }
    setColumnHidden(col, false);
    setColumnWidth(col, twipsToPixels(twips));
}

int Grid::colWidthTwips(int col) const {
    if (col < 0 || col >= cols())
        throw std::out_of_range("grid column is out of range");
    return m_widthTwips[static_cast<size_t>(col)];
}

int Grid::row() const {
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.row() + 1 : 0;
}

int Grid::col() const {
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.column() : 0;
}

void Grid::setCurrentCell(int row, int col) {
    if (row < 1 || row >= rows() || col < 0 || col >= cols())
        return;
    setCurrentIndex(m_model->index(row - 1, col));
}

void Grid::trackMouse(const QPoint& viewportPos) {
    const QModelIndex i = indexAt(viewportPos);
    m_mouseRow = i.isValid() ? i.row() + 1 : -1;
    m_mouseCol = i.isValid() ? i.column() : -1;
}

void Grid::mouseMoveEvent(QMouseEvent* event) {
    trackMouse(event->position().toPoint());
    QTableView::mouseMoveEvent(event);
}

void Grid::mousePressEvent(QMouseEvent* event) {
    trackMouse(event->position().toPoint());
    QTableView::mousePressEvent(event);
}

void Grid::mouseDoubleClickEvent(QMouseEvent* event) {
    trackMouse(event->position().toPoint());
    QTableView::mouseDoubleClickEvent(event);
    if (m_mouseRow >= 1 && event->button() == Qt::LeftButton)
        emit gridDoubleClicked(m_mouseRow, m_mouseCol);
}

bool Grid::eventFilter(QObject* watched, QEvent* event) {
    // Enter on the current data cell is the keyboard's double click: gridDoubleClicked, with the
    // cell taken as the one under the mouse (the handlers read it there).
    if (watched == this && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        const QModelIndex current = currentIndex();
        if (enter && plain && current.isValid() && state() != EditingState) {
            m_mouseRow = current.row() + 1;
            m_mouseCol = current.column();
            emit gridDoubleClicked(m_mouseRow, m_mouseCol);
            return true;
        }
    }
    if (watched == horizontalHeader()->viewport() &&
        (event->type() == QEvent::MouseMove || event->type() == QEvent::MouseButtonPress)) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        m_mouseRow = 0;
        m_mouseCol = horizontalHeader()->logicalIndexAt(mouse->position().toPoint());
    }
    return QTableView::eventFilter(watched, event);
}

}  // namespace qv
