/*
 * Fills RecordTableModel from a small SQLite table and compares every answer it gives with a
 * reference: QVariant::toString() of the same cells, a QTableWidget filled by the old way, or
 * lists written out by hand. Each test function, and each of its data rows, gets its own
 * connection from init(). It then writes rows with create(), takes a forward-only query from
 * select() and hands it to fill(), which uses the query up, so a reference needs a query of its
 * own. Three tests leave the database aside and append straight to a ValueColumn or a
 * CategoryColumn. The free functions before the test class build rows as SQL text, and do for the
 * item table what fill() does for the model.
 */
#include "numbercompare.h"
#include "records/cellnumber.h"
#include "records/recordcolumns.h"
#include "records/recordtablemodel.h"

#include <QAbstractItemModelTester>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Values of every kind the main table may hold, as SQL literals.
const QStringList cellLiterals = {
    "NULL",
    "0",
    "1",
    "-1",
    "42",
    "2147483647",
    "2147483648",
    "-2147483648",
    "-2147483649",
    "9223372036854775807",
    "-9223372036854775808",
    "123456789012345678",
    "1.5",
    "0.1",
    "1.0/3",
    "123456.78901234567",
    "-0.0",
    "3.0",
    "-2.5",
    "1e300",
    "-1e-300",
    "4.9e-324",
    "1.7976931348623157e308",
    "1e21",
    "1e-7",
    "123456789012.0",
    "9007199254740993.0",
    "1e999",
    "-1e999",
    "''",
    "'頭部'",
    "'a,b'",
    "'say \"hi\"'",
    "'it''s'",
    "'1.5'",
    "' 2'",
    "'1e3'",
    "'-0'",
    "'12'",
    "'0x1F'",
    "'inf'",
    "'nan'",
    "'2147483648'",
    "'１２'",
    "'line\nbreak'",
    "'指定なし'",
    "X'414243'",
    // Texts of four-byte characters, a NUL inside, and bytes that are not UTF-8 or not a
    // character: each shows as SQLite's own conversion reads it.
    "'😀𠮷'",
    "CAST(X'610062' AS TEXT)",
    "CAST(X'EFBBBF41' AS TEXT)",
    "CAST(X'FF41' AS TEXT)",
    "CAST(X'80' AS TEXT)",
    "CAST(X'C0AF' AS TEXT)",
    "CAST(X'EDA080' AS TEXT)",
    "CAST(X'EFBFBE' AS TEXT)",
    "CAST(X'EFBFBF' AS TEXT)",
    "CAST(X'F4908080' AS TEXT)",
    "CAST(X'E382' AS TEXT)",
    "CAST(X'E38182FE' AS TEXT)",
};

// Owns the one connection the tests use. Its name is fixed, so the object before must be destroyed
// before the next is made, and the queries taken from select() must be gone by then too.
class FixtureDatabase
{
public:
    // A new file takes the encoding given (SQLite's name for it) for its texts.
    explicit FixtureDatabase(const QString &path, const QString &encoding = QString())
    {
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        QVERIFY2(db.open(), qPrintable(db.lastError().text()));
        if (!encoding.isEmpty())
            QVERIFY(QSqlQuery(db).exec(QStringLiteral("PRAGMA encoding = '%1'").arg(encoding)));
    }
    ~FixtureDatabase()
    {
        db.close();
        // removeDatabase() expects no QSqlDatabase to hold the connection any more, so the member
        // is emptied first. Otherwise Qt warns that the connection is still in use.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connection);
    }

    // A main table without declared types, so that every value keeps the kind it was written as.
    bool create(const QStringList &rows)
    {
        QStringList columns;
        // The columns are named c0 to c17 by position, and the tests' conditions count on it: c0
        // is the first value of a row, c2 the landing part.
        for (int column = 0; column < RecordColumn::Count; ++column)
            columns.append(QStringLiteral("c%1").arg(column));
        // One transaction around all inserts: without it each of up to 70000 rows would be a
        // commit of its own, written to disk separately.
        db.transaction();
        QSqlQuery query(db);
        // The file outlives the test that made it, so the table of the test before may still be
        // there.
        if (!query.exec(QStringLiteral("DROP TABLE IF EXISTS Korvane")) ||
            !query.exec(QStringLiteral("CREATE TABLE Korvane (%1)").arg(columns.join(", "))))
            return false;
        for (const QString &row : rows) {
            // A row is pasted in as SQL, not bound, so an expression such as 1.0/3 or CAST(X'80'
            // AS TEXT) is evaluated by SQLite. Quotes inside a text have to be doubled by whoever
            // builds the row.
            if (!query.exec(QStringLiteral("INSERT INTO Korvane VALUES (%1)").arg(row))) {
                qWarning("%s: %s", qPrintable(row), qPrintable(query.lastError().text()));
                return false;
            }
        }
        return db.commit();
    }

