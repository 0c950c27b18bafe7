/*
 * Checks how the record table is sorted: first the model's own order for numbers, texts and empty
 * cells, then header clicks, selection, copying and sorts overtaken by other clicks or rows, and
 * last a new search in the whole window. The model tests get their rows from SQL literals run on
 * one in-memory SQLite connection, which is opened before the first test and removed after the
 * last. Column 0 holds each row's position in the database, so a list of the ids shown tells the
 * whole order.
 */
#include "app/korvane.h"
#include "exportfixture.h"
#include "korvaneaccess.h"
#include "localeguard.h"
#include "records/recordcolumns.h"
#include "records/recordtablemodel.h"
#include "records/recordtableview.h"
#include "records/tablecopy.h"
#include "tablecells.h"

#include <QAbstractItemModelTester>
#include <QClipboard>
#include <QCollator>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>
#include <algorithm>
#include <memory>

namespace {

// The name is the only link between initTestCase, which opens the connection, and fill, which
// looks it up for each query.
const QString connection = QStringLiteral("sort-fixture");

// The rows' positions in the database's order, 1 first, as column 0 shows them.
QList<int> shownIds(const RecordTableModel &records)
{
    QList<int> ids;
    for (int row = 0; row < records.rowCount(); ++row)
        ids.append(records.text(row, RecordColumn::FallId).toInt());
    return ids;
}

// Shows the rows in the view, on screen.
bool showTable(RecordTableView &view, RecordTableModel &records)
{
    // The view has to be on screen before a test clicks its header or grabs pixels from it, so
    // callers check the result before going on.
    view.setModel(&records);
    view.resize(900, 300);
    view.show();
    return QTest::qWaitForWindowExposed(&view);
}

// The ids as they stand when nothing is sorted: 1, 2, 3, 4 for four rows.
QList<int> databaseOrder(int rows)
{
    QList<int> ids;
    for (int id = 1; id <= rows; ++id)
        ids.append(id);
    return ids;
}

} // namespace

class tst_TableSort : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void order_data();
    void order();
    void databaseOrderAgain();
    void headerClicksCycle();
    void cellsStayOnTheirRecords();
    void copyReadsTheShownOrder();
    void sortShownInOneStep_data();
    void sortShownInOneStep();
    void rowsReplacedWhileSorting();
    void newSearchListsInDatabaseOrder();

private:
    // Fills records with one row per SQL literal: column 0 the row's position from 1, the given
    // column the literal, every other column empty.
    void fill(RecordTableModel &records, int column, const QStringList &literals);

    QTemporaryDir home;
    // Texts collate as in English, whatever the machine's locale.
    std::unique_ptr<LocaleGuard> locale;
};

void tst_TableSort::initTestCase()
{
    QVERIFY(home.isValid());
    // HOME leads to the temporary directory, so what is looked up or written through it stays
    // apart from the user's own files.
    qputenv("HOME", home.path().toLocal8Bit());
    // Set before order_data runs, because the collator built there takes the default locale.
    locale = std::make_unique<LocaleGuard>(QLocale(QLocale::English, QLocale::UnitedStates), "C");
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
    // An in-memory database lives only as long as its connection. No table is created in it: fill
    // selects straight from a VALUES list.
    db.setDatabaseName(QStringLiteral(":memory:"));
    QVERIFY2(db.open(), qPrintable(db.lastError().text()));
}

void tst_TableSort::cleanupTestCase()
{
    // The handle is a temporary that ends with this statement, so none is left when removeDatabase
    // drops the connection.
    QSqlDatabase::database(connection).close();
    QSqlDatabase::removeDatabase(connection);
    locale.reset();
}

