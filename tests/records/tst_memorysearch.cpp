/*
 * Checks that searching the cells held in memory selects the same rows as running the SQL
 * statement. A random table is written to SQLite and read whole into ListedRecords; then each
 * random set of conditions is answered by the statement from buildSearchQuery and by searchedRows,
 * and the texts of the rows must agree in content and order. searchedRows may decline a search,
 * which is skipped, but too few answers fail the test. A second test gives readTableTraits schemas
 * for which it must return nothing. Seeds are fixed per data row, so a failure can be repeated.
 */
#include "records/conditionwords.h"
#include "records/listedrecords.h"
#include "records/maintable.h"
#include "records/memorysearch.h"
#include "records/searchquery.h"
#include "records/sqlitestatement.h"
#include "records/sqlnumber.h"

#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The order matters: searched, programTypes and the column numbers used further down are all
// positions in this list.
const QStringList columnNames{"fall_id",
                              "subject_id",
                              "着地部位",
                              "直前行動",
                              "転倒原因",
                              "vertical_velocity",
                              "resultant_velocity",
                              "vertical_acceleration",
                              "resultant_acceleration",
                              "body_axis_angle",
                              "head_angle",
                              "月齢",
                              "性別",
                              "身長",
                              "体重",
                              "利き手",
                              "利き足",
                              "fall_number"};
const QStringList programTypes{"INTEGER", "INTEGER", "TEXT", "TEXT", "TEXT", "REAL",
                               "REAL",    "REAL",    "REAL", "REAL", "REAL", "INTEGER",
                               "TEXT",    "REAL",    "REAL", "TEXT", "TEXT", "INTEGER"};
// Positions in columnNames, from 2 (着地部位) to 16 (利き足). Only these columns get random cells and
// changed types.
const std::array<int, 9> searched{2, 3, 4, 11, 12, 13, 14, 15, 16};

// Every kind of cell: integers, reals, texts that are numbers with and without spaces, signs
// and exponents, other texts, blobs and NULL.
QVariantList cellPool()
{
    // Several entries differ only in storage: 12, 12.0, "12" and the blob "12", or the text and
    // the blob of 頭部. 9007199254740993 is 2^53 + 1, which a double cannot hold, so comparing it as
    // a double would confuse it with its neighbour 9007199254740992.
    return {qint64(0),
            qint64(5),
            qint64(12),
            qint64(24),
            qint64(-3),
            qint64(1) << 60,
            qint64(9007199254740993),
            12.0,
            12.5,
            5.0,
            -0.0,
            double(qint64(1) << 60),
            1e300,
            0.1,
            QStringLiteral("12"),
            QStringLiteral(" 12"),
            QStringLiteral("12 "),
            QStringLiteral("+12"),
            QStringLiteral("-3"),
            QStringLiteral("1e1"),
            QStringLiteral("1.2e1"),
            QStringLiteral("0x10"),
            QStringLiteral("12abc"),
            QStringLiteral("abc"),
            QStringLiteral("nan"),
            QStringLiteral("inf"),
            QStringLiteral(""),
            QStringLiteral(" "),
            QStringLiteral("m"),
            QStringLiteral("f"),
            QStringLiteral("r"),
            QStringLiteral("l"),
            QStringLiteral("M"),
            QStringLiteral(" m"),
            QStringLiteral("頭部"),
            QStringLiteral("歩行"),
            QStringLiteral("it's"),
            QByteArray("m"),
            QByteArray(""),
            QByteArray("12"),
            QStringLiteral("頭部").toUtf8(),
            QVariant()};
}

const QStringList boundPool{"12", "0", "-3", "12.5", " 12", "1e1", "5", "1e300", "100", "-0"};

