/*
 * Exercises the record search of the main window from end to end: the SQL statement built from the
 * panel's conditions, the rows the table then lists, and how both treat odd cells. The databases
 * shared by most tests are written once into temporary folders, some with number columns and some
 * with the same cells declared TEXT; two tests write their own. Each test row gets a fresh window,
 * fills the panel through search() and reads the result back through listedFallIds(). A window
 * holds the default database connection, so an old one has to be destroyed before the next is
 * made.
 */
#include "app/korvane.h"
#include "fixturedatabase.h"
#include "korvaneaccess.h"
#include "modaldriver.h"
#include "records/cellnumber.h"
#include "records/maintable.h"
#include "records/searchquery.h"
#include "tablecells.h"

#include <QComboBox>
#include <QDir>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <map>
#include <memory>
#include <tuple>

// Lets SearchConditions travel inside a QVariant, which QTest::addColumn() and QFETCH need for the
// data-driven tests below.
Q_DECLARE_METATYPE(SearchConditions)

namespace {

// The combo choice that sets no condition: with it in all six choices the expected statement has
// no WHERE.
const QString unspecified = QStringLiteral("指定なし");

// Conditions that restrict nothing: the range texts stay empty and the six choices are
// unspecified. Tests start from this and set just the fields they are about, so a leftover
// condition cannot change their result.
SearchConditions defaults()
{
    SearchConditions c;
    c.sex = c.landingPart = c.precedingAction = c.cause = c.hand = c.foot = unspecified;
    return c;
}

// A range column's cell read as a number, as the search statement spells it.
QString number(const char *column)
{
    // number("身長") gives "korvane_number(身長)". The name is decoded as UTF-8 because the column
    // names are Japanese.
    return QStringLiteral("korvane_number(%1)").arg(QString::fromUtf8(column));
}

// Turns the main table of the database into one whose columns are all declared TEXT, holding
// the same values as texts.
bool declareAllColumnsText(const QString &path)
{
    // The space before each type word keeps the replacement to words that stand apart, as a
    // declared type does after its column name.
    QString textSchema = mainTableSchema();
    textSchema.replace(QStringLiteral(" INTEGER"), QStringLiteral(" TEXT"))
        .replace(QStringLiteral(" REAL"), QStringLiteral(" TEXT"));
    // The order matters: the rename frees the name Korvane for the new table, and the old one may
    // go only after its rows are copied. The copy goes by column position, which fits because both
    // tables come from the same schema. On the way in, TEXT affinity turns each number into a
    // text.
    return runOnDatabase(path, {"ALTER TABLE Korvane RENAME TO typed", textSchema,
                                "INSERT INTO Korvane SELECT * FROM typed", "DROP TABLE typed"});
}

// The fall IDs that the sqlite3 shell lists for the condition on the database.
QStringList shellFallIds(const QString &path, const QString &condition)
{
#ifdef Q_OS_WIN
    // No sqlite3 shell on Windows: a connection of its own, outside the program's code.
    QStringList ids;
    {
        // The connection has its own name so that it does not replace the default one, which a
        // window may be using. The inner block ends the lives of db and query before
        // removeDatabase(), which must not run while either still refers to the connection.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "shell");
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        QSqlQuery query(db);
        if (!db.open() ||
            !query.exec(QStringLiteral("SELECT fall_id FROM Korvane WHERE ") + condition))
            ids.append(QStringLiteral("query failed: ") + query.lastError().text());
        // After a failed query next() is false at once, so the failure text stays the sole entry
        // and shows up in the caller's comparison.
        while (query.next())
            ids.append(query.value(0).toString());
    }
    QSqlDatabase::removeDatabase(QStringLiteral("shell"));
    return ids;
#else
    // The shell gives a second opinion that shares no code with the program, and -readonly keeps
    // it from changing the fixture.
    QProcess shell;
    shell.start(QStringLiteral("sqlite3"),
                {QStringLiteral("-readonly"), path,
                 QStringLiteral("SELECT fall_id FROM Korvane WHERE ") + condition});
    // Covers a shell that does not start, one that runs longer than 60 seconds and one that
    // reports an error. The message takes the place of the IDs, so the comparison in the test
    // fails and prints it.
    if (!shell.waitForFinished(60000) || shell.exitCode() != 0)
        return {QStringLiteral("sqlite3 failed: ") +
                QString::fromLocal8Bit(shell.readAllStandardError())};
    // The output ends with a newline, which would leave an empty last entry: "1\n3\n" has to
    // become {"1", "3"}.
    return QString::fromUtf8(shell.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
#endif
}

// Builds a fall from the values the searches look at; everything not set here keeps the default of
// FallRecord. The sex, hand and foot arguments are the stored codes such as "f" and "r", not the
// Japanese words the panel offers.
FallRecord record(int id, int age, const char *sex, double height, double weight,
                  const QString &landingPart, const char *hand, const char *foot)
{
    FallRecord r;
    r.fallId = id;
    // Differs from the fall ID so that swapped columns would be noticed: fall 1 has subject 11,
    // which cellsShowStoredValuesAndCannotBeEdited() expects in column 1.
    r.subjectId = 10 + id;
    r.ageInMonths = age;
    r.sex = QString::fromLatin1(sex);
    r.height = height;
    r.weight = weight;
    r.landingPart = landingPart;
    r.dominantHand = QString::fromLatin1(hand);
    r.dominantFoot = QString::fromLatin1(foot);
    return r;
}

} // namespace

// Qt Test calls the private slots by name: initTestCase() once, then init() and cleanup() around
// each data row of each test. A slot ending in _data supplies the rows for the test of the same
// name.
class tst_Search : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void statementBindsEveryValueInConditionOrder_data();
    void statementBindsEveryValueInConditionOrder();
    void searchListsExactlyTheMatchingRecords_data();
    void searchListsExactlyTheMatchingRecords();
    void smallerResultReplacesLargerOne();
    void cellsShowStoredValuesAndCannotBeEdited();
    void newSearchStartsAtTheTopWithoutCurrentCell_data();
    void newSearchStartsAtTheTopWithoutCurrentCell();
    void textColumnsCompareAsNumbers_data();
    void textColumnsCompareAsNumbers();
    void cellsThatAreNoNumbersMeetNoRange_data();
    void cellsThatAreNoNumbersMeetNoRange();
    void rangesReadCellsAsTheChartsDo_data();
    void rangesReadCellsAsTheChartsDo();
    void categoryFindsEveryCellShowingIt_data();
    void categoryFindsEveryCellShowingIt();

private:
    // The fall IDs that a search lists in a window on the database in folder.
    QStringList idsFoundIn(const QString &folder, const SearchConditions &c);

