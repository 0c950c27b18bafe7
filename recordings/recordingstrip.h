#pragma once

#include "recordings/extreme.h"
#include "recordings/fallrecordings.h"
#include "recordings/minmaxpyramid.h"

#include <QString>
#include <memory>
#include <qcustomplot.h>
#include <vector>

// A fall's recording that a strip draws: its legend name ("S-N", empty for the only fall) and the
// main table's text of the strip's value for that fall.
struct StripSource
{
    const Recording *recording;
    QString label;
    QString tableText;
};

// One strip of a fall's window: a recording's columns over time, its title and unit, a legend,
// the cursor line, and where a main-table value comes from it, the recording's extreme and the
// table's value as a labelled line. Several falls are overlaid, each in its own colour, each
// column in its own line style. Draws at most each pixel column's extremes.
class RecordingStrip : public QCustomPlot
{
    Q_OBJECT

public:
    RecordingStrip(const StripKind &kind, std::vector<StripSource> sources,
                   QWidget *parent = nullptr);

    // Draws each source's recording at its times plus its shift (0 until set).
    void setShifts(const std::vector<double> &shifts);

    // Shows the times [lower, upper], the value axis fitted to the data in view.
    void setTimeRange(double lower, double upper);
    void setCursorTime(double time);

    // The texts the strip shows over its plot (its notes), for reading back.
    QStringList notes() const;
    const std::optional<Extreme> &extreme() const { return found; }

signals:
    // A click or drag of the left button at that time.
    void cursorRequested(double time);
    // The wheel, a pan or a drawn rectangle asks for these times.
    void rangeRequested(double lower, double upper);
    // A right click that did not pan.
    void menuRequested(const QPoint &globalPos);
    // A click on a legend entry of that source.
    void sourceChosen(int source);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void addNote(const QString &text);
    void fillCurves();
    void fitValueAxis();
    void fitTickCounts();

    // One column of one source as a curve.
    struct Line
    {
        std::size_t source;
        std::size_t column;
        QCPCurve *curve;
        std::unique_ptr<MinMaxPyramid> pyramid;
    };
    struct Source
    {
        StripSource shown;
        bool decimated; // times increase without gaps
        double shift = 0;
        std::optional<Extreme> found;
        QCPItemTracer *mark = nullptr;
    };
    void addSource(const StripKind &kind, std::size_t index, const QColor &colour);
    int sourceOfLegendAt(const QPointF &position) const;

    std::vector<Source> sources;
    std::vector<Line> lines;
    QCPItemStraightLine *cursor = nullptr;
    std::optional<Extreme> found; // of the first source
    QStringList noteTexts;
    enum class Drag
    {
        None,
        Cursor,
        Pan,
        Zoom
    } drag = Drag::None;
    double panStart = 0;
    QCPRange panRange;
    QRubberBand *band = nullptr;
    QPoint bandStart;
    QPointF pressedAt;
};
