// The main window's recipes: the panels set from one, one saved from the window, its outputs.
#include "app/actionguard.h"
#include "app/korvane.h"
#include "app/messages.h"
#include "charts/painter.h"
#include "charts/painter2.h"
#include "charts/picturesource.h"
#include "distributions/statisticstable.h"
#include "export/textfilesaver.h"
#include "export/timeseriescsv.h"
#include "records/conditionwords.h"
#include "records/csvfield.h"
#include "records/quantity.h"
#include "records/recordtablemodel.h"
#include "records/recordtableview.h"
#include "situation/situationtally.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <algorithm>
#include <array>
#include <tuple>
#include <utility>

namespace {

// Used in three places that must agree: the save dialog's filter, the name recipeFileName builds,
// and the length saveRecipe cuts off to get the base name of the outputs.
const QString recipeSuffix = QStringLiteral(".recipe.json");

// The quantity of a distribution chart's name, or -1.
int quantityOfChart(const QString &chart)
{
    // The position in the chart names is used directly as the position in quantityRules, so both
    // must keep the same order. -1 also covers the situation charts' names, which is how callers
    // tell the two sorts of chart apart.
    const qsizetype index = recipeDistributionCharts().indexOf(chart);
    return index < 0 ? -1 : quantityRules[std::size_t(index)].kind;
}

QString chartOfQuantity(int kind)
{
    // The inverse of quantityOfChart. The subtraction works because quantityRule returns a
    // reference into quantityRules; a copy would give a meaningless offset. The third rule gives
    // 2, hence the third name.
    return recipeDistributionCharts().at(qsizetype(&quantityRule(kind) - quantityRules.data()));
}

// A combo's choice as a recipe writes it: none for "指定なし".
QString choiceOf(const QComboBox &combo)
{
    // setConditions turns the empty string back into the unspecified entry.
    return combo.currentText() == unspecifiedChoice ? QString() : combo.currentText();
}

// The file a recipe is saved as: a name the dialog gave without the suffix gets it.
QString recipeFileName(QString path)
{
    if (isRecipeFileName(path))
        return path;
    // Cuts the five characters of ".json" so the suffix isn't doubled: "falls.json" and "falls"
    // both become "falls.recipe.json", while "falls.txt" becomes "falls.txt.recipe.json".
    if (path.endsWith(QStringLiteral(".json"), Qt::CaseInsensitive))
        path.chop(5);
    return path + recipeSuffix;
}

} // namespace

// Fills the search fields without searching. When a combo doesn't offer the recipe's text, it
// warns and returns false; the fields and combos set before that keep their new values.
bool Korvane::setConditions(const RecipeConditions &c)
{
    // Only the first entry names its type; the braces after it take that type. An empty text
    // clears its field, so no bound from an earlier search is left over.
    for (const auto &[edit, text] : {std::pair{ageMinEdit, c.ageMin},
                                     {ageMaxEdit, c.ageMax},
                                     {heightMinEdit, c.heightMin},
                                     {heightMaxEdit, c.heightMax},
                                     {weightMinEdit, c.weightMin},
                                     {weightMaxEdit, c.weightMax}})
        edit->setText(text);
    struct Choice
    {
        QComboBox *combo;
        QLabel *label;
        QString text;
    };
    for (const Choice &choice : {Choice{sexCombo, sexLabel, c.sex},
                                 {handCombo, handLabel, c.hand},
                                 {footCombo, footLabel, c.foot},
                                 {landingPartCombo, landingPartLabel, c.landingPart},
                                 {precedingActionCombo, precedingActionLabel, c.precedingAction},
                                 {causeCombo, causeLabel, c.cause}}) {
        const QString text = choice.text.isEmpty() ? unspecifiedChoice.toString() : choice.text;
        // findText matches the whole text and its case by default, and gives -1 when nothing
        // matches.
        const int index = choice.combo->findText(text);
        if (index < 0) {
            warnChoiceNotOffered(this, choice.label->text(), text);
            return false;
        }
        choice.combo->setCurrentIndex(index);
    }
    return true;
}

RecipeConditions Korvane::shownConditions() const
{
    // The values are positional and all strings, so two in the wrong order would still compile.
    // The order has to follow RecipeConditions' fields, with the minimum before the maximum.
    return {ageMinEdit->text(),
            ageMaxEdit->text(),
            heightMinEdit->text(),
            heightMaxEdit->text(),
            weightMinEdit->text(),
            weightMaxEdit->text(),
            choiceOf(*sexCombo),
            choiceOf(*handCombo),
            choiceOf(*footCombo),
            choiceOf(*landingPartCombo),
            choiceOf(*precedingActionCombo),
            choiceOf(*causeCombo)};
}