    // The texts of column 0 in the order of the rows, so a comparison checks the order as well as
    // the set.
    QStringList listedFallIds() const;
    void search(const SearchConditions &c);

    QTemporaryDir dir;
    // Empty between tests. A test that opens another database resets it before making the new
    // window.
    std::unique_ptr<Korvane> window;
    // The same numbers in a main table with number columns, and in one whose columns are all
    // declared TEXT, as a CSV import makes it.
    QTemporaryDir typedFolder;
    QTemporaryDir textFolder;
    // Cells that are no numbers, in both kinds of table.
    QTemporaryDir typedOddFolder;
    QTemporaryDir textOddFolder;
    // Every spelling of a number, in both kinds of table.
    QTemporaryDir typedSpellingFolder;
    QTemporaryDir textSpellingFolder;
};

// Writes the shared databases. Fall IDs follow the position in each list, starting at 1, and the
// expected results below name those IDs, so inserting a record anywhere but at the end shifts
// them.
void tst_Search::initTestCase()
{
    QVERIFY(dir.isValid());
    // Relative names such as Korvane.db, many.db and bytes.db now lead into the temporary folder,
    // and the window made by init() opens the Korvane.db written here.
    QVERIFY(QDir::setCurrent(dir.path()));
    // Situation cells that are empty texts or NULL.
    const QString empty = QStringLiteral(""); // not null, so it is stored as a text
    // The height 99.9 lies just under the bound of 100 used later, so it separates "lower bound is
    // inclusive" (falls 1, 3, 5) from "upper bound is inclusive" (falls 1, 2, 4, 5).
    FallRecord second = record(2, 24, "f", 99.9, 11, empty, "r", "r");
    FallRecord third = record(3, 25, "m", 110, 15, QStringLiteral("子供's 椅子"), "r", "r");
    // An invalid QVariant stands for NULL, as opposed to the empty text in the other cells.
    third.precedingAction = QVariant();
    FallRecord fourth = record(4, 11, "f", 80, 9, QStringLiteral("手,膝"), "l", "r");
    fourth.cause = empty;
    // Belongs to each of the three searches for an empty category, next to one partner: falls 2
    // and 5 for the landing part, 3 and 5 for the preceding action, 4 and 5 for the cause. Each
    // pair holds one NULL and one empty text, so both kinds are needed for the expected list.
    FallRecord withNull = record(5, 36, "m", 100, 14, empty, "l", "l");
    withNull.landingPart = QVariant();
    withNull.precedingAction = empty;
    withNull.cause = QVariant();
    QVERIFY(writeFallDatabase("Korvane.db",
                              {record(1, 12, "f", 100, 10, QStringLiteral("頭部"), "r", "l"),
                               second, third, fourth, withNull}));

    // Numbers whose texts sort otherwise: "9" after "12", "100" before "85".
    const std::tuple<double, double, double> numbers[]{
        {6, 75, 8},      {9, 80.5, 9.5},     {12, 85, 10},    {18, 99.9, 11},
        {24, 100, 12.5}, {25, 100.5, 13},    {100, 120, 100}, {120, 9, 9},
        {3, 1200, 0.5},  {12.5, 110, 10.25}, {-1, 50, -2},    {240, 1000, 20}};
    QList<FallRecord> records;
    for (const auto &[age, height, weight] : numbers) {
        // The first argument is the fall ID, so the first tuple becomes fall 1 and the last one
        // fall 12.
        FallRecord r = blankFallRecord(int(records.size()) + 1, 1, 1);
        r.ageInMonths = age;
        r.height = height;
        r.weight = weight;
        records.append(r);
    }
    // Other spellings of numbers, which number columns store as the numbers.
    const QStringList spellings{"UPDATE Korvane SET 月齢 = ' 12' WHERE fall_id = 3",
                                "UPDATE Korvane SET 身長 = '1e2' WHERE fall_id = 5",
                                "UPDATE Korvane SET 体重 = '+9.5' WHERE fall_id = 2",
                                "UPDATE Korvane SET 月齢 = '25.0' WHERE fall_id = 6"};
    for (QTemporaryDir *folder : {&typedFolder, &textFolder}) {
        const QString path = folder->filePath(QStringLiteral("Korvane.db"));
        QVERIFY(writeFallDatabase(path, records));
        if (folder == &textFolder)
            QVERIFY(declareAllColumnsText(path));
        // Has to follow the change to TEXT: run earlier, the number column would already have
        // turned ' 12' into 12 and the text table would never see the spelling. No update changes
        // a value (fall 3 stays at 12, fall 5 at 100, fall 2 at 9.5, fall 6 at 25), so both
        // folders share one expected list.
        QVERIFY(runOnDatabase(path, spellings));
    }

    // "12abc" and "0x10" begin like numbers, and SQLite's CAST would read them as 12 and 0. They
    // are here to show that a cell counts as a number as a whole or not at all.
    const QVariant odd[]{QStringLiteral("abc"),   QStringLiteral(""),     QVariant(),
                         QStringLiteral("12abc"), QStringLiteral("0x10"), 5,
                         QStringLiteral("inf")};
    QList<FallRecord> oddRecords;
    for (const QVariant &age : odd) {
        FallRecord r = blankFallRecord(int(oddRecords.size()) + 1, 1, 1);
        r.ageInMonths = age;
        oddRecords.append(r);
    }
    // Number columns keep a text such as "abc" as a text, because SQLite's affinity converts only
    // what reads as a number. The typed table therefore mixes numbers and texts, while in the
    // other one the number 5 becomes a text too.
    for (QTemporaryDir *folder : {&typedOddFolder, &textOddFolder}) {
        const QString path = folder->filePath(QStringLiteral("Korvane.db"));
        QVERIFY(writeFallDatabase(path, oddRecords));
        if (folder == &textOddFolder)
            QVERIFY(declareAllColumnsText(path));
    }

    // Includes values beyond the range of a double at both ends, such as "1e400" and "1e-400". No
    // result is written down for these cells: rangesReadCellsAsTheChartsDo() works it out from
    // what the table shows.
    const QVariant numberSpellings[]{QStringLiteral("1e400"),
                                     QStringLiteral("-1e400"),
                                     QStringLiteral("inf"),
                                     QStringLiteral("-inf"),
                                     QStringLiteral("Infinity"),
                                     QStringLiteral("-Infinity"),
                                     QStringLiteral("nan"),
                                     QStringLiteral("-nan"),
                                     QStringLiteral(" 12 "),
                                     QStringLiteral("12"),
                                     QStringLiteral("1e-400"),
                                     QStringLiteral("abc"),
                                     QStringLiteral("+7.5"),
                                     QStringLiteral(""),
                                     QVariant(),
                                     3,
                                     -2.5,
                                     QStringLiteral("0x10")};
    QList<FallRecord> spellingRecords;
    for (const QVariant &age : numberSpellings) {
        FallRecord r = blankFallRecord(int(spellingRecords.size()) + 1, 1, 1);
        r.ageInMonths = age;
        spellingRecords.append(r);
    }
    for (QTemporaryDir *folder : {&typedSpellingFolder, &textSpellingFolder}) {
        const QString path = folder->filePath(QStringLiteral("Korvane.db"));
        QVERIFY(writeFallDatabase(path, spellingRecords));
        if (folder == &textSpellingFolder)
            QVERIFY(declareAllColumnsText(path));
    }
}