// A main table of the declared types given, rows rows of random cells in its searched columns.
bool writeFixture(QSqlDatabase &database, const QStringList &types, bool utf16, int rows,
                  QRandomGenerator &random)
{
    QSqlQuery query(database);
    // SQLite fixes the encoding once the database has content, so this has to run before CREATE
    // TABLE.
    if (utf16 && !query.exec(QStringLiteral("PRAGMA encoding = 'UTF-16le'")))
        return false;
    QStringList columns;
    // An empty type leaves just the name and a space, which declares a column without type.
    for (int c = 0; c < 18; ++c)
        columns.append(columnNames[c] + u' ' + types[c]);
    if (!query.exec(
            QStringLiteral("CREATE TABLE %1 (%2)").arg(mainTableName(), columns.join(", "))))
        return false;
    const QVariantList pool = cellPool();
    // One transaction around all inserts; otherwise each row would be committed to disk by itself.
    database.transaction();
    query.prepare(QStringLiteral("INSERT INTO %1 VALUES (%2)")
                      .arg(mainTableName(), QStringList(18, QStringLiteral("?")).join(", ")));
    for (int row = 0; row < rows; ++row) {
        for (int c = 0; c < 18; ++c) {
            const bool isSearched =
                std::find(searched.begin(), searched.end(), c) != searched.end();
            // Column 0 gets row + 1, so every row has its own text and a wrong row cannot pass for
            // another with the same cells. The other unsearched columns hold their own position.
            query.bindValue(c, isSearched ? pool[random.bounded(int(pool.size()))]
                                          : QVariant(c == 0 ? row + 1 : c));
        }
        if (!query.exec())
            return false;
    }
    return database.commit();
}

QString pick(const QStringList &from, QRandomGenerator &random)
{
    return from[random.bounded(int(from.size()))];
}

// A range text: mostly unset.
QString randomBound(QRandomGenerator &random)
{
    // Set in one case of three. With six bounds, all stay unset in about (2/3)^6, or 9 percent, of
    // the searches, so the others restrict the result often enough.
    return random.bounded(3) == 0 ? pick(boundPool, random) : QString();
}

// A situation choice as the combos offer it, or one whose values the combo does not know.
void randomCategory(const CategoryColumn &column, QRandomGenerator &random, QString &choice,
                    QList<StoredValue> &values)
{
    // 0 to 3 leave the choice unspecified, 4 to 8 take a text of the column with its stored
    // values, and 9 takes a fixed text and leaves values empty. A column without texts is always
    // unspecified, since there is no index to draw.
    const int kind = random.bounded(10);
    if (kind < 4 || column.texts().isEmpty()) {
        choice = unspecifiedChoice.toString();
    } else if (kind < 9) {
        const int index = random.bounded(int(column.texts().size()));
        choice = column.texts()[index];
        values = column.storedValues(index);
    } else {
        choice = pick({"", "m", "12", "頭部", "x"}, random);
    }
}

SearchConditions randomConditions(const ListedRecords &table, QRandomGenerator &random)
{
    const auto categories = [&table](int column) -> const CategoryColumn & {
        // std::get throws if the column is of another kind, so this is called only for the
        // situation columns 2, 3 and 4.
        return std::get<CategoryColumn>(table.columns[std::size_t(column)]);
    };
    // The draws below consume one generator in sequence; reordering them changes the conditions
    // that a seed stands for.
    SearchConditions c;
    const QStringList sexes{unspecifiedChoice.toString(), "男", "女"};
    const QStringList sides{unspecifiedChoice.toString(), "右", "左"};
    c.ageMin = randomBound(random);
    c.ageMax = randomBound(random);
    c.sex = pick(sexes, random);
    c.heightMin = randomBound(random);
    c.heightMax = randomBound(random);
    c.weightMin = randomBound(random);
    c.weightMax = randomBound(random);
    randomCategory(categories(2), random, c.landingPart, c.landingPartValues);
    randomCategory(categories(3), random, c.precedingAction, c.precedingActionValues);
    randomCategory(categories(4), random, c.cause, c.causeValues);
    c.hand = pick(sides, random);
    c.foot = pick(sides, random);
    return c;
}

QString describe(const SearchConditions &c)
{
    return QStringList{c.ageMin,          c.ageMax,    c.sex,       c.heightMin,
                       c.heightMax,       c.weightMin, c.weightMax, c.landingPart,
                       c.precedingAction, c.cause,     c.hand,      c.foot}
        .join(u'|');
}

QString rowText(const ListedRecords &table, int row)
{
    QStringList cells;
    // The explicit QString gives every alternative the same return type, as std::visit requires.
    for (const StoredColumn &column : table.columns)
        cells.append(std::visit([row](const auto &c) { return QString(c.text(row)); }, column));
    return cells.join(u'|');
}

