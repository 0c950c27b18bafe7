/*
 * Draws one strip of a fall's window: a curve per column of each source, the extreme and table
 * value marks, a time cursor and notes. The constructor creates the curves without data;
 * setTimeRange(), setShifts() and a resize fill them for the time axis's current range. Curves
 * hold shifted times while recordings and pyramids keep their own, so each fill converts the range
 * back first. Mouse input only emits the wanted range or cursor time, and the view changes when
 * the setters are called. The recordings' columns must stay in place unchanged while the strip
 * lives, because the pyramids refer to them.
 */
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

// Each column of a fall overlaid among others: solid, dashed, dotted, dash-dotted.
const std::array<Qt::PenStyle, 4> columnStyles{Qt::SolidLine, Qt::DashLine, Qt::DotLine,
                                               Qt::DashDotLine};

// The colour of a fall among count, their hues spread around the wheel.
QColor sourceColour(std::size_t index, std::size_t count)
{
    // Three sources get the hues 0, 120 and 240; odd ones are also darker, which helps when hues
    // lie close together.
    return QColor::fromHsv(int(360 * index / std::max<std::size_t>(1, count)), 220,
                           index % 2 ? 150 : 200);
}

QString number(double value)
{
    return QString::number(value, 'g', 6);
}

} // namespace

RecordingStrip::RecordingStrip(const StripKind &kind, std::vector<StripSource> shownSources,
                               QWidget *parent)
    : QCustomPlot(parent)
{
    setFocusPolicy(Qt::NoFocus);
    // A right click pans or, without moving, asks for the window's menu.
    setContextMenuPolicy(Qt::PreventContextMenu);
    // Thin solid lines are drawn as plain polylines: the decimated columns fill whole pixels.
    setPlottingHints(QCP::phFastPolylines | QCP::phCacheLabels);
    setMinimumHeight(120);
    // The new row on top makes room for the title above the axis rect.
    plotLayout()->insertRow(0);
    plotLayout()->addElement(
        0, 0,
        new QCPTextElement(this,
                           kind.title + QStringLiteral(" [") + kind.unit + QStringLiteral("]"),
                           QFont(font().family(), font().pointSize(), QFont::Bold)));
    yAxis->setLabel(QStringLiteral("[") + kind.unit + QStringLiteral("]"));
    xAxis->setLabel(QStringLiteral("時間 [s]"));
    legend->setVisible(false);
    axisRect()->insetLayout()->setInsetAlignment(0, Qt::AlignTop | Qt::AlignRight);

    for (StripSource &source : shownSources)
        sources.push_back({std::move(source), true, 0, std::nullopt, nullptr});
    // Runs only after all sources are stored, because addSource() chooses colours, names and
    // prefixes by whether there are several, and keeps a reference into the vector.
    for (std::size_t i = 0; i < sources.size(); ++i)
        addSource(kind, i, sourceColour(i, sources.size()));
    if (!sources.empty())
        found = sources.front().found;

    cursor = new QCPItemStraightLine(this);
    cursor->setPen(QPen(Qt::red, 1));
    setCursorTime(0);
}