void tst_Search::init()
{
    window = std::make_unique<Korvane>();
}

void tst_Search::cleanup()
{
    // Without this, init() would construct the next window while the old one still existed, since
    // the assignment drops the old window only after the new one is made.
    window.reset();
}

// Reads the IDs from the table widget instead of asking the database, so it reports what the user
// would see.
QStringList tst_Search::listedFallIds() const
{
    QStringList ids;
    const KorvaneAccess internals(*window);
    for (int row = 0; row < tableRows(*internals.tableWidget()); ++row)
        ids.append(cellText(*internals.tableWidget(), row, 0));
    return ids;
}

// Enters the conditions in the panel as a user would and starts the search. The checks in here
// return from this helper alone: the test is marked as failed, but its caller goes on with
// whatever the table shows.
void tst_Search::search(const SearchConditions &c)
{
    const KorvaneAccess internals(*window);
    internals.ageMinEdit()->setText(c.ageMin);
    internals.ageMaxEdit()->setText(c.ageMax);
    internals.heightMinEdit()->setText(c.heightMin);
    internals.heightMaxEdit()->setText(c.heightMax);
    internals.weightMinEdit()->setText(c.weightMin);
    internals.weightMaxEdit()->setText(c.weightMax);
    const std::pair<QComboBox *, QString> choices[] = {
        {internals.sexCombo(), c.sex},
        {internals.landingPartCombo(), c.landingPart},
        {internals.precedingActionCombo(), c.precedingAction},
        {internals.causeCombo(), c.cause},
        {internals.handCombo(), c.hand},
        {internals.footCombo(), c.foot}};
    for (const auto &[combo, text] : choices) {
        // A text the combo does not offer gives index -1, which clears the choice. For a non-empty
        // text the comparison below then fails before a search with the wrong condition is
        // started.
        combo->setCurrentIndex(combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
        QCOMPARE(combo->currentText(), text);
    }
    // Has to hold for refused bounds too, because the rows that expect a warning also come through
    // here.
    QVERIFY(internals.search());
}

void tst_Search::statementBindsEveryValueInConditionOrder_data()
{
    QTest::addColumn<SearchConditions>("conditions");
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QVariantList>("values");

    QTest::newRow("defaults") << defaults() << "SELECT * FROM Korvane" << QVariantList{};

    // Bounds are typed as texts but bound as numbers, "12" as 12.0, and the choice 女 is bound as
    // the stored code "f".
    SearchConditions ageAndSex = defaults();
    ageAndSex.ageMin = "12";
    ageAndSex.ageMax = "24";
    ageAndSex.sex = "女";
    QTest::newRow("age bounds before sex")
        << ageAndSex
        << "SELECT * FROM Korvane WHERE korvane_number(月齢) >= ? AND korvane_number(月齢) <= ? "
           "AND 性別 = ?"
        << QVariantList{12.0, 24.0, "f"};

    SearchConditions sides = defaults();
    sides.hand = "右";
    sides.foot = "左";
    QTest::newRow("hand before foot")
        << sides << "SELECT * FROM Korvane WHERE 利き手 = ? AND 利き足 = ?"
        << QVariantList{"r", "l"};

    // Starts empty instead of from defaults() because it sets each field. That fixes the full
    // order of the clauses, which the order of the values has to match one by one.
    SearchConditions all;
    all.ageMin = "1";
    all.ageMax = "2";
    all.sex = "男";
    all.heightMin = "3";
    all.heightMax = "4.5";
    all.weightMin = "5";
    all.weightMax = "6";
    // The quotes must turn up unchanged among the values and leave the statement alone. Pasted
    // into the text, they would add a condition that is true for all rows.
    all.landingPart = "頭部' OR '1'='1";
    all.precedingAction = "歩行";
    all.cause = "";
    all.hand = "左";
    all.foot = "右";
    QTest::newRow("every condition")
        << all
        << "SELECT * FROM Korvane WHERE " + number("月齢") + " >= ? AND " + number("月齢") +
               " <= ? AND 性別 = ? AND " + number("身長") + " >= ? AND " + number("身長") +
               " <= ? AND " + number("体重") + " >= ? AND " + number("体重") +
               " <= ? AND 着地部位 = ? AND 直前行動 = ? AND "
               "(転倒原因 = ? OR 転倒原因 IS NULL) AND 利き手 = ? AND 利き足 = ?"
        << QVariantList{1.0, 2.0, "m", 3.0, 4.5, 5.0, 6.0, "頭部' OR '1'='1", "歩行", "", "l", "r"};

    SearchConditions empty = defaults();
    // A null text on purpose. If it were bound as NULL, "着地部位 = ?" would be true for no row, and
    // cells holding an empty text would be missed.
    empty.landingPart = QString();
    QTest::newRow("empty landing part")
        << empty << "SELECT * FROM Korvane WHERE (着地部位 = ? OR 着地部位 IS NULL)"
        << QVariantList{""};
}

void tst_Search::statementBindsEveryValueInConditionOrder()
{
    QFETCH(SearchConditions, conditions);
    QFETCH(QString, statement);
    QFETCH(QVariantList, values);

    const std::optional<SearchQuery> query = buildSearchQuery(conditions);
    // Has to come before the query is dereferenced, since buildSearchQuery() may return nothing.
    QVERIFY(query);
    QCOMPARE(query->statement, statement);
    // QString counts a null and an empty text as equal, so this comparison cannot tell them apart;
    // the loop below does.
    QCOMPARE(query->values, values);
    // A null text would be bound as NULL.
    for (const QVariant &value : query->values)
        QVERIFY(value.typeId() != QMetaType::QString || !value.toString().isNull());
}

void tst_Search::searchListsExactlyTheMatchingRecords_data()
{
    QTest::addColumn<SearchConditions>("conditions");
    QTest::addColumn<QStringList>("fallIds");
    QTest::addColumn<QStringList>("messages");

    QTest::newRow("defaults list every record")
        << defaults() << QStringList{"1", "2", "3", "4", "5"} << QStringList{};
    SearchConditions c = defaults();
    c.heightMin = "100";
    QTest::newRow("lower bound is inclusive") << c << QStringList{"1", "3", "5"} << QStringList{};
    c = defaults();
    // Exponent notation is a valid bound: "1e2" is 100, which falls 1 and 5 meet exactly.
    c.heightMax = "1e2";
    QTest::newRow("upper bound is inclusive")
        << c << QStringList{"1", "2", "4", "5"} << QStringList{};
    c = defaults();
    // Falls 1 and 2 sit on the bounds with ages 12 and 24. Fall 4 has the same sex but is 11
    // months old, so it must drop out.
    c.ageMin = "12";
    c.ageMax = "24";
    c.sex = "女";
    QTest::newRow("age range and sex") << c << QStringList{"1", "2"} << QStringList{};
    c = defaults();
    c.hand = "右";
    c.foot = "左";
    QTest::newRow("hand and foot") << c << QStringList{"1"} << QStringList{};
    c = defaults();
    c.hand = "左";
    QTest::newRow("left hand") << c << QStringList{"4", "5"} << QStringList{};
    c = defaults();
    c.sex = "男";
    // Lies between the two male falls near it: fall 3 weighs 15 and fall 5 weighs 14.
    c.weightMin = "14.5";
    QTest::newRow("male and weight") << c << QStringList{"3"} << QStringList{};
    c = defaults();
    // An empty bound means no limit, but a space is input that is not a number. The search then
    // warns and leaves the table empty instead of listing all records.
    c.ageMin = " ";
    QTest::newRow("space-only bound empties the table")
        << c << QStringList{} << QStringList{"Warning!|月齢には数値を入力して下さい。"};
    c = defaults();
    c.weightMax = "9,5";
    QTest::newRow("comma decimal is not a number")
        << c << QStringList{} << QStringList{"Warning!|体重[kg]には数値を入力して下さい。"};
    c = defaults();
    // The age bound is valid and two later fields are not. Just one message is expected, for the
    // height, because the fields are checked in the order age, height, weight.
    c.ageMax = "24";
    c.heightMin = "abc";
    c.weightMin = "x";
    QTest::newRow("the first field that is not a number is named")
        << c << QStringList{} << QStringList{"Warning!|身長[cm]には数値を入力して下さい。"};
    const std::pair<const char *, const char *> infinite[]{{"nan", "月齢"},
                                                           {"inf", "身長[cm]"},
                                                           {"-inf", "体重[kg]"},
                                                           {"NaN", "月齢"},
                                                           {"1e400", "体重[kg]"}};
    for (const auto &[bound, field] : infinite) {
        c = defaults();
        if (QByteArray(field) == "月齢")
            c.ageMin = bound;
        else if (QByteArray(field) == "身長[cm]")
            c.heightMax = bound;
        else
            c.weightMin = bound;
        QTest::addRow("%s bound is not a number", bound)
            << c << QStringList{}
            << QStringList{QStringLiteral("Warning!|%1には数値を入力して下さい。")
                               .arg(QString::fromUtf8(field))};
    }
    // Contradictory bounds are still valid numbers, so the result is empty without a message.
    c = defaults();
    c.ageMin = "30";
    c.ageMax = "20";
    QTest::newRow("lower above upper") << c << QStringList{} << QStringList{};
    c = defaults();
    c.landingPart = "子供's 椅子";
    QTest::newRow("apostrophe category") << c << QStringList{"3"} << QStringList{};
    c = defaults();
    c.landingPart = "手,膝";
    QTest::newRow("comma category") << c << QStringList{"4"} << QStringList{};
    c = defaults();
    c.landingPart = "";
    QTest::newRow("empty landing part: empty and NULL")
        << c << QStringList{"2", "5"} << QStringList{};
    c = defaults();
    c.precedingAction = "";
    QTest::newRow("empty preceding action: NULL and empty")
        << c << QStringList{"3", "5"} << QStringList{};
    // Guards the parentheses around the OR for empty categories. AND binds tighter, so without
    // them the NULL cause of fall 5 would match regardless of sex, and the list would be 4 and 5
    // instead of 4.
    c = defaults();
    c.cause = "";
    c.sex = "女";
    QTest::newRow("empty cause with another condition") << c << QStringList{"4"} << QStringList{};
    c = defaults();
    c.cause = "";
    QTest::newRow("empty cause: empty and NULL") << c << QStringList{"4", "5"} << QStringList{};
    c = defaults();
    c.weightMin = "100";
    QTest::newRow("no match") << c << QStringList{} << QStringList{};
}

void tst_Search::searchListsExactlyTheMatchingRecords()
{
    QFETCH(SearchConditions, conditions);
    QFETCH(QStringList, fallIds);
    QFETCH(QStringList, messages);

    // Made before the search, because a modal warning blocks inside search() until something
    // answers it.
    ModalDriver driver;
    search(conditions);
    QCOMPARE(driver.messages(), messages);
    QCOMPARE(listedFallIds(), fallIds);
    const KorvaneAccess internals(*window);
    // The window's own count has to agree with the rows the table shows, also after a refused
    // bound, where both are zero.
    QCOMPARE(internals.rowCount(), fallIds.size());
    // The panel keeps what the user set.
    QCOMPARE(internals.ageMinEdit()->text(), conditions.ageMin);
    QCOMPARE(internals.sexCombo()->currentText(), conditions.sex);
}

// Goes from five rows to three, then two, then back to five, so rows left over from an earlier
// result or conditions that stick would show.
void tst_Search::smallerResultReplacesLargerOne()
{
    SearchConditions c = defaults();
    c.sex = "女";
    search(c);
    QCOMPARE(listedFallIds(), QStringList({"1", "2", "4"}));
    c.sex = "男";
    search(c);
    QCOMPARE(listedFallIds(), QStringList({"3", "5"}));
    const KorvaneAccess internals(*window);
    QCOMPARE(tableRows(*internals.tableWidget()), 2);
    for (int row = 0; row < 2; ++row)
        QCOMPARE(cellText(*internals.tableWidget(), row, 12), QStringLiteral("m"));
    search(defaults());
    QCOMPARE(listedFallIds(), QStringList({"1", "2", "3", "4", "5"}));
}

// Runs no search: the window lists all records as soon as it is made, so row 0 is fall 1 and row 4
// is fall 5.
void tst_Search::cellsShowStoredValuesAndCannotBeEdited()
{
    QTableView *table = KorvaneAccess(*window).tableWidget();
    const QAbstractItemModel *model = table->model();
    // The whole flag value is compared, so an added flag such as Qt::ItemIsEditable fails here for
    // any cell.
    for (int row = 0; row < model->rowCount(); ++row)
        for (int column = 0; column < model->columnCount(); ++column)
            QCOMPARE(int(model->index(row, column).flags()), 0x21);
    // The cause of fall 5 is NULL and has to show as an empty cell, not as a word or a zero.
    QCOMPARE(cellText(*table, 4, 4), QString()); // NULL
    QCOMPARE(cellText(*table, 0, 12), QStringLiteral("f"));
    QCOMPARE(cellText(*table, 0, 15), QStringLiteral("r"));
    QCOMPARE(cellText(*table, 0, 16), QStringLiteral("l"));
    QCOMPARE(cellText(*table, 1, 13), QStringLiteral("99.9"));
    // Comes from the default of FallRecord, as record() does not set this column.
    QCOMPARE(cellText(*table, 0, 5), QStringLiteral("-1.5"));
    QCOMPARE(cellText(*table, 0, 1), QStringLiteral("11"));

    // The mouse event below needs a laid-out, visible table, otherwise the cell has no usable
    // position.
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    const QRect cell = table->visualRect(model->index(0, 2));
    // A double click is what usually opens an editor in a table view. For a text cell that would
    // be a QLineEdit inside the viewport, so finding none shows that editing did not start.
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    QVERIFY(table->viewport()->findChildren<QLineEdit *>().isEmpty());
    QCOMPARE(cellText(*table, 0, 2), QStringLiteral("頭部"));
}

void tst_Search::newSearchStartsAtTheTopWithoutCurrentCell_data()
{
    QTest::addColumn<QString>("sex");
    QTest::newRow("fewer rows") << "女";
    // Lists the same 300 rows again, so nothing shrinks that would move the scroll bars or drop
    // the current cell by itself; the search has to reset them.
    QTest::newRow("the same rows") << "指定なし";
}

void tst_Search::newSearchStartsAtTheTopWithoutCurrentCell()
{
    QFETCH(QString, sex);
    // Enough falls to scroll both ways in a small window.
    QList<FallRecord> records;
    // Odd IDs get "f", so a search for 女 leaves 150 of the 300 rows.
    for (int id = 1; id <= 300; ++id)
        records.append(record(id, 12 + id % 24, id % 2 ? "f" : "m", 100, 10, QStringLiteral("頭部"),
                              "r", "l"));
    // The test runs once per data row, and the first run leaves its database behind.
    QFile::remove("many.db");
    QVERIFY(writeFallDatabase("many.db", records));
    window.reset(); // one window at a time holds the connection
    window = std::make_unique<Korvane>(nullptr, Qt::WindowFlags(), QStringLiteral("many.db"));
    const KorvaneAccess internals(*window);
    QTableView *table = internals.tableWidget();
    window->resize(900, 700);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));

    // The user clicks a cell far down and right.
    const QModelIndex far = table->model()->index(280, 16);
    // Brings the cell into view first; visualRect() would otherwise give a position outside the
    // viewport and the click would miss it.
    table->scrollTo(far);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(far).center());
    // This and the next two checks make sure there is something to reset. Without them the checks
    // after the search could pass on a table that was never scrolled or clicked.
    QCOMPARE(table->currentIndex(), far);
    QVERIFY(table->verticalScrollBar()->value() > 0);
    QVERIFY(table->horizontalScrollBar()->value() > 0);

    SearchConditions c = defaults();
    c.sex = sex;
    search(c);
    // Enough rows must remain for the table to scroll, or a scroll bar at 0 would prove nothing.
    QVERIFY(tableRows(*table) >= 150);
    QVERIFY(!table->currentIndex().isValid());
    QVERIFY(!table->selectionModel()->hasSelection());
    QCOMPARE(table->verticalScrollBar()->value(), 0);
    QCOMPARE(table->horizontalScrollBar()->value(), 0);

    // So the time-series export asks for a row instead of taking another fall's.
    ModalDriver driver;
    window->outputDatas();
    QCOMPARE(driver.messages(),
             QStringList{QStringLiteral("情報|結果テーブルの行を選択して下さい。")});
}

