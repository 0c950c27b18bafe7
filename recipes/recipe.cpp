/*
 * Turns a recipe's JSON text into a Recipe and back, and converts the paths it holds between
 * relative and absolute. Reading goes down from the root object through one reader per section;
 * each refuses unknown keys, and the first fault is thrown up to readRecipe, which returns its key
 * and reason instead of a recipe. Writing mirrors this and leaves out empty conditions and
 * settings, which the readers take as empty again. Both directions share the name lists that tie
 * the JSON words to enum values, so a key or name changed in one direction must be changed in the
 * other.
 */
#include "recipes/recipe.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <cmath>
#include <limits>
#include <tuple>

// Compares the bounds as texts, so "1" and "1.0" count as different. A new field has to be added
// to both tie lists, at the same place, or a change in it goes unnoticed.
bool RecipeConditions::operator==(const RecipeConditions &o) const
{
    return std::tie(ageMin, ageMax, heightMin, heightMax, weightMin, weightMax, sex, hand, foot,
                    landingPart, precedingAction, cause) ==
           std::tie(o.ageMin, o.ageMax, o.heightMin, o.heightMax, o.weightMin, o.weightMax, o.sex,
                    o.hand, o.foot, o.landingPart, o.precedingAction, o.cause);
}

bool RecipeChartSettings::operator==(const RecipeChartSettings &o) const
{
    return binWidth == o.binWidth && percentile == o.percentile;
}

bool RecipeGraph::operator==(const RecipeGraph &o) const
{
    return std::tie(kind, series, velocity, acceleration, angle) ==
           std::tie(o.kind, o.series, o.velocity, o.acceleration, o.angle);
}

bool RecipeOutput::operator==(const RecipeOutput &o) const
{
    return std::tie(type, chart, path, sortColumn, order, subjectId, fallNumber) ==
           std::tie(o.type, o.chart, o.path, o.sortColumn, o.order, o.subjectId, o.fallNumber);
}

// Compares the outputs in order, so the same outputs listed in another order make a different
// recipe. A recipe without a pin also differs from one whose pin holds no conditions.
bool Recipe::operator==(const Recipe &o) const
{
    return std::tie(database, search, graph, pin, outputs) ==
           std::tie(o.database, o.search, o.graph, o.pin, o.outputs);
}

// These names are both the values allowed for a chart in the JSON and the text kept in
// RecipeOutput::chart. Statistics and distribution outputs accept only this list, while a chart
// output also accepts the situation charts.
const QStringList &recipeDistributionCharts()
{
    static const QStringList charts{QStringLiteral("velocity"), QStringLiteral("acceleration"),
                                    QStringLiteral("angle")};
    return charts;
}

const QStringList &recipeSituationCharts()
{
    static const QStringList charts{QStringLiteral("landingPart"),
                                    QStringLiteral("precedingAction"), QStringLiteral("cause")};
    return charts;
}