    // The query comes back run but not yet moved to a row. The result of exec() is not looked at
    // here: a statement that fails yields an inactive query carrying its error, which
    // failedStatementListsNothing() passes on to fill().
    QSqlQuery select(const QString &statement = QStringLiteral("SELECT * FROM Korvane")) const
    {
        QSqlQuery query(db);
        // Has to come before exec(). Such a query can be walked once only, which is why tests that
        // compare two readers ask for two queries.
        query.setForwardOnly(true);
        query.exec(statement);
        return query;
    }

private:
    const QString connection = QStringLiteral("model-fixture");
    QSqlDatabase db;
};

// Rows of 18 literals: each literal once in every column, shifted so that rows mix kinds.
QStringList everyKindRows()
{
    QStringList rows;
    for (qsizetype first = 0; first < cellLiterals.size(); ++first) {
        QStringList row;
        // The index wraps around: of the 59 literals, row 0 takes 0 to 17, and row 58 starts with
        // the last one and goes on with literal 0 in column 1.
        for (int column = 0; column < RecordColumn::Count; ++column)
            row.append(cellLiterals[(first + column) % cellLiterals.size()]);
        rows.append(row.join(", "));
    }
    return rows;
}

// Real literals, the same ones in every run because the seed is fixed. Even columns get doubles of
// arbitrary bits, odd columns values of everyday size.
QStringList randomRealRows(int count)
{
    QRandomGenerator random(20261220);
    QStringList rows;
    while (rows.size() < count) {
        QStringList row;
        while (row.size() < RecordColumn::Count) {
            double value = 0.0;
            const quint64 bits = random.generate64();
            // Random bits read as a double reach every exponent, tiny and huge, where a random
            // number from a range would hardly leave the top few.
            std::memcpy(&value, &bits, sizeof value);
            // Odd columns replace that value by one between -0.5 and 0.5 times a power of ten from
            // -8 to 8, as the upper bound 9 is left out.
            if (row.size() % 2)
                value = (random.generateDouble() - 0.5) * std::pow(10.0, random.bounded(-8, 9));
            // Infinities and NaN have no plain literal. Skipping them leaves the row as long as it
            // was, so the same column is drawn again. 17 significant digits are enough to give
            // back every double exactly.
            if (std::isfinite(value))
                row.append(QString::number(value, 'g', 17));
        }
        rows.append(row.join(", "));
    }
    return rows;
}

// Columns that each hold one kind of number, in an order that makes their storage change on the
// way: integers past 16 and 32 bits, reals with more decimals (past 16 bits once rescaled), a real
// that is no decimal fraction, a scale that no longer fits, leading empty cells.
QStringList wideningRows()
{
    // Each line is one column read from top to bottom, so the order inside a line is the order in
    // which the column meets its values.
    const QStringList sequences[] = {
        {"1", "-7", "2147483647", "-2147483647", "-2147483648", "9223372036854775807",
         "-9223372036854775808", "5"},
        {"0.5", "1.25", "2.125", "123456.789", "1e-9", "-0.0", "0.1 + 0.2", "7.5"},
        {"1e300", "0.5", "-0.0", "4.9e-324", "1e999", "-1e999", "2.5", "1"},
        {"200000.5", "0.123456", "3.5", "-200000.5", "0.1", "1", "2", "3"},
        {"NULL", "''", "NULL", "42", "'x'", "-3", "2.5", "NULL"},
        {"NULL", "NULL", "1.5", "'1e400'", "2", "NULL", "0.25", "-0.0"},
        {"-2147483647", "2147483647", "0", "'-Infinity'", "3.0", "X'41'", "1", "-1"},
        {"100000.0", "99999.0", "0.001", "1e21", "1e-7", "123456789012.0", "-1.0", "0.0"},
        {"300.5", "-32767", "0.125", "-300.5", "1.5", "2", "-32768.25", "5"},
        {"12", "-32767", "32767", "-32768", "5", "NULL", "40000", "-1"},
    };
    QStringList rows;
    // The 8 is the length of every sequence above; a shorter one would be read past its end.
    for (int row = 0; row < 8; ++row) {
        QStringList cells;
        for (int column = 0; column < RecordColumn::Count; ++column)
            cells.append(sequences[column % std::size(sequences)][row]);
        rows.append(cells.join(", "));
    }
    return rows;
}