void tst_TableSort::fill(RecordTableModel &records, int column, const QStringList &literals)
{
    // SQLite names the columns of a VALUES list column1 and column2. The literals 'b' and NULL
    // thus become SELECT column1, NULL, ..., column2, ... FROM (VALUES (1, 'b'), (2, NULL)), with
    // column2 standing at the position of the wanted column. At least one literal is needed, as an
    // empty VALUES list is not valid SQL.
    QStringList values;
    for (qsizetype i = 0; i < literals.size(); ++i)
        values.append(QStringLiteral("(%1, %2)").arg(i + 1).arg(literals[i]));
    QStringList selected;
    // Position 0 is tested first, so the row's number wins there: column has to be another one for
    // the literals to appear.
    for (int c = 0; c < RecordColumn::Count; ++c)
        selected.append(c == 0 ? "column1" : c == column ? "column2" : "NULL");
    QSqlQuery query(QSqlDatabase::database(connection));
    query.setForwardOnly(true);
    QVERIFY2(query.exec(QStringLiteral("SELECT %1 FROM (VALUES %2)")
                            .arg(selected.join(", "), values.join(", "))),
             qPrintable(query.lastError().text()));
    // Ensures that each literal became a row, since the expected orders are lists of row
    // positions.
    QCOMPARE(records.fill(query).rows, int(literals.size()));
}

void tst_TableSort::order_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QStringList>("literals");
    QTest::addColumn<QList<int>>("ascending");
    QTest::addColumn<QList<int>>("descending");

    // The expected lists hold positions from 1, not values. In the first row below, ascending
    // begins with 4 because the fourth literal, -2, is the smallest. Descending is not simply the
    // reverse: the two nines stay 2, 7 and the two zeros 5, 6 in both lists.
    const int number = RecordColumn::VerticalVelocity;
    const int category = RecordColumn::LandingPart;
    // Equal cells keep the database's order in both directions.
    QTest::newRow("integers and reals")
        << number << QStringList{"10", "9", "1.5", "-2", "0", "-0.0", "9"}
        << QList<int>{4, 5, 6, 3, 2, 7, 1} << QList<int>{1, 2, 7, 3, 5, 6, 4};
    // Texts that read as numbers sort by value, with a leading space or an exponent allowed: -3.5,
    // 2, 9, then 10 and 1e1, which are equal and stay in positions 1, 5.
    QTest::newRow("numbers held as texts")
        << category << QStringList{"'10'", "'9'", "' 2'", "'-3.5'", "'1e1'"}
        << QList<int>{4, 3, 2, 1, 5} << QList<int>{1, 5, 2, 3, 4};
    // The three spellings of zero are equal and keep the order 1, 3, 4. The text a ranks above the
    // numbers, so it comes last ascending and first descending.
    QTest::newRow("zero as text") << category << QStringList{"'0'", "'a'", "'-0'", "'0.0'", "'-1'"}
                                  << QList<int>{5, 1, 3, 4, 2} << QList<int>{2, 1, 3, 4, 5};
    // Code points would give C, a, a, b, ä.
    QTest::newRow("texts by collation")
        << category << QStringList{"'b'", "'a'", "'C'", "'ä'", "'a'"} << QList<int>{2, 5, 4, 1, 3}
        << QList<int>{3, 1, 4, 2, 5};
    // The numbers first, then the texts in the locale's collation, which places a digit before
    // or after a letter as the system's collation tables say (Wine's differ from ICU's).
    QList<int> textsInOrder{1, 3, 5};
    // Indexed by position less 1; the blanks at positions 2 and 4 stand for the numbers 2 and 10
    // and are not compared. The text 1,5 has a comma, so it counts as a text and not as a number.
    const QStringList texts{"x", "", "a", "", "1,5"};
    const QCollator collator;
    std::stable_sort(textsInOrder.begin(), textsInOrder.end(), [&](int a, int b) {
        return collator.compare(texts[a - 1], texts[b - 1]) < 0;
    });
    // No two of these five cells are equal, so here the descending order is the plain reverse.
    const QList<int> mixedAscending = QList<int>{2, 4} + textsInOrder;
    QTest::newRow("texts in a number column")
        << number << QStringList{"'x'", "2", "'a'", "10", "'1,5'"} << mixedAscending
        << QList<int>(mixedAscending.rbegin(), mixedAscending.rend());
    // NULL and the empty text both count as empty and come last in either direction, in database
    // order 1, 3, 5. Only the filled cells before them turn round, from 4, 2, 6 to 6, 2, 4.
    QTest::newRow("empty cells last")
        << number << QStringList{"NULL", "3", "''", "1", "NULL", "'a'"}
        << QList<int>{4, 2, 6, 1, 3, 5} << QList<int>{6, 2, 4, 1, 3, 5};
    QTest::newRow("empty texts last") << category << QStringList{"''", "'b'", "NULL", "'a'"}
                                      << QList<int>{4, 2, 1, 3} << QList<int>{2, 4, 1, 3};
    // SQLite reads 1e999 as infinity, being beyond the range of a double. The text -inf equals the
    // negative infinity of row 2, so the pair stays 2, 5 both ways, while nan sorts among the
    // texts, after positive infinity.
    QTest::newRow("infinities are numbers, nan a text")
        << number << QStringList{"1e999", "-1e999", "3", "'nan'", "'-inf'"}
        << QList<int>{2, 5, 3, 1, 4} << QList<int>{4, 1, 3, 2, 5};
    QTest::newRow("codes") << int(RecordColumn::Sex) << QStringList{"'m'", "'f'", "NULL", "'f'"}
                           << QList<int>{2, 4, 1, 3} << QList<int>{1, 2, 4, 3};
    QTest::newRow("one row") << number << QStringList{"1"} << QList<int>{1} << QList<int>{1};
}

