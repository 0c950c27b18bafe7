#pragma once

#include "records/listingview.h"
#include "scatter/densitygrid.h"
#include "scatter/relationworker.h"
#include "scatter/scatterfigure.h"
#include "scatter/scatterpoints.h"

#include <QList>
#include <QPoint>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QCPColorScale;
class QCPMarginGroup;
class QCustomPlot;
class QLabel;
class QPushButton;
class QRubberBand;
class QTableWidget;

// A listing the window shows: its records and what was searched for.
struct ScatterListing
{
    ListingView records;
    QString description;
};

// The window "散布図": one quantity against another (or against age, height, weight or the fall
// number) for the listed records, each point a fall, with the least-squares line, its 95 %
// confidence band and the panel of the fit and the correlations; the points coloured by a
// category on request, and the pinned listing's, when there is one, in a lighter colour. Where
// the points in view would hide each other it draws their density instead, cells shaded by their
// counts, until it is zoomed in far enough. Hovering a point names its fall (in the density, the
// cell's count); clicking it asks for its row through pointChosen. Ctrl+C copies the panel; its
// button saves it through save.
class ScatterWindow : public QWidget
{
    Q_OBJECT

public:
    using Save = std::function<void(QWidget *, const QList<QStringList> &)>;
    // yColumn: the quantity shown first (5 to 10), against 月齢.
    ScatterWindow(ScatterListing current, std::optional<ScatterListing> pinned, int yColumn,
                  Save save, QWidget *parent = nullptr);

    QComboBox *xCombo() const { return xChoice; }
    QComboBox *yCombo() const { return yChoice; }
    QComboBox *colourCombo() const { return colourChoice; }
    QCustomPlot *plot() const { return chart; }
    QTableWidget *panel() const { return panelTable; }
    QPushButton *saveButton() const { return csvButton; }
    QPushButton *wholeButton() const { return wholeViewButton; }
    QLabel *note() const { return noteLabel; }
    const ListingView &listing() const { return listed.records; }
    const ScatterPoints &points() const { return *shown; }
    const QList<QStringList> &panelLines() const { return lines; }
    // Whether the plot shows the density of the points in view rather than the points, and its
    // colour scale (null while it shows points).
    bool showsDensity() const { return density; }
    QCPColorScale *densityScale() const { return scale; }
    // Whether the fits are still being worked out.
    bool fitPending() const { return !fits.has_value(); }
    PlotRange viewRange() const;
    // What hovering a position of the plot says: the description of the point nearest to it,
    // within a few pixels, or in the density the count of its cell; empty where there is none.
    QString pointTextAt(const QPoint &position) const;
    // The listing row of the point there, -1 where there is none (always in the density).
    int pointRowAt(const QPoint &position) const;
    QString copiedText() const;
    // What the plot shows in its view, for a figure for print.
    ScatterFigureData figureData() const;

signals:
    // The listing row of a clicked point.
    void pointChosen(int row);
    void outOfMemory(const QString &action);
    // The fits were worked out and drawn.
    void fitsShown();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // The points of the chosen columns, the whole view and the fits worked out anew.
    void redraw();
    // The points or the density of the view, and the fits once known.
    void drawView();
    void drawPoints();
    void drawDensity();
    void drawFits();
    // The current listing's points in view by the groups they are coloured by, and the pinned
    // listing's in view.
    std::vector<ScatterFigureData::Points> pointGroups() const;
    std::optional<ScatterFigureData::Points> pinnedPointsInView() const;
    std::optional<ScatterFigureData::Line> pinnedFitLine() const;
    void showFits(const RelationFits &worked);
    void showPanel();
    void setView(const PlotRange &range);
    void zoomAround(QPointF position, double factor);
    // The pixels of the plot's axis rectangle at the chart's present size.
    double plotPixels();
    int pointAt(const QPoint &position) const;
    QString cellTextAt(const QPoint &position) const;

    ScatterListing listed;
    std::optional<ScatterListing> pinnedListing;
    std::shared_ptr<const ScatterPoints> shown;
    std::shared_ptr<const ScatterPoints> pinnedShown;
    std::optional<RelationFits> fits;
    PlotRange whole;
    bool density = false;
    DensityGrid currentCells;
    DensityGrid pinnedCells;
    // The current listing's points in view, while points are drawn.
    std::vector<int> inView;
    QList<QStringList> lines;
    RelationWorker *worker = nullptr;
    QComboBox *xChoice = nullptr;
    QComboBox *yChoice = nullptr;
    QComboBox *colourChoice = nullptr;
    QCustomPlot *chart = nullptr;
    QCPColorScale *scale = nullptr;
    QCPMarginGroup *scaleMargins = nullptr;
    QLabel *noteLabel = nullptr;
    QTableWidget *panelTable = nullptr;
    QPushButton *csvButton = nullptr;
    QPushButton *wholeViewButton = nullptr;
    QRubberBand *band = nullptr;
    std::optional<QPoint> bandStart;
};
