/*
 * Tests the writer of the demo database, both by calling writeDemoDatabase and by running the
 * make_demo_db program. initTestCase writes one database of 800 falls and reads it into demo,
 * which the tests of counts and distributions then share without changing it. The other tests
 * write files of their own and compare bytes, table texts, exit codes or what is left in the
 * folder. Databases are read back through Qt's SQLite driver into plain lists, on which the
 * statistics helpers work.
 */
#include "tools/demodatabase.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <csignal>

namespace {

// A file that cannot be opened gives the same empty array as an empty file, so callers must rule
// that out before comparing two results.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The main table's columns by position, as the program reads them.
struct DemoColumns
{
    // The same index in each list belongs to the same record, which the comparison of vertical
    // parts with resultants relies on.
    QList<QList<double>> numbers;             // positions 5 to 10
    QList<QMap<QString, int>> categoryCounts; // positions 2 to 4
    int records = 0;
    int seriesTables = 0;
};

// A database that does not open leaves the counts at zero and the lists empty but still sized, so
// indexing by column stays valid.
DemoColumns readDemo(const QString &path)
{
    DemoColumns columns;
    columns.numbers.resize(6);
    columns.categoryCounts.resize(3);
    const QString connection = QStringLiteral("demo-check");
    {
        // The inner block ends the life of db and query before removeDatabase is called; Qt
        // requires that no connection object or query is still in use by then.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery query(db);
            query.exec(QStringLiteral("SELECT * FROM Korvane"));
            while (query.next()) {
                for (int c = 0; c < 3; ++c)
                    ++columns.categoryCounts[c][query.value(2 + c).toString()];
                for (int c = 0; c < 6; ++c)
                    columns.numbers[c].append(query.value(5 + c).toDouble());
                ++columns.records;
            }
            // An underscore in LIKE matches any character, so both are escaped to be taken
            // literally. Only the vel_z_ tables are counted, one for each fall with series; tables
            // such as vel_1_1 stay out.
            query.exec(
                QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name LIKE 'vel\\_z\\_%' "
                               "ESCAPE '\\'"));
            if (query.next())
                columns.seriesTables = query.value(0).toInt();
        }
    }
    QSqlDatabase::removeDatabase(connection);
    return columns;
}

// Every row of a table, one line each, fields separated by tabs.
QString tableText(const QString &path, const QString &table)
{
    QString text;
    const QString connection = QStringLiteral("demo-table");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery query(db);
            // SQL cannot bind a table name as a parameter, so it is joined into the statement;
            // callers pass fixed names.
            query.exec(QStringLiteral("SELECT * FROM ") + table);
            while (query.next()) {
                QStringList fields;
                for (int i = 0; i < query.record().count(); ++i)
                    fields.append(query.value(i).toString());
                text += fields.join(u'\t') + u'\n';
            }
        }
    }
    QSqlDatabase::removeDatabase(connection);
    return text;
}

QString mainTableText(const QString &path)
{
    return tableText(path, QStringLiteral("Korvane"));
}

// Third central moment divided by the second to the power 1.5: zero for a symmetric spread,
// positive for a long tail to the right. For 0, 0, 3 the mean is 1 and both moments are 2, which
// gives about 0.71. The list must not be empty, nor its values all equal, or the division is by
// zero.
double skewness(const QList<double> &values)
{
    double mean = 0.0;
    for (double v : values)
        mean += v;
    mean /= values.size();
    double second = 0.0, third = 0.0;
    for (double v : values) {
        second += (v - mean) * (v - mean);
        third += (v - mean) * (v - mean) * (v - mean);
    }
    second /= values.size();
    third /= values.size();
    return third / std::pow(second, 1.5);
}

// The share of values in the middle third of their range: about 1/3 for uniform noise.
double middleThirdShare(const QList<double> &values)
{
    // Gives iterators that are dereferenced below, so the list must not be empty.
    const auto [lowest, highest] = std::minmax_element(values.begin(), values.end());
    // Plain values: a lambda may not capture structured bindings in C++17.
    const double low = *lowest;
    const double high = *highest;
    const double third = (high - low) / 3.0;
    const auto inMiddle = std::count_if(values.begin(), values.end(), [=](double v) {
        // Both bounds count as inside: for the whole numbers 0 to 9 the third is 3, so 3, 4, 5 and
        // 6 are counted and the share is 0.4.
        return v >= low + third && v <= high - third;
    });
    return double(inMiddle) / values.size();
}