void RecordingStrip::addSource(const StripKind &kind, std::size_t index, const QColor &colour)
{
    Source &source = sources[index];
    const Recording &recording = *source.shown.recording;
    const bool several = sources.size() > 1;
    const QString prefix = several ? source.shown.label + QStringLiteral(": ") : QString();
    source.decimated = recording.timesIncrease;
    // timesIncrease skips gaps, but the binary search used for decimated drawing needs every time
    // to be comparable, so a single gap turns decimation off.
    for (double t : recording.time)
        if (std::isnan(t))
            source.decimated = false;
    if (!recording.exists || recording.samples() == 0 || recording.names.isEmpty())
        addNote(prefix + QStringLiteral("記録がありません"));
    else if (!recording.timesIncrease)
        addNote(prefix + QStringLiteral("時刻が増加していないため、記録された順に描いています"));
    if (!recording.failure.isEmpty())
        addNote(prefix + QStringLiteral("記録を最後まで読めませんでした: ") + recording.failure);

    for (int i = 0; i < recording.names.size(); ++i) {
        // A curve keeps its points in the order given, where a graph would sort them by time.
        // Recordings whose times run backwards, and the two points per pixel column, depend on
        // that.
        auto *curve = new QCPCurve(xAxis, yAxis);
        const QString column = seriesLabel(recording.names[i]);
        if (several) {
            curve->setName(recording.names.size() > 1
                               ? source.shown.label + QLatin1Char(' ') + column
                               : source.shown.label);
            // With several sources the colour tells the source and the pen style the column.
            curve->setPen(QPen(colour, 1, columnStyles[std::size_t(i) % columnStyles.size()]));
        } else {
            curve->setName(column);
            curve->setPen(QPen(seriesColours[std::size_t(i) % seriesColours.size()], 1));
        }
        legend->setVisible(true);
        // The index of the source is kept with the curve, so that fillCurves() finds its data and
        // a legend click finds its source.
        lines.push_back({index, std::size_t(i), curve,
                         std::make_unique<MinMaxPyramid>(recording.columns[std::size_t(i)])});
    }

    const int extremeColumn = recording.column(kind.seriesName);
    if (extremeColumn >= 0)
        source.found = findExtreme(recording.time, recording.columns[std::size_t(extremeColumn)],
                                   kind.extreme);
    const QString extremeWord =
        kind.extreme == ExtremeKind::Largest ? QStringLiteral("最大") : QStringLiteral("最小");
    const QColor markColour = several ? colour : QColor(Qt::red);
    if (source.found) {
        source.mark = new QCPItemTracer(this);
        source.mark->position->setCoords(source.found->time, source.found->value);
        source.mark->setStyle(QCPItemTracer::tsCircle);
        source.mark->setSize(7);
        source.mark->setPen(QPen(markColour));
        auto *label = new QCPItemText(this);
        // Anchored to the mark, the label takes pixel offsets, 6 to the right, and follows when
        // setShifts() moves the mark.
        label->position->setParentAnchor(source.mark->position);
        label->position->setCoords(6, 0);
        label->setPositionAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        label->setColor(markColour);
        // This time is the recording's own; a later shift moves the mark but not this text.
        label->setText(extremeWord + QStringLiteral(" ") + number(source.found->value) +
                       QStringLiteral(" (") + number(source.found->time) + QStringLiteral(" s)"));
    }
    const QString &tableText = source.shown.tableText;
    const std::optional<double> table = cellNumber(tableText);
    if (table && std::isfinite(*table)) {
        const QColor lineColour = several ? colour : QColor(Qt::darkMagenta);
        auto *line = new QCPItemStraightLine(this);
        // Two points of equal value define a horizontal line that runs across the whole strip,
        // whatever the time range.
        line->point1->setCoords(0, *table);
        line->point2->setCoords(1, *table);
        line->setPen(QPen(lineColour, 1, Qt::DashLine));
        auto *label = new QCPItemText(this);
        // The horizontal position is a fraction of the axis rect and the vertical one a value, so
        // the label stays at the left edge while the time range moves.
        label->position->setTypeX(QCPItemPosition::ptAxisRectRatio);
        label->position->setTypeY(QCPItemPosition::ptPlotCoords);
        label->position->setCoords(0.01, *table);
        label->setPositionAlignment(Qt::AlignLeft | Qt::AlignBottom);
        label->setColor(lineColour);
        label->setText(prefix + QStringLiteral("表の値 ") + tableText.trimmed());
        // The table's text is passed on rather than the parsed number, since its printed digits
        // set the tolerance.
        if (source.found && differsFromTable(source.found->value, tableText))
            addNote(prefix + QStringLiteral("記録の") + extremeWord + QStringLiteral(" ") +
                    number(source.found->value) + QStringLiteral(" が表の値 ") +
                    tableText.trimmed() + QStringLiteral(" と異なります"));
    }
}

void RecordingStrip::setShifts(const std::vector<double> &shifts)
{
    // Sources beyond the end of shifts keep the shift they had.
    for (std::size_t i = 0; i < sources.size() && i < shifts.size(); ++i) {
        sources[i].shift = shifts[i];
        // A mark is created only together with a found extreme, so found holds a value here.
        if (sources[i].mark)
            sources[i].mark->position->setCoords(sources[i].found->time + shifts[i],
                                                 sources[i].found->value);
    }
    // The curves come first, as the value axis is fitted to the data they hold.
    fillCurves();
    fitValueAxis();
    replot(QCustomPlot::rpQueuedReplot);
}

