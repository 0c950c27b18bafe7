#pragma once

#include <QItemSelection>
#include <QString>

class QAbstractItemModel;

// The text that copying the selected cells of a table gives, as spreadsheets paste it: one cell
// alone as its text; more cells as the block of the rows and columns they lie in, a header line
// of the columns' labels first, fields separated by tabs (quoted when they hold a tab, a double
// quote or a line break), each line ended by a line feed. Cells of the block that are not
// selected stay empty. Empty for no selection.
QString copiedTableText(const QAbstractItemModel &model, const QItemSelection &selection);