// More distinct texts in the situation columns than 8 and 16 bits can number.
QStringList manyTextRows()
{
    QStringList rows;
    for (int row = 0; row < 70000; ++row) {
        QStringList cells;
        for (int column = 0; column < RecordColumn::Count; ++column)
            cells.append(QString::number(row));
        // Three sizes of text list side by side: 70000 different landing parts (more than 65536),
        // 300 preceding actions (more than 256) and 3 causes. The preceding actions are written as
        // integers, so a category column meets numbers here as well.
        cells[RecordColumn::LandingPart] = QStringLiteral("'部位%1'").arg(row);
        cells[RecordColumn::PrecedingAction] = QString::number(row % 300);
        cells[RecordColumn::Cause] = QStringLiteral("'%1'").arg(row % 3);
        rows.append(cells.join(", "));
    }
    return rows;
}

// How the item table was refilled: items replaced in place, rows added in blocks while needed,
// the surplus removed at the end.
void refillItems(QTableWidget &table, QSqlQuery &query)
{
    int rows = 0;
    while (query.next()) {
        // Room is added only when the rows run out, and nothing is removed before the end, so the
        // current cell and the selection stay on rows that survive. An empty table given 300 rows
        // grows to 4096 and is then cut to 300.
        if (rows == table.rowCount())
            table.setRowCount(rows + 4096);
        for (int column = 0; column < RecordColumn::Count; ++column) {
            auto *item = new QTableWidgetItem(query.value(column).toString());
            item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
            // The table takes ownership of the item and deletes the one that was in the cell.
            table.setItem(rows, column, item);
        }
        ++rows;
    }
    // Also covers the query without rows: the loop never runs and the table is emptied.
    table.setRowCount(rows);
}

// The selected cells as points, x the column and y the row, sorted by row and then column. The
// order of selectedIndexes() depends on how the selection was made up, so two views can only be
// compared once sorted.
QList<QPoint> selectedCells(const QAbstractItemView &view)
{
    QList<QPoint> cells;
    for (const QModelIndex &index : view.selectionModel()->selectedIndexes())
        cells.append(QPoint(index.column(), index.row()));
    std::sort(cells.begin(), cells.end(), [](const QPoint &a, const QPoint &b) {
        return std::pair(a.y(), a.x()) < std::pair(b.y(), b.x());
    });
    return cells;
}

// Rows whose first and last column both hold the fall's number, as arg() replaces both %1 at once.
// A test can so tell from either end of a row which one it is. The landing part goes between
// single quotes and must hold none itself.
QStringList numberedRows(int first, int count, const QString &landingPart)
{
    QStringList rows;
    for (int fall = first; fall < first + count; ++fall)
        rows.append(
            QStringLiteral("%1, 7, '%2', '歩行', NULL, 1.5, 2, 3, 4, 5, 6, 24, 'm', 85.5, 12, "
                           "'r', 'l', %1")
                .arg(fall)
                .arg(landingPart));
    return rows;
}

} // namespace

// The compact model against what the item table showed: QVariant::toString() of every value.
class tst_RecordTableModel : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void cellsReadLikeVariantTexts_data();
    void cellsReadLikeVariantTexts();
    void actsLikeItemTable();
    void categoriesInFirstAppearanceOrder();
    void refillReplacesRows();
    void errorKeepsRowsReadBefore();
    void failedStatementListsNothing();
    void truncateKeepsEarlierCells();
    void realsBesideDecimalsReadBack();
    void categoryValuesDifferingInOneByte();
    void viewKeepsCurrentCellSelectionAndScrollAsItemTable();

private:
    // Declared before the database so that it is destroyed after it: the connection is closed
    // before the folder and its files are deleted.
    QTemporaryDir folder;
    std::unique_ptr<FixtureDatabase> database;
};

// Qt Test calls this before each test function and each data row. The file name is the same each
// time, so the database is reopened rather than new, and create() replaces its table.
void tst_RecordTableModel::init()
{
    QVERIFY(folder.isValid());
    database = std::make_unique<FixtureDatabase>(folder.filePath(QStringLiteral("Korvane.db")));
}

// Runs after each of them, whether it passed or failed. By then the queries local to the test are
// gone, and the connection's name is free for the next init().
void tst_RecordTableModel::cleanup()
{
    database.reset();
}