// Replaces the window with one on the Korvane.db in the folder, searches there and returns the
// messages followed by the IDs. An unexpected message therefore makes the comparison in the caller
// fail. The new window stays open, so a caller can go on reading its table, but references to the
// previous table are no longer valid.
QStringList tst_Search::idsFoundIn(const QString &folder, const SearchConditions &c)
{
    // One window at a time: each owns the default connection.
    window.reset();
    // The window finds its database through the current folder while it is being made. The shared
    // folder becomes current again right after, for the tests that use relative names.
    QDir::setCurrent(folder);
    window = std::make_unique<Korvane>();
    QDir::setCurrent(dir.path());
    ModalDriver driver;
    search(c);
    return driver.messages() + listedFallIds();
}

void tst_Search::textColumnsCompareAsNumbers_data()
{
    QTest::addColumn<SearchConditions>("conditions");
    QTest::addColumn<QString>("condition"); // the same, for the sqlite3 shell
    SearchConditions c = defaults();
    // Compared as texts, "120" would lie between "12" and "24" and fall 8 would slip in. As
    // numbers just falls 3, 4, 5 and 10 match, with 12, 18, 24 and 12.5.
    c.ageMin = "12";
    c.ageMax = "24";
    QTest::newRow("age 12 to 24") << c << "CAST(月齢 AS REAL) BETWEEN 12 AND 24";
    c = defaults();
    // As a text "85" sorts after "100", so a text comparison would wrongly list fall 3.
    c.heightMin = "100";
    QTest::newRow("height from 100") << c << "CAST(身長 AS REAL) >= 100";
    c = defaults();
    c.weightMax = "10";
    QTest::newRow("weight up to 10") << c << "CAST(体重 AS REAL) <= 10";
    c = defaults();
    c.ageMax = "12";
    QTest::newRow("age up to 12") << c << "CAST(月齢 AS REAL) <= 12";
    c = defaults();
    c.ageMin = "9";
    c.heightMax = "100";
    c.weightMin = "-2";
    QTest::newRow("three fields")
        << c
        << "CAST(月齢 AS REAL) >= 9 AND CAST(身長 AS REAL) <= 100 AND CAST(体重 AS REAL) >= -2";
    c = defaults();
    c.heightMin = "99.9";
    // The panel gets the bound as "1e2" and the shell as 100. Falls 4 and 5, with 99.9 and 100,
    // meet the range.
    c.heightMax = "1e2";
    QTest::newRow("height 99.9 to 1e2") << c << "CAST(身長 AS REAL) BETWEEN 99.9 AND 100";
}

