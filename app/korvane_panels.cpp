// The main window's panels: each built by its own class, its widgets taken as the window's
// members and its buttons connected to the window's slots.
#include "app/actionguard.h"
#include "app/chartarea.h"
#include "app/databasepanel.h"
#include "app/graphsettingspanel.h"
#include "app/korvane.h"
#include "app/outputpanel.h"
#include "app/searchpanel.h"

#include <QCheckBox>
#include <QPushButton>
#include <QShortcut>

// Builds the panel and copies its widget pointers into the window's members. Other methods, such
// as setConditions and shownConditions, use these members directly, so the panel has to be added
// before any of them runs. A widget added to the panel needs its own line here to be reachable
// that way.
void Korvane::addSearchPanel()
{
    auto *panel = new SearchPanel(this);
    searchGroup = panel;
    ageTildeLabel = panel->ageTildeLabel;
    heightTildeLabel = panel->heightTildeLabel;
    weightTildeLabel = panel->weightTildeLabel;
    ageLabel = panel->ageLabel;
    sexLabel = panel->sexLabel;
    heightLabel = panel->heightLabel;
    weightLabel = panel->weightLabel;
    handLabel = panel->handLabel;
    footLabel = panel->footLabel;
    landingPartLabel = panel->landingPartLabel;
    precedingActionLabel = panel->precedingActionLabel;
    causeLabel = panel->causeLabel;
    ageMinEdit = panel->ageMinEdit;
    ageMaxEdit = panel->ageMaxEdit;
    sexCombo = panel->sexCombo;
    heightMinEdit = panel->heightMinEdit;
    heightMaxEdit = panel->heightMaxEdit;
    weightMinEdit = panel->weightMinEdit;
    weightMaxEdit = panel->weightMaxEdit;
    handCombo = panel->handCombo;
    footCombo = panel->footCombo;
    landingPartCombo = panel->landingPartCombo;
    precedingActionCombo = panel->precedingActionCombo;
    causeCombo = panel->causeCombo;
    ageRow = panel->ageRow;
    sexRow = panel->sexRow;
    heightRow = panel->heightRow;
    weightRow = panel->weightRow;
    handRow = panel->handRow;
    footRow = panel->footRow;
    landingPartRow = panel->landingPartRow;
    precedingActionRow = panel->precedingActionRow;
    causeRow = panel->causeRow;
    searchLayout = panel->searchLayout;
    searchButton = panel->searchButton;
    listedCountLabel = panel->listedCountLabel;
    // Qt calls slots in the order they were connected, so setSELECT runs before updateGraph on a
    // click; swapping the two lines would swap the calls. searchAndWait clicks this same button
    // and so sets off both.
    connectGuarded(searchButton, this, [this] { setSELECT(); });
    connectGuarded(searchButton, this, [this] { updateGraph(); });
}

// The recipe methods read and write the graph settings through the members set here: applyRecipe
// fills them from a recipe and shownRecipe reads them back.
void Korvane::addGraphSettingsPanel()
{
    auto *panel = new GraphSettingsPanel(this);
    graphSettingsGroup = panel;
    accelerationStepEdit = panel->accelerationStepEdit;
    velocityStepEdit = panel->velocityStepEdit;
    angleStepEdit = panel->angleStepEdit;
    accelerationPercentileEdit = panel->accelerationPercentileEdit;
    velocityPercentileEdit = panel->velocityPercentileEdit;
    anglePercentileEdit = panel->anglePercentileEdit;
    accelerationStepLabel = panel->accelerationStepLabel;
    accelerationPercentileLabel = panel->accelerationPercentileLabel;
    velocityStepLabel = panel->velocityStepLabel;
    velocityPercentileLabel = panel->velocityPercentileLabel;
    angleStepLabel = panel->angleStepLabel;
    anglePercentileLabel = panel->anglePercentileLabel;
    accelerationRow = panel->accelerationRow;
    velocityRow = panel->velocityRow;
    angleRow = panel->angleRow;
    graphSettingsLayout = panel->graphSettingsLayout;
    redrawButton = panel->redrawButton;
    verticalOrBodyAxisCheck = panel->verticalOrBodyAxisCheck;
    resultantOrHeadCheck = panel->resultantOrHeadCheck;
    axisChoiceRow = panel->axisChoiceRow;
    graphKindRow = panel->graphKindRow;
    cumulativeCheck = panel->cumulativeCheck;
    histogramCheck = panel->histogramCheck;
    // applyRecipe changes these boxes and the graph kind boxes with click(), not setChecked(), so
    // a recipe takes the same path through these handlers as a user's click.
    connectGuarded(verticalOrBodyAxisCheck, this, [this] { zzikuselect(); });
    connectGuarded(resultantOrHeadCheck, this, [this] { gouseiselect(); });
    connectGuarded(cumulativeCheck, this, [this] { checkBoxControl1(); });
    connectGuarded(histogramCheck, this, [this] { checkBoxControl2(); });
    // Redraws without setSELECT, so changed bin widths or percentiles are applied to the charts
    // without starting a new search from the condition fields.
    connectGuarded(redrawButton, this, [this] { updateGraph(); });
}

// The table and situation buttons go to separate slots. Both handlers use the main window as their
// context, as the other panels' buttons do.
void Korvane::addOutputPanel()
{
    auto *panel = new OutputPanel(this);
    outputGroup = panel;
    outputLayout = panel->outputLayout;
    tableOutputButton = panel->tableOutputButton;
    situationButton = panel->situationButton;
    connectGuarded(tableOutputButton, this, [this] { outputData(); });
    connectGuarded(situationButton, this, [this] { outputSitu(); });
}

void Korvane::addDatabasePanel()
{
    auto *panel = new DatabasePanel(this);
    databaseGroup = panel;
    openDatabaseButton = panel->openDatabaseButton;
    connectGuarded(openDatabaseButton, this, [this] { openOtherDatabase(); });
    // The platform's standard key for opening, for example Ctrl+O on Windows. As a child of the
    // main window with the default context, it fires while that window is active.
    auto *openShortcut = new QShortcut(QKeySequence::Open, this);
    // Key and button end in the same openOtherDatabase. The button's text is read here, once, as
    // the name of the guarded action, so the button member must already be set and a later change
    // of its text isn't picked up.
    connect(openShortcut, &QShortcut::activated, this,
            guardedAction(this, openDatabaseButton->text(), [this] { openOtherDatabase(); }));
}

// Only takes over pointers and connects nothing. Each chart is held apart from the area around it;
// code that draws or exports needs the chart, and the splitter member is the whole area.
void Korvane::addChartArea()
{
    auto *area = new ChartArea(this);
    graphSplitter = area;
    velocityChart = area->velocityChart;
    accelerationChart = area->accelerationChart;
    angleChart = area->angleChart;
    velocityChartArea = area->velocityChartArea;
    accelerationChartArea = area->accelerationChartArea;
    angleChartArea = area->angleChartArea;
}