// Drops the signs, because the vertical parts are negative: their long tail would otherwise lie to
// the left and turn the skewness negative.
QList<double> magnitudes(const QList<double> &values)
{
    QList<double> sizes;
    for (double v : values)
        sizes.append(std::abs(v));
    return sizes;
}

} // namespace

class tst_DemoDatabase : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sameOptionsGiveTheSameBytes();
    void mainTableDoesNotDependOnSeries();
    void optionsAreKept();
    void resultantsExceedTheirVerticalParts();
    void speedsAreBellShapedAndAccelerationsSkewed();
    void anglesSpreadOverTheirRange_data();
    void anglesSpreadOverTheirRange();
    void categoriesOccurUnequallyOften_data();
    void categoriesOccurUnequallyOften();
    void stoppedWritingLeavesNothing();
    void programSeriesOption_data();
    void programSeriesOption();
    void programReportsProgressOnLongRuns();
    void interruptedProgramRemovesItsPartialFile_data();
    void interruptedProgramRemovesItsPartialFile();

private:
    QString path(const QString &name) const { return QDir(dir.path()).filePath(name); }

    // Shared by the tests that call path(), so each must choose file names that no other test
    // uses. The folder is removed with the test object.
    QTemporaryDir dir;
    DemoColumns demo;
};

void tst_DemoDatabase::initTestCase()
{
    QVERIFY(dir.isValid());
    DemoDatabaseOptions options;
    // optionsAreKept expects these numbers of records and series again, so change them together.
    options.records = 800;
    options.seriesFalls = 3;
    options.samples = 10;
    options.path = path("Korvane.db");
    QCOMPARE(writeDemoDatabase(options), QString());
    demo = readDemo(options.path);
}

void tst_DemoDatabase::sameOptionsGiveTheSameBytes()
{
    DemoDatabaseOptions options;
    options.records = 200;
    options.seriesFalls = 4;
    options.samples = 20;
    options.path = path("first.db");
    QCOMPARE(writeDemoDatabase(options), QString());
    options.path = path("second.db");
    QCOMPARE(writeDemoDatabase(options), QString());
    // Only the seed and the path differ from the second file, so a difference in bytes comes from
    // the seed.
    options.seed += 1;
    options.path = path("other seed.db");
    QCOMPARE(writeDemoDatabase(options), QString());

    const QByteArray first = fileBytes(path("first.db"));
    // Without this, two unreadable files would count as equal.
    QVERIFY(!first.isEmpty());
    QVERIFY(first == fileBytes(path("second.db")));
    QVERIFY(first != fileBytes(path("other seed.db")));
}

void tst_DemoDatabase::mainTableDoesNotDependOnSeries()
{
    DemoDatabaseOptions options;
    options.records = 150;
    options.samples = 10;
    QStringList mainTables;
    // The first pass compares its text with itself; the later ones compare theirs with that of the
    // database written with series 0.
    for (const int series : {0, 1, 40, -1}) {
        options.seriesFalls = series;
        options.path = path(QStringLiteral("series %1.db").arg(series));
        QCOMPARE(writeDemoDatabase(options), QString());
        mainTables.append(mainTableText(options.path));
        // One line per record, which also rules out that two empty texts are found equal.
        QCOMPARE(mainTables.last().count(u'\n'), 150);
        QVERIFY2(mainTables.last() == mainTables.first(), qPrintable(options.path));
    }
    // The series themselves are the same for a fall whichever others get theirs.
    QCOMPARE(tableText(path("series 1.db"), QStringLiteral("vel_1_1")),
             tableText(path("series -1.db"), QStringLiteral("vel_1_1")));
}

void tst_DemoDatabase::optionsAreKept()
{
    QCOMPARE(demo.records, 800);
    QCOMPARE(demo.seriesTables, 3);
}

void tst_DemoDatabase::resultantsExceedTheirVerticalParts()
{
    // Each pair is a vertical part and the resultant after it: columns 0 and 1, then 2 and 3.
    for (int pair : {0, 2}) {
        const QList<double> &vertical = demo.numbers[pair];
        const QList<double> &resultant = demo.numbers[pair + 1];
        int strictlyLarger = 0;
        for (int i = 0; i < vertical.size(); ++i) {
            QVERIFY2(vertical[i] < 0.0, qPrintable(QString::number(vertical[i])));
            // A resultant is the root of the summed squares, so it cannot be smaller than the size
            // of one part: -3 with a horizontal 4 gives 5, and with 0 gives 3.
            QVERIFY2(resultant[i] >= -vertical[i], qPrintable(QStringLiteral("record %1: %2 < |%3|")
                                                                  .arg(i + 1)
                                                                  .arg(resultant[i])
                                                                  .arg(vertical[i])));
            // The comparison adds 1 when true; of 800 records more than 720 must pass it.
            strictlyLarger += resultant[i] > -vertical[i];
        }
        // The horizontal part is not always nil.
        QVERIFY(strictlyLarger > vertical.size() * 0.9);
    }
}

