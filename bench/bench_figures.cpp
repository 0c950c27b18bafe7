// Chooses the plotting library of the figures for print: QCustomPlot against Qt Charts, each in
// a process of its own (for its peak memory), twice in turn. Each writes the cumulative figure
// of 1,000,000 distinct values as a PDF (every vertex of the step function kept) and pans a strip
// of 1,000,000 samples by 1 % of its window per frame. Prints wall and CPU times, file size and
// peak memory, and the ratios of Qt Charts to QCustomPlot.
#include "benchsupport.h"
#include "figures/figuremodel.h"
#include "figures/figureplot.h"

#include <QApplication>
#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRandomGenerator>
#include <cmath>
#include <cstdio>
#include <qcustomplot.h>
#include <sys/resource.h>
#ifdef BENCH_HAS_QTCHARTS
#include <QChart>
#include <QChartView>
#include <QGraphicsScene>
#include <QLineSeries>
#include <QValueAxis>
#endif

namespace {

// Started without arguments, the program runs itself as a child for each library in turn, takes
// the median of each of six figures and prints one row per library, then the ratios if both were
// built in. Started with a library's name, it measures that library and prints the six figures on
// one line. Both libraries get the same data, made before the clocks start, and the order of the
// six figures is what ties child, table and ratios together.
constexpr int values = 1000000;
constexpr int panFrames = 40;
// A tenth of the samples is visible: 100,000. With 1,000 more per frame, 40 frames end at 40,000
// to 140,000, well inside the strip.
constexpr int window = values / 10;

std::vector<double> sortedValues()
{
    // The fixed seed gives both libraries' processes the same values, from -4 up to just below -1.
    // Sorting puts them in the order in which the step function climbs.
    std::vector<double> v(values);
    QRandomGenerator random(7);
    for (double &x : v)
        x = -4.0 + 3.0 * random.generateDouble();
    std::sort(v.begin(), v.end());
    return v;
}

QVector<double> strip()
{
    // A slow wave with a fast one on top. Their sum stays within 1.1 either way, so the axis range
    // of -1.2 to 1.2 cuts nothing off.
    QVector<double> y(values);
    for (int i = 0; i < values; ++i)
        y[i] = std::sin(i * 0.001) + 0.1 * std::sin(i * 0.37);
    return y;
}

// User and system time of the whole process, its threads included, so it can exceed the wall time.
double cpuMilliseconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

long peakKilobytes()
{
    // On Linux this is in kB and the highest value since the process began; it never falls, hence
    // a process for each library.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// What one child measures. The frame times are sums over the pan until they are divided by the
// number of frames.
struct Result
{
    double pdfMs = 0;
    double pdfCpuMs = 0;
    qint64 pdfBytes = 0;
    double frameMs = 0;
    double frameCpuMs = 0;
};

template <typename Work> std::pair<double, double> timed(Work work)
{
    // Read before the work starts; the second reading follows once the wall time is known.
    const double cpu = cpuMilliseconds();
    const double wall = milliseconds(work);
    return {wall, cpuMilliseconds() - cpu};
}

Result customPlot()
{
    Result result;
    DistributionFigureData data;
    data.current.description = QStringLiteral("全件");
    data.current.first = sortedValues();
    FigureSettings settings;
    // The second series has no data here, so it is left out of the figure.
    settings.secondSeries = false;
    QByteArray pdf;
    // Building the figure and writing it are timed together, as the Qt Charts version also does
    // both.
    std::tie(result.pdfMs, result.pdfCpuMs) =
        timed([&] { pdf = figureBytes(*distributionFigure(data, settings), settings, {}); });
    result.pdfBytes = pdf.size();

    QCustomPlot plot;
    plot.resize(1200, 400);
    QVector<double> keys(values);
    std::iota(keys.begin(), keys.end(), 0.0);
    // The last argument says that the keys are already in order, which spares a sort; counting up
    // from 0 makes that true.
    plot.addGraph()->setData(keys, strip(), true);
    plot.xAxis->setRange(0, window);
    plot.yAxis->setRange(-1.2, 1.2);
    plot.show();
    // Drawn once before the clock starts, so that the first frame's extra work does not count.
    plot.replot(QCustomPlot::rpImmediateRefresh);
    std::tie(result.frameMs, result.frameCpuMs) = timed([&] {
        for (int frame = 1; frame <= panFrames; ++frame) {
            // Frame 1 shows 1,000 to 101,000, frame 40 shows 40,000 to 140,000.
            plot.xAxis->setRange(frame * window / 100.0, window + frame * window / 100.0);
            // Repaints at once; a queued repaint would fall outside the timed loop or be merged
            // with the next.
            plot.replot(QCustomPlot::rpImmediateRefresh);
        }
    });
    result.frameMs /= panFrames;
    result.frameCpuMs /= panFrames;
    return result;
}

#ifdef BENCH_HAS_QTCHARTS
Result qtCharts()
{
    Result result;
    const std::vector<double> sorted = sortedValues();
    QByteArray pdf;
    std::tie(result.pdfMs, result.pdfCpuMs) = timed([&] {
        // Qt Charts has no step series: each step is two points.
        QList<QPointF> points;
        points.reserve(2 * values);
        for (int i = 0; i < values; ++i) {
            // The first point is the foot of the step, the second its top. The next value starts
            // at the height where this one ends, which draws the level part: value 499,999 rises
            // from 49.9999 to 50 %.
            points.append({sorted[std::size_t(i)], 100.0 * i / values});
            points.append({sorted[std::size_t(i)], 100.0 * (i + 1) / values});
        }
        auto *series = new QLineSeries;
        series->replace(points);
        QChart chart;
        // The chart takes ownership of the series. The default axes are made from the series
        // present, so they come after it.
        chart.addSeries(series);
        chart.createDefaultAxes();
        chart.resize(figureUnits(FigureSettings{}));
        QGraphicsScene scene;
        scene.addItem(&chart);
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(figureUnitsPerInch);
        writer.setPageSize(QPageSize(QSizeF(85, 65), QPageSize::Millimeter));
        writer.setPageMargins(QMarginsF());
        QPainter painter(&writer);
        scene.render(&painter, QRectF(QPointF(), figureUnits(FigureSettings{})), chart.geometry());
        // Finishes the PDF, so that the buffer holds the complete file when its size is taken.
        painter.end();
        // Adding the chart made the scene its owner. The scene is destroyed first and would delete
        // the chart, which lives on the stack, so it is taken out again.
        scene.removeItem(&chart);
    });
    result.pdfBytes = pdf.size();

    auto *series = new QLineSeries;
    const QVector<double> y = strip();
    QList<QPointF> points;
    points.reserve(values);
    for (int i = 0; i < values; ++i)
        points.append({double(i), y[i]});
    series->replace(points);
    auto *chart = new QChart;
    chart->addSeries(series);
    chart->createDefaultAxes();
    QAbstractAxis *x = chart->axes(Qt::Horizontal).first();
    chart->axes(Qt::Vertical).first()->setRange(-1.2, 1.2);
    x->setRange(0, window);
    QChartView view(chart);
    view.resize(1200, 400);
    view.show();
    // As with the other library, one paint before the timing.
    view.viewport()->repaint();
    std::tie(result.frameMs, result.frameCpuMs) = timed([&] {
        for (int frame = 1; frame <= panFrames; ++frame) {
            x->setRange(frame * window / 100.0, window + frame * window / 100.0);
            view.viewport()->repaint();
        }
    });
    result.frameMs /= panFrames;
    result.frameCpuMs /= panFrames;
    return result;
}
#endif

// One library's run, in a child process: its figures as one line of numbers.
std::vector<double> childRun(const QString &program, const QString &library)
{
    QProcess child;
    child.start(program, {library});
    child.waitForFinished(-1);
    std::vector<double> numbers;
    // A child that could not start or did not know the library prints nothing, which gives an
    // empty list; the caller skips lists that are not six long.
    for (const QString &field : QString::fromUtf8(child.readAllStandardOutput()).split(u' '))
        if (!field.trimmed().isEmpty())
            numbers.push_back(field.toDouble());
    return numbers;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    // An argument marks a child process; the parent passes the library's name as the only one.
    if (arguments.size() > 1) {
        Result r;
        if (arguments[1] == QStringLiteral("qcustomplot"))
            r = customPlot();
#ifdef BENCH_HAS_QTCHARTS
        else if (arguments[1] == QStringLiteral("qtcharts"))
            r = qtCharts();
#endif
        else
            return 2;
        // The order is that of the table's columns. The peak is read last, so it covers both the
        // PDF and the pan.
        std::printf("%.1f %.1f %lld %.2f %.2f %ld\n", r.pdfMs, r.pdfCpuMs,
                    static_cast<long long>(r.pdfBytes), r.frameMs, r.frameCpuMs, peakKilobytes());
        return 0;
    }
    QStringList libraries{QStringLiteral("qcustomplot")};
#ifdef BENCH_HAS_QTCHARTS
    libraries.append(QStringLiteral("qtcharts"));
#endif
    std::map<QString, std::vector<std::vector<double>>> runs;
    // The rounds are the outer loop, so the libraries alternate and a slow change in the machine's
    // load touches both.
    for (int round = 0; round < 2; ++round)
        for (const QString &library : libraries)
            runs[library].push_back(childRun(arguments[0], library));
    std::printf("%-12s %10s %10s %10s %10s %10s %10s\n", "library", "pdf ms", "pdf cpu",
                "pdf bytes", "frame ms", "frame cpu", "peak MB");
    std::map<QString, std::vector<double>> medians;
    for (const QString &library : libraries) {
        std::vector<double> m;
        for (std::size_t field = 0; field < 6; ++field) {
            std::vector<double> samples;
            for (const std::vector<double> &run : runs[library])
                if (run.size() == 6)
                    samples.push_back(run[field]);
            // Without a complete run the figure is 0.
            m.push_back(samples.empty() ? 0 : median(samples));
        }
        medians[library] = m;
        std::printf("%-12s %10.0f %10.0f %10.0f %10.2f %10.2f %10.0f\n", qPrintable(library), m[0],
                    m[1], m[2], m[3], m[4], m[5] / 1024);
    }
    if (libraries.size() == 2) {
        const std::vector<double> &a = medians[libraries[0]];
        const std::vector<double> &b = medians[libraries[1]];
        // Qt Charts divided by QCustomPlot: 300 ms against 200 ms gives 1.50, so values above 1
        // favour QCustomPlot.
        std::printf("%-12s %10.2f %10.2f %10.2f %10.2f %10.2f %10.2f\n", "charts/qcp", b[0] / a[0],
                    b[1] / a[1], b[2] / a[2], b[3] / a[3], b[4] / a[4], b[5] / a[5]);
    }
    return 0;
}
