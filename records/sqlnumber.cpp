/*
 * Gives SQL statements a function that turns a cell into a number. registerSqlCellNumber()
 * installs cellNumberOfValue() on a connection under the name that sqlCellNumberFunction() also
 * hands to those who write statements, so both stay in step. It has to run before a statement
 * using the function is prepared, or SQLite does not know the name.
 */
#include "records/sqlnumber.h"

#include "records/cellnumber.h"
#include "records/sqlitestatement.h"

#include <QSqlDatabase>
#include <cmath>

namespace {

void cellNumberOfValue(sqlite3_context *context, int, sqlite3_value **arguments)
{
    sqlite3_value *cell = arguments[0];
    std::optional<double> number;
    switch (sqlite3_value_type(cell)) {
    case SQLITE_INTEGER:
        // Integers beyond 2^53 are rounded to the nearest double here.
        number = double(sqlite3_value_int64(cell));
        break;
    case SQLITE_FLOAT:
        number = sqlite3_value_double(cell);
        break;
    case SQLITE_TEXT: {
        // As the table shows it: SQLite's own conversion, as Qt's driver reads texts.
        const auto *text = static_cast<const QChar *>(sqlite3_value_text16(cell));
        number = cellNumber(QString(text, sqlite3_value_bytes16(cell) / qsizetype(sizeof(QChar))));
        break;
    }
    case SQLITE_BLOB: {
        const auto *bytes = static_cast<const char *>(sqlite3_value_blob(cell));
        number = cellNumber(QString::fromUtf8(bytes, sqlite3_value_bytes(cell)));
        break;
    }
    default:
        sqlite3_result_null(context);
        return;
    }
    // NULL makes a comparison such as ">= 10" neither true nor false, so WHERE leaves the row out.
    if (!number || std::isnan(*number))
        sqlite3_result_null(context);
    else
        sqlite3_result_double(context, *number);
}

} // namespace

QString sqlCellNumberFunction()
{
    return QStringLiteral("korvane_number");
}

bool registerSqlCellNumber(const QSqlDatabase &database)
{
    sqlite3 *connection = sqliteConnection(database);
    return connection &&
           sqlite3_create_function_v2(connection, sqlCellNumberFunction().toUtf8().constData(), 1,
                                      SQLITE_UTF16 | SQLITE_DETERMINISTIC, nullptr,
                                      &cellNumberOfValue, nullptr, nullptr, nullptr) == SQLITE_OK;
}
