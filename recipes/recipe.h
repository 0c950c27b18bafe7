#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// The search conditions of a recipe, as the search panel's fields hold them: range texts, and
// choices as the texts the combos show (empty: "指定なし").
struct RecipeConditions
{
    QString ageMin, ageMax;
    QString heightMin, heightMax;
    QString weightMin, weightMax;
    QString sex, hand, foot;
    QString landingPart, precedingAction, cause;

    bool operator==(const RecipeConditions &other) const;
};

// One quantity's graph settings, as the panel's fields hold them.
struct RecipeChartSettings
{
    QString binWidth;
    QString percentile;

    bool operator==(const RecipeChartSettings &other) const;
};

// The graph settings: the kind, the histogram's series box and each quantity's fields.
struct RecipeGraph
{
    enum class Kind
    {
        Cumulative,
        Histogram
    };
    enum class Series
    {
        None,
        VerticalOrBodyAxis,
        ResultantOrHead
    };
    Kind kind = Kind::Cumulative;
    Series series = Series::None;
    RecipeChartSettings velocity, acceleration, angle;

    bool operator==(const RecipeGraph &other) const;
};

// A file a recipe makes.
struct RecipeOutput
{
    enum class Type
    {
        Chart,        // a chart's picture; PNG, PDF or SVG by the file's suffix
        Statistics,   // a distribution chart's statistics table
        Distribution, // a distribution chart's distribution CSV
        Table,        // the result table CSV
        TimeSeries    // the time-series files of a fall, into a folder
    };
    enum class Order
    {
        Ascending,
        Descending
    };
    Type type = Type::Chart;
    // velocity, acceleration, angle; for pictures also landingPart, precedingAction, cause.
    QString chart;
    // The file, or the folder of the time-series files, as written.
    QString path;
    // The table's sort: a column's header text, empty for the database's order.
    QString sortColumn;
    Order order = Order::Ascending;
    int subjectId = 0;
    int fallNumber = 0;

    bool operator==(const RecipeOutput &other) const;
};

// What to show and what to save: a database, its search, the graph settings, an optional pinned
// listing and the outputs. Paths are as written: relative to the recipe's folder or absolute.
struct Recipe
{
    static constexpr int version = 1;

    QString database;
    RecipeConditions search;
    RecipeGraph graph;
    std::optional<RecipeConditions> pin;
    std::vector<RecipeOutput> outputs;

    bool operator==(const Recipe &other) const;
};

// The chart names of a recipe, in the order of the quantities, then the situation charts.
const QStringList &recipeDistributionCharts();
const QStringList &recipeSituationCharts();

// A recipe read, or why it could not be: the key (a path such as outputs[2].type) and the reason.
struct RecipeRead
{
    std::optional<Recipe> recipe;
    QString key;
    QString reason;
};

// Reads a recipe's JSON text. Every key must be known, the version must be Recipe::version.
RecipeRead readRecipe(const QByteArray &json);

// The recipe's JSON text, UTF-8, its keys in a stable order.
QByteArray recipeJson(const Recipe &recipe);

// A path of a recipe as a file name: relative ones are taken from the recipe's folder.
QString recipePathFrom(const QString &recipeFolder, const QString &path);

// A file name as a recipe in recipeFolder writes it: relative where the file lies below the
// folder, absolute otherwise.
QString recipePathFor(const QString &recipeFolder, const QString &filePath);

// Whether a file name is that of a recipe (it ends in .recipe.json, in any case).
bool isRecipeFileName(const QString &fileName);
