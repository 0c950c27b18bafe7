#pragma once

#include "recordings/recording.h"
#include "recordings/skeleton.h"

#include <QWidget>

class QPainter;

// The five body points of the motion recording as a stick figure at one sample, in a front view
// (x–z) and a side view (y–z) at one scale, over the floor line z = 0 and the head's path faintly
// behind.
class SkeletonView : public QWidget
{
    Q_OBJECT

public:
    explicit SkeletonView(const Recording &motion, QWidget *parent = nullptr);

    void setSample(std::size_t sample);
    std::size_t sample() const { return shown; }
    // The time range whose head path is traced.
    void setTraceRange(double lower, double upper);

    QSize sizeHint() const override { return {320, 260}; }

    // Draws the views as the widget shows them, at that size.
    void draw(QPainter &painter, const QSize &size) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const Recording &recording;
    const SkeletonColumns columns;
    const QRectF bounds; // over the whole recording, found once
    std::size_t shown = 0;
    double traceLower = -INFINITY;
    double traceUpper = INFINITY;
};
