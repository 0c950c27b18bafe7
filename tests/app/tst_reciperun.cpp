// Recipes run without a window (korvane --run), saved from the window's menus and opened in it.
#include "app/commandline.h"
#include "app/mainwindowkeeper.h"
#include "app/startup.h"
#include "distributions/statisticswindow.h"
#include "export/timeseriescsv.h"
#include "exportfixture.h"
#include "korvaneaccess.h"
#include "modaldriver.h"
#include "popupmenu.h"
#include "programrun.h"
#include "tablecells.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QTableView>
#include <QtTest>

#ifdef Q_OS_WIN
// The Windows build's --run does not end under Wine once it has searched.
#define SKIP_SEARCHING_RUN_ON_WINDOWS()                                                            \
    QSKIP("korvane --run of the Windows build does not end under Wine once it has searched")
#else
// Empty here, so the test simply goes on. The skip has to be a macro: QSKIP returns from the
// function it is written in, and from a helper function it would not leave the test.
#define SKIP_SEARCHING_RUN_ON_WINDOWS()
#endif

namespace {

// Eight falls of subjects 1 to 8, aged 6 to 20 months, landing on the head or the buttocks.
QList<FallRecord> fixtureRecords()
{
    // The expected values of the tests are worked out from these formulas, so changing one changes
    // which subjects a condition lists. The age 4 + 2 * i gives 6 for subject 1 and 20 for subject
    // 8, so a minimum of 14 lists subjects 5 to 8. Odd subjects land on the head, even ones on the
    // buttocks. Each measure moves steadily with i and has no equal values, which leaves a sort by
    // it just one right order.
    QList<FallRecord> records;
    for (int i = 1; i <= 8; ++i) {
        FallRecord record;
        record.fallId = i;
        record.subjectId = i;
        record.ageInMonths = 4 + 2 * i;
        record.landingPart = i % 2 ? QStringLiteral("頭部") : QStringLiteral("臀部");
        record.verticalVelocity = -1.0 - 0.1 * i;
        record.resultantVelocity = 1.0 + 0.15 * i;
        record.verticalAcceleration = -100.0 - 7.0 * i;
        record.resultantAcceleration = 120.0 + 9.0 * i;
        record.bodyAxisAngle = 30.0 + 4.0 * i;
        record.headAngle = 50.0 + 3.0 * i;
        records.append(record);
    }
    return records;
}

// The seven time-series tables of subject 1's first fall; the other falls have none.
QStringList recordingStatements()
{
    // The table names come from the same patterns as the list of time-series files, for subject 1
    // and fall 1. Each table gets two samples, at 0.0 and 0.01.
    QStringList statements;
    for (const TimeSeriesFile &file : timeSeriesFiles()) {
        const QString table = timeSeriesTableName(file.tablePattern, 1, 1);
        statements
            << QStringLiteral("CREATE TABLE \"%1\" (t REAL, v REAL)").arg(table)
            << QStringLiteral("INSERT INTO \"%1\" VALUES (0.0, 1.5), (0.01, 1.25)").arg(table);
    }
    return statements;
}

// A recipe of the database (Qt's path, which needs no escape in JSON) and the keys of rest.
QByteArray recipeText(const QByteArray &rest,
                      const QString &database = QStringLiteral("Korvane.db"))
{
    // The separating comma is written only when there is a rest, so an empty rest still gives
    // valid JSON: {"version": 1, "database": "Korvane.db"}. The rest is pasted in as it stands, so
    // it must be a list of complete keys without the outer braces.
    return "{\"version\": 1, \"database\": \"" + database.toUtf8() + '"' +
           (rest.isEmpty() ? QByteArray() : ", " + rest) + '}';
}

// The recipes follow --run in the order given. Tests that name a recipe by its bare file name pass
// the folder it lies in; those with a full path pass an empty folder.
ProgramRun runRecipes(const QStringList &recipes, const QString &folder)
{
    return runProgram(programUnderTest(), QStringList{QStringLiteral("--run")} + recipes, folder);
}

// The program's own lines on standard error (Qt's notes about the platform left aside).
QStringList faultLines(const ProgramRun &run)
{
    // An empty result means that the program reported no fault of its own, whatever else was
    // written to standard error.
    QStringList lines;
    for (const QString &line : run.standardError.split(u'\n', Qt::SkipEmptyParts))
        if (line.startsWith(QStringLiteral("korvane:")))
            lines.append(line);
    return lines;
}

// Folders are listed as well as files, so a run that leaves only an empty folder behind is
// noticed. The paths are relative to the folder, and they are sorted because the iterator promises
// no order.
QStringList filesBelow(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(folder).relativeFilePath(it.next()));
    files.sort();
    return files;
}

