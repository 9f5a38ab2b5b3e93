// The look of the terminal's grids (qv::Grid) for a plain QTableView over a model of its own: the
// grids' 8.25-point text, no row numbers, fixed rows and columns, one row selected at a time,
// nothing editable, and each cell painted from the model's roles as a grid paints its cells (its
// background, a selected row under a light tint that keeps the cell's colours readable, the text
// in the cell's font, colour and alignment). Column widths are given in twips. The view gets the
// Copy and Export commands of every list. Used by the client enquiry's grids; any list kept as a
// model can take it.
#pragma once

class QTableView;

namespace qv {

void applyGridLook(QTableView& view);
// 0 hides the column, as on a grid.
void setColumnWidthTwips(QTableView& view, int col, int twips);

}  // namespace qv
