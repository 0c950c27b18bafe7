#pragma once

#include "charts/chartcomparison.h"
#include "charts/chartfit.h"
#include "charts/chartimage.h"
#include "charts/painterclass.h"
#include "charts/paintergeometry.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>

struct PinnedListing;

class QPaintEvent;
class QPainter;

// Chart of one fall-dynamics quantity: two cumulative relative frequency curves or a histogram,
// drawn in a fixed 600 x 400 layout.
class Painter : public QWidget
{
    Q_OBJECT

public:
    explicit Painter(QWidget *parent = nullptr, Qt::WindowFlags f = {});
    ~Painter() override;

    // Replaces the chart's content (mode 1 cumulative, -1 histogram) and schedules a repaint.
    void setData(int kind, QList<double> firstClasses, QList<double> firstValues,
                 QList<double> secondClasses, QList<double> secondValues, double percentile,
                 int chartMode, int maxCount, int histogramSeries);
    // The chart of no listed records for that quantity and mode (as setData sets its texts):
    // frame, title, unit and captions, and a note that no record is listed. The widget shows
    // the empty cumulative velocity chart from its construction on.
    void setEmpty(int kind, int chartMode, int histogramSeries);

    // Says in the chart how many values its series left out, until the next setData or setEmpty.
    void setValuesLeftOut(qint64 count);
    const LeftOutNote &valuesLeftOutNote() const { return leftOut; }

    int chartMode() const { return mode; }
    PainterTexts texts() const { return {title, firstSeriesName, secondSeriesName, unit}; }
    const PainterGeometry &geometry() const { return chartGeometry; }

    // What the latest setData drew from; the statistics read it. No data for the placeholder.
    struct Data
    {
        int kind = 0;
        QList<double> firstClasses;
        QList<double> firstValues;
        QList<double> secondClasses;
        QList<double> secondValues;
        double percentile = 0;
        int maxCount = 0;
        int histogramSeries = 1;
    };
    const std::optional<Data> &data() const { return chartData; }

    // The listing drawn beneath the chart's own series until it is set to null; the chart keeps
    // it through later setData calls.
    void setComparison(std::shared_ptr<const PinnedListing> pinned);
    // What the listing the chart shows was searched for, which the pinned listing's legend names
    // beside its own.
    void setListingDescription(const QString &description);
    // The drawing of pinned (null for none) beneath the present content, worked out without
    // changing the chart; it may throw std::bad_alloc.
    ComparisonGeometry comparisonWith(const PinnedListing *pinned) const;
    // setComparison with the drawing comparisonWith(pinned) gave, which allocates nothing.
    void setComparison(std::shared_ptr<const PinnedListing> pinned, ComparisonGeometry drawing);
    const ComparisonGeometry &comparisonGeometry() const { return comparison; }

    // Paints the chart at full size onto any device of the layout's size (the picture has that
    // size too, however the widget is fitted); on a vector surface its curves and bars as the
    // shapes of its geometry.
    void draw(QPainter &painter, ChartSurface surface = ChartSurface::Pixels) const;
    ChartPicture picture() const;

    // Fits the chart into room, its scroll area's viewport without scroll bars (see chartFit),
    // again whenever its content changes: where its ink would be cut off, the widget shrinks to
    // the room (its minimum height at most minimumHeight) and its drawing is scaled down. An
    // empty room shows it at full size.
    void fitInto(QSize room, QSize scrollBars, int minimumHeight);
    const ChartFit &fit() const { return shownFit; }
    // The extent of what the chart draws at full size, from its origin.
    QSize inkSize() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Works out the texts and the pinned drawing first, so that running out of memory leaves the
    // chart as it was, then replaces the content.
    void replaceContent(std::optional<Data> data, int kind, int chartMode, int histogramSeries,
                        PainterGeometry geometry);
    void paintCumulative(QPainter &painter, ChartSurface surface) const;
    void paintHistogram(QPainter &painter, ChartSurface surface) const;
    void applyFit();

    PainterClass ui;
    QString title;
    QString firstSeriesName;
    QString secondSeriesName;
    QString unit;
    int mode = 0;
    PainterGeometry chartGeometry;
    LeftOutNote leftOut;
    std::optional<Data> chartData;
    std::shared_ptr<const PinnedListing> pinnedListing;
    QString listingDescription;
    ComparisonGeometry comparison;
    QSize fitRoom;
    QSize fitScrollBars;
    int fitMinimumHeight = 0;
    ChartFit shownFit{1.0, PainterClass::size};
};