// The texts of the menu that the widget's right-click opens, after choosing the entry choose.
QStringList openMenu(QWidget &window, QWidget *area, const QString &choose)
{
    // The handler is set up before the signal is emitted, and it fills entries by reference, so
    // the menu has to be dealt with before the emit returns. All texts are collected before
    // anything is triggered, so the chosen action cannot change the list. If no entry has the text
    // of choose, nothing is triggered and the texts are still returned.
    QStringList entries;
    actOnNextPopupMenu(window, [&](QMenu &menu) {
        for (QAction *action : menu.actions())
            entries.append(action->text());
        for (QAction *action : menu.actions())
            if (action->text() == choose)
                action->trigger();
    });
    emit area->customContextMenuRequested(QPoint(30, 30));
    return entries;
}

} // namespace

// Most of these tests start the program as a process of its own and judge it by its exit code, its
// output and the files it leaves. The database in data is made once and then shared, so a test
// either names it by its full path or copies it into a folder of its own. The tests that save a
// recipe from the window's menus use a separate WindowFixture.
class tst_RecipeRun : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void recipeMakesItsFiles_data();
    void recipeMakesItsFiles();
    void faultGivesOneLineAndNoFile_data();
    void faultGivesOneLineAndNoFile();
    void everyRecipeRunsAndOneFaultFailsTheRun();
    void savedRecipeRemakesTheChartMenusFiles();
    void savedRecipeRemakesTheTableMenusFile();
    void openedRecipeSetsTheWindow();

private:
    QTemporaryDir data;
};

void tst_RecipeRun::initTestCase()
{
    // Runs once, before the first test. The helper answers with a text, and anything but an empty
    // one fails here and is shown in the comparison.
    QVERIFY(data.isValid());
    QCOMPARE(createFixtureDatabase(data.path(), fixtureRecords(), recordingStatements()),
             QString());
}

void tst_RecipeRun::recipeMakesItsFiles_data()
{
    // The column files holds what must lie below the folder besides the recipe, folders included.
    // The column printed holds what the program must name on standard output, in the order of the
    // outputs. The two can differ: the histogram row prints st.csv before d.csv, and the
    // time-series row prints only its folder.
    QTest::addColumn<QByteArray>("recipe");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("printed");
    // The folder out does not exist before the run, so the program has to create it.
    QTest::newRow("a chart's PNG")
        << recipeText(R"("outputs": [{"type": "chart", "chart": "velocity", "file": "out/v.png"}])")
        << QStringList{"out", "out/v.png"} << QStringList{"out/v.png"};
    // The minimum age of 8 leaves out subject 1, who is 6 months old.
    QTest::newRow("pictures by suffix, a situation chart among them")
        << recipeText(R"("search": {"age": {"min": 8}}, "outputs": [)"
                      R"({"type": "chart", "chart": "angle", "file": "a.pdf"},)"
                      R"({"type": "chart", "chart": "acceleration", "file": "c.svg"},)"
                      R"({"type": "chart", "chart": "landingPart", "file": "s.png"}])")
        << QStringList{"a.pdf", "c.svg", "s.png"} << QStringList{"a.pdf", "c.svg", "s.png"};
    // The pin keeps subjects 5 to 8, aged 14 to 20, while the search itself has no condition and
    // lists all eight.
    QTest::newRow("histogram statistics and distribution beside a pin")
        << recipeText(R"("graph": {"kind": "histogram", "series": "resultantOrHead",)"
                      R"( "angle": {"binWidth": 5}}, "pin": {"age": {"min": 14}},)"
                      R"( "outputs": [{"type": "statistics", "chart": "angle", "file": "st.csv"},)"
                      R"({"type": "distribution", "chart": "angle", "file": "d.csv"}])")
        << QStringList{"d.csv", "st.csv"} << QStringList{"st.csv", "d.csv"};
    QTest::newRow("sorted table")
        << recipeText(
               R"("search": {"landingPart": "頭部"}, "outputs": [{"type": "table", "file": "t.csv",)"
               R"( "sortColumn": "月齢", "order": "descending"}])")
        << QStringList{"t.csv"} << QStringList{"t.csv"};
    // The list starts with the folder itself because filesBelow reports folders too.
    QStringList series{"ts"};
    for (const TimeSeriesFile &file : timeSeriesFiles())
        series.append(QStringLiteral("ts/") + file.fileName);
    series.sort();
    QTest::newRow("a fall's time series")
        << recipeText(
               R"("outputs": [{"type": "timeSeries", "subjectId": 1, "fallNumber": 1, "folder": "ts"}])")
        << series << QStringList{"ts"};
}