namespace {

// A reading fault, thrown to the top of readRecipe.
struct Fault
{
    QString key;
    QString reason;
};

// Builds the dotted path that a fault reports, such as "graph.velocity.binWidth" or
// "outputs[0].file". Keys of the root object have an empty parent and so get no leading dot.
QString joined(const QString &parent, const QString &key)
{
    return parent.isEmpty() ? key : parent + u'.' + key;
}

// Refuses a misspelled optional key, which would otherwise be taken as absent and silently
// ignored. The scan stops at the first unknown key.
void checkKeys(const QJsonObject &object, const QString &at, const QStringList &known)
{
    for (auto it = object.begin(); it != object.end(); ++it)
        if (!known.contains(it.key()))
            throw Fault{joined(at, it.key()), QStringLiteral("unknown key")};
}

QJsonObject objectAt(const QJsonObject &parent, const QString &key, const QString &at)
{
    // A missing key gives an undefined value and is refused here as well, so callers with an
    // optional object test contains first.
    const QJsonValue value = parent.value(key);
    if (!value.isObject())
        throw Fault{joined(at, key), QStringLiteral("must be an object")};
    return value.toObject();
}

QString textAt(const QJsonObject &parent, const QString &key, const QString &at)
{
    const QJsonValue value = parent.value(key);
    // An absent key reads as empty text, meaning not set. A JSON null is not undefined and is
    // refused below.
    if (value.isUndefined())
        return QString();
    if (!value.isString())
        throw Fault{joined(at, key), QStringLiteral("must be a text")};
    return value.toString();
}

QString requiredTextAt(const QJsonObject &parent, const QString &key, const QString &at)
{
    // Tested before textAt, which returns an empty text for an absent key too; this keeps "is
    // missing" apart from "must not be empty".
    if (!parent.contains(key))
        throw Fault{joined(at, key), QStringLiteral("is missing")};
    const QString text = textAt(parent, key, at);
    if (text.isEmpty())
        throw Fault{joined(at, key), QStringLiteral("must not be empty")};
    return text;
}

// A field's text: a text as written, a number in its shortest form.
QString fieldAt(const QJsonObject &parent, const QString &key, const QString &at)
{
    const QJsonValue value = parent.value(key);
    // The number 0.50 becomes "0.5", while the text "0.50" stays as it is. Since the writer puts
    // out texts only, a number in a recipe comes back as a text after reading and writing.
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    if (value.isUndefined() || value.isString())
        return value.toString();
    throw Fault{joined(at, key), QStringLiteral("must be a text or a number")};
}

int wholeNumberAt(const QJsonObject &parent, const QString &key, const QString &at)
{
    const QJsonValue value = parent.value(key);
    // Anything but a number becomes NaN and is refused by isDouble, a missing key included. 3.0
    // passes and 3.5 does not, as its floor is 3. The bound on the size must come before the cast,
    // because converting a double outside the range of int is undefined; it is symmetric, so the
    // lowest int is refused too.
    const double number = value.toDouble(qQNaN());
    if (!value.isDouble() || number != std::floor(number) ||
        std::abs(number) > std::numeric_limits<int>::max())
        throw Fault{joined(at, key), QStringLiteral("must be a whole number")};
    return int(number);
}

QString choiceAt(const QJsonObject &parent, const QString &key, const QString &at,
                 const QStringList &choices)
{
    const QString text = requiredTextAt(parent, key, at);
    // The match is exact, case included. Callers pass the result to indexOf on the same list, and
    // this check is what keeps that index from being -1.
    if (!choices.contains(text))
        throw Fault{joined(at, key),
                    QStringLiteral("must be one of %1").arg(choices.join(QStringLiteral(", ")))};
    return text;
}

void readRange(const QJsonObject &parent, const QString &key, const QString &at, QString &min,
               QString &max)
{
    // An absent range leaves min and max as the caller had them. A range with one bound sets the
    // other to empty, which leaves that side open in the text form. Whether min is below max is
    // not checked here.
    if (!parent.contains(key))
        return;
    const QJsonObject range = objectAt(parent, key, at);
    const QString here = joined(at, key);
    checkKeys(range, here, {QStringLiteral("min"), QStringLiteral("max")});
    min = fieldAt(range, QStringLiteral("min"), here);
    max = fieldAt(range, QStringLiteral("max"), here);
}

// Serves both "search" and "pin"; at carries which of the two a fault belongs to. The keys
// accepted here must match those conditionsObject writes, or a written recipe could not be read
// back.
RecipeConditions readConditions(const QJsonObject &object, const QString &at)
{
    checkKeys(object, at,
              {QStringLiteral("age"), QStringLiteral("height"), QStringLiteral("weight"),
               QStringLiteral("sex"), QStringLiteral("hand"), QStringLiteral("foot"),
               QStringLiteral("landingPart"), QStringLiteral("precedingAction"),
               QStringLiteral("cause")});
    RecipeConditions c;
    readRange(object, QStringLiteral("age"), at, c.ageMin, c.ageMax);
    readRange(object, QStringLiteral("height"), at, c.heightMin, c.heightMax);
    readRange(object, QStringLiteral("weight"), at, c.weightMin, c.weightMax);
    c.sex = textAt(object, QStringLiteral("sex"), at);
    c.hand = textAt(object, QStringLiteral("hand"), at);
    c.foot = textAt(object, QStringLiteral("foot"), at);
    c.landingPart = textAt(object, QStringLiteral("landingPart"), at);
    c.precedingAction = textAt(object, QStringLiteral("precedingAction"), at);
    c.cause = textAt(object, QStringLiteral("cause"), at);
    return c;
}

// The position of a name in these four lists is cast to the enum value and back, so each list must
// keep the order of its enumerators. A name inserted in the middle without its enumerator would
// shift the meaning of those after it.
const QStringList kindNames{QStringLiteral("cumulative"), QStringLiteral("histogram")};
const QStringList seriesNames{QStringLiteral("none"), QStringLiteral("verticalOrBodyAxis"),
                              QStringLiteral("resultantOrHead")};
const QStringList typeNames{QStringLiteral("chart"), QStringLiteral("statistics"),
                            QStringLiteral("distribution"), QStringLiteral("table"),
                            QStringLiteral("timeSeries")};
const QStringList orderNames{QStringLiteral("ascending"), QStringLiteral("descending")};

RecipeChartSettings readChartSettings(const QJsonObject &parent, const QString &key,
                                      const QString &at)
{
    // An absent object gives the same settings as an empty one: both texts empty.
    if (!parent.contains(key))
        return {};
    const QJsonObject object = objectAt(parent, key, at);
    const QString here = joined(at, key);
    checkKeys(object, here, {QStringLiteral("binWidth"), QStringLiteral("percentile")});
    return {fieldAt(object, QStringLiteral("binWidth"), here),
            fieldAt(object, QStringLiteral("percentile"), here)};
}

RecipeGraph readGraph(const QJsonObject &object)
{
    const QString at = QStringLiteral("graph");
    checkKeys(object, at,
              {QStringLiteral("kind"), QStringLiteral("series"), QStringLiteral("velocity"),
               QStringLiteral("acceleration"), QStringLiteral("angle")});
    RecipeGraph graph;
    // An absent kind or series keeps the default of RecipeGraph.
    if (object.contains(QStringLiteral("kind")))
        graph.kind = RecipeGraph::Kind(
            kindNames.indexOf(choiceAt(object, QStringLiteral("kind"), at, kindNames)));
    if (object.contains(QStringLiteral("series")))
        graph.series = RecipeGraph::Series(
            seriesNames.indexOf(choiceAt(object, QStringLiteral("series"), at, seriesNames)));
    // Tests the value and not the key, so a cumulative graph may still say "none". It has to
    // follow both reads, since either key may be absent and leave its default.
    if (graph.kind == RecipeGraph::Kind::Cumulative && graph.series != RecipeGraph::Series::None)
        throw Fault{joined(at, QStringLiteral("series")),
                    QStringLiteral("is for a histogram only")};
    graph.velocity = readChartSettings(object, QStringLiteral("velocity"), at);
    graph.acceleration = readChartSettings(object, QStringLiteral("acceleration"), at);
    graph.angle = readChartSettings(object, QStringLiteral("angle"), at);
    return graph;
}

RecipeOutput readOutput(const QJsonObject &object, const QString &at)
{
    RecipeOutput output;
    // The type is read before the keys are checked, because it decides which keys are allowed:
    // "folder" is right for a time series and unknown for a table.
    output.type = RecipeOutput::Type(
        typeNames.indexOf(choiceAt(object, QStringLiteral("type"), at, typeNames)));
    switch (output.type) {
    case RecipeOutput::Type::Chart:
        checkKeys(object, at,
                  {QStringLiteral("type"), QStringLiteral("chart"), QStringLiteral("file")});
        // The joined list is also what the fault message offers, so it names the situation charts
        // here but not for statistics or a distribution.
        output.chart = choiceAt(object, QStringLiteral("chart"), at,
                                recipeDistributionCharts() + recipeSituationCharts());
        output.path = requiredTextAt(object, QStringLiteral("file"), at);
        break;
    case RecipeOutput::Type::Statistics:
    case RecipeOutput::Type::Distribution:
        checkKeys(object, at,
                  {QStringLiteral("type"), QStringLiteral("chart"), QStringLiteral("file")});
        output.chart = choiceAt(object, QStringLiteral("chart"), at, recipeDistributionCharts());
        output.path = requiredTextAt(object, QStringLiteral("file"), at);
        break;
    case RecipeOutput::Type::Table:
        checkKeys(object, at,
                  {QStringLiteral("type"), QStringLiteral("file"), QStringLiteral("sortColumn"),
                   QStringLiteral("order")});
        output.path = requiredTextAt(object, QStringLiteral("file"), at);
        // Optional, but if the key is there its text must not be empty; an empty sortColumn in the
        // output thus means that no column was given.
        if (object.contains(QStringLiteral("sortColumn")))
            output.sortColumn = requiredTextAt(object, QStringLiteral("sortColumn"), at);
        if (object.contains(QStringLiteral("order"))) {
            // An order alone has nothing to sort by. Without the key the default order of
            // RecipeOutput stays.
            if (output.sortColumn.isEmpty())
                throw Fault{joined(at, QStringLiteral("order")),
                            QStringLiteral("needs a sortColumn")};
            output.order = RecipeOutput::Order(
                orderNames.indexOf(choiceAt(object, QStringLiteral("order"), at, orderNames)));
        }
        break;
    case RecipeOutput::Type::TimeSeries:
        checkKeys(object, at,
                  {QStringLiteral("type"), QStringLiteral("subjectId"),
                   QStringLiteral("fallNumber"), QStringLiteral("folder")});
        // Both numbers are required, as wholeNumberAt refuses an absent key. Zero and negative
        // numbers pass.
        output.subjectId = wholeNumberAt(object, QStringLiteral("subjectId"), at);
        output.fallNumber = wholeNumberAt(object, QStringLiteral("fallNumber"), at);
        // path holds a folder for this type and a file for the others; outputObject chooses the
        // key by the type in the same way.
        output.path = requiredTextAt(object, QStringLiteral("folder"), at);
        break;
    }
    return output;
}

Recipe readRecipeObject(const QJsonObject &root)
{
    checkKeys(root, QString(),
              {QStringLiteral("version"), QStringLiteral("database"), QStringLiteral("search"),
               QStringLiteral("graph"), QStringLiteral("pin"), QStringLiteral("outputs")});
    // Tested apart from the value, since wholeNumberAt would report a missing version as not being
    // a whole number.
    if (!root.contains(QStringLiteral("version")))
        throw Fault{QStringLiteral("version"), QStringLiteral("is missing")};
    if (wholeNumberAt(root, QStringLiteral("version"), QString()) != Recipe::version)
        throw Fault{QStringLiteral("version"),
                    QStringLiteral("must be %1 (this program reads recipes of version %1)")
                        .arg(Recipe::version)};
    Recipe recipe;
    recipe.database = requiredTextAt(root, QStringLiteral("database"), QString());
    if (root.contains(QStringLiteral("search")))
        recipe.search = readConditions(objectAt(root, QStringLiteral("search"), QString()),
                                       QStringLiteral("search"));
    if (root.contains(QStringLiteral("graph")))
        recipe.graph = readGraph(objectAt(root, QStringLiteral("graph"), QString()));
    if (root.contains(QStringLiteral("pin")))
        recipe.pin =
            readConditions(objectAt(root, QStringLiteral("pin"), QString()), QStringLiteral("pin"));
    const QJsonValue outputs = root.value(QStringLiteral("outputs"));
    // An absent list is allowed and becomes an empty array below, giving a recipe without outputs.
    if (!outputs.isUndefined() && !outputs.isArray())
        throw Fault{QStringLiteral("outputs"), QStringLiteral("must be a list")};
    const QJsonArray list = outputs.toArray();
    for (qsizetype i = 0; i < list.size(); ++i) {
        // Counts from 0, so a bad file name in the second output is reported at "outputs[1].file".
        const QString at = QStringLiteral("outputs[%1]").arg(i);
        if (!list[i].isObject())
            throw Fault{at, QStringLiteral("must be an object")};
        recipe.outputs.push_back(readOutput(list[i].toObject(), at));
    }
    return recipe;
}

// Writes only the bounds that are set, and no key at all when both are empty. With min "20" and
// max empty, "age" becomes an object holding min alone, which readRange turns back into the same
// two texts.
void writeRange(QJsonObject &object, const QString &key, const QString &min, const QString &max)
{
    QJsonObject range;
    if (!min.isEmpty())
        range.insert(QStringLiteral("min"), min);
    if (!max.isEmpty())
        range.insert(QStringLiteral("max"), max);
    if (!range.isEmpty())
        object.insert(key, range);
}

void writeText(QJsonObject &object, const QString &key, const QString &text)
{
    if (!text.isEmpty())
        object.insert(key, text);
}

// Returns an empty object when no condition is set. The search is written even then, and reads
// back as no conditions.
QJsonObject conditionsObject(const RecipeConditions &c)
{
    QJsonObject object;
    writeRange(object, QStringLiteral("age"), c.ageMin, c.ageMax);
    writeRange(object, QStringLiteral("height"), c.heightMin, c.heightMax);
    writeRange(object, QStringLiteral("weight"), c.weightMin, c.weightMax);
    writeText(object, QStringLiteral("sex"), c.sex);
    writeText(object, QStringLiteral("hand"), c.hand);
    writeText(object, QStringLiteral("foot"), c.foot);
    writeText(object, QStringLiteral("landingPart"), c.landingPart);
    writeText(object, QStringLiteral("precedingAction"), c.precedingAction);
    writeText(object, QStringLiteral("cause"), c.cause);
    return object;
}

QJsonObject chartSettingsObject(const RecipeChartSettings &settings)
{
    QJsonObject object;
    writeText(object, QStringLiteral("binWidth"), settings.binWidth);
    writeText(object, QStringLiteral("percentile"), settings.percentile);
    return object;
}

QJsonObject outputObject(const RecipeOutput &output)
{
    // Indexes typeNames by the enum value, the reverse of the lookup in readOutput. The keys added
    // below must stay within those that readOutput accepts for the type.
    QJsonObject object{{QStringLiteral("type"), typeNames[int(output.type)]}};
    switch (output.type) {
    case RecipeOutput::Type::Chart:
    case RecipeOutput::Type::Statistics:
    case RecipeOutput::Type::Distribution:
        object.insert(QStringLiteral("chart"), output.chart);
        object.insert(QStringLiteral("file"), output.path);
        break;
    case RecipeOutput::Type::Table:
        object.insert(QStringLiteral("file"), output.path);
        // Keeps to the rule of readOutput that an order needs a sortColumn: without a column the
        // order is not written, and reading gives the default one.
        if (!output.sortColumn.isEmpty()) {
            object.insert(QStringLiteral("sortColumn"), output.sortColumn);
            object.insert(QStringLiteral("order"), orderNames[int(output.order)]);
        }
        break;
    case RecipeOutput::Type::TimeSeries:
        object.insert(QStringLiteral("subjectId"), output.subjectId);
        object.insert(QStringLiteral("fallNumber"), output.fallNumber);
        object.insert(QStringLiteral("folder"), output.path);
        break;
    }
    return object;
}

} // namespace