void tst_DemoDatabase::speedsAreBellShapedAndAccelerationsSkewed()
{
    for (int column : {0, 1}) {
        const QList<double> speeds = magnitudes(demo.numbers[column]);
        // Uniform noise would give about a third, so more than half means that the values gather
        // around the middle.
        QVERIFY2(middleThirdShare(speeds) > 0.5, qPrintable(QString::number(column)));
        QVERIFY(std::abs(skewness(speeds)) < 1.0);
    }
    for (int column : {2, 3}) {
        const QList<double> accelerations = magnitudes(demo.numbers[column]);
        // A clear tail to the right is wanted here: many small values and few large ones, which
        // also leaves less than half in the middle third.
        QVERIFY2(skewness(accelerations) > 0.8,
                 qPrintable(QString::number(skewness(accelerations))));
        QVERIFY(middleThirdShare(accelerations) < 0.5);
    }
}

void tst_DemoDatabase::anglesSpreadOverTheirRange_data()
{
    QTest::addColumn<int>("column");
    QTest::newRow("body axis") << 4;
    QTest::newRow("head") << 5;
}

void tst_DemoDatabase::anglesSpreadOverTheirRange()
{
    QFETCH(int, column);
    const QList<double> &angles = demo.numbers[column];
    QList<int> perTwentyDegrees(9);
    for (double angle : angles) {
        QVERIFY(angle >= 0.0 && angle <= 180.0);
        // 180 divided by 20 is 9, one past the last bin, so exactly 180 joins the bin from 160.
        // The range check above keeps the index from going below zero.
        ++perTwentyDegrees[std::min(8, int(angle / 20.0))];
    }
    for (int bin = 1; bin < 8; ++bin)
        QVERIFY2(perTwentyDegrees[bin] > 0, qPrintable(QString::number(bin)));
    // The two end bins are checked together, since one of them may be empty.
    QVERIFY(perTwentyDegrees[0] + perTwentyDegrees[8] > 0);
    // Not uniform: some twenty degrees hold far more falls than others.
    const auto [fewest, most] =
        std::minmax_element(perTwentyDegrees.begin() + 1, perTwentyDegrees.end() - 1);
    QVERIFY(*most > 2 * *fewest);
}

void tst_DemoDatabase::categoriesOccurUnequallyOften_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("kinds");
    QTest::newRow("landing part") << 0 << 10;
    QTest::newRow("preceding action") << 1 << 10;
    QTest::newRow("cause") << 2 << 9;
}

void tst_DemoDatabase::categoriesOccurUnequallyOften()
{
    QFETCH(int, category);
    QFETCH(int, kinds);
    // A copy, because entries are erased from it while demo serves the other rows and tests.
    QMap<QString, int> counts = demo.categoryCounts[category];
    // The few records that exercise odd texts are not part of the shape.
    for (auto it = counts.begin(); it != counts.end();) {
        if (it.value() <= 1)
            it = counts.erase(it);
        else
            ++it;
    }
    // Also makes sure that the list is not empty before its smallest and largest counts are read.
    QCOMPARE(counts.size(), kinds);
    const QList<int> sizes = counts.values();
    const auto [fewest, most] = std::minmax_element(sizes.begin(), sizes.end());
    // With a rarest kind of 20 records, the most frequent must have at least 100.
    QVERIFY2(*most >= 5 * *fewest, qPrintable(QStringLiteral("%1 / %2").arg(*most).arg(*fewest)));
}