void tst_RecipeRun::recipeMakesItsFiles()
{
    SKIP_SEARCHING_RUN_ON_WINDOWS();
    QFETCH(QByteArray, recipe);
    QFETCH(QStringList, files);
    QFETCH(QStringList, printed);
    QTemporaryDir study;
    // The rows name the database as plain Korvane.db. Its quoted name is replaced by the full path
    // of the shared one, so the study folder holds nothing but the recipe and what the run makes.
    const QByteArray database = "\"" + data.filePath(QStringLiteral("Korvane.db")).toUtf8() + '"';
    QVERIFY(writeFile(study.filePath(QStringLiteral("r.recipe.json")),
                      recipe.replace("\"Korvane.db\"", database)));
    const ProgramRun run = runRecipes({QStringLiteral("r.recipe.json")}, study.path());
    // The fault lines are compared before the exit code, so a failing run shows the program's own
    // words and not just a number.
    QVERIFY(run.finished);
    QCOMPARE(faultLines(run), QStringList());
    QCOMPARE(run.exitCode, 0);
    QStringList all = QStringList{"r.recipe.json"} + files;
    all.sort();
    QCOMPARE(filesBelow(study.path()), all);
    // One line per output, in the recipe's order.
    QStringList lines;
    // The program has to print full paths with the platform's separators, although the recipe
    // gives them relative and with slashes.
    for (const QString &file : printed)
        lines.append(QDir::toNativeSeparators(study.filePath(file)));
    QCOMPARE(run.standardOutput.split(u'\n', Qt::SkipEmptyParts), lines);
    // Folders such as out and ts, and files that no branch names, are checked only for being
    // there.
    for (const QString &file : files) {
        const QByteArray bytes = fileBytes(study.filePath(file));
        if (file.endsWith(QStringLiteral(".png")))
            QVERIFY(!QImage::fromData(bytes).isNull());
        else if (file.endsWith(QStringLiteral(".pdf")))
            QVERIFY(bytes.startsWith("%PDF-"));
        else if (file.endsWith(QStringLiteral(".svg")))
            QVERIFY(bytes.contains("<svg"));
        else if (file == QStringLiteral("t.csv")) {
            // The head landings (odd subjects), oldest first.
            const QStringList rows = systemFileText(bytes).split(u'\n', Qt::SkipEmptyParts);
            // A header and four falls. The head landings are subjects 1, 3, 5 and 7, aged 6, 10,
            // 14 and 18, so descending age puts subject 7 in the first row and subject 1 in the
            // last. A row starts with the fall's ID and the subject's ID, which are equal in this
            // fixture.
            QCOMPARE(rows.size(), 5);
            QVERIFY2(rows[1].startsWith(QStringLiteral("7,7,頭部")), qPrintable(rows[1]));
            QVERIFY2(rows[4].startsWith(QStringLiteral("1,1,頭部")), qPrintable(rows[4]));
        } else if (file == QStringLiteral("st.csv")) {
            // The pinned listing's column beside the current one.
            QVERIFY2(systemFileText(bytes).contains(QStringLiteral("固定: 月齢 14～")),
                     qPrintable(systemFileText(bytes)));
        }
    }
}

