/*
 * Tests the recipe reader and writer against each other and against fixed texts, then the helpers
 * for paths and file names. Recipes from the shared cases are written to JSON and must read back
 * equal, and the malformed ones must yield no recipe but a key and a reason. Smaller tests fix how
 * numbers become text and which defaults fill missing parts. It runs without an application
 * object.
 */
#include "recipecases.h"
#include "recipes/recipe.h"

#include <QDir>
#include <QtTest>

// Qt Test finds the private slots by name: a slot ending in _data fills the table, then the slot
// without that ending runs once per row. The moc file is included at the end because a Q_OBJECT
// class is defined in this source file.
class TestRecipe : public QObject
{
    Q_OBJECT

private slots:
    void writtenRecipeReadsBack_data();
    void writtenRecipeReadsBack();
    void writingIsStable();
    void numbersReadAsFieldTexts();
    void missingPartsTakeDefaults();
    void malformedRecipeIsRefused_data();
    void malformedRecipeIsRefused();
    void pathsRelativeToRecipeFolder_data();
    void pathsRelativeToRecipeFolder();
    void recipeFileNames_data();
    void recipeFileNames();
};

void TestRecipe::writtenRecipeReadsBack_data()
{
    QTest::addColumn<int>("index");
    // Rows carry an index instead of the recipe, so the test body builds the list again and must
    // get the same recipes in the same order.
    for (int i = 0; i < wellFormedRecipes().size(); ++i)
        QTest::addRow("recipe %d", i) << i;
}

void TestRecipe::writtenRecipeReadsBack()
{
    QFETCH(int, index);
    const Recipe recipe = wellFormedRecipes().at(index);
    const RecipeRead read = readRecipe(recipeJson(recipe));
    // A failed check returns from the test, so the comparison below does not reach into an empty
    // optional.
    QVERIFY2(read.recipe, qPrintable(read.key + u' ' + read.reason));
    QVERIFY(*read.recipe == recipe);
}

void TestRecipe::writingIsStable()
{
    // Index 1 is the full recipe, the one whose landing part is looked for in the text below.
    const Recipe recipe = wellFormedRecipes().at(1);
    const QByteArray json = recipeJson(recipe);
    QCOMPARE(recipeJson(*readRecipe(json).recipe), json);
    // UTF-8 text, not escapes.
    QVERIFY(json.contains(QStringLiteral("\"landingPart\": \"頭部\"").toUtf8()));
    // Fixes the order of the keys in the output: database ahead of version.
    QVERIFY(json.indexOf("\"database\"") < json.indexOf("\"version\""));
}

void TestRecipe::numbersReadAsFieldTexts()
{
    // Numbers and strings are mixed on purpose, since both must end up as text. The number 6
    // becomes "6", and 0.1 must come out as "0.1", not with the long tail of digits of the nearest
    // double.
    const RecipeRead read = readRecipe(
        R"({"version": 1, "database": "d.db", "search": {"age": {"min": 6, "max": "12"},)"
        R"( "weight": {"max": 0.1}}, "graph": {"velocity": {"binWidth": 0.05,)"
        R"( "percentile": 95}}})");
    QVERIFY(read.recipe);
    QCOMPARE(read.recipe->search.ageMin, QStringLiteral("6"));
    QCOMPARE(read.recipe->search.ageMax, QStringLiteral("12"));
    QCOMPARE(read.recipe->search.weightMax, QStringLiteral("0.1"));
    QCOMPARE(read.recipe->graph.velocity.binWidth, QStringLiteral("0.05"));
    QCOMPARE(read.recipe->graph.velocity.percentile, QStringLiteral("95"));
}

void TestRecipe::missingPartsTakeDefaults()
{
    // The smallest valid recipe, as the malformed cases refuse a text that lacks either key. An
    // absent pin must stay empty and not turn into a set of default conditions.
    const RecipeRead read = readRecipe(R"({"version": 1, "database": "d.db"})");
    QVERIFY(read.recipe);
    QCOMPARE(read.recipe->database, QStringLiteral("d.db"));
    QVERIFY(read.recipe->search == RecipeConditions{});
    QVERIFY(!read.recipe->pin);
    QVERIFY(read.recipe->graph.kind == RecipeGraph::Kind::Cumulative);
    QVERIFY(read.recipe->outputs.empty());
}

void TestRecipe::malformedRecipeIsRefused_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("key");
    for (const MalformedRecipe &c : malformedRecipes())
        QTest::newRow(c.name) << c.json << c.key;
}

void TestRecipe::malformedRecipeIsRefused()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, key);
    const RecipeRead read = readRecipe(json);
    QVERIFY(!read.recipe);
    // For a text refused as a whole the expected key is a null QString, which compares equal to an
    // empty one.
    QCOMPARE(read.key, key);
    QVERIFY(!read.reason.isEmpty());
}

void TestRecipe::pathsRelativeToRecipeFolder_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("written");
    // Starting from the root path keeps the paths absolute on each platform, drive letter included
    // where there is one.
    const QString folder = QDir::rootPath() + QStringLiteral("study/recipes");
    QTest::newRow("in the folder") << folder + QStringLiteral("/v.png") << QStringLiteral("v.png");
    QTest::newRow("below it") << folder + QStringLiteral("/out/v.png")
                              << QStringLiteral("out/v.png");
    // A file outside the recipe folder keeps its absolute path and is not written as
    // "../Korvane.db".
    QTest::newRow("beside it") << QDir::rootPath() + QStringLiteral("study/Korvane.db")
                               << QDir::rootPath() + QStringLiteral("study/Korvane.db");
    // "..v.png" begins with two dots yet lies inside the folder, so testing for a leading ".."
    // alone would take it for a file outside.
    QTest::newRow("a name starting with dots")
        << folder + QStringLiteral("/..v.png") << QStringLiteral("..v.png");
}

void TestRecipe::pathsRelativeToRecipeFolder()
{
    QFETCH(QString, file);
    QFETCH(QString, written);
    // Must be the same folder as in the data function. The two helpers are checked as inverses:
    // writing the file gives the stored text, and resolving that text gives the file back.
    const QString folder = QDir::rootPath() + QStringLiteral("study/recipes");
    QCOMPARE(recipePathFor(folder, file), written);
    QCOMPARE(recipePathFrom(folder, written), file);
}

void TestRecipe::recipeFileNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("recipe");
    QTest::newRow("recipe") << QStringLiteral("a.recipe.json") << true;
    QTest::newRow("upper case") << QStringLiteral("A.RECIPE.JSON") << true;
    QTest::newRow("plain JSON") << QStringLiteral("a.json") << false;
    QTest::newRow("database") << QStringLiteral("Korvane.db") << false;
}

void TestRecipe::recipeFileNames()
{
    QFETCH(QString, name);
    QFETCH(bool, recipe);
    QCOMPARE(isRecipeFileName(name), recipe);
}

QTEST_APPLESS_MAIN(TestRecipe)
#include "tst_recipe.moc"
