#pragma once

#include "recordings/extreme.h"
#include "recordings/fallrecordings.h"
#include "recordings/minmaxpyramid.h"

#include <QString>
#include <memory>
#include <qcustomplot.h>
#include <vector>

// One strip of a fall's window: a recording's columns over time, its title and unit, a legend,
// the cursor line, and where a main-table value comes from it, the recording's extreme and the
// table's value as a labelled line. Draws at most each pixel column's extremes.
class RecordingStrip : public QCustomPlot
{
    Q_OBJECT

public:
    RecordingStrip(const StripKind &kind, const Recording &recording, const QString &tableText,
                   QWidget *parent = nullptr);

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

    const Recording &recording;
    bool decimated; // times increase without gaps
    std::vector<std::unique_ptr<MinMaxPyramid>> pyramids;
    std::vector<QCPCurve *> curves;
    QCPItemStraightLine *cursor = nullptr;
    std::optional<Extreme> found;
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