// An empty encoding means the database from init() is used as it is.
void tst_RecordTableModel::cellsReadLikeVariantTexts_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("encoding");
    QTest::newRow("every kind in every column") << everyKindRows() << QString();
    // A cast from blob to text takes the bytes in the database's own encoding, so the same
    // literals give other texts here: X'FF41' is a stray byte and an A in UTF-8, but the single
    // character U+41FF in UTF-16le.
    QTest::newRow("every kind, UTF-16le database") << everyKindRows() << "UTF-16le";
    QTest::newRow("every kind, UTF-16be database") << everyKindRows() << "UTF-16be";
    QStringList manyRows;
    // Whole rounds of the 59 rows are added, 43 of them, which makes 2537 rows.
    while (manyRows.size() < 2500)
        manyRows += everyKindRows();
    // Each kind follows every other kind many times in each column.
    QTest::newRow("every kind, repeated") << manyRows << QString();
    QTest::newRow("random reals") << randomRealRows(300) << QString();
    QTest::newRow("columns that widen") << wideningRows() << QString();
    QTest::newRow("many distinct texts") << manyTextRows() << QString();
}

// The model is filled from one run of the statement, then a second run is walked beside it, cell
// by cell. Nothing writes to the table in between, so both runs give the rows in the same order.
void tst_RecordTableModel::cellsReadLikeVariantTexts()
{
    QFETCH(QStringList, rows);
    QFETCH(QString, encoding);
    if (!encoding.isEmpty()) {
        // Emptied first on purpose: the plain assignment would build the new object while the old
        // one still holds the connection's name, and then destroy the old one, taking the new
        // connection away with it.
        database.reset();
        database = std::make_unique<FixtureDatabase>(folder.filePath(encoding + ".db"), encoding);
    }
    QVERIFY(database->create(rows));

    RecordTableModel model;
    QSqlQuery query = database->select();
    const RecordRead read = model.fill(query);
    QCOMPARE(read.rows, rows.size());
    QVERIFY2(!read.error.isValid(), qPrintable(read.error.text()));
    QCOMPARE(model.rowCount(), rows.size());
    QCOMPARE(model.columnCount(), 18);

    QSqlQuery reference = database->select();
    for (int row = 0; reference.next(); ++row) {
        for (int column = 0; column < RecordColumn::Count; ++column) {
            const QVariant value = reference.value(column);
            const QString text = value.toString();
            // What counts is the text shown, not the stored kind: a real 3.0 shows as 3 and so has
            // the whole number 3, while 1.5, an empty cell and 2147483648, one past the largest
            // int, have none.
            bool whole = false;
            const int number = text.toInt(&whole);
            const char *failed = nullptr;
            // The checks form one chain, so a cell is reported under the first accessor that
            // differs. For the number, both sides must have one or neither, and the bits are
            // compared because == takes -0.0 and 0.0 for equal.
            if (model.text(row, column) != text)
                failed = "text";
            else if (model.data(model.index(row, column)) != QVariant(text))
                failed = "data";
            else if (const std::optional<double> byText = cellNumber(text);
                     model.number(row, column).has_value() != byText.has_value() ||
                     (byText && !sameBits(*model.number(row, column), *byText)))
                failed = "number";
            else if (model.wholeNumber(row, column).value_or(0) != text.toInt() ||
                     model.wholeNumber(row, column) !=
                         (whole ? std::optional<int>(number) : std::nullopt))
                failed = "wholeNumber";
            else if (RecordTableModel::isCategoryColumn(column) &&
                     model.categories(column).text(row) != text)
                failed = "categories";
            // The message is built for a difference only: the large tables meet no other.
            if (failed)
                QFAIL(qPrintable(QStringLiteral("%1 of row %2 column %3 (%4 %5)")
                                     .arg(QLatin1String(failed))
                                     .arg(row)
                                     .arg(column)
                                     .arg(QString::fromLatin1(value.typeName()), text)));
        }
    }
    for (int column = 0; column < RecordColumn::Count; ++column) {
        // The missing values left out and counted, the others in row order.
        std::vector<double> byCell;
        // number() has been held against the cell texts above, so it can now serve as the
        // reference for numbers(), which answers for the whole column at once.
        std::size_t missing = 0;
        for (int row = 0; row < rows.size(); ++row) {
            if (const std::optional<double> number = model.number(row, column))
                byCell.push_back(*number);
            else
                ++missing;
        }
        const ColumnNumbers numbers = model.numbers(column);
        const QString text = numberDifference(QStringLiteral("numbers(%1)").arg(column),
                                              numbers.values, byCell, NumberMatch::SameBits);
        QVERIFY2(text.isEmpty(), qPrintable(text));
        QCOMPARE(numbers.missing, missing);
    }
}

