#pragma once

#include "app/korvane.h"

#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <memory>

// A forward declaration is enough to pass the pointer on; a test that calls into the dialog needs
// its full header.
class ExportProgressDialog;

// The main window's parts that the tests drive and read, the one friend of Korvane.
// Holds the window by reference, so it serves only while that window lives.
struct KorvaneAccess
{
    // Explicit, so that a Korvane is not turned into an accessor unnoticed. The window must
    // already exist and outlive this object.
    explicit KorvaneAccess(Korvane &korvane) : window(korvane) {}

    QTableView *tableWidget() const { return window.tableWidget; }
    // This and the other int accessors return the value at the time of the call; call again after
    // an action that may change it.
    int recordCount() const { return window.recordCount; }
    int rowCount() const { return window.rowCount; }

    // Whether a listing is pinned for comparison.
    bool hasPinnedListing() const { return window.pinnedListing != nullptr; }

    // The search panel.
    QLabel *ageTildeLabel() const { return window.ageTildeLabel; }
    QLineEdit *ageMinEdit() const { return window.ageMinEdit; }
    QLineEdit *ageMaxEdit() const { return window.ageMaxEdit; }
    QComboBox *sexCombo() const { return window.sexCombo; }
    QLineEdit *heightMinEdit() const { return window.heightMinEdit; }
    QLineEdit *heightMaxEdit() const { return window.heightMaxEdit; }
    QLineEdit *weightMinEdit() const { return window.weightMinEdit; }
    QLineEdit *weightMaxEdit() const { return window.weightMaxEdit; }
    QComboBox *handCombo() const { return window.handCombo; }
    QComboBox *footCombo() const { return window.footCombo; }
    QComboBox *landingPartCombo() const { return window.landingPartCombo; }
    QComboBox *precedingActionCombo() const { return window.precedingActionCombo; }
    QComboBox *causeCombo() const { return window.causeCombo; }
    QPushButton *searchButton() const { return window.searchButton; }
    // Whether a search is being read on its thread.
    bool isSearching() const { return window.runningSearch != nullptr; }
    // Runs the event loop until no search runs (its listing is shown) and the charts of the
    // listing are drawn; false after a minute.
    bool waitForSearch() const
    {
        return QTest::qWaitFor([this] { return !isSearching() && !isRedrawing(); }, 60000);
    }
    // Runs the event loop until the statistics asked for are computed (their window is shown);
    // false after a minute.
    bool waitForStatistics() const
    {
        return QTest::qWaitFor([this] { return !window.statisticsRun.isRunning(); }, 60000);
    }
    // Presses the search button and waits for the listing and its charts.
    bool search() const
    {
        searchButton()->click();
        return waitForSearch();
    }
    QLabel *searchNote() const { return window.searchNote; }
    QPushButton *tableOutputButton() const { return window.tableOutputButton; }

    // The graph settings.
    QLabel *velocityStepLabel() const { return window.velocityStepLabel; }
    QLabel *accelerationStepLabel() const { return window.accelerationStepLabel; }
    QLineEdit *velocityStepEdit() const { return window.velocityStepEdit; }
    QLineEdit *accelerationStepEdit() const { return window.accelerationStepEdit; }
    QLineEdit *angleStepEdit() const { return window.angleStepEdit; }
    QLineEdit *velocityPercentileEdit() const { return window.velocityPercentileEdit; }
    QLineEdit *accelerationPercentileEdit() const { return window.accelerationPercentileEdit; }
    QLineEdit *anglePercentileEdit() const { return window.anglePercentileEdit; }
    QCheckBox *verticalOrBodyAxisCheck() const { return window.verticalOrBodyAxisCheck; }
    QCheckBox *resultantOrHeadCheck() const { return window.resultantOrHeadCheck; }
    QCheckBox *cumulativeCheck() const { return window.cumulativeCheck; }
    QCheckBox *histogramCheck() const { return window.histogramCheck; }
    QPushButton *redrawButton() const { return window.redrawButton; }
    // Whether the redraw's distributions are being computed on their thread.
    bool isRedrawing() const { return window.redrawRun.isRunning(); }
    // Runs the event loop until the charts asked for are drawn; false after a minute.
    bool waitForRedraw() const
    {
        return QTest::qWaitFor([this] { return !isRedrawing(); }, 60000);
    }
    // How many distributions computed ahead wait for the charts to draw them.
    std::size_t computedAheadCount() const
    {
        return window.readyDistributions.size() + window.readyHistograms.size();
    }
    // Presses the redraw button and waits for the charts.
    bool redraw() const
    {
        redrawButton()->click();
        return waitForRedraw();
    }