void tst_TableSort::order()
{
    QFETCH(int, column);
    QFETCH(QStringList, literals);
    QFETCH(QList<int>, ascending);
    QFETCH(QList<int>, descending);
    RecordTableModel records;
    fill(records, column, literals);
    // From here on the tester checks the model's signals and indexes for consistency through each
    // of the sorts below.
    QAbstractItemModelTester tester(&records);

    records.sort(column, Qt::AscendingOrder);
    QCOMPARE(shownIds(records), ascending);
    records.sort(column, Qt::DescendingOrder);
    QCOMPARE(shownIds(records), descending);
    // The cells of a row stay together, and every read sees the shown order.
    for (int row = 0; row < records.rowCount(); ++row) {
        // descending holds the id expected in this shown row, and id - 1 is the place of its
        // literal.
        const int id = descending[row];
        QVERIFY(records.wholeNumber(row, RecordColumn::FallId) == id);
        QCOMPARE(records.number(row, RecordColumn::FallId), std::optional<double>(id));
        QCOMPARE(records.index(row, RecordColumn::FallId).data().toInt(), id);
        // A model of one row, filled with the same literal, gives the text to expect, so the test
        // need not know how the column formats its values.
        RecordTableModel unsorted;
        fill(unsorted, column, {literals[id - 1]});
        QCOMPARE(records.text(row, column), unsorted.text(0, column));
    }
    // The order does not hang on the order shown before.
    records.sort(column, Qt::AscendingOrder);
    QCOMPARE(shownIds(records), ascending);
}

void tst_TableSort::databaseOrderAgain()
{
    RecordTableModel records;
    fill(records, RecordColumn::VerticalVelocity, {"3", "1", "2"});
    QAbstractItemModelTester tester(&records);
    const std::vector<double> numbers = records.numbers(RecordColumn::VerticalVelocity).values;

    records.sort(RecordColumn::VerticalVelocity, Qt::DescendingOrder);
    QCOMPARE(shownIds(records), QList<int>({1, 3, 2}));
    // Shown row 1 holds id 3, which is row 2 of the database counted from 0.
    QCOMPARE(records.storedRow(1), 2);
    // The charts read the values in the database's order, whatever is shown.
    QVERIFY(records.numbers(RecordColumn::VerticalVelocity).values == numbers);
    // Column -1 stands for no sort and brings the database's order back.
    records.sort(-1);
    QCOMPARE(shownIds(records), databaseOrder(3));

    records.sort(RecordColumn::VerticalVelocity, Qt::AscendingOrder);
    QCOMPARE(shownIds(records), QList<int>({2, 3, 1}));
    // Refilled while sorted ascending: had that order been kept, the ids would read 4, 2, 1, 3.
    // The fourth row also lies beyond the three rows the old order covered.
    fill(records, RecordColumn::VerticalVelocity, {"5", "4", "6", "0"});
    QCOMPARE(shownIds(records), databaseOrder(4));
    QCOMPARE(records.storedRow(3), 3);
}