// Asks the model and the item table's own model the same questions, for every cell, role and
// header section, and expects equal answers.
void tst_RecordTableModel::actsLikeItemTable()
{
    // Row 11 ends at literal 28 (11 + 17), so these twelve rows hold NULL and the numbers up to
    // -1e999, and none of the texts.
    QVERIFY(database->create(everyKindRows().mid(0, 12)));
    QTableWidget items(0, RecordColumn::Count);
    {
        QSqlQuery query = database->select();
        for (int row = 0; query.next(); ++row) {
            items.setRowCount(row + 1);
            for (int column = 0; column < RecordColumn::Count; ++column) {
                auto *item = new QTableWidgetItem(query.value(column).toString());
                // Without ItemIsEditable and the drag and drop flags a new item has by default.
                // The model's flags are compared with these.
                item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
                items.setItem(row, column, item);
            }
        }
    }
    const QStringList labels = recordHeaderLabels();
    items.setHorizontalHeaderLabels(labels);
    RecordTableModel model;
    model.setHeaderLabels(labels);
    QSqlQuery query = database->select();
    model.fill(query);

    const QAbstractItemModel &expected = *items.model();
    QCOMPARE(model.rowCount(), expected.rowCount());
    QCOMPARE(model.columnCount(), expected.columnCount());
    // Every role from DisplayRole to one past UserRole, so a role the item table leaves unanswered
    // must stay an invalid QVariant in the model too.
    for (int role = 0; role <= Qt::UserRole + 1; ++role) {
        for (int row = 0; row < model.rowCount(); ++row) {
            for (int column = 0; column < model.columnCount(); ++column) {
                const QModelIndex cell = model.index(row, column);
                QCOMPARE(model.data(cell, role), expected.data(expected.index(row, column), role));
                QCOMPARE(model.flags(cell), expected.flags(expected.index(row, column)));
            }
        }
        for (const Qt::Orientation orientation : {Qt::Horizontal, Qt::Vertical}) {
            // Sections outside the table are asked as well: -1 and two past the end, which are 18
            // and 19 for the columns, 12 and 13 for the rows.
            const int sections = orientation == Qt::Horizontal ? 20 : model.rowCount() + 2;
            for (int section = -1; section < sections; ++section)
                QCOMPARE(model.headerData(section, orientation, role),
                         expected.headerData(section, orientation, role));
        }
    }
    // 0x01 for selectable and 0x20 for enabled. ItemNeverHasChildren (0x80), which Qt's table
    // models add by default, must be absent, as it is from the items.
    QCOMPARE(int(model.flags(model.index(0, 0))), 0x21);
}

void tst_RecordTableModel::categoriesInFirstAppearanceOrder()
{
    QStringList rows = numberedRows(1, 6, QStringLiteral("B"));
    // The landing parts of the six rows become B, A, B, C, NULL, A. The quotes are part of the
    // pattern, so only the whole literal is replaced.
    rows[1].replace(QStringLiteral("'B'"), QStringLiteral("'A'"));
    rows[3].replace(QStringLiteral("'B'"), QStringLiteral("'C'"));
    rows[4].replace(QStringLiteral("'B'"), QStringLiteral("NULL"));
    rows[5].replace(QStringLiteral("'B'"), QStringLiteral("'A'"));
    QVERIFY(database->create(rows));

    RecordTableModel model;
    QSqlQuery query = database->select();
    model.fill(query);
    const CategoryColumn &parts = model.categories(RecordColumn::LandingPart);
    // NULL counts as an empty text and is listed where it first appears, after C. The fifth row
    // therefore has index 3, and the last row returns to A's index 1.
    QCOMPARE(parts.texts(), (QStringList{"B", "A", "C", ""}));
    QList<qsizetype> indexes;
    for (int row = 0; row < model.rowCount(); ++row)
        indexes.append(parts.textIndex(row));
    QCOMPARE(indexes, (QList<qsizetype>{0, 1, 0, 2, 3, 1}));
    // A column of nothing but NULL has one text, the empty one, and not an empty list.
    QCOMPARE(model.categories(RecordColumn::Cause).texts(), QStringList{QString()});
    QCOMPARE(model.categories(RecordColumn::Sex).texts(), QStringList{"m"});
}