void tst_RecipeRun::faultGivesOneLineAndNoFile_data()
{
    // The column said lists texts that must all occur in the one fault line. For a fault in an
    // output they start with its index, counted from 0, and its file or folder in parentheses.
    QTest::addColumn<QByteArray>("recipe");
    QTest::addColumn<QStringList>("said");
    QTest::newRow("missing database")
        << QByteArray(R"({"version": 1, "database": "elsewhere/Korvane.db", "outputs": [)"
                      R"({"type": "table", "file": "t.csv"}]})")
        << QStringList{"database", "does not exist"};
    QTest::newRow("unknown key") << recipeText(R"("colour": "red")")
                                 << QStringList{"colour", "unknown key"};
    QTest::newRow("condition the panel refuses")
        << recipeText(R"("search": {"age": {"min": "six"}}, "outputs": [)"
                      R"({"type": "table", "file": "t.csv"}])")
        << QStringList{"search", "月齢には数値を入力して下さい。"};
    // The wrong choice stands in the pin, yet the line is expected to contain the word search, as
    // for a fault in the search conditions.
    QTest::newRow("choice the panel does not offer")
        << recipeText(R"("pin": {"landingPart": "尻尾"}, "outputs": [)"
                      R"({"type": "table", "file": "t.csv"}])")
        << QStringList{"search", "着地部位に「尻尾」という選択肢はありません。"};
    // Only subject 1 has time-series tables. The folder ts must not be left behind either.
    QTest::newRow("fall without recordings")
        << recipeText(R"("outputs": [{"type": "timeSeries", "subjectId": 2, "fallNumber": 1,)"
                      R"( "folder": "ts"}])")
        << QStringList{"outputs[0] (ts)", "個人ID 2、転倒回数 1 の時間変化データがありません。"};
    // The name taken is that of a folder the test creates before the run, so no file can be
    // written there.
    QTest::newRow("a folder in a picture's place")
        << recipeText(R"("outputs": [{"type": "chart", "chart": "angle", "file": "taken"}])")
        << QStringList{"outputs[0] (taken)", "画像ファイルを作成できません"};
    QTest::newRow("a folder in a CSV file's place")
        << recipeText(R"("outputs": [{"type": "statistics", "chart": "angle", "file": "taken"}])")
        << QStringList{"outputs[0] (taken)"};
    QTest::newRow("a picture of another format")
        << recipeText(R"("outputs": [{"type": "chart", "chart": "angle", "file": "a.gif"}])")
        << QStringList{"outputs[0] (a.gif)", "画像ファイルを作成できません"};
    QTest::newRow("unknown sort column")
        << recipeText(R"("outputs": [{"type": "table", "file": "t.csv", "sortColumn": "年齢"}])")
        << QStringList{"outputs[0] (t.csv)", "結果テーブルに列「年齢」はありません。"};
    // The oldest subject is 20 months old, so a minimum of 99 lists nobody.
    QTest::newRow("no listed records")
        << recipeText(R"("search": {"age": {"min": 99}}, "outputs": [)"
                      R"({"type": "statistics", "chart": "velocity", "file": "s.csv"}])")
        << QStringList{"outputs[0] (s.csv)", "検索結果のレコードがありません。"};
}

// Compares the folder's contents before and after the run, so that a partly written output counts
// as a failure. The tags named in the condition must match the row names of the data function: a
// row renamed there alone would be skipped on Windows.
void tst_RecipeRun::faultGivesOneLineAndNoFile()
{
    // The faults found before the search.
    if (!QStringList{"missing database", "unknown key", "condition the panel refuses",
                     "choice the panel does not offer"}
             .contains(QLatin1String(QTest::currentDataTag())))
        SKIP_SEARCHING_RUN_ON_WINDOWS();
    QFETCH(QByteArray, recipe);
    QFETCH(QStringList, said);
    QTemporaryDir study;
    // Created before the folder is listed, so it belongs to the contents that must stay the same.
    QVERIFY(QDir(study.path()).mkdir(QStringLiteral("taken")));
    // The recipes name the database without a path, so a copy is put beside them.
    QVERIFY(QFile::copy(data.filePath(QStringLiteral("Korvane.db")),
                        study.filePath(QStringLiteral("Korvane.db"))));
    QVERIFY(writeFile(study.filePath(QStringLiteral("r.recipe.json")), recipe));
    const QStringList before = filesBelow(study.path());
    const ProgramRun run = runRecipes({QStringLiteral("r.recipe.json")}, study.path());
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 1);
    const QStringList lines = faultLines(run);
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines[0].contains(QStringLiteral("r.recipe.json")), qPrintable(lines[0]));
    for (const QString &words : said)
        QVERIFY2(lines[0].contains(words), qPrintable(lines[0]));
    // A run that fails must not print the path of an output it did not make.
    QCOMPARE(run.standardOutput, QString());
    QCOMPARE(filesBelow(study.path()), before);
}

