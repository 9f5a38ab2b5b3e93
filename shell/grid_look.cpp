/*
 * Styles a QTableView as the terminal's grids. applyGridLook sets the font, a delegate that paints
 * from roles, read-only single-row selection and fixed headers; setColumnWidthTwips sizes or hides
 * a column by twips. The delegate reads only the model's roles, so any model that fills the
 * background, foreground, font and alignment roles is drawn as a grid draws its cells.
 */
#include "shell/grid_look.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableView>
#include <algorithm>

#include "shell/table_commands.h"
#include "shell/units.h"

namespace qv {

namespace {

constexpr double kGridPoints = 8.25;
constexpr int kDefaultColWidthTwips = 960;

// A colour role as a brush; none when the model gives none.
QBrush brushOf(const QVariant& role) {
    // A model may give either a QColor or a QBrush; any other type, or none, gives a NoBrush,
    // which the painter skips.
    if (role.typeId() == QMetaType::QColor)
        return QBrush(role.value<QColor>());
    if (role.typeId() == QMetaType::QBrush)
        return role.value<QBrush>();
    return QBrush();
}

// Paints a cell from its roles the way qv::Grid paints a GridCell.
class RoleDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const QRect r = option.rect;
        // save and restore keep the font and pen set here from carrying over into the next cell
        // the view paints.
        painter->save();
        if (const QBrush back = brushOf(index.data(Qt::BackgroundRole)); back.style() != Qt::NoBrush)
            painter->fillRect(r, back);
        if (option.state & QStyle::State_Selected) {
            QColor tint = option.palette.color(QPalette::Highlight);
            // An alpha of 60 out of 255 lays the highlight over the cell's own background instead
            // of replacing it.
            tint.setAlpha(60);
            painter->fillRect(r, tint);
        }
        const QString text = index.data(Qt::DisplayRole).toString();
        if (!text.isEmpty()) {
            const QVariant font = index.data(Qt::FontRole);
            painter->setFont(font.typeId() == QMetaType::QFont ? font.value<QFont>() : option.font);
            const bool enabled = option.state & QStyle::State_Enabled;
            const QBrush fore = brushOf(index.data(Qt::ForegroundRole));
            // A disabled view ignores the model's colour and uses the palette's disabled text
            // colour.
            painter->setPen(
                fore.style() != Qt::NoBrush && enabled
                    ? fore.color()
                    : option.palette.color(enabled ? QPalette::Active : QPalette::Disabled, QPalette::Text));
            const QVariant align = index.data(Qt::TextAlignmentRole);
            const int alignment = align.isValid() ? align.toInt() : int(Qt::AlignLeft | Qt::AlignVCenter);
            // Two pixels of inset on each side keep the text off the grid lines, and the text
            // never wraps.
            painter->drawText(r.adjusted(2, 0, -2, 0), alignment | Qt::TextSingleLine, text);
        }
        painter->restore();
    }
};

}  // namespace

void applyGridLook(QTableView& view) {
    QFont base = view.font();
    base.setPointSizeF(kGridPoints);
    view.setFont(base);
    // The delegate is parented to the view, which deletes it.
    view.setItemDelegate(new RoleDelegate(&view));
    view.setEditTriggers(QAbstractItemView::NoEditTriggers);
    view.setSelectionMode(QAbstractItemView::SingleSelection);
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    view.setWordWrap(false);
    view.setCornerButtonEnabled(false);
    markForTableCommands(view);

    QHeaderView* rows = view.verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    // Measured after setFont, so the row fits the 8.25-point text with four pixels of room and is
    // never under 16.
    rows->setDefaultSectionSize(std::max(16, view.fontMetrics().height() + 4));

    QHeaderView* header = view.horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setSectionsMovable(false);
    header->setHighlightSections(false);
    header->setStretchLastSection(false);
    // A zero minimum lets setColumnWidthTwips make a column as narrow as it is asked to.
    header->setMinimumSectionSize(0);
    header->setDefaultSectionSize(twipsToPixels(kDefaultColWidthTwips));
}

void setColumnWidthTwips(QTableView& view, int col, int twips) {
    twips = std::max(twips, 0);
    // A negative width counts as 0 and hides the column; the width itself is set only when it is
    // positive.
    view.setColumnHidden(col, twips == 0);
    if (twips > 0)
        view.setColumnWidth(col, twipsToPixels(twips));
}

}  // namespace qv