// Follows one model through four fills of 8, 3, 7 and 0 rows and checks which signals tell a view
// about them. The spies are never cleared, so their sizes count from the first fill on.
void tst_RecordTableModel::refillReplacesRows()
{
    QVERIFY(database->create(numberedRows(1, 5, QStringLiteral("頭部")) +
                             numberedRows(6, 3, QStringLiteral("顔"))));
    RecordTableModel model;
    // Checks the model's consistency at each signal it sends, and reports a breach as a failure of
    // this test.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    QSqlQuery all = database->select();
    QCOMPARE(model.fill(all).rows, 8);
    // The arguments of rowsInserted and rowsRemoved are the parent, the first and the last row.
    // Eight rows come as one block, 0 to 7, and no dataChanged, since there was no row to change.
    QCOMPARE(inserted.size(), 1);
    QCOMPARE(inserted[0][1].toInt(), 0);
    QCOMPARE(inserted[0][2].toInt(), 7);
    QCOMPARE(changed.size(), 0);

    QSqlQuery fewer = database->select(QStringLiteral("SELECT * FROM Korvane WHERE c2 = '顔'"));
    QCOMPARE(model.fill(fewer).rows, 3);
    QCOMPARE(model.rowCount(), 3);
    // Going from 8 rows to 3 takes one removal, of rows 3 to 7, and one dataChanged over the three
    // rows that stay, up to the last column, 17. A model reset would lose a view's selection
    // instead.
    QCOMPARE(removed.size(), 1);
    QCOMPARE(removed[0][1].toInt(), 3);
    QCOMPARE(removed[0][2].toInt(), 7);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed[0][0].toModelIndex(), model.index(0, 0));
    QCOMPARE(changed[0][1].toModelIndex(), model.index(2, 17));
    for (int row = 0; row < 3; ++row) {
        QCOMPARE(model.text(row, RecordColumn::FallId), QString::number(6 + row));
        QCOMPARE(model.text(row, RecordColumn::LandingPart), QStringLiteral("顔"));
    }
    // The text of the fill before is gone: the list holds only what the present rows use.
    QCOMPARE(model.categories(RecordColumn::LandingPart).texts(), QStringList{"顔"});

    QSqlQuery more = database->select(QStringLiteral("SELECT * FROM Korvane WHERE c0 > 1"));
    QCOMPARE(model.fill(more).rows, 7);
    // Falls 2 to 8 make seven rows; three are there already, so only rows 3 to 6 are inserted.
    QCOMPARE(inserted.size(), 2);
    QCOMPARE(inserted[1][1].toInt(), 3);
    QCOMPARE(inserted[1][2].toInt(), 6);
    QCOMPARE(model.text(6, RecordColumn::FallId), QStringLiteral("8"));
    QCOMPARE(model.headerData(6, Qt::Vertical), QVariant(7));

    QSqlQuery none = database->select(QStringLiteral("SELECT * FROM Korvane WHERE c0 > 99"));
    QCOMPARE(model.fill(none).rows, 0);
    QCOMPARE(model.rowCount(), 0);
    QVERIFY(model.categories(RecordColumn::LandingPart).texts().isEmpty());
}

void tst_RecordTableModel::errorKeepsRowsReadBefore()
{
    QVERIFY(database->create(numberedRows(1, 5, QStringLiteral("頭部"))));
    RecordTableModel model;
    // abs() of the smallest integer fails at the third row.
    QSqlQuery query = database->select(
        QStringLiteral("SELECT c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, "
                       "c15, c16, CASE WHEN c0 < 3 THEN c17 ELSE abs(-9223372036854775807 - 1) "
                       "END FROM Korvane"));
    // The failing value stands in the last column, but SQLite works out a row as a whole, so
    // nothing of the third row arrives.
    const RecordRead read = model.fill(query);
    QCOMPARE(read.rows, 2);
    QVERIFY(read.error.isValid());
    QCOMPARE(model.rowCount(), 2);
    // The last row kept is complete: its first and its last column both hold fall 2.
    QCOMPARE(model.text(1, RecordColumn::FallId), QStringLiteral("2"));
    QCOMPARE(model.text(1, RecordColumn::FallNumber), QStringLiteral("2"));
}

void tst_RecordTableModel::failedStatementListsNothing()
{
    QVERIFY(database->create(numberedRows(1, 2, QStringLiteral("頭部"))));
    RecordTableModel model;
    QSqlQuery all = database->select();
    // The model holds two rows before the failure, so the check below shows that they are dropped
    // and not left standing.
    model.fill(all);
    QSqlQuery missing = database->select(QStringLiteral("SELECT * FROM Missing"));
    const RecordRead read = model.fill(missing);
    QCOMPARE(read.rows, 0);
    QVERIFY(read.error.isValid());
    QCOMPARE(model.rowCount(), 0);

    // A query never given a statement: fill() has to take it and report no rows.
    QSqlQuery notRun;
    QCOMPARE(model.fill(notRun).rows, 0);
}