void tst_TableSort::headerClicksCycle()
{
    RecordTableModel records;
    fill(records, RecordColumn::LandingPart, {"'b'", "NULL", "'c'", "'a'"});
    RecordTableView view;
    QVERIFY(showTable(view, records));
    QHeaderView &header = *view.horizontalHeader();
    const int column = RecordColumn::LandingPart;
    // The rectangle covers only this column's header section, so the pictures compared below
    // differ by what that section draws.
    const QRect section(header.sectionViewportPosition(column), 0, header.sectionSize(column),
                        header.height());
    // Without the highlight of the column that the header's press selects.
    const auto sectionPixels = [&] {
        view.clearSelection();
        return header.viewport()->grab(section).toImage();
    };
    const QImage unsorted = sectionPixels();
    QCOMPARE(header.sortIndicatorSection(), -1);

    // The first click sorts ascending: a, b, c are ids 4, 1, 3, and the empty cell of id 2 comes
    // last.
    QVERIFY(sortByHeader(view, column));
    QCOMPARE(header.sortIndicatorSection(), column);
    QCOMPARE(header.sortIndicatorOrder(), Qt::AscendingOrder);
    QCOMPARE(cellText(view, 0, column), QStringLiteral("a"));
    QCOMPARE(shownIds(records), QList<int>({4, 1, 3, 2}));
    const QImage ascending = sectionPixels();
    QVERIFY(ascending != unsorted);

    QVERIFY(sortByHeader(view, column));
    QCOMPARE(header.sortIndicatorSection(), column);
    QCOMPARE(header.sortIndicatorOrder(), Qt::DescendingOrder);
    QCOMPARE(shownIds(records), QList<int>({3, 1, 4, 2}));
    const QImage descending = sectionPixels();
    QVERIFY(descending != ascending);
    QVERIFY(descending != unsorted);

    // The third click ends the cycle: the indicator goes, the rows return to the database's order
    // and the section looks as it did before the first click.
    QVERIFY(sortByHeader(view, column));
    QCOMPARE(header.sortIndicatorSection(), -1);
    QCOMPARE(shownIds(records), databaseOrder(4));
    QCOMPARE(sectionPixels(), unsorted);

    // Another column starts ascending again, whatever the last one was.
    QVERIFY(sortByHeader(view, column));
    // Two clicks leave this column descending, so the ascending order found next on the other
    // column cannot have been carried over by chance.
    QVERIFY(sortByHeader(view, column));
    QVERIFY(sortByHeader(view, RecordColumn::FallId));
    QCOMPARE(header.sortIndicatorSection(), int(RecordColumn::FallId));
    QCOMPARE(header.sortIndicatorOrder(), Qt::AscendingOrder);
    QCOMPARE(shownIds(records), databaseOrder(4));
    QVERIFY(sortByHeader(view, RecordColumn::FallId));
    QCOMPARE(shownIds(records), QList<int>({4, 3, 2, 1}));
}

