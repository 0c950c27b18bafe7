/*
 * Supplies the sample recipes that two test programs loop over: JSON texts that must be refused,
 * each paired with the key to be named, and Recipe values that must survive being written and read
 * back. The bad texts are raw JSON, while the good recipes are built as values and serialised by
 * the tests. The second and third good recipes start as copies of the first, so a change to the
 * plain one reaches them too. Tests also pick good recipes by index, so their order counts.
 */
#include "recipecases.h"

QList<MalformedRecipe> malformedRecipes()
{
    // Puts one fragment into an otherwise valid recipe, so that the fragment alone is the reason
    // for refusal. The fragment "pin": {"sex": 1} gives {"version": 1, "database": "Korvane.db",
    // "pin": {"sex": 1}}. It must not be empty, or the comma left before the brace would spoil the
    // JSON itself.
    const auto with = [](const char *rest) {
        return QByteArray(R"({"version": 1, "database": "Korvane.db", )") + rest + '}';
    };
    // Keys are paths from the top, joined by dots, with list entries counted from 0, as in
    // outputs[0].type. A missing key is named like a wrong one: no version and version 2 both
    // expect "version". The empty key goes with text that breaks off early and with valid JSON
    // whose top is not an object. Some keys are refused for their company: chart is fine in a
    // chart output but unknown in a table, and order needs a sortColumn.
    return {
        {"not JSON", "{\"version\": 1,", QString()},
        {"a list", "[1]", QString()},
        {"no version", R"({"database": "Korvane.db"})", QStringLiteral("version")},
        {"version 2", R"({"version": 2, "database": "Korvane.db"})", QStringLiteral("version")},
        {"version as text", R"({"version": "1", "database": "Korvane.db"})",
         QStringLiteral("version")},
        {"no database", R"({"version": 1})", QStringLiteral("database")},
        {"empty database", R"({"version": 1, "database": ""})", QStringLiteral("database")},
        {"unknown top key", with(R"("colour": "red")"), QStringLiteral("colour")},
        {"unknown condition", with(R"("search": {"age": {"min": 6}, "eyes": "blue"})"),
         QStringLiteral("search.eyes")},
        {"unknown range key", with(R"("search": {"age": {"from": 6}})"),
         QStringLiteral("search.age.from")},
        {"range of a list", with(R"("search": {"height": {"min": [1]}})"),
         QStringLiteral("search.height.min")},
        {"choice as number", with(R"("pin": {"sex": 1})"), QStringLiteral("pin.sex")},
        {"search as list", with(R"("search": [])"), QStringLiteral("search")},
        {"unknown graph kind", with(R"("graph": {"kind": "pie"})"), QStringLiteral("graph.kind")},
        {"series of a cumulative chart",
         with(R"("graph": {"kind": "cumulative", "series": "resultantOrHead"})"),
         QStringLiteral("graph.series")},
        {"unknown chart setting", with(R"("graph": {"angle": {"step": 1}})"),
         QStringLiteral("graph.angle.step")},
        {"outputs as object", with(R"("outputs": {})"), QStringLiteral("outputs")},
        {"output as text", with(R"("outputs": ["a.png"])"), QStringLiteral("outputs[0]")},
        {"output without type", with(R"("outputs": [{"file": "a.png"}])"),
         QStringLiteral("outputs[0].type")},
        {"unknown output type", with(R"("outputs": [{"type": "movie", "file": "a.mp4"}])"),
         QStringLiteral("outputs[0].type")},
        {"unknown chart",
         with(R"("outputs": [{"type": "chart", "chart": "height", "file": "a.png"}])"),
         QStringLiteral("outputs[0].chart")},
        {"statistics of a situation chart",
         with(R"("outputs": [{"type": "statistics", "chart": "cause", "file": "a.csv"}])"),
         QStringLiteral("outputs[0].chart")},
        {"chart without file", with(R"("outputs": [{"type": "chart", "chart": "angle"}])"),
         QStringLiteral("outputs[0].file")},
        {"unknown output key",
         with(R"("outputs": [{"type": "table", "file": "t.csv", "chart": "angle"}])"),
         QStringLiteral("outputs[0].chart")},
        {"order without column",
         with(R"("outputs": [{"type": "table", "file": "t.csv", "order": "descending"}])"),
         QStringLiteral("outputs[0].order")},
        {"empty sort column",
         with(R"("outputs": [{"type": "table", "file": "t.csv", "sortColumn": ""}])"),
         QStringLiteral("outputs[0].sortColumn")},
        {"unknown order",
         with(R"("outputs": [{"type": "table", "file": "t.csv", "sortColumn": "月齢",)"
              R"( "order": "up"}])"),
         QStringLiteral("outputs[0].order")},
        {"fall number not whole",
         with(R"("outputs": [{"type": "timeSeries", "subjectId": 1, "fallNumber": 1.5,)"
              R"( "folder": "f"}])"),
         QStringLiteral("outputs[0].fallNumber")},
        {"time series without folder",
         with(R"("outputs": [{"type": "timeSeries", "subjectId": 1, "fallNumber": 1}])"),
         QStringLiteral("outputs[0].folder")},
    };
}

