/*
 * Checks what the copy key puts on the clipboard from the record table of a whole Korvane window.
 * One window on a three-record database in a temporary folder serves all tests, so each test sets
 * the selection it needs itself. Before each of them init() puts a known text on the clipboard, so
 * that an earlier copy cannot pass for a new one.
 */
#include "app/korvane.h"
#include "fixturedatabase.h"
#include "korvaneaccess.h"
#include "tablecells.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

// Cells from (top, left) to (bottom, right).
struct Block
{
    int top, left, bottom, right;
};

} // namespace

Q_DECLARE_METATYPE(QList<Block>)

class tst_TableCopy : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void copyKeyCopiesTheSelection_data();
    void copyKeyCopiesTheSelection();
    void withoutSelectionTheCurrentCellIsCopied();

private:
    // Declared before window and so destroyed after it: the folder outlives the database opened in
    // it.
    QTemporaryDir dir;
    std::unique_ptr<Korvane> window;
};

void tst_TableCopy::initTestCase()
{
    QVERIFY(dir.isValid());
    QList<FallRecord> records(3);
    for (int i = 0; i < records.size(); ++i) {
        records[i].fallId = i + 1;
        records[i].subjectId = 10 + i;
    }
    records[1].landingPart = QStringLiteral("手\t膝");
    records[2].landingPart = QStringLiteral("\"臀部\"");
    records[2].cause = QVariant(); // NULL
    QVERIFY(writeFallDatabase(dir.filePath(QStringLiteral("Korvane.db")), records));
    // The window is built without a path, so Korvane.db must lie in the working folder before the
    // constructor runs.
    QVERIFY(QDir::setCurrent(dir.path()));
    window = std::make_unique<Korvane>();
    QVERIFY(window->isDatabaseOpen());
}

void tst_TableCopy::init()
{
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
}

void tst_TableCopy::copyKeyCopiesTheSelection_data()
{
    QTest::addColumn<QList<Block>>("blocks");
    QTest::addColumn<QString>("copied");
    QTest::newRow("one cell: its text alone") << QList<Block>{{0, 2, 0, 2}} << "頭部";
    QTest::newRow("one cell holding a tab: unquoted") << QList<Block>{{1, 2, 1, 2}} << "手\t膝";
    QTest::newRow("block with header")
        << QList<Block>{{0, 0, 1, 1}} << "転倒ID\t個人ID\n1\t10\n2\t11\n";
    // A quoted cell doubles its inner quotes, which makes three at each end of 臀部. The NULL cause
    // leaves nothing after the last tab.
    QTest::newRow("tab, quotes and NULL quoted or empty")
        << QList<Block>{{1, 2, 2, 4}}
        << "着地部位\t直前行動\t転倒原因\n\"手\t膝\"\t歩行\tつまずき\n\"\"\"臀部\"\"\"\t歩行\t\n";
    // The copied grid is rows 0 and 2 by columns 0 and 17. Its two unselected corners stay empty,
    // giving "1, tab" and "tab, 1".
    QTest::newRow("apart cells: their rows and columns, the rest empty")
        << QList<Block>{{0, 0, 0, 0}, {2, 17, 2, 17}} << "転倒ID\t転倒回数\n1\t\n\t1\n";
    QTest::newRow("whole row")
        << QList<Block>{{0, 0, 0, 17}}
        << "転倒ID\t個人ID\t着地部位\t直前行動\t転倒原因\t鉛直方向速度\t合成速度\t"
           "鉛直方向加速度\t合成加速度\t体軸角度\t頭部角度\t月齢\t性別\t身長\t体重\t利き手\t"
           "利き足\t転倒回数\n"
           "1\t10\t頭部\t歩行\tつまずき\t-1.5\t2\t-120\t150\t45\t60\t24\tm\t85\t12\tr\tr\t1\n";
}

void tst_TableCopy::copyKeyCopiesTheSelection()
{
    QFETCH(QList<Block>, blocks);
    QFETCH(QString, copied);
    QTableView &table = *KorvaneAccess(*window).tableWidget();
    QItemSelection selection;
    for (const Block &block : blocks)
        selection.select(table.model()->index(block.top, block.left),
                         table.model()->index(block.bottom, block.right));
    table.selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    QTest::keySequence(&table, QKeySequence::Copy);
    QCOMPARE(QGuiApplication::clipboard()->text(), copied);
}

void tst_TableCopy::withoutSelectionTheCurrentCellIsCopied()
{
    QTableView &table = *KorvaneAccess(*window).tableWidget();
    table.selectionModel()->clearSelection();
    // NoUpdate moves the current cell without selecting it. Row 2 holds subject 10 + 2 = 12.
    table.selectionModel()->setCurrentIndex(table.model()->index(2, 1),
                                            QItemSelectionModel::NoUpdate);
    QTest::keySequence(&table, QKeySequence::Copy);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("12"));
}

QTEST_MAIN(tst_TableCopy)
#include "tst_tablecopy.moc"