void tst_Search::textColumnsCompareAsNumbers()
{
    QFETCH(SearchConditions, conditions);
    QFETCH(QString, condition);
    // The expected IDs come from SQLite's own CAST, which also reads ' 12', '1e2' and '+9.5' as
    // numbers. That works because each cell here is a number; for other texts CAST gives 0 or the
    // leading digits, so the tests on odd cells do not use it.
    const QStringList expected =
        shellFallIds(textFolder.filePath(QStringLiteral("Korvane.db")), condition);
    // Two empty lists would agree without showing anything.
    QVERIFY(!expected.isEmpty());
    QCOMPARE(idsFoundIn(textFolder.path(), conditions), expected);
    // The typed table holds the same numbers, so the list taken from the text table has to fit it
    // too.
    QCOMPARE(idsFoundIn(typedFolder.path(), conditions), expected);
}

void tst_Search::cellsThatAreNoNumbersMeetNoRange_data()
{
    QTest::addColumn<SearchConditions>("conditions");
    QTest::addColumn<QStringList>("fallIds");
    // Ages: 1 "abc", 2 "", 3 NULL, 4 "12abc", 5 "0x10", 6 the number 5, 7 "inf" (infinite, as
    // the charts read it). The first five are missing values, as in the charts.
    SearchConditions c = defaults();
    c.ageMax = "5";
    QTest::newRow("up to 5") << c << QStringList{"6"};
    c = defaults();
    // Catches a reading that turns texts into zero, as CAST does with "abc" and the empty text.
    c.ageMin = "0";
    c.ageMax = "0";
    QTest::newRow("exactly 0") << c << QStringList{};
    c = defaults();
    // Would also list fall 4 if "12abc" were read as 12.
    c.ageMin = "1";
    QTest::newRow("from 1") << c << QStringList{"6", "7"};
    c = defaults();
    // Even a bound this low does not bring in the missing values, so they are left out as such and
    // not treated as very small numbers.
    c.ageMin = "-1e300";
    QTest::newRow("from -1e300") << c << QStringList{"6", "7"};
    c = defaults();
    c.ageMax = "-1";
    QTest::newRow("up to -1") << c << QStringList{};
    QTest::newRow("no range") << defaults() << QStringList{"1", "2", "3", "4", "5", "6", "7"};
}