QStringList listedRows(const ListedRecords &table)
{
    QStringList rows;
    for (int row = 0; row < table.read.rows; ++row)
        rows.append(rowText(table, row));
    return rows;
}

ListedRecords readStatement(sqlite3 *connection, const SearchQuery &query)
{
    // Both the whole table and each search result are read this way, so their row texts are
    // formatted alike and can be compared.
    StatementRows rows(connection, query.statement, query.values);
    return readListedRecords(rows);
}

} // namespace

class tst_MemorySearch : public QObject
{
    Q_OBJECT

private slots:
    void cellsSelectWhatTheStatementSelects_data();
    void cellsSelectWhatTheStatementSelects();
    void tablesOnlyTheStatementCanTellAreLeftToIt_data();
    void tablesOnlyTheStatementCanTellAreLeftToIt();
};

void tst_MemorySearch::cellsSelectWhatTheStatementSelects_data()
{
    QTest::addColumn<QStringList>("types");
    QTest::addColumn<bool>("utf16");
    QTest::addColumn<quint32>("seed");
    const auto searchedAs = [](const QString &type) {
        QStringList types = programTypes;
        for (const int c : searched)
            types[c] = type;
        return types;
    };
    QTest::newRow("as the program writes it") << programTypes << false << 1u;
    QTest::newRow("as the program writes it, UTF-16") << programTypes << true << 2u;
    // The declared type decides how SQLite stores a cell: the text "12" becomes the integer 12 in
    // an INTEGER column, the integer 12 becomes text in a TEXT column, and a BLOB or untyped
    // column keeps both as given.
    for (const char *type : {"TEXT", "INTEGER", "REAL", "NUMERIC", "BLOB", ""})
        QTest::newRow(qPrintable(QStringLiteral("searched columns %1").arg(type)))
            << searchedAs(type) << false << 3u;
    QTest::newRow("searched columns without type, UTF-16") << searchedAs("") << true << 4u;
    // SQLite treats this as TEXT because the name contains CHAR, and does not enforce the length.
    QTest::newRow("searched columns VARCHAR(8)") << searchedAs("VARCHAR(8)") << false << 5u;
    // Each column its own type.
    for (quint32 seed = 6; seed < 9; ++seed) {
        QRandomGenerator random(seed);
        QStringList types = programTypes;
        for (const int c : searched)
            types[c] = pick({"TEXT", "INTEGER", "REAL", "NUMERIC", "BLOB", ""}, random);
        // Seeds 6 and 7 use UTF-8, seed 8 uses UTF-16.
        QTest::newRow(qPrintable(QStringLiteral("mixed types %1").arg(seed)))
            << types << (seed == 8) << seed;
    }
}

void tst_MemorySearch::cellsSelectWhatTheStatementSelects()
{
    QFETCH(QStringList, types);
    QFETCH(bool, utf16);
    QFETCH(quint32, seed);
    constexpr int rows = 400;
    constexpr int searches = 1500;
    QTemporaryDir dir;
    const QString name = QStringLiteral("memorysearch");
    bool ok = false;
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        database.setDatabaseName(dir.filePath(QStringLiteral("Korvane.db")));
        QVERIFY(database.open());
        QVERIFY(registerSqlCellNumber(database));
        // The same generator fills the table and then draws the conditions, so changing the number
        // of rows or the cell pool changes the searches too.
        QRandomGenerator random(seed);
        QVERIFY2(writeFixture(database, types, utf16, rows, random),
                 qPrintable(database.lastError().text()));
        sqlite3 *connection = sqliteConnection(database);
        const std::optional<TableTraits> traits = readTableTraits(connection);
        QVERIFY(traits);
        QCOMPARE(traits->utf16, utf16);
        const ListedRecords table =
            readStatement(connection, {QStringLiteral("SELECT * FROM ") + mainTableName(), {}});
        QCOMPARE(table.read.rows, rows);
        // Counts the searches answered from memory. At least a third, 500 of 1500, must be, or the
        // comparison below would prove little.
        int told = 0;
        for (int search = 0; search < searches; ++search) {
            const SearchConditions conditions = randomConditions(table, random);
            const std::optional<SearchQuery> query = buildSearchQuery(conditions);
            QVERIFY(query);
            const ListedRecords bySql = readStatement(connection, *query);
            // Checked first, since a statement that failed could otherwise look like one that
            // selects no rows.
            QCOMPARE(bySql.read.error.type(), QSqlError::NoError);
            const std::optional<SearchedRows> found = searchedRows(table, *traits, conditions);
            if (!found)
                continue; // left to the statement
            ++told;
            QStringList inMemory;
            // With all set, every row counts and rows is not consulted; otherwise binary_search
            // needs rows in ascending order. Walking in table order makes the list comparable with
            // the statement's.
            for (int row = 0; row < rows; ++row)
                if (found->all || std::binary_search(found->rows.begin(), found->rows.end(), row))
                    inMemory.append(rowText(table, row));
            // A search that matches all 400 rows has to be reported through all, not as a full
            // list.
            if (!found->all)
                QVERIFY(int(found->rows.size()) < rows);
            QVERIFY2(inMemory == listedRows(bySql),
                     qPrintable(QStringLiteral("seed %1, search %2: %3\n%4")
                                    .arg(seed)
                                    .arg(search)
                                    .arg(describe(conditions), query->statement)));
        }
        qInfo("%d of %d searches told in memory", told, searches);
        // The statement decides only where the cells cannot tell.
        QVERIFY2(told * 3 >= searches, qPrintable(QString::number(told)));
        ok = true;
    }
    // The block above ends the life of the database handle first; Qt warns about a connection
    // still in use when it is removed. The folder is declared outside the block, so it outlives
    // the open file.
    QSqlDatabase::removeDatabase(name);
    QVERIFY(ok);
}