void tst_RecordTableModel::truncateKeepsEarlierCells()
{
    ValueColumn values;
    values.appendInteger(1);
    values.appendText(QStringLiteral("a"));
    values.appendReal(2.5);
    values.appendText(QStringLiteral("bc"));
    values.appendText(QStringLiteral("d"));
    // Leaves 1, a and 2.5, and drops the texts bc and d. The next text becomes cell 3 and must
    // read xyz, with nothing left of bc, while the text before the cut stays intact.
    values.truncate(3);
    values.appendText(QStringLiteral("xyz"));
    QCOMPARE(values.size(), 4);
    QCOMPARE(values.text(1), QStringLiteral("a"));
    QCOMPARE(values.text(2), QStringLiteral("2.5"));
    QCOMPARE(values.text(3), QStringLiteral("xyz"));

    CategoryColumn texts;
    // Hands a text over in two forms, as appendText() asks: its bytes, and a function that gives
    // the text to show.
    const auto append = [&texts](const char *text) {
        texts.appendText(StoredValue::Type::Text, text,
                         [text] { return QString::fromLatin1(text); });
    };
    for (const char *text : {"A", "B", "A", "C", "B"})
        append(text);
    // Leaves A, B, A. C was used by a dropped row only and leaves the list, while B stays for the
    // sake of row 1. Appended again, C gets index 2 and A finds its old index 0.
    texts.truncate(3);
    QCOMPARE(texts.texts(), (QStringList{"A", "B"}));
    append("C");
    append("A");
    QCOMPARE(texts.texts(), (QStringList{"A", "B", "C"}));
    QCOMPARE(texts.textIndex(3), 2);
    QCOMPARE(texts.textIndex(4), 0);
}

// Reals that are, or lie next to, decimals of up to 9 digits and powers of two, each after a
// decimal of every scale: each reads back as the double it was, whichever storage took it.
void tst_RecordTableModel::realsBesideDecimalsReadBack()
{
    // 73 powers of two and 100 quotients, from 1/10^9 up to 2^32.
    std::vector<double> reals;
    for (int exponent = -40; exponent <= 32; ++exponent)
        reals.push_back(std::ldexp(1.0, exponent));
    for (const double whole : {1.0, 7.0, 25.0, 32767.0, 32768.0, 65535.0, 99999.0, 123456789.0,
                               2147483647.0, 2147483648.0}) {
        for (const double power : {1.0, 10.0, 100.0, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9})
            reals.push_back(whole / power);
    }
    for (std::size_t i = 0, count = reals.size(); i < count; ++i) {
        // Besides the value itself, its nearest neighbours on both sides: a double one bit away
        // from 0.1 must not come back as 0.1.
        for (const double real :
             {reals[i], std::nextafter(reals[i], 0.0), std::nextafter(reals[i], INFINITY)}) {
            for (const double signedReal : {real, -real}) {
                for (int digits = 0; digits <= 9; ++digits) {
                    ValueColumn values;
                    // The first cell gives the column a decimal to start from before the real
                    // under test arrives. For 7 and two digits it is 21 / 100 = 0.21; for very
                    // small reals it rounds to zero. A fresh column each time keeps the cases
                    // apart.
                    values.appendReal(std::round(signedReal * 3.0) / std::pow(10.0, digits));
                    values.appendReal(signedReal);
                    const QString where = QStringLiteral("%1 after %2 digits")
                                              .arg(QString::number(signedReal, 'g', 17))
                                              .arg(digits);
                    QVERIFY2(values.text(1) == realCellText(signedReal), qPrintable(where));
                    QVERIFY2(sameBits(values.number(1).value_or(0), signedReal), qPrintable(where));
                    // numbers() leaves missing cells out, but both cells here hold a number, so
                    // index 1 is the second cell.
                    QVERIFY2(sameBits(values.numbers().values[1], signedReal), qPrintable(where));
                }
            }
        }
    }
}

