#include "recordings/recordingstrip.h"

#include "records/cellnumber.h"

#include <QLocale>
#include <QMouseEvent>
#include <QRubberBand>
#include <QWheelEvent>
#include <cmath>

namespace {

const std::array<QColor, 4> seriesColours{QColor(0x1f, 0x77, 0xb4), QColor(0xff, 0x7f, 0x0e),
                                          QColor(0x2c, 0xa0, 0x2c), QColor(0x20, 0x20, 0x20)};

QString number(double value)
{
    return QString::number(value, 'g', 6);
}

} // namespace

RecordingStrip::RecordingStrip(const StripKind &kind, const Recording &shown,
                               const QString &tableText, QWidget *parent)
    : QCustomPlot(parent), recording(shown)
{
    setFocusPolicy(Qt::NoFocus);
    // A right click pans or, without moving, asks for the window's menu.
    setContextMenuPolicy(Qt::PreventContextMenu);
    // Thin solid lines are drawn as plain polylines: the decimated columns fill whole pixels.
    setPlottingHints(QCP::phFastPolylines | QCP::phCacheLabels);
    setMinimumHeight(120);
    plotLayout()->insertRow(0);
    plotLayout()->addElement(
        0, 0,
        new QCPTextElement(this,
                           kind.title + QStringLiteral(" [") + kind.unit + QStringLiteral("]"),
                           QFont(font().family(), font().pointSize(), QFont::Bold)));
    yAxis->setLabel(QStringLiteral("[") + kind.unit + QStringLiteral("]"));
    xAxis->setLabel(QStringLiteral("時間 [s]"));
    legend->setVisible(true);
    axisRect()->insetLayout()->setInsetAlignment(0, Qt::AlignTop | Qt::AlignRight);

    decimated = recording.timesIncrease;
    for (double t : recording.time)
        if (std::isnan(t))
            decimated = false;
    if (!recording.exists || recording.samples() == 0 || recording.names.isEmpty()) {
        addNote(QStringLiteral("記録がありません"));
        legend->setVisible(false);
    } else if (!recording.timesIncrease) {
        addNote(QStringLiteral("時刻が増加していないため、記録された順に描いています"));
    }
    if (!recording.failure.isEmpty())
        addNote(QStringLiteral("記録を最後まで読めませんでした: ") + recording.failure);

    for (int i = 0; i < recording.names.size(); ++i) {
        auto *curve = new QCPCurve(xAxis, yAxis);
        curve->setName(seriesLabel(recording.names[i]));
        curve->setPen(QPen(seriesColours[std::size_t(i) % seriesColours.size()], 1));
        curves.push_back(curve);
        pyramids.push_back(std::make_unique<MinMaxPyramid>(recording.columns[std::size_t(i)]));
    }

    const int extremeColumn = recording.column(kind.seriesName);
    if (extremeColumn >= 0)
        found = findExtreme(recording.time, recording.columns[std::size_t(extremeColumn)],
                            kind.extreme);
    const QString extremeWord =
        kind.extreme == ExtremeKind::Largest ? QStringLiteral("最大") : QStringLiteral("最小");
    if (found) {
        auto *mark = new QCPItemTracer(this);
        mark->position->setCoords(found->time, found->value);
        mark->setStyle(QCPItemTracer::tsCircle);
        mark->setSize(7);
        mark->setPen(QPen(Qt::red));
        auto *label = new QCPItemText(this);
        label->position->setParentAnchor(mark->position);
        label->position->setCoords(6, 0);
        label->setPositionAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        label->setColor(Qt::red);
        label->setText(extremeWord + QStringLiteral(" ") + number(found->value) +
                       QStringLiteral(" (") + number(found->time) + QStringLiteral(" s)"));
    }
    const std::optional<double> table = cellNumber(tableText);
    if (table && std::isfinite(*table)) {
        auto *line = new QCPItemStraightLine(this);
        line->point1->setCoords(0, *table);
        line->point2->setCoords(1, *table);
        line->setPen(QPen(Qt::darkMagenta, 1, Qt::DashLine));
        auto *label = new QCPItemText(this);
        label->position->setTypeX(QCPItemPosition::ptAxisRectRatio);
        label->position->setTypeY(QCPItemPosition::ptPlotCoords);
        label->position->setCoords(0.01, *table);
        label->setPositionAlignment(Qt::AlignLeft | Qt::AlignBottom);
        label->setColor(Qt::darkMagenta);
        label->setText(QStringLiteral("表の値 ") + tableText.trimmed());
        if (found && differsFromTable(found->value, tableText))
            addNote(QStringLiteral("記録の") + extremeWord + QStringLiteral(" ") +
                    number(found->value) + QStringLiteral(" が表の値 ") + tableText.trimmed() +
                    QStringLiteral(" と異なります"));
    }

    cursor = new QCPItemStraightLine(this);
    cursor->setPen(QPen(Qt::red, 1));
    setCursorTime(0);
}

QStringList RecordingStrip::notes() const
{
    return noteTexts;
}

void RecordingStrip::addNote(const QString &text)
{
    auto *note = new QCPItemText(this);
    note->position->setType(QCPItemPosition::ptAxisRectRatio);
    note->position->setCoords(0.5, 0.05 + 0.12 * noteTexts.size());
    note->setPositionAlignment(Qt::AlignHCenter | Qt::AlignTop);
    note->setText(text);
    noteTexts.append(text);
}

void RecordingStrip::setCursorTime(double time)
{
    cursor->point1->setCoords(time, 0);
    cursor->point2->setCoords(time, 1);
    replot(QCustomPlot::rpQueuedReplot);
}