RecipeRead readRecipe(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    // A null document means the parse failed, and only then does error hold a message and an
    // offset to report. No key is given, as none has been read.
    if (document.isNull())
        return {
            std::nullopt, QString(),
            QStringLiteral("not JSON: %1 at byte %2").arg(error.errorString()).arg(error.offset)};
    if (!document.isObject())
        return {std::nullopt, QString(), QStringLiteral("not a JSON object")};
    // The first fault ends the reading from whatever depth it was thrown, and the partly filled
    // recipe is dropped. The result therefore holds either a whole recipe or a key and a reason.
    try {
        return {readRecipeObject(document.object()), QString(), QString()};
    } catch (const Fault &fault) {
        return {std::nullopt, fault.key, fault.reason};
    }
}

QByteArray recipeJson(const Recipe &recipe)
{
    // The kind and the three chart objects are written even when the settings are empty, which
    // reads back as the same empty settings.
    QJsonObject graph{
        {QStringLiteral("kind"), kindNames[int(recipe.graph.kind)]},
        {QStringLiteral("velocity"), chartSettingsObject(recipe.graph.velocity)},
        {QStringLiteral("acceleration"), chartSettingsObject(recipe.graph.acceleration)},
        {QStringLiteral("angle"), chartSettingsObject(recipe.graph.angle)}};
    // readGraph refuses a series other than "none" on a cumulative graph, so the key is written
    // for a histogram only.
    if (recipe.graph.kind == RecipeGraph::Kind::Histogram)
        graph.insert(QStringLiteral("series"), seriesNames[int(recipe.graph.series)]);
    QJsonArray outputs;
    for (const RecipeOutput &output : recipe.outputs)
        outputs.append(outputObject(output));
    // QJsonObject keeps its keys sorted, so the text is the same for the same recipe.
    QJsonObject root{{QStringLiteral("version"), Recipe::version},
                     {QStringLiteral("database"), recipe.database},
                     {QStringLiteral("search"), conditionsObject(recipe.search)},
                     {QStringLiteral("graph"), graph},
                     {QStringLiteral("outputs"), outputs}};
    // Written whenever there is a pin, even one without conditions, so that an empty pin is not
    // read back as none.
    if (recipe.pin)
        root.insert(QStringLiteral("pin"), conditionsObject(*recipe.pin));
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

QString recipePathFrom(const QString &recipeFolder, const QString &path)
{
    // Resolves a relative path against the recipe's folder, not the working directory, and leaves
    // an absolute one in place. From the folder /data/r, "../out/a.csv" gives /data/out/a.csv,
    // since cleanPath takes out the "..".
    return QDir::cleanPath(QDir(recipeFolder).absoluteFilePath(path));
}

QString recipePathFor(const QString &recipeFolder, const QString &filePath)
{
    // A relative filePath is taken from the working directory here, unlike in recipePathFrom.
    const QString absolute = QDir::cleanPath(QFileInfo(filePath).absoluteFilePath());
    const QString relative = QDir(recipeFolder).relativeFilePath(absolute);
    // Only files inside the recipe's folder get a relative path: for /data/r, the file
    // /data/r/out/a.png gives "out/a.png", while /data/a.png gives "../a.png" and so stays
    // absolute. The slash in the test lets a name that merely begins with two dots stay relative.
    // On Windows a file on another drive has no relative path and comes back absolute, which the
    // last test catches.
    if (relative == QStringLiteral("..") || relative.startsWith(QStringLiteral("../")) ||
        QDir::isAbsolutePath(relative))
        return absolute;
    return relative;
}

bool isRecipeFileName(const QString &fileName)
{
    // Looks at the name alone, in any letter case; the content is not checked until readRecipe.
    return fileName.endsWith(QStringLiteral(".recipe.json"), Qt::CaseInsensitive);
}