void tst_TableSort::cellsStayOnTheirRecords()
{
    RecordTableModel records;
    fill(records, RecordColumn::VerticalVelocity, {"3", "1", "4", "2"});
    RecordTableView view;
    QVERIFY(showTable(view, records));
    QItemSelectionModel &selection = *view.selectionModel();

    // The current cell and a selected block keep their records.
    setCurrentCell(view, 2, 5);
    selection.select(QItemSelection(records.index(0, 0), records.index(1, 1)),
                     QItemSelectionModel::ClearAndSelect);
    // Ascending values 1, 2, 3, 4 belong to ids 2, 4, 1, 3. The current cell was on id 3 and so
    // moves from row 2 to row 3; the selected block covered ids 1 and 2, which now stand in rows 2
    // and 0, while rows 1 and 3 stay unselected.
    records.sort(RecordColumn::VerticalVelocity, Qt::AscendingOrder);
    QCOMPARE(shownIds(records), QList<int>({2, 4, 1, 3}));
    QCOMPARE(currentRow(view), 3);
    QCOMPARE(view.currentIndex().column(), 5);
    QVERIFY(selection.isSelected(records.index(2, 1)));
    QVERIFY(selection.isSelected(records.index(0, 0)));
    QVERIFY(!selection.isSelected(records.index(1, 0)));
    QVERIFY(!selection.isSelected(records.index(3, 0)));

    // The header's press selects its column, which stays whole.
    QVERIFY(sortByHeader(view, RecordColumn::VerticalVelocity));
    // The sort above went straight to the model and did not count as a click, so these two clicks
    // lead through ascending to descending.
    QVERIFY(sortByHeader(view, RecordColumn::VerticalVelocity));
    QCOMPARE(shownIds(records), QList<int>({3, 1, 4, 2}));
    QVERIFY(selection.isColumnSelected(RecordColumn::VerticalVelocity));
    // One column of four rows gives four cells, so nothing of the earlier block is still selected.
    QCOMPARE(selection.selectedIndexes().size(), 4);
    QVERIFY(sortByHeader(view, RecordColumn::VerticalVelocity));
    QCOMPARE(shownIds(records), databaseOrder(4));
    QVERIFY(selection.isColumnSelected(RecordColumn::VerticalVelocity));
    QCOMPARE(selection.selectedIndexes().size(), 4);
}

void tst_TableSort::copyReadsTheShownOrder()
{
    RecordTableModel records;
    fill(records, RecordColumn::LandingPart, {"'b'", "'c'", "'a'"});
    RecordTableView view;
    QVERIFY(showTable(view, records));
    QVERIFY(sortByHeader(view, RecordColumn::LandingPart));
    QVERIFY(sortByHeader(view, RecordColumn::LandingPart));
    // The block covers three rows and the columns 0 to 2. Below the first line the text lists c,
    // b, a with ids 2, 1, 3; the empty middle column leaves two tabs side by side.
    view.selectionModel()->select(QItemSelection(records.index(0, 0), records.index(2, 2)),
                                  QItemSelectionModel::ClearAndSelect);
    view.setFocus();
    QTest::keySequence(&view, QKeySequence::Copy);
    QCOMPARE(QGuiApplication::clipboard()->text(),
             QStringLiteral("1\t2\t3\n2\t\tc\n1\t\tb\n3\t\ta\n"));
}

void tst_TableSort::sortShownInOneStep_data()
{
    QTest::addColumn<int>("clicks");
    QTest::addColumn<QList<int>>("ids");
    QTest::addColumn<int>("indicator");
    QTest::newRow("one click") << 1 << QList<int>({2, 4, 1, 3})
                               << int(RecordColumn::VerticalVelocity);
    // The second click replaces the first's sort, which is never shown.
    QTest::newRow("two clicks") << 2 << QList<int>({3, 1, 4, 2})
                                << int(RecordColumn::VerticalVelocity);
    // Three clicks come back to no sort, so no order is awaited: the cursor stays an arrow and
    // layoutChanged is not emitted.
    QTest::newRow("three clicks") << 3 << databaseOrder(4) << -1;
}