void tst_RecipeRun::everyRecipeRunsAndOneFaultFailsTheRun()
{
    SKIP_SEARCHING_RUN_ON_WINDOWS();
    QTemporaryDir study;
    QVERIFY(QFile::copy(data.filePath(QStringLiteral("Korvane.db")),
                        study.filePath(QStringLiteral("Korvane.db"))));
    // The text then holds the key version twice, first 1 and then 2, and the recipe has to be
    // refused.
    QVERIFY(writeFile(study.filePath(QStringLiteral("bad.recipe.json")),
                      recipeText(R"("version": 2)")));
    QVERIFY(writeFile(study.filePath(QStringLiteral("good.recipe.json")),
                      recipeText(R"("outputs": [{"type": "table", "file": "t.csv"}])")));
    // The bad recipe comes first, so t.csv can appear only if the run carries on after a fault.
    // The exit code still has to be 1.
    const ProgramRun run = runRecipes(
        {QStringLiteral("bad.recipe.json"), QStringLiteral("good.recipe.json")}, study.path());
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(faultLines(run).size(), 1);
    QVERIFY(QFile::exists(study.filePath(QStringLiteral("t.csv"))));
}

void tst_RecipeRun::savedRecipeRemakesTheChartMenusFiles()
{
    SKIP_SEARCHING_RUN_ON_WINDOWS();
    // The files made by hand from the menus are the reference: the same state is saved as a
    // recipe, the program runs it, and its files are compared with them. The references below
    // point into this fixture, which must therefore outlive them.
    WindowFixture fixture;
    QCOMPARE(fixture.open(fixtureRecords(), recordingStatements()), QString());
    Korvane &window = *fixture.window;
    const KorvaneAccess internals(window);
    // A pinned listing, then the search shown beside it, histograms of the head angle.
    internals.ageMinEdit()->setText(QStringLiteral("14"));
    // The pin takes the listing of the moment, so this search has to come before it and the new
    // ages after it. The pinned listing holds subjects 5 to 8; the second search, for 8 to 18
    // months, lists subjects 2 to 7.
    QVERIFY(internals.search());
    openMenu(window, internals.angleChartArea(), QStringLiteral("比較用に固定"));
    // Has to come before the click on the axis box, which is disabled in the cumulative state and
    // would ignore it.
    internals.histogramCheck()->click();
    internals.resultantOrHeadCheck()->click();
    internals.angleStepEdit()->setText(QStringLiteral("4"));
    internals.ageMinEdit()->setText(QStringLiteral("8"));
    internals.ageMaxEdit()->setText(QStringLiteral("18"));
    QVERIFY(internals.search());

    QTemporaryDir target;
    const QString menuPicture = target.filePath(QStringLiteral("menu.png"));
    const QString menuStatistics = target.filePath(QStringLiteral("menu.csv"));
    {
        // The driver answers the file dialog with this path. Each driver lives in a block of its
        // own, so its answers and messages belong to one step only.
        ModalDriver driver({menuPicture});
        openMenu(window, internals.angleChartArea(), QStringLiteral("画像として保存..."));
        QCOMPARE(driver.messages(), QStringList());
    }
    openMenu(window, internals.angleChartArea(), QStringLiteral("統計量を表示"));
    // The window is looked up only after this wait, when the statistics are there to be saved.
    QVERIFY(internals.waitForStatistics());
    const QList<StatisticsWindow *> statistics = window.findChildren<StatisticsWindow *>();
    QCOMPARE(statistics.size(), 1);
    {
        ModalDriver driver({menuStatistics});
        statistics.first()->saveButton()->click();
        QCOMPARE(driver.messages(), QStringList());
    }
    QStringList entries;
    {
        // The suffix is added to the name chosen.
        ModalDriver driver({target.filePath(QStringLiteral("figure 1"))});
        entries =
            openMenu(window, internals.angleChartArea(), QStringLiteral("レシピとして保存..."));
        QCOMPARE(driver.messages(), QStringList());
    }
    // A separator has an empty text, so the recipe entry must be the last one with a separator
    // right above it.
    QCOMPARE(entries.mid(entries.size() - 2), QStringList({"", "レシピとして保存..."}));
    const QString recipe = target.filePath(QStringLiteral("figure 1.recipe.json"));
    QVERIFY(QFile::exists(recipe));
    // The recipe has a full path and no folder is given, so the outputs are expected beside the
    // recipe, named after it: figure 1.png and figure 1.statistics.csv.
    const ProgramRun run = runRecipes({recipe}, QString());
    QCOMPARE(faultLines(run), QStringList());
    QCOMPARE(run.exitCode, 0);
    const QImage remade(target.filePath(QStringLiteral("figure 1.png")));
    QVERIFY(!remade.isNull());
    // Compares the pixels, not the bytes of the files. The statistics below must agree byte for
    // byte.
    QVERIFY(remade == QImage(menuPicture));
    QCOMPARE(fileBytes(target.filePath(QStringLiteral("figure 1.statistics.csv"))),
             fileBytes(menuStatistics));
}