void tst_MemorySearch::tablesOnlyTheStatementCanTellAreLeftToIt_data()
{
    QTest::addColumn<QStringList>("statements");
    QStringList columns;
    for (int c = 0; c < 18; ++c)
        columns.append(columnNames[c] + u' ' + programTypes[c]);
    const QString table = mainTableName();
    QTest::newRow("no table") << QStringList{};
    // Under NOCASE the statement would find "M" equal to "m", which a plain comparison of cells
    // does not.
    QTest::newRow("a collation") << QStringList{
        QStringLiteral("CREATE TABLE %1 (%2)")
            .arg(table, columns.join(", ").replace("性別 TEXT", "性別 TEXT COLLATE NOCASE"))};
    QTest::newRow("a view") << QStringList{
        QStringLiteral("CREATE TABLE t (%1)").arg(columns.join(", ")),
        QStringLiteral("CREATE VIEW %1 AS SELECT * FROM t").arg(table)};
    // Keeps positions 0 to 15, so 利き足 at 16 is gone, and fall_number with it.
    QTest::newRow("a searched column missing") << QStringList{
        QStringLiteral("CREATE TABLE %1 (%2)").arg(table, columns.mid(0, 16).join(", "))};
    QStringList moved = columns;
    // 月齢 and 性別 trade places: every name is still there, but not at its expected position.
    moved.swapItemsAt(11, 12);
    QTest::newRow("a searched column elsewhere")
        << QStringList{QStringLiteral("CREATE TABLE %1 (%2)").arg(table, moved.join(", "))};
    // SQLite resolves an unqualified name to the temporary table first, so the statement would not
    // read the main one.
    QTest::newRow("a temporary table of the name")
        << QStringList{QStringLiteral("CREATE TABLE %1 (%2)").arg(table, columns.join(", ")),
                       QStringLiteral("CREATE TEMP TABLE %1 (%2)").arg(table, columns.join(", "))};
}

void tst_MemorySearch::tablesOnlyTheStatementCanTellAreLeftToIt()
{
    QFETCH(QStringList, statements);
    const QString name = QStringLiteral("traits");
    bool ok = false;
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        // Each connection to this name opens its own empty database, so no table carries over from
        // one data row to the next.
        database.setDatabaseName(QStringLiteral(":memory:"));
        QVERIFY(database.open());
        QSqlQuery query(database);
        for (const QString &statement : statements)
            QVERIFY2(query.exec(statement), qPrintable(query.lastError().text()));
        QVERIFY(!readTableTraits(sqliteConnection(database)));
        ok = true;
    }
    // The next data row adds a connection under the same name, so this one has to be gone by then.
    QSqlDatabase::removeDatabase(name);
    QVERIFY(ok);
}

QTEST_GUILESS_MAIN(tst_MemorySearch)
#include "tst_memorysearch.moc"