// Values of every length up to past 16 bytes that differ in one byte, and a number whose bytes
// spell a text: each has a text of its own, however often it recurs.
void tst_RecordTableModel::categoryValuesDifferingInOneByte()
{
    CategoryColumn cells;
    QStringList shown;
    for (int size = 0; size <= 20; ++size) {
        // The last turn, changed equal to size, leaves the text all a. Size 3 gives baa, aba, aab
        // and aaa; all sizes together give 231 texts, the empty one among them.
        for (int changed = 0; changed <= size; ++changed) {
            QByteArray text(size, 'a');
            if (changed < size)
                text[changed] = 'b';
            shown.append(QString::fromLatin1(text));
        }
    }
    shown.removeDuplicates();
    // Eight bytes of the letter a read as an integer: the same bytes as one of the texts above,
    // but of another type, so it must be kept as a value of its own and show its decimal digits.
    qint64 spelled = 0;
    std::memcpy(&spelled, "aaaaaaaa", sizeof spelled);
    // The second and third round bring nothing new, so the list of texts must stay as the first
    // round left it.
    for (int round = 0; round < 3; ++round) {
        for (const QString &text : shown) {
            const QByteArray bytes = text.toLatin1();
            cells.appendText(StoredValue::Type::Text, bytes, [&text] { return text; });
        }
        cells.appendInteger(spelled);
    }
    QStringList expected = shown;
    // 232 texts in order of first appearance. The rows repeat them, so row 232 shows the empty
    // text again and row 463 the number.
    expected.append(QString::number(spelled));
    QCOMPARE(cells.texts(), expected);
    for (qsizetype row = 0; row < cells.size(); ++row)
        QCOMPARE(cells.text(row), expected[row % expected.size()]);
}

// Puts an item table and a view of the model through the same refills, and expects the same
// current cell, selection and scroll position after each.
void tst_RecordTableModel::viewKeepsCurrentCellSelectionAndScrollAsItemTable()
{
    QVERIFY(database->create(numberedRows(1, 300, QStringLiteral("頭部"))));
    QTableWidget items(0, RecordColumn::Count);
    RecordTableModel model;
    QTableView view;
    view.setModel(&model);
    for (QAbstractItemView *table :
         {static_cast<QAbstractItemView *>(&items), static_cast<QAbstractItemView *>(&view)}) {
        // The same size for both, as the scroll bars' range and position depend on it.
        table->resize(500, 300);
        table->show();
    }
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Gives both tables the rows of one condition, each through its own query. Views put off their
    // layout until events are processed, so without the last line the scroll bars would still
    // describe the rows before.
    const auto refill = [&](const QString &condition) {
        QSqlQuery forItems = database->select(QStringLiteral("SELECT * FROM Korvane ") + condition);
        refillItems(items, forItems);
        QSqlQuery forModel = database->select(QStringLiteral("SELECT * FROM Korvane ") + condition);
        model.fill(forModel);
        QCoreApplication::processEvents();
    };
    const auto compareViews = [&] {
        QCOMPARE(view.currentIndex().row(), items.currentIndex().row());
        QCOMPARE(view.currentIndex().column(), items.currentIndex().column());
        QCOMPARE(selectedCells(view), selectedCells(items));
        QCOMPARE(view.verticalScrollBar()->maximum(), items.verticalScrollBar()->maximum());
        QCOMPARE(view.verticalScrollBar()->value(), items.verticalScrollBar()->value());
    };

    refill(QString());
    QCOMPARE(model.rowCount(), 300);
    for (QAbstractItemView *table :
         {static_cast<QAbstractItemView *>(&items), static_cast<QAbstractItemView *>(&view)}) {
        const QAbstractItemModel &cells = *table->model();
        table->setCurrentIndex(cells.index(250, 3));
        // Rows 10 to 260 in columns 2 to 4, around the current cell. Select adds them without
        // moving the current cell from row 250.
        table->selectionModel()->select(QItemSelection(cells.index(10, 2), cells.index(260, 4)),
                                        QItemSelectionModel::Select);
        table->scrollToBottom();
    }
    QCoreApplication::processEvents();
    compareViews();

    // Fewer rows: the current cell beyond them moves up, the selection shrinks, the view scrolls.
    refill(QStringLiteral("WHERE c0 <= 120"));
    // Of 300 rows 120 stay, so row 250 is gone and the last one, 119, becomes current. The number
    // is written out because comparing the two views alone would not show where they ended up.
    QCOMPARE(view.currentIndex().row(), 119);
    compareViews();
    // More rows again: the current cell and the selection stay where they are.
    refill(QStringLiteral("WHERE c0 <= 200"));
    compareViews();
    // No rows are left, so there is no cell that could be current, and the selection is empty too.
    refill(QStringLiteral("WHERE c0 > 999"));
    QVERIFY(!view.currentIndex().isValid());
    compareViews();
}

// The tests show widgets, which need the QApplication made here; QTEST_GUILESS_MAIN would give
// only a QCoreApplication.
QTEST_MAIN(tst_RecordTableModel)
#include "tst_recordtablemodel.moc"