QStringList RecordingStrip::notes() const
{
    return noteTexts;
}

void RecordingStrip::addNote(const QString &text)
{
    auto *note = new QCPItemText(this);
    note->position->setType(QCPItemPosition::ptAxisRectRatio);
    // Notes stack downwards by their count so far: the first at 0.05 of the axis rect's height,
    // the second at 0.17.
    note->position->setCoords(0.5, 0.05 + 0.12 * noteTexts.size());
    note->setPositionAlignment(Qt::AlignHCenter | Qt::AlignTop);
    note->setText(text);
    noteTexts.append(text);
}

void RecordingStrip::setCursorTime(double time)
{
    // Two points at the same time define a vertical line, independent of the value range.
    cursor->point1->setCoords(time, 0);
    cursor->point2->setCoords(time, 1);
    replot(QCustomPlot::rpQueuedReplot);
}

void RecordingStrip::setTimeRange(double lower, double upper)
{
    // The range must be set before the curves are filled and the value axis fitted, since both
    // read it from the axis.
    xAxis->setRange(lower, upper);
    fitTickCounts();
    fillCurves();
    fitValueAxis();
    replot(QCustomPlot::rpQueuedReplot);
}

void RecordingStrip::fillCurves()
{
    const int width = std::max(1, axisRect()->width());
    for (const Line &line : lines) {
        const Source &source = sources[line.source];
        const double shift = source.shift;
        // The visible range in the recording's own time: an axis showing 10 to 12 with a shift of
        // 0.5 needs the samples from 9.5 to 11.5.
        const QCPRange range = xAxis->range() - shift;
        const std::vector<double> &time = source.shown.recording->time;
        const std::vector<double> &values = source.shown.recording->columns[line.column];
        QVector<double> keys, shown;
        if (source.decimated) {
            const std::size_t first = firstSampleFrom(time, range.lower);
            const std::size_t last = firstSampleFrom(time, range.upper);
            // Decimation yields two points per pixel column, so it pays only above that: at 800
            // pixels, from 1601 samples on.
            if (last - first > std::size_t(2 * width)) {
                for (const PixelColumn &column :
                     pixelColumns(time, *line.pyramid, range.lower, range.upper, width)) {
                    // Both points share one time and so draw a vertical stroke from minimum to
                    // maximum; a column without samples gives not-a-number, which breaks the line.
                    keys << column.time + shift << column.time + shift;
                    shown << column.values.min << column.values.max;
                }
            } else {
                // One sample beyond each edge, so the line runs out of view.
                for (std::size_t i = first > 0 ? first - 1 : 0; i < std::min(last + 1, time.size());
                     ++i) {
                    keys << time[i] + shift;
                    shown << values[i];
                }
            }
        } else {
            // Without usable time order the visible part cannot be searched for, so all samples
            // are handed over.
            for (std::size_t i = 0; i < time.size(); ++i) {
                keys << time[i] + shift;
                shown << values[i];
            }
        }
        // Antialiasing only where the line is the samples themselves.
        line.curve->setAntialiased(!source.decimated || keys.size() <= width);
        line.curve->setData(keys, shown);
    }
}

void RecordingStrip::fitValueAxis()
{
    double low = NAN, high = NAN;
    for (const Line &line : lines) {
        bool ok = false;
        // Only points within the visible times count; a curve with none there leaves ok false and
        // is skipped.
        const QCPRange r = line.curve->getValueRange(ok, QCP::sdBoth, xAxis->range());
        if (!ok)
            continue;
        low = std::isnan(low) ? r.lower : std::min(low, r.lower);
        high = std::isnan(high) ? r.upper : std::max(high, r.upper);
    }
    if (std::isnan(low)) {
        yAxis->setRange(0, 1);
        return;
    }
    // Values from 2 to 4 get a margin of 0.1. A flat line has no height to scale by: at 30 it gets
    // 3, at 0 it gets 1, so the range never collapses.
    const double margin = high > low ? (high - low) * 0.05 : std::max(1.0, std::abs(low) * 0.1);
    yAxis->setRange(low - margin, high + margin);
}