void tst_Search::cellsThatAreNoNumbersMeetNoRange()
{
    QFETCH(SearchConditions, conditions);
    QFETCH(QStringList, fallIds);
    QCOMPARE(idsFoundIn(textOddFolder.path(), conditions), fallIds);
    QCOMPARE(idsFoundIn(typedOddFolder.path(), conditions), fallIds);
}

void tst_Search::rangesReadCellsAsTheChartsDo_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("lower");
    QTest::addColumn<QString>("upper");
    // Passes the folders as pointers, because a QTemporaryDir cannot be copied.
    for (const auto &[name, folder] :
         {std::pair("typed", &typedSpellingFolder), std::pair("text", &textSpellingFolder)}) {
        // An empty string leaves that side open. The range from -1e300 to 1e300 admits finite
        // numbers but shuts out the infinities, 12 to 12 is aimed at the spellings " 12 " and
        // "12", and -3 to -2 at the cell -2.5.
        const std::pair<const char *, const char *> ranges[]{
            {"1", ""}, {"", "5"}, {"0", "0"}, {"-1e300", "1e300"}, {"12", "12"}, {"-3", "-2"}};
        for (const auto &[lower, upper] : ranges)
            QTest::addRow("%s, %s to %s", name, lower, upper) << folder->path() << lower << upper;
    }
}

