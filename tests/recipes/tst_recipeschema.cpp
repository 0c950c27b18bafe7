/*
 * Holds the recipe schema and readRecipe() to the same verdict on the same texts, so that the two
 * do not drift apart. Both must accept the written recipes and both must refuse the malformed
 * ones. The schema is judged by a Python process started for each row, whose exit code carries the
 * answer. The build has to define KORVANE_RECIPE_SCHEMA as a string literal with the path of the
 * schema.
 */
#include "recipecases.h"
#include "recipes/recipe.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Whether the schema accepts the JSON text, by Debian's python3-jsonschema (draft 2020-12).
bool schemaAccepts(const QByteArray &json)
{
    // The script exits with 0 for a valid document and 3 for one that is invalid or not JSON. An
    // uncaught Python error, such as a missing module or a broken schema, exits with 1, so it
    // cannot pass for a refusal.
    QProcess python;
    python.start(
        QStringLiteral("python3"),
        {QStringLiteral("-c"),
         QStringLiteral("import json, sys, jsonschema\n"
                        "schema = json.load(open(sys.argv[1], encoding='utf-8'))\n"
                        "jsonschema.Draft202012Validator.check_schema(schema)\n"
                        "try:\n"
                        "    document = json.loads(sys.stdin.buffer.read())\n"
                        "except ValueError:\n"
                        "    sys.exit(3)\n"
                        "valid = jsonschema.Draft202012Validator(schema).is_valid(document)\n"
                        "sys.exit(0 if valid else 3)\n"),
         QStringLiteral(KORVANE_RECIPE_SCHEMA)});
    python.write(json);
    // The script reads its input to the end, so without this it would wait until the timeout.
    python.closeWriteChannel();
    if (!python.waitForFinished(60000) || python.exitStatus() != QProcess::NormalExit)
        qFatal("python3 did not run: %s", qPrintable(python.errorString()));
    // qFatal() ends the whole run: with a broken setup, a verdict on any row would mean nothing.
    if (python.exitCode() != 0 && python.exitCode() != 3)
        qFatal("python3-jsonschema failed: %s", python.readAllStandardError().constData());
    return python.exitCode() == 0;
}

} // namespace

class TestRecipeSchema : public QObject
{
    Q_OBJECT

private slots:
    void acceptsWrittenRecipes_data();
    void acceptsWrittenRecipes();
    void refusesMalformedRecipes_data();
    void refusesMalformedRecipes();
};

void TestRecipeSchema::acceptsWrittenRecipes_data()
{
    QTest::addColumn<QByteArray>("json");
    const QList<Recipe> recipes = wellFormedRecipes();
    for (int i = 0; i < recipes.size(); ++i)
        QTest::addRow("recipe %d", i) << recipeJson(recipes[i]);
    // The recipes above hold these fields as text, so this row adds plain JSON numbers, which the
    // reader accepts as well.
    QTest::newRow("numbers in fields")
        << QByteArray(R"({"version": 1, "database": "d.db", "search": {"age": {"min": 6}},)"
                      R"( "graph": {"velocity": {"binWidth": 0.05}}})");
}

void TestRecipeSchema::acceptsWrittenRecipes()
{
    QFETCH(QByteArray, json);
    QVERIFY(readRecipe(json).recipe);
    QVERIFY(schemaAccepts(json));
}

void TestRecipeSchema::refusesMalformedRecipes_data()
{
    QTest::addColumn<QByteArray>("json");
    // The expected key is left out because the schema check answers just yes or no.
    for (const MalformedRecipe &c : malformedRecipes())
        QTest::newRow(c.name) << c.json;
}

void TestRecipeSchema::refusesMalformedRecipes()
{
    QFETCH(QByteArray, json);
    QVERIFY(!readRecipe(json).recipe);
    QVERIFY(!schemaAccepts(json));
}

QTEST_APPLESS_MAIN(TestRecipeSchema)
#include "tst_recipeschema.moc"