void tst_DemoDatabase::stoppedWritingLeavesNothing()
{
    QTemporaryDir folder;
    DemoDatabaseOptions options;
    options.records = 50;
    options.samples = 2;
    options.path = QDir(folder.path()).filePath("Korvane.db");
    QList<int> reported;
    const QString error = writeDemoDatabase(options, [&reported](int falls) {
        reported.append(falls);
        // Returning false asks the writer to stop, which happens at the twentieth fall of 50.
        return falls < 20;
    });
    QCOMPARE(error, demoDatabaseStopped());
    // Twenty reports ending in 20 show that the callback ran once per fall and not again after it
    // had refused.
    QCOMPARE(reported.size(), 20);
    QCOMPARE(reported.last(), 20);
    // Neither the database nor a partial file may remain.
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

namespace {

QString demoProgram()
{
    // Looks in the folder of the test binary only, so a program of that name elsewhere on the path
    // is not taken. The result is empty when none is found.
    return QStandardPaths::findExecutable("make_demo_db", {QCoreApplication::applicationDirPath()});
}

} // namespace

void tst_DemoDatabase::programSeriesOption_data()
{
    QTest::addColumn<QString>("series");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<int>("seriesTables");
    // "all" must give every one of the 12 records its series. In the rows with exit code 2 the
    // table count is not looked at.
    QTest::newRow("all") << "all" << 0 << 12;
    QTest::newRow("a count") << "5" << 0 << 5;
    QTest::newRow("none") << "0" << 0 << 0;
    QTest::newRow("negative") << "-1" << 2 << 0;
    QTest::newRow("a word") << "some" << 2 << 0;
}

void tst_DemoDatabase::programSeriesOption()
{
    QFETCH(QString, series);
    QFETCH(int, exitCode);
    QFETCH(int, seriesTables);
    QTemporaryDir folder;
    const QString output = QDir(folder.path()).filePath("Korvane.db");
    QProcess program;
    program.start(demoProgram(),
                  {"--records", "12", "--samples", "1", "--series", series, "--output", output});
    QVERIFY(program.waitForFinished());
    QCOMPARE(program.exitCode(), exitCode);
    // A refused option must not leave an output file, and an accepted one must.
    QCOMPARE(QFile::exists(output), exitCode == 0);
    if (exitCode == 0)
        QCOMPARE(readDemo(output).seriesTables, seriesTables);
    else
        QVERIFY(program.readAllStandardError().contains("series must be"));
}

void tst_DemoDatabase::programReportsProgressOnLongRuns()
{
    QTemporaryDir folder;
    QProcess program;
    program.start(demoProgram(), {"--records", "20000", "--series", "0", "--output",
                                  QDir(folder.path()).filePath("long.db")});
    QVERIFY(program.waitForFinished());
    QCOMPARE(program.exitCode(), 0);
    // Half of the 20000 falls is reported on standard error; leaving out the series keeps this
    // long run light.
    QVERIFY(program.readAllStandardError().contains("make_demo_db: 10000 of 20000 falls written"));
    program.start(demoProgram(), {"--records", "30", "--series", "0", "--output",
                                  QDir(folder.path()).filePath("short.db")});
    QVERIFY(program.waitForFinished());
    QCOMPARE(program.exitCode(), 0);
    // A run of 30 falls must stay silent on standard error.
    QCOMPARE(program.readAllStandardError(), QByteArray());
}

void tst_DemoDatabase::interruptedProgramRemovesItsPartialFile_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGINT (Ctrl+C)") << int(SIGINT);
    QTest::newRow("SIGTERM") << int(SIGTERM);
}

void tst_DemoDatabase::interruptedProgramRemovesItsPartialFile()
{
#ifdef Q_OS_WIN
    QSKIP("Windows has no signals to send another program");
#else
    QFETCH(int, signal);
    QTemporaryDir folder;
    QProcess program;
    // So many records that the program is still writing when the signal arrives.
    program.start(demoProgram(), {"--records", "100000000", "--series", "0", "--output",
                                  QDir(folder.path()).filePath("Korvane.db")});
    QVERIFY(program.waitForStarted());
    // waitForReadyRead watches the current read channel, which is standard output by default,
    // while progress goes to standard error.
    program.setReadChannel(QProcess::StandardError);
    // Once it reports progress, its partial file is well under way.
    QByteArray standardError;
    // Ends at the first progress line, after ten seconds without output, or when the program
    // exits. In the latter cases the check below can fail and then shows the text gathered.
    while (!standardError.contains("falls written") && program.waitForReadyRead(10000))
        standardError += program.readAllStandardError();
    QVERIFY2(QFile::exists(QDir(folder.path()).filePath("Korvane.db.part")),
             standardError.constData());
    QCOMPARE(::kill(program.processId(), signal), 0);
    QVERIFY(program.waitForFinished(10000));
    // It ends as the signal ends a program.
    QCOMPARE(program.exitStatus(), QProcess::CrashExit);
    QCOMPARE(program.exitCode(), signal);
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
#endif
}

QTEST_MAIN(tst_DemoDatabase)
#include "tst_demodatabase.moc"