void tst_Search::rangesReadCellsAsTheChartsDo()
{
    QFETCH(QString, folder);
    QFETCH(QString, lower);
    QFETCH(QString, upper);
    // Called for its side effect: it opens the folder and lists all records, whose cells are then
    // read below. The returned IDs are not needed.
    idsFoundIn(folder, defaults());
    // The records whose age, as the charts read the cell the table shows, lies in the range;
    // a missing value (an empty cell, a text that is no number) meets no range, and a cell that
    // is not a number ("nan") meets none either.
    const QTableView &table = *KorvaneAccess(*window).tableWidget();
    QStringList expected;
    for (int row = 0; row < tableRows(table); ++row) {
        const QString cell = cellText(table, row, 11);
        // Empty for a missing value, which is skipped. "No number at all" is thus kept apart from
        // a NaN, which does get through to the comparison.
        const std::optional<double> age = cellNumber(cell);
        if (!age)
            continue;
        // A comparison with NaN is false, so such a cell fails on whichever bound is set, and each
        // range in the data sets at least one.
        if ((lower.isEmpty() || *age >= lower.toDouble()) &&
            (upper.isEmpty() || *age <= upper.toDouble()))
            expected.append(cellText(table, row, 0));
    }
    SearchConditions c = defaults();
    c.ageMin = lower;
    c.ageMax = upper;
    // Destroys the window that table refers to, so the expected list has to be complete by now and
    // table must not be used afterwards.
    QCOMPARE(idsFoundIn(folder, c), expected);
}

