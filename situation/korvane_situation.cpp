// The main window's fall-situation window.
#include "app/korvane.h"
#include "app/messages.h"
#include "charts/painter2.h"
#include "records/recordcolumns.h"
#include "records/recordtablemodel.h"
#include "situation/situationtally.h"

#include <QScrollArea>
#include <QSplitter>
#include <QVBoxLayout>
#include <memory>
#include <utility>

namespace {

// The caller owns the returned chart until it releases it to a parent widget. axisMax is the
// largest count of the column.
std::unique_ptr<Painter2> situationChart(int category, const QStringList &names,
                                         const QList<int> &counts, int axisMax)
{
    auto chart = std::make_unique<Painter2>();
    chart->setData(category, names, counts, axisMax);
    chart->setMinimumHeight(370);
    chart->setMinimumWidth(480);
    return chart;
}

} // namespace

// Overwrites the nine tally members from the model's present categories. outputSitu calls it
// before building the charts, which are filled from these members.
void Korvane::calculateSitu()
{
    // Each column is read once and replaces its three members.
    const auto tallyColumn = [this](int column, QStringList &names, QList<int> &counts,
                                    int &largest) {
        SituationTally tally = tallySituations(recordModel->categories(column));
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
    // Checked before the tally, so with nothing listed the members keep their former values and no
    // window is opened.
    if (rowCount <= 0) {
        informNoListedRecords(this);
        return;
    }
    calculateSitu();

    // Each widget stays in a unique_ptr until a parent takes it, so leaving early frees what was
    // built so far.
    auto content = std::make_unique<QWidget>();
    // Top-level; it deletes itself, with everything in it, when closed.
    auto window = std::make_unique<QScrollArea>();
    window->setAttribute(Qt::WA_DeleteOnClose);
    auto splitter = std::make_unique<QSplitter>(Qt::Vertical);
    // Constructed on content, the layout belongs to it at once and needs no unique_ptr.
    auto *layout = new QVBoxLayout(content.get());

    auto landingPart = situationChart(1, landingPartNames, landingPartCounts, landingPartMax);
    auto precedingAction =
        situationChart(2, precedingActionNames, precedingActionCounts, precedingActionMax);
    auto cause = situationChart(3, causeNames, causeCounts, causeMax);
    // Noted before release(), which leaves the unique_ptr null. The splitter owns the charts from
    // then on.
    landingPartChart = landingPart.get();
    precedingActionChart = precedingAction.get();
    causeChart = cause.get();
    splitter->addWidget(landingPart.release());
    splitter->addWidget(precedingAction.release());
    splitter->addWidget(cause.release());
    splitter->setMinimumWidth(400);

    situationSplitter = splitter.get();
    layout->addWidget(splitter.release());
    situationLayout = layout;

    window->setWindowTitle(QStringLiteral("転倒状況確率分布"));
    window->resize(520, 900);
    situationContent = content.get();
    // The scroll area takes ownership of content, whose layout is already filled by now.
    window->setWidget(content.release());
    window->show();
    // Given up last: from here only closing the window deletes it.
    situationWindow = window.release();
}