    // The layout.
    QSplitter *mainSplitter() const { return window.mainSplitter; }
    QSplitter *tableSplitter() const { return window.tableSplitter; }
    QSplitter *graphSplitter() const { return window.graphSplitter; }
    QScrollArea *panelScrollArea() const { return window.panelScrollArea; }

    // The chart row and its last computation.
    Painter *velocityChart() const { return window.velocityChart; }
    Painter *accelerationChart() const { return window.accelerationChart; }
    Painter *angleChart() const { return window.angleChart; }
    QScrollArea *velocityChartArea() const { return window.velocityChartArea; }
    QScrollArea *accelerationChartArea() const { return window.accelerationChartArea; }
    QScrollArea *angleChartArea() const { return window.angleChartArea; }
    // Refers to the window's own list, so a later change there shows through. Copy it before
    // triggering a redraw if the old values are needed for a comparison.
    const QList<double> &firstClasses() const { return window.firstClasses; }
    int histogramMaxCount() const { return window.histogramMaxCount; }

    // The situation window and its tallies.
    void calculateSitu() const { window.calculateSitu(); }
    const QStringList &landingPartNames() const { return window.landingPartNames; }
    const QList<int> &landingPartCounts() const { return window.landingPartCounts; }
    // The maximum as the window stores it, not worked out here from landingPartCounts(), so a test
    // can check one against the other. The same goes for the other two tallies.
    int landingPartMax() const { return window.landingPartMax; }
    const QStringList &precedingActionNames() const { return window.precedingActionNames; }
    const QList<int> &precedingActionCounts() const { return window.precedingActionCounts; }
    int precedingActionMax() const { return window.precedingActionMax; }
    const QStringList &causeNames() const { return window.causeNames; }
    const QList<int> &causeCounts() const { return window.causeCounts; }
    int causeMax() const { return window.causeMax; }
    // A QPointer turns null when its widget is destroyed. A test can therefore keep the returned
    // copy, close the situation window and check whether the widget is gone, which a raw pointer
    // could not tell.
    QPointer<QScrollArea> situationWindow() const { return window.situationWindow; }
    QPointer<QWidget> situationContent() const { return window.situationContent; }
    QPointer<QSplitter> situationSplitter() const { return window.situationSplitter; }
    QPointer<QVBoxLayout> situationLayout() const { return window.situationLayout; }
    QPointer<Painter2> landingPartChart() const { return window.landingPartChart; }
    QPointer<Painter2> precedingActionChart() const { return window.precedingActionChart; }
    QPointer<Painter2> causeChart() const { return window.causeChart; }

    // The running export and the video window.
    ExportProgressDialog *progressDialog() const { return window.progressDialog.get(); }
    // Returns the owning pointer itself, not the player, so a test can check it for null, and can
    // also reset or replace it, which changes the window's own state.
    std::unique_ptr<VideoPlayer> &videoPlayer() const { return window.videoPlayer; }

private:
    // Being a reference, it cannot be pointed at another window. After a second
    // WindowFixture::open(), which destroys the first window, a new KorvaneAccess is needed.
    Korvane &window;
};