void RecordingStrip::fitTickCounts()
{
    // About one label per four label widths (or three line heights), so labels stand apart.
    const QFontMetrics metrics(xAxis->tickLabelFont());
    const int labelWidth = metrics.horizontalAdvance(QStringLiteral("-0.000"));
    // An axis 800 pixels wide with labels of 40 asks for 5 ticks; narrow strips still ask for 2.
    xAxis->ticker()->setTickCount(std::max(2, axisRect()->width() / (4 * labelWidth)));
    yAxis->ticker()->setTickCount(std::max(2, axisRect()->height() / (3 * metrics.height())));
}

void RecordingStrip::resizeEvent(QResizeEvent *event)
{
    // The base class must take in the new size first, as the tick counts and the number of pixel
    // columns come from the axis rect.
    QCustomPlot::resizeEvent(event);
    fitTickCounts();
    fillCurves();
}

int RecordingStrip::sourceOfLegendAt(const QPointF &position) const
{
    if (!legend->visible())
        return -1;
    for (int i = 0; i < legend->itemCount(); ++i) {
        auto *item = qobject_cast<QCPPlottableLegendItem *>(legend->item(i));
        if (!item || !item->outerRect().contains(position.toPoint()))
            continue;
        // Each column of a source has its own legend entry, and any of them leads to that source.
        for (const Line &line : lines)
            if (line.curve == item->plottable())
                return int(line.source);
    }
    return -1;
}

void RecordingStrip::mousePressEvent(QMouseEvent *event)
{
    pressedAt = event->position();
    if (event->button() == Qt::LeftButton && event->modifiers() == Qt::NoModifier) {
        // The legend is tried before the cursor, and returning here starts no drag, so choosing a
        // source does not move the cursor.
        if (const int source = sourceOfLegendAt(event->position()); source >= 0) {
            emit sourceChosen(source);
            event->accept();
            return;
        }
    }
    // Shift is tested before Control, so a left press with both pans.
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
        // Both pixels are converted with the same current range, so the difference depends only on
        // the scale, and adding it to the range at the press keeps moves from piling up. With 10 s
        // over 500 pixels, dragging 50 to the right gives -1, so 2 to 12 becomes 1 to 11.
        const double shift =
            xAxis->pixelToCoord(panStart) - xAxis->pixelToCoord(event->position().x());
        emit rangeRequested(panRange.lower + shift, panRange.upper + shift);
        break;
    }
    case Drag::Zoom:
        // Normalizing allows dragging to the left or upwards.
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
        // Only horizontal movement counts; 3 pixels or less is taken as a click and leaves the
        // range as it is.
        if (std::abs(event->position().x() - bandStart.x()) > 3)
            emit rangeRequested(std::min(a, b), std::max(a, b));
    }
    const QPointF moved = event->position() - pressedAt;
    if (drag == Drag::Pan && event->button() == Qt::RightButton &&
        std::max(std::abs(moved.x()), std::abs(moved.y())) <= 3) {
        // Moves of up to 3 pixels may already have panned a little, so the range from the press is
        // requested again before the menu.
        emit rangeRequested(panRange.lower, panRange.upper);
        emit menuRequested(event->globalPosition().toPoint());
    }
    drag = Drag::None;
    event->accept();
}

void RecordingStrip::wheelEvent(QWheelEvent *event)
{
    // A usual wheel notch reports 120, so steps counts notches; finer devices give fractions.
    const double steps = event->angleDelta().y() / 120.0;
    if (steps == 0)
        return;
    const double factor = std::pow(0.85, steps);
    const double at = xAxis->pixelToCoord(event->position().x());
    const QCPRange range = xAxis->range();
    // The time under the pointer keeps its place. For 0 to 10 with the pointer at 4, one notch
    // forward gives 0.6 to 9.1; a notch back has a factor above 1 and widens the range.
    emit rangeRequested(at - (at - range.lower) * factor, at + (range.upper - at) * factor);
    event->accept();
}