void tst_TableSort::sortShownInOneStep()
{
    QFETCH(int, clicks);
    QFETCH(QList<int>, ids);
    QFETCH(int, indicator);
    RecordTableModel records;
    fill(records, RecordColumn::VerticalVelocity, {"3", "1", "4", "2"});
    RecordTableView view;
    QVERIFY(showTable(view, records));
    // Each layoutChanged is one reordering of the rows, so two quick clicks have to yield one
    // signal and not two.
    QSignalSpy reordered(&records, &QAbstractItemModel::layoutChanged);
    for (int click = 0; click < clicks; ++click)
        clickColumnHeader(view, RecordColumn::VerticalVelocity);
    // Until the order arrives the rows stay as they were, and the table shows it is busy.
    QCOMPARE(shownIds(records), databaseOrder(4));
    QCOMPARE(view.cursor().shape(), indicator < 0 ? Qt::ArrowCursor : Qt::BusyCursor);
    QVERIFY(waitForSort(view));
    QCOMPARE(shownIds(records), ids);
    QCOMPARE(view.horizontalHeader()->sortIndicatorSection(), indicator);
    QCOMPARE(reordered.size(), indicator < 0 ? 0 : 1);
    // Nothing more arrives later.
    QTest::qWait(50);
    QCOMPARE(shownIds(records), ids);
    QCOMPARE(reordered.size(), indicator < 0 ? 0 : 1);
}

void tst_TableSort::rowsReplacedWhileSorting()
{
    RecordTableModel records;
    fill(records, RecordColumn::VerticalVelocity, {"3", "1", "4", "2"});
    RecordTableView view;
    QVERIFY(showTable(view, records));
    clickColumnHeader(view, RecordColumn::VerticalVelocity);
    // Other rows listed before the order of the former arrives: they keep their own order.
    fill(records, RecordColumn::VerticalVelocity, {"9", "8", "7"});
    // The order of the former four rows names a fourth row that the new three do not have, so
    // applying it late would go wrong. The indicator has to be cleared as well.
    QVERIFY(waitForSort(view));
    QTest::qWait(50);
    QCOMPARE(shownIds(records), databaseOrder(3));
    QCOMPARE(view.horizontalHeader()->sortIndicatorSection(), -1);
    // And sort as ever.
    QVERIFY(sortByHeader(view, RecordColumn::VerticalVelocity));
    QCOMPARE(shownIds(records), QList<int>({3, 2, 1}));
}

void tst_TableSort::newSearchListsInDatabaseOrder()
{
    WindowFixture fixture;
    QList<FallRecord> records{blankFallRecord(1, 30, 1), blankFallRecord(2, 10, 1),
                              blankFallRecord(3, 20, 1)};
    records[0].landingPart = QStringLiteral("頭部");
    records[1].landingPart = QStringLiteral("臀部");
    records[2].landingPart = QStringLiteral("頭部");
    QCOMPARE(fixture.open(records), QString());
    const KorvaneAccess internals(*fixture.window);
    fixture.window->resize(1200, 800);
    fixture.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(fixture.window.get()));
    QTableView &table = *internals.tableWidget();
    internals.calculateSitu();
    const QList<int> landingPartCounts = internals.landingPartCounts();

    // Two clicks sort descending and put the falls in the order 1, 3, 2. This differs from the
    // database's order, so the check after the search can tell that the sort was dropped.
    QVERIFY(sortByHeader(table, RecordColumn::SubjectId));
    QVERIFY(sortByHeader(table, RecordColumn::SubjectId));
    QCOMPARE(cellText(table, 0, RecordColumn::FallId), QStringLiteral("1"));
    QCOMPARE(cellText(table, 1, RecordColumn::FallId), QStringLiteral("3"));
    QCOMPARE(table.horizontalHeader()->sortIndicatorSection(), int(RecordColumn::SubjectId));
    // The tally counts the same records in any order.
    internals.calculateSitu();
    QCOMPARE(internals.landingPartCounts(), landingPartCounts);

    QVERIFY(internals.search());
    QCOMPARE(table.horizontalHeader()->sortIndicatorSection(), -1);
    QCOMPARE(tableRows(table), 3);
    for (int row = 0; row < 3; ++row)
        QCOMPARE(cellText(table, row, RecordColumn::FallId), QString::number(row + 1));
}

QTEST_MAIN(tst_TableSort)
#include "tst_tablesort.moc"
