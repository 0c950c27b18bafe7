/*
 * Turns a selection of table cells into tab-separated UTF-8 text. copiedTableText() marks the
 * selected rows and columns, then runs CopiedBlock::put() twice over the same cells: once with
 * ByteCounter to learn the size, once with ByteWriter to fill a buffer of that size. Both passes
 * share the quoting and encoding code, so the model must give the same texts each time.
 */
#include "records/tablecopy.h"

#include "records/csvfield.h"

#include <QAbstractItemModel>
#include <algorithm>
#include <vector>

namespace {

// The positions that marked holds, ascending.
std::vector<int> markedNumbers(const std::vector<bool> &marked)
{
    std::vector<int> numbers;
    for (std::size_t i = 0; i < marked.size(); ++i) {
        if (marked[i])
            numbers.push_back(int(i));
    }
    return numbers;
}

// Counts the bytes of the text, the first pass.
struct ByteCounter
{
    qsizetype bytes = 0;
    void put(char) { ++bytes; }
};

// Writes the bytes into the buffer the count sized, the second pass.
struct ByteWriter
{
    char *next;
    char *end;
    void put(char c)
    {
        // The bound keeps a second pass that yields more bytes than the first from writing past
        // the buffer.
        if (next != end)
            *next++ = c;
    }
};

template <typename Out> void putUtf8(Out &out, QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        // A surrogate pair becomes one code point of four bytes: D83D DE00 is U+1F600, written F0
        // 9F 98 80. A surrogate without its partner becomes U+FFFD, so the output stays valid
        // UTF-8.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        } else if (QChar::isSurrogate(c)) {
            c = QChar::ReplacementCharacter;
        }
        if (c < 0x80) {
            out.put(char(c));
        } else if (c < 0x800) {
            out.put(char(0xC0 | (c >> 6)));
            out.put(char(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.put(char(0xE0 | (c >> 12)));
            out.put(char(0x80 | ((c >> 6) & 0x3F)));
            out.put(char(0x80 | (c & 0x3F)));
        } else {
            out.put(char(0xF0 | (c >> 18)));
            out.put(char(0x80 | ((c >> 12) & 0x3F)));
            out.put(char(0x80 | ((c >> 6) & 0x3F)));
            out.put(char(0x80 | (c & 0x3F)));
        }
    }
}

// One field, quoted as appendDelimitedField quotes it with a tab.
template <typename Out> void putField(Out &out, QStringView field)
{
    if (!needsQuotes(field, u'\t')) {
        putUtf8(out, field);
        return;
    }
    out.put('"');
    qsizetype start = 0;
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] == u'"') {
            // The piece up to and including the quote is written, then the quote once more: a"b
            // comes out as "a""b". Pieces end at quotes, so no surrogate pair is split between two
            // calls.
            putUtf8(out, field.mid(start, i + 1 - start));
            out.put('"');
            start = i + 1;
        }
    }
    putUtf8(out, field.mid(start));
    out.put('"');
}

// The rows and columns that a selection of several cells spans.
struct CopiedBlock
{
    const QAbstractItemModel &model;
    const QItemSelection &selection;
    std::vector<int> rows;
    std::vector<int> columns;

    template <typename Out> void put(Out &out) const
    {
        const auto putLine = [&](const auto &fieldOf) {
            for (std::size_t i = 0; i < columns.size(); ++i) {
                if (i > 0)
                    out.put('\t');
                putField(out, fieldOf(columns[i]));
            }
            out.put('\n');
        };
        putLine([this](int column) { return model.headerData(column, Qt::Horizontal).toString(); });
        // A single range covers every cell where its rows and columns cross, so contains() is
        // needed only for several. Then unselected cells are left empty to keep the columns
        // aligned: with the first cell of row 0 and the second of row 1 chosen, each line has one
        // text and one empty field.
        const bool oneBlock = selection.size() == 1;
        for (const int row : rows) {
            putLine([&](int column) {
                const QModelIndex cell = model.index(row, column);
                return oneBlock || selection.contains(cell) ? cell.data().toString() : QString();
            });
        }
    }
};

} // namespace

QByteArray copiedTableText(const QAbstractItemModel &model, const QItemSelection &selection)
{
    // A lone cell is copied as its plain text, without header, quotes or line end.
    if (selection.size() == 1 && selection.first().width() == 1 && selection.first().height() == 1)
        return selection.first().topLeft().data().toString().toUtf8();

    // Marking positions counts overlapping ranges once and puts rows and columns in the table's
    // order, whatever order they were selected in.
    std::vector<bool> rowSelected(std::size_t(model.rowCount()));
    std::vector<bool> columnSelected(std::size_t(model.columnCount()));
    for (const QItemSelectionRange &range : selection) {
        if (!range.isValid() || range.model() != &model)
            continue;
        // bottom() is inclusive, hence the + 1: a range from 2 to 4 marks 2, 3 and 4.
        std::fill(rowSelected.begin() + range.top(), rowSelected.begin() + range.bottom() + 1,
                  true);
        std::fill(columnSelected.begin() + range.left(), columnSelected.begin() + range.right() + 1,
                  true);
    }
    const CopiedBlock block{model, selection, markedNumbers(rowSelected),
                            markedNumbers(columnSelected)};
    // Without this, a selection with no usable range would still give a line end for the header.
    if (block.rows.empty())
        return QByteArray();
    ByteCounter counter;
    block.put(counter);
    QByteArray text(counter.bytes, Qt::Uninitialized);
    ByteWriter writer{text.data(), text.data() + text.size()};
    block.put(writer);
    return text;
}