void tst_RecipeRun::savedRecipeRemakesTheTableMenusFile()
{
    SKIP_SEARCHING_RUN_ON_WINDOWS();
    WindowFixture fixture;
    QCOMPARE(fixture.open(fixtureRecords(), recordingStatements()), QString());
    Korvane &window = *fixture.window;
    const KorvaneAccess internals(window);
    // Leaves the four even subjects in the table.
    internals.landingPartCombo()->setCurrentText(QStringLiteral("臀部"));
    QVERIFY(internals.search());
    QTableView *table = internals.tableWidget();
    // The body-axis angle, descending.
    table->horizontalHeader()->setSortIndicator(9, Qt::DescendingOrder);
    // The export must not start before the sort is done, or the menu's file could hold the rows in
    // their former order. Column 9 counts from 0; by 30 + 4 * i its values run from 62 for subject
    // 8 down to 38 for subject 2.
    QVERIFY(waitForSort(*table));
    QTemporaryDir target;
    const QString menuTable = target.filePath(QStringLiteral("menu.csv"));
    {
        // Two dialogs follow, and the answers stand in the same order as the menu choices: first
        // the table's file, then the recipe.
        ModalDriver driver({menuTable, target.filePath(QStringLiteral("table.recipe.json"))});
        openMenu(window, table, QStringLiteral("テーブルデータ出力"));
        openMenu(window, table, QStringLiteral("レシピとして保存..."));
        QCOMPARE(driver.messages(), QStringList());
    }
    const QByteArray recipe = fileBytes(target.filePath(QStringLiteral("table.recipe.json")));
    QVERIFY2(recipe.contains("\"order\": \"descending\""), recipe.constData());
    const ProgramRun run =
        runRecipes({target.filePath(QStringLiteral("table.recipe.json"))}, QString());
    QCOMPARE(faultLines(run), QStringList());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(fileBytes(target.filePath(QStringLiteral("table.csv"))), fileBytes(menuTable));
}

void tst_RecipeRun::openedRecipeSetsTheWindow()
{
    // Opens the recipe in a window of this process and not with --run, so this test is not skipped
    // on Windows. The recipe lies in a subfolder and names the shared database by its full path.
    QTemporaryDir study;
    QVERIFY(QDir(study.path()).mkdir(QStringLiteral("recipes")));
    const QString path = study.filePath(QStringLiteral("recipes/open.recipe.json"));
    QVERIFY(writeFile(path, recipeText(R"("search": {"age": {"max": 12}, "landingPart": "頭部"},)"
                                       R"( "graph": {"kind": "histogram",)"
                                       R"( "velocity": {"binWidth": 0.2}},)"
                                       R"( "pin": {"age": {"min": 16}})",
                                       data.filePath(QStringLiteral("Korvane.db")))));
    // As on a real command line, the first item is the program's name.
    StartRequest request = parseCommandLine(QStringList{QStringLiteral("korvane"), path});
    QCOMPARE(request.outcome, StartRequest::Outcome::Open);
    QVERIFY(request.recipe);
    // The returned request replaces the parsed one, and the window is opened with the database and
    // recipe of that result.
    request = enterRequestedFolder(request);
    MainWindowKeeper windows;
    // Checked before window() is dereferenced in the next step.
    QVERIFY(windows.open(request.database, request.recipe));
    const KorvaneAccess internals(*windows.window());
    QCOMPARE(internals.ageMaxEdit()->text(), QStringLiteral("12"));
    QCOMPARE(internals.landingPartCombo()->currentText(), QStringLiteral("頭部"));
    QVERIFY(internals.histogramCheck()->isChecked());
    QCOMPARE(internals.velocityStepEdit()->text(), QStringLiteral("0.2"));
    // Ages 6, 10 of the head landings; the pin holds ages 16, 18, 20.
    QCOMPARE(internals.rowCount(), 2);
    QVERIFY(internals.hasPinnedListing());
    windows.window()->close();
}

QTEST_MAIN(tst_RecipeRun)
#include "tst_reciperun.moc"