void tst_Search::categoryFindsEveryCellShowingIt_data()
{
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QStringList>("updates");
    // What the landing part of fall 1 has to show after the updates. In the UTF-8 row this is
    // U+0080, which fall 2 shows as well from different bytes, so choosing that text has to list
    // falls 1, 2 and 5.
    QTest::addColumn<QString>("firstPart");
    // Texts that are not valid UTF-8, two byte strings that show the same text, and valid ones.
    QTest::newRow("UTF-8")
        << "UTF-8"
        << QStringList{"UPDATE Korvane SET 着地部位 = CAST(X'80' AS TEXT) WHERE fall_id IN (1, 5)",
                       "UPDATE Korvane SET 着地部位 = CAST(X'C280' AS TEXT) WHERE fall_id = 2",
                       "UPDATE Korvane SET 着地部位 = CAST(X'FF' AS TEXT) WHERE fall_id = 3",
                       "UPDATE Korvane SET 着地部位 = CAST(X'FE41' AS TEXT) WHERE fall_id = 4",
                       "UPDATE Korvane SET 着地部位 = CAST(X'E9A0' AS TEXT) WHERE fall_id = 6",
                       "UPDATE Korvane SET 着地部位 = CAST(X'C3A9' AS TEXT) WHERE fall_id = 7",
                       "UPDATE Korvane SET 直前行動 = X'C3A9' WHERE fall_id = 8"}
        << QString(QChar(0x80));
    // A database that keeps its texts in UTF-16: a lone surrogate, and the blob beside a text.
    QTest::newRow("UTF-16")
        << "UTF-16le"
        << QStringList{"UPDATE Korvane SET 着地部位 = CAST(X'00D8' AS TEXT) WHERE fall_id IN (1, "
                       "5)",
                       "UPDATE Korvane SET 着地部位 = CAST(X'E900' AS TEXT) WHERE fall_id = 2",
                       "UPDATE Korvane SET 直前行動 = X'C3A9' WHERE fall_id = 8",
                       "UPDATE Korvane SET 直前行動 = 'é' WHERE fall_id = 9"}
        << QString(QChar(0xD800));
}

void tst_Search::categoryFindsEveryCellShowingIt()
{
    QFETCH(QString, encoding);
    QFETCH(QStringList, updates);
    QFETCH(QString, firstPart);
    QList<FallRecord> records;
    for (int id = 1; id <= 9; ++id)
        records.append(record(id, 12, "f", 100, 10, QStringLiteral("頭部"), "r", "l"));
    // The previous data row left a database in another encoding, and the encoding of an existing
    // one cannot be changed.
    QFile::remove("bytes.db");
    // SQLite takes the encoding only while the database is still empty. Creating a table right
    // away fixes it before writeFallDatabase() adds the records.
    QVERIFY(runOnDatabase("bytes.db", {QStringLiteral("PRAGMA encoding = '%1'").arg(encoding),
                                       "CREATE TABLE other (x)"}));
    QVERIFY(writeFallDatabase("bytes.db", records));
    // The special cells are set through SQL because a QString in a FallRecord could not carry such
    // raw bytes.
    QVERIFY(runOnDatabase("bytes.db", updates));
    window.reset(); // one window at a time holds the connection
    window = std::make_unique<Korvane>(nullptr, Qt::WindowFlags(), QStringLiteral("bytes.db"));
    const KorvaneAccess internals(*window);
    const QTableView &table = *internals.tableWidget();
    QCOMPARE(cellText(table, 0, 2), firstPart);
    // For columns 2 and 3, maps each displayed text to the falls showing it, in row order. It is
    // filled before the first search, while the table still lists all nine falls, and then serves
    // as the expected result.
    std::map<QString, QStringList> shownIn[2];
    for (int row = 0; row < tableRows(table); ++row)
        for (const int column : {2, 3})
            shownIn[column - 2][cellText(table, row, column)].append(cellText(table, row, 0));
    for (const int column : {2, 3}) {
        QComboBox *combo =
            column == 2 ? internals.landingPartCombo() : internals.precedingActionCombo();
        const std::map<QString, QStringList> &shown = shownIn[column - 2];
        // One entry is the unspecified choice; the rest must be one per distinct text. Cells with
        // different bytes but the same display therefore share an entry.
        QCOMPARE(combo->count() - 1, int(shown.size()));
        for (const auto &[text, ids] : shown) {
            SearchConditions c = defaults();
            (column == 2 ? c.landingPart : c.precedingAction) = text;
            search(c);
            // Names the text and the column on failure, since one data row runs through many
            // searches.
            QVERIFY2(listedFallIds() == ids,
                     qPrintable(QStringLiteral("%1 in column %2").arg(text).arg(column)));
        }
    }
}

// Creates the QApplication that the widgets need. The moc output is included after it because a
// class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(tst_Search)
#include "tst_search.moc"
