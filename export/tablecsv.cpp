/*
 * Writes the listed records as CSV through a LineWriter, a fixed header first and then one line
 * per model row.
 */
#include "export/tablecsv.h"

#include "export/textfilesaver.h"
#include "records/csvfield.h"
#include "records/recordtablemodel.h"

QString tableCsvHeader()
{
    return QStringLiteral("転倒ID,個人ID,着地部位,直前行動,転倒原因,z方向速度,合成速度,"
                          "z方向加速度,合成加速度,体軸角度,頭部角度,月齢,性別,身長,体重,"
                          "利き手,利き足,転倒回数");
}

void writeTableCsv(LineWriter &out, const RecordTableModel &records,
                   const std::function<bool(int)> &rowWritten)
{
    out.writeLine(tableCsvHeader());
    const int rows = records.rowCount();
    // The header's names are fixed but the fields follow the model's column count and order, so a
    // change of columns must be made in both.
    const int columns = records.columnCount();
    QString line;
    for (int row = 0; row < rows; ++row) {
        line.clear();
        for (int column = 0; column < columns; ++column) {
            if (column > 0)
                line.append(u',');
            appendCsvField(line, records.text(row, column));
        }
        out.writeLine(line);
        if (rowWritten && !rowWritten(row + 1))
            return;
    }
}