void RecordingStrip::setTimeRange(double lower, double upper)
{
    xAxis->setRange(lower, upper);
    fitTickCounts();
    fillCurves();
    fitValueAxis();
    replot(QCustomPlot::rpQueuedReplot);
}

void RecordingStrip::fillCurves()
{
    const QCPRange range = xAxis->range();
    const int width = std::max(1, axisRect()->width());
    const std::vector<double> &time = recording.time;
    for (std::size_t c = 0; c < curves.size(); ++c) {
        const std::vector<double> &values = recording.columns[c];
        QVector<double> keys, shown;
        if (decimated) {
            const std::size_t first = firstSampleFrom(time, range.lower);
            const std::size_t last = firstSampleFrom(time, range.upper);
            if (last - first > std::size_t(2 * width)) {
                for (const PixelColumn &column :
                     pixelColumns(time, *pyramids[c], range.lower, range.upper, width)) {
                    keys << column.time << column.time;
                    shown << column.values.min << column.values.max;
                }
            } else {
                // One sample beyond each edge, so the line runs out of view.
                for (std::size_t i = first > 0 ? first - 1 : 0; i < std::min(last + 1, time.size());
                     ++i) {
                    keys << time[i];
                    shown << values[i];
                }
            }
        } else {
            for (std::size_t i = 0; i < time.size(); ++i) {
                keys << time[i];
                shown << values[i];
            }
        }
        // Antialiasing only where the line is the samples themselves.
        curves[c]->setAntialiased(!decimated || keys.size() <= width);
        curves[c]->setData(keys, shown);
    }
}

void RecordingStrip::fitValueAxis()
{
    double low = NAN, high = NAN;
    for (QCPCurve *curve : curves) {
        bool ok = false;
        const QCPRange r = curve->getValueRange(ok, QCP::sdBoth, xAxis->range());
        if (!ok)
            continue;
        low = std::isnan(low) ? r.lower : std::min(low, r.lower);
        high = std::isnan(high) ? r.upper : std::max(high, r.upper);
    }
    if (std::isnan(low)) {
        yAxis->setRange(0, 1);
        return;
    }
    const double margin = high > low ? (high - low) * 0.05 : std::max(1.0, std::abs(low) * 0.1);
    yAxis->setRange(low - margin, high + margin);
}

void RecordingStrip::fitTickCounts()
{
    // About one label per four label widths (or three line heights), so labels stand apart.
    const QFontMetrics metrics(xAxis->tickLabelFont());
    const int labelWidth = metrics.horizontalAdvance(QStringLiteral("-0.000"));
    xAxis->ticker()->setTickCount(std::max(2, axisRect()->width() / (4 * labelWidth)));
    yAxis->ticker()->setTickCount(std::max(2, axisRect()->height() / (3 * metrics.height())));
}

void RecordingStrip::resizeEvent(QResizeEvent *event)
{
    QCustomPlot::resizeEvent(event);
    fitTickCounts();
    fillCurves();
}

void RecordingStrip::mousePressEvent(QMouseEvent *event)
{
    pressedAt = event->position();
    const bool pan = event->button() == Qt::RightButton ||
                     (event->button() == Qt::LeftButton && event->modifiers() & Qt::ShiftModifier);
    if (pan) {
        drag = Drag::Pan;
        panStart = event->position().x();
        panRange = xAxis->range();
    } else if (event->button() == Qt::LeftButton && event->modifiers() & Qt::ControlModifier) {
        drag = Drag::Zoom;
        bandStart = event->position().toPoint();
        if (!band)
            band = new QRubberBand(QRubberBand::Rectangle, this);
        band->setGeometry(QRect(bandStart, QSize()));
        band->show();
    } else if (event->button() == Qt::LeftButton) {
        drag = Drag::Cursor;
        emit cursorRequested(xAxis->pixelToCoord(event->position().x()));
    }
    event->accept();
}

void RecordingStrip::mouseMoveEvent(QMouseEvent *event)
{
    switch (drag) {
    case Drag::Cursor:
        emit cursorRequested(xAxis->pixelToCoord(event->position().x()));
        break;
    case Drag::Pan: {
        const double shift =
            xAxis->pixelToCoord(panStart) - xAxis->pixelToCoord(event->position().x());
        emit rangeRequested(panRange.lower + shift, panRange.upper + shift);
        break;
    }
    case Drag::Zoom:
        band->setGeometry(QRect(bandStart, event->position().toPoint()).normalized());
        break;
    case Drag::None:
        break;
    }
    event->accept();
}

void RecordingStrip::mouseReleaseEvent(QMouseEvent *event)
{
    if (drag == Drag::Zoom && band) {
        band->hide();
        const double a = xAxis->pixelToCoord(bandStart.x());
        const double b = xAxis->pixelToCoord(event->position().x());
        if (std::abs(event->position().x() - bandStart.x()) > 3)
            emit rangeRequested(std::min(a, b), std::max(a, b));
    }
    const QPointF moved = event->position() - pressedAt;
    if (drag == Drag::Pan && event->button() == Qt::RightButton &&
        std::max(std::abs(moved.x()), std::abs(moved.y())) <= 3) {
        emit rangeRequested(panRange.lower, panRange.upper);
        emit menuRequested(event->globalPosition().toPoint());
    }
    drag = Drag::None;
    event->accept();
}

void RecordingStrip::wheelEvent(QWheelEvent *event)
{
    const double steps = event->angleDelta().y() / 120.0;
    if (steps == 0)
        return;
    const double factor = std::pow(0.85, steps);
    const double at = xAxis->pixelToCoord(event->position().x());
    const QCPRange range = xAxis->range();
    emit rangeRequested(at - (at - range.lower) * factor, at + (range.upper - at) * factor);
    event->accept();
}