void Korvane::searchAndWait()
{
    // Makes the search look synchronous to the recipe code. The loop below handles events, because
    // the end of the search arrives as one, and sleeps between them instead of spinning. Other
    // events, user input included, are handled there too, so window state may have changed on
    // return.
    searchButton->click();
    // The listing is taken by an event the search posts when it ends, and the charts are redrawn
    // on a thread after it.
    while (runningSearch || redrawRun.isRunning())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// Sets the window up step by step: graph kind, series, fields, then the pinned search if there is
// one, then the main search. It returns false at the first step that fails or isn't accepted, and
// leaves in place what was already set.
bool Korvane::applyRecipe(const Recipe &recipe, const std::function<bool()> &stepAccepted)
{
    // An empty callback accepts everything. A given one is asked after the conditions are set and
    // again after the search: four times in a full run with a pin, twice without.
    const auto goOn = [&] { return !stepAccepted || stepAccepted(); };
    // The graph kind first: choosing it puts its default bin widths in the fields.
    const RecipeGraph &graph = recipe.graph;
    QCheckBox *kindBox =
        graph.kind == RecipeGraph::Kind::Histogram ? histogramCheck : cumulativeCheck;
    // A click toggles, so a box that is already ticked must not be clicked.
    if (!kindBox->isChecked())
        kindBox->click();
    // The series boxes are set only for a histogram; a cumulative recipe leaves them as they are.
    if (graph.kind == RecipeGraph::Kind::Histogram) {
        const auto setBox = [](QCheckBox *box, bool checked) {
            if (box->isChecked() != checked)
                box->click();
        };
        // Each call looks at its box just before clicking, so whatever the first click's handler
        // did to the second box is taken into account. A recipe with no series unticks both.
        setBox(verticalOrBodyAxisCheck, graph.series == RecipeGraph::Series::VerticalOrBodyAxis);
        setBox(resultantOrHeadCheck, graph.series == RecipeGraph::Series::ResultantOrHead);
    }
    for (const QuantityRule &rule : quantityRules) {
        const QuantityWidgets widgets = quantityWidgets(rule.kind);
        const RecipeChartSettings &settings = rule.kind == Quantity::Velocity ? graph.velocity
                                              : rule.kind == Quantity::Acceleration
                                                  ? graph.acceleration
                                                  : graph.angle;
        // An empty setting keeps what the field holds. A recipe with no bin width but a percentile
        // of "90" keeps the default width the graph kind put there and changes only the
        // percentile.
        if (!settings.binWidth.isEmpty())
            widgets.stepEdit->setText(settings.binWidth);
        if (!settings.percentile.isEmpty())
            widgets.percentileEdit->setText(settings.percentile);
    }
    // Drops a pin from before, so that a recipe without one ends with nothing pinned.
    if (pinnedListing)
        unpinListing();
    // The pinned conditions are searched first because pinning takes the listing then shown; the
    // main search afterwards replaces that listing.
    if (recipe.pin) {
        if (!setConditions(*recipe.pin) || !goOn())
            return false;
        searchAndWait();
        if (!goOn())
            return false;
        // An empty pinned search ends the recipe. An empty main search does not: the outputs that
        // need rows check for them themselves.
        if (rowCount == 0) {
            informNoListedRecords(this);
            return false;
        }
        pinListing();
    }
    if (!setConditions(recipe.search) || !goOn())
        return false;
    searchAndWait();
    return goOn();
}

// Writes one output to the path and returns whether it succeeded. It works from what the window
// shows, so applyRecipe should have finished first. For an output that names no distribution
// chart, kind is -1.
bool Korvane::writeRecipeOutput(const RecipeOutput &output, const QString &path)
{
    const int kind = quantityOfChart(output.chart);
    switch (output.type) {
    case RecipeOutput::Type::Chart: {
        // Takes the picture from the window's own chart, which is why searchAndWait also waits for
        // the redraw.
        if (kind >= 0)
            return writeChartImage(path, quantityWidgets(kind).chart->picture(),
                                   distributionPictureSource()());
        if (rowCount <= 0) {
            informNoListedRecords(this);
            return false;
        }
        // Has to come before the array below: the name and count lists are pointed to, but the
        // axis maxima are copied into it as they stand.
        calculateSitu();
        const qsizetype index = recipeSituationCharts().indexOf(output.chart);
        // The entries must stand in the order of recipeSituationCharts(), because the chart's
        // position there picks the entry here.
        const std::array<
            std::tuple<SituationCategory, const QStringList *, const QList<int> *, int>, 3>
            situations{{{SituationCategory::LandingPart, &landingPartNames, &landingPartCounts,
                         landingPartMax},
                        {SituationCategory::PrecedingAction, &precedingActionNames,
                         &precedingActionCounts, precedingActionMax},
                        {SituationCategory::Cause, &causeNames, &causeCounts, causeMax}}};
        const auto &[category, names, counts, axisMax] = situations.at(std::size_t(index));
        // A local chart that is never shown; it exists only to produce the picture.
        Painter2 chart;
        chart.setData(category, *names, *counts, axisMax);
        return writeChartImage(path, chart.picture(),
                               pictureSource(listedConditions, std::nullopt));
    }
    case RecipeOutput::Type::Statistics: {
        if (rowCount == 0) {
            informNoListedRecords(this);
            return false;
        }
        const QList<QStringList> lines = statisticsFileLines(statisticsRequest(kind));
        return saveCsvFile(
            this, int(lines.size()),
            [&lines](LineWriter &out, const std::function<bool(int)> &lineWritten) {
                for (int i = 0; i < lines.size(); ++i) {
                    out.writeLine(delimitedLine(lines[i], u','));
                    lineWritten(i + 1);
                }
            },
            path);
    }
    case RecipeOutput::Type::Distribution:
        return exportDistribution(kind, path);
    case RecipeOutput::Type::Table: {
        // -1 stands for no sorting and goes to the header as such. A column that is named but not
        // found also gives -1, so the next check needs the name as well to tell the two apart.
        const int column =
            output.sortColumn.isEmpty() ? -1 : int(headerLabels.indexOf(output.sortColumn));
        if (!output.sortColumn.isEmpty() && column < 0) {
            warnNoSuchColumn(this, output.sortColumn);
            return false;
        }
        tableWidget->horizontalHeader()->setSortIndicator(
            column, output.order == RecipeOutput::Order::Descending ? Qt::DescendingOrder
                                                                    : Qt::AscendingOrder);
        // The rows are ordered on a thread; the file takes them once they are shown.
        if (const auto *view = qobject_cast<const RecordTableView *>(tableWidget))
            while (view->isSorting())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        return saveTableCsv(path);
    }
    case RecipeOutput::Type::TimeSeries: {
        stopSearch();
        // The window's export writes a missing table as an empty file; a recipe names a fall
        // whose recordings are there.
        const QStringList tables = db.tables();
        const std::vector<TimeSeriesFile> files = timeSeriesFiles();
        // One recording is enough to go on: if a fall has just one of the expected tables, the
        // export runs; it is refused only when none is there.
        if (std::none_of(files.begin(), files.end(), [&](const TimeSeriesFile &file) {
                return tables.contains(
                    timeSeriesTableName(file.tablePattern, output.subjectId, output.fallNumber));
            })) {
            informNoRecordings(this, output.subjectId, output.fallNumber);
            return false;
        }
        return saveTimeSeriesInto(path, output.subjectId, output.fallNumber);
    }
    }
    return false;
}

// Mixes two sources. The search and pin conditions are those kept with the listings, so text typed
// into the fields but not searched for is left out; bin widths and percentiles are read from the
// fields as they are now.
Recipe Korvane::shownRecipe(const QString &recipeFolder) const
{
    Recipe recipe;
    recipe.database = recipePathFor(recipeFolder, QFileInfo(openedFile).absoluteFilePath());
    recipe.search = listedRecipeConditions;
    recipe.pin = pinnedRecipeConditions;
    // pinnedListing decides whether there is a pin; conditions kept without a listing are not
    // written.
    if (!pinnedListing)
        recipe.pin.reset();
    RecipeGraph &graph = recipe.graph;
    graph.kind =
        histogramCheck->isChecked() ? RecipeGraph::Kind::Histogram : RecipeGraph::Kind::Cumulative;
    // For a cumulative graph the series keeps its default. If both boxes were ticked, the vertical
    // or body axis would win.
    if (graph.kind == RecipeGraph::Kind::Histogram)
        graph.series = verticalOrBodyAxisCheck->isChecked()
                           ? RecipeGraph::Series::VerticalOrBodyAxis
                       : resultantOrHeadCheck->isChecked() ? RecipeGraph::Series::ResultantOrHead
                                                           : RecipeGraph::Series::None;
    const auto settingsOf = [this](int kind) {
        const QuantityWidgets widgets = quantityWidgets(kind);
        return RecipeChartSettings{widgets.stepEdit->text(), widgets.percentileEdit->text()};
    };
    graph.velocity = settingsOf(Quantity::Velocity);
    graph.acceleration = settingsOf(Quantity::Acceleration);
    graph.angle = settingsOf(Quantity::Angle);
    return recipe;
}

// Asks for a file, then has outputsFor name the outputs from the bare file name, without folder or
// suffix. Choosing "falls.json" saves "falls.recipe.json" and passes on "falls".
void Korvane::saveRecipe(
    QWidget *dialogParent,
    const std::function<std::vector<RecipeOutput>(const QString &)> &outputsFor)
{
    const QString chosen = QFileDialog::getSaveFileName(
        dialogParent, QStringLiteral("レシピの保存先を選択"), QDir::homePath(),
        QStringLiteral("レシピ (*%1)").arg(recipeSuffix));
    // The dialog returns an empty string when it is cancelled; nothing is written then.
    if (chosen.isEmpty())
        return;
    const QString path = recipeFileName(chosen);
    const QFileInfo file(path);
    QString base = file.fileName();
    // Relies on the name ending in the suffix, so the chop has to work on recipeFileName's result
    // and not on the name the user chose.
    base.chop(recipeSuffix.size());
    Recipe recipe = shownRecipe(file.absolutePath());
    recipe.outputs = outputsFor(base);
    if (!saveBytes(path, db.databaseName(), recipeJson(recipe)))
        warnFileNotSaved(this, QStringLiteral("レシピファイルを作成できません"));
}

void Korvane::addChartRecipeAction(QMenu &menu, int kind)
{
    addChartRecipeAction(menu, this, chartOfQuantity(kind));
}

void Korvane::addChartRecipeAction(QMenu &menu, QWidget *dialogParent, SituationCategory category)
{
    // Relies on the categories being numbered from 1 in the order of recipeSituationCharts():
    // category 1 is the chart at 0.
    addChartRecipeAction(menu, dialogParent, recipeSituationCharts().at(int(category) - 1));
}

// The other two overloads end here once they have the chart's name. Whether it is a distribution
// is settled when the menu is built, and decides if a statistics file goes with the picture.
void Korvane::addChartRecipeAction(QMenu &menu, QWidget *dialogParent, const QString &chart)
{
    const bool distribution = quantityOfChart(chart) >= 0;
    menu.addSeparator();
    connectGuarded(menu.addAction(QStringLiteral("レシピとして保存...")), dialogParent,
                   [this, dialogParent, chart, distribution] {
                       saveRecipe(dialogParent, [&](const QString &base) {
                           std::vector<RecipeOutput> outputs(1);
                           outputs[0].type = RecipeOutput::Type::Chart;
                           outputs[0].chart = chart;
                           outputs[0].path = base + QStringLiteral(".png");
                           if (distribution) {
                               // Copied from the chart's output to carry over the chart name; only
                               // type and path change. Base "falls" gives "falls.png" and
                               // "falls.statistics.csv", and a situation chart gives only the
                               // first.
                               RecipeOutput statistics = outputs[0];
                               statistics.type = RecipeOutput::Type::Statistics;
                               statistics.path = base + QStringLiteral(".statistics.csv");
                               outputs.push_back(statistics);
                           }
                           return outputs;
                       });
                   });
}

void Korvane::addTableRecipeAction(QMenu &menu)
{
    menu.addSeparator();
    connectGuarded(menu.addAction(QStringLiteral("レシピとして保存...")), this, [this] {
        saveRecipe(this, [this](const QString &base) {
            RecipeOutput table;
            table.type = RecipeOutput::Type::Table;
            table.path = base + QStringLiteral(".csv");
            const QHeaderView *header = tableWidget->horizontalHeader();
            const int column = header->sortIndicatorSection();
            // The sort is saved by column label, which writeRecipeOutput looks up again in
            // headerLabels. With no sorted section, or one beyond the labels, the name stays empty
            // and the recipe asks for no sorting.
            if (column >= 0 && column < headerLabels.size()) {
                table.sortColumn = headerLabels.at(column);
                table.order = header->sortIndicatorOrder() == Qt::DescendingOrder
                                  ? RecipeOutput::Order::Descending
                                  : RecipeOutput::Order::Ascending;
            }
            return std::vector<RecipeOutput>{table};
        });
    });
}
