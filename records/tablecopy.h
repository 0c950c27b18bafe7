#pragma once

#include <QByteArray>
#include <QItemSelection>

class QAbstractItemModel;

// The text that copying the selected cells of a table gives, as spreadsheets paste it: one cell
// alone as its text; more cells as the block of the rows and columns they lie in, a header line
// of the columns' labels first, fields separated by tabs (quoted when they hold a tab, a double
// quote or a line break), each line ended by a line feed. Cells of the block that are not
// selected stay empty. Empty for no selection. In UTF-8 (a lone surrogate as U+FFFD), built in
// one buffer of its exact size, so that copying a whole table takes the text's bytes and no more.
QByteArray copiedTableText(const QAbstractItemModel &model, const QItemSelection &selection);