QList<Recipe> wellFormedRecipes()
{
    // Index 0: conditions, graph kind and series stay at their defaults. Numbers are held as text,
    // so the chart settings are strings.
    Recipe plain;
    plain.database = QStringLiteral("Korvane.db");
    plain.graph.velocity = {QStringLiteral("0.1"), QStringLiteral("50")};
    plain.graph.acceleration = {QStringLiteral("0.1"), QStringLiteral("50")};
    plain.graph.angle = {QStringLiteral("0.1"), QStringLiteral("50")};

    Recipe full = plain;
    full.database = QStringLiteral("/data/studies/Korvane.db");
    // Filled by position, and every value is a QString, so a member added or moved in
    // RecipeConditions would shift the values after it without a compile error. The two empty
    // strings leave a bound open.
    full.search = {QStringLiteral("6"),
                   QStringLiteral("12"),
                   QStringLiteral("70"),
                   QString(),
                   QString(),
                   QStringLiteral("15.5"),
                   QStringLiteral("男"),
                   QStringLiteral("右"),
                   QStringLiteral("左"),
                   QStringLiteral("頭部"),
                   QStringLiteral("歩行"),
                   QStringLiteral("つまずき")};
    // The series goes with the histogram kind; the malformed cases hold that a cumulative chart
    // with this same series is refused.
    full.graph.kind = RecipeGraph::Kind::Histogram;
    full.graph.series = RecipeGraph::Series::ResultantOrHead;
    // pin is optional and must be given a value before a condition can be set through it.
    full.pin = RecipeConditions{};
    full.pin->ageMin = QStringLiteral("13");
    RecipeOutput chart;
    chart.type = RecipeOutput::Type::Chart;
    chart.chart = QStringLiteral("precedingAction");
    chart.path = QStringLiteral("figures/action.svg");
    RecipeOutput statistics;
    statistics.type = RecipeOutput::Type::Statistics;
    statistics.chart = QStringLiteral("angle");
    statistics.path = QStringLiteral("angle statistics.csv");
    // Copied to keep the chart name "angle"; the type and path are replaced. The outputs mix
    // relative paths, one of them with a space, and an absolute one.
    RecipeOutput distribution = statistics;
    distribution.type = RecipeOutput::Type::Distribution;
    distribution.path = QStringLiteral("/tmp/angle.csv");
    RecipeOutput table;
    table.type = RecipeOutput::Type::Table;
    table.path = QStringLiteral("table.csv");
    table.sortColumn = QStringLiteral("月齢");
    table.order = RecipeOutput::Order::Descending;
    // Order is left alone here because an order without a sort column is a malformed recipe.
    RecipeOutput unsortedTable;
    unsortedTable.type = RecipeOutput::Type::Table;
    unsortedTable.path = QStringLiteral("all.csv");
    RecipeOutput series;
    series.type = RecipeOutput::Type::TimeSeries;
    // A negative id must survive the round trip, as must a folder name with spaces and a minus
    // sign.
    series.subjectId = -3;
    series.fallNumber = 2;
    series.path = QStringLiteral("fall -3 2");
    full.outputs = {chart, statistics, distribution, table, unsortedTable, series};

    // Index 2: a cumulative chart together with a pin. Copying the untouched search conditions
    // both creates the pin and leaves it at defaults, so cause is the one condition set.
    Recipe cumulativePinned = plain;
    cumulativePinned.pin = plain.search;
    cumulativePinned.pin->cause = QStringLiteral("押された");
    cumulativePinned.outputs = {chart};
    // writingIsStable() takes index 1 and looks for the landing part set in the full recipe, so
    // new recipes belong at the end.
    return {plain, full, cumulativePinned};
}
