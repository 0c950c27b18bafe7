// The main window's fall-situation window.
#include "app/actionguard.h"
#include "app/korvane.h"
#include "app/messages.h"
#include "app/windowlayout.h"
#include "charts/painter2.h"
#include "charts/picturesource.h"
#include "records/recordcolumns.h"
#include "records/recordtablemodel.h"
#include "situation/framefit.h"
#include "situation/situationtally.h"

#include <QMenu>
#include <QScreen>
#include <QScrollArea>
#include <QSplitter>
#include <QVBoxLayout>
#include <array>
#include <utility>

namespace {

namespace L = SituationWindowLayout;

// A situation chart, filled, below the charts that the splitter holds already.
Painter2 *situationChart(QSplitter *splitter, SituationCategory category, const QStringList &names,
                         const QList<int> &counts, int axisMax)
{
    auto *chart = new Painter2(splitter); // a child of a splitter joins it at the end
    chart->setData(category, names, counts, axisMax);
    // A chart grown for many categories keeps its whole height and scrolls with the others.
    chart->setMinimumSize(L::chartMinimumSize +
                          QSize(0, chart->height() - PainterClass::size.height()));
    return chart;
}

} // namespace

void Korvane::calculateSitu()
{
    // Each column is read once and replaces its three members.
    const auto tallyColumn = [this](int column, QStringList &names, QList<int> &counts,
                                    int &largest) {
        SituationTally tally = tallySituations(recordModel->listedTexts(column));
        names = std::move(tally.names);
        counts = std::move(tally.counts);
        largest = tally.largest;
    };
    tallyColumn(RecordColumn::LandingPart, landingPartNames, landingPartCounts, landingPartMax);
    tallyColumn(RecordColumn::PrecedingAction, precedingActionNames, precedingActionCounts,
                precedingActionMax);
    tallyColumn(RecordColumn::Cause, causeNames, causeCounts, causeMax);
}

void Korvane::outputSitu()
{
    if (rowCount <= 0) {
        informNoListedRecords(this);
        return;
    }
    calculateSitu();

    // Top-level; it deletes itself, with everything in it, when closed.
    auto *window = new QScrollArea;
    window->setAttribute(Qt::WA_DeleteOnClose);
    auto *content = new QWidget(window);
    auto *splitter = new QSplitter(Qt::Vertical, content);
    auto *layout = new QVBoxLayout(content);

    landingPartChart = situationChart(splitter, SituationCategory::LandingPart, landingPartNames,
                                      landingPartCounts, landingPartMax);
    precedingActionChart =
        situationChart(splitter, SituationCategory::PrecedingAction, precedingActionNames,
                       precedingActionCounts, precedingActionMax);
    causeChart =
        situationChart(splitter, SituationCategory::Cause, causeNames, causeCounts, causeMax);
    struct Shown
    {
        Painter2 *chart;
        SituationCategory category;
        QStringList names;
        QList<int> counts;
    };
    const std::array<Shown, 3> shown{{
        {landingPartChart, SituationCategory::LandingPart, landingPartNames, landingPartCounts},
        {precedingActionChart, SituationCategory::PrecedingAction, precedingActionNames,
         precedingActionCounts},
        {causeChart, SituationCategory::Cause, causeNames, causeCounts},
    }};
    // The window's charts are of the listing shown now, whatever is searched later.
    const std::function<PictureSource()> source = [this, conditions = listedConditions] {
        return pictureSource(conditions, std::nullopt);
    };
    // Each chart's picture and figure: its menu, and Ctrl+C once it has the focus.
    for (const Shown &entry : shown) {
        Painter2 *chart = entry.chart;
        chart->setFocusPolicy(Qt::StrongFocus);
        chart->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(chart, &QWidget::customContextMenuRequested, chart,
                [this, chart, entry, source](const QPoint &pos) {
                    runAction(chart, menuActionName(), [&] {
                        QMenu menu(chart);
                        addChartImageActions(menu, chart, chart->picture(), source);
                        addSituationFigureAction(menu, chart, entry.category, entry.names,
                                                 entry.counts, source);
                        addChartRecipeAction(menu, chart, entry.category);
                        menu.exec(chart->mapToGlobal(pos));
                    });
                });
        connectChartCopyKey(chart, [chart] { return chart->picture(); });
    }
    splitter->setMinimumWidth(L::splitterMinimumWidth);
    layout->addWidget(splitter);

    window->setWindowTitle(QStringLiteral("転倒状況確率分布"));
    window->resize(L::openingSize(screen()->availableGeometry().size()));
    new FrameFit(window); // the window's child; its frame must fit the screen as well
    window->setWidget(content);
    window->show();
    situationContent = content;
    situationWindow = window;
    situationSplitter = splitter;
    situationLayout = layout;
}
