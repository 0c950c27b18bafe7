// Times the situation chart of a million records in one landing part against an ordinary chart
// of a million records in ten, each filled and painted, in the same run.
#include "benchsupport.h"
#include "charts/painter2.h"

#include <QApplication>
#include <QImage>
#include <cstdio>
#include <vector>

namespace {

struct Chart
{
    QStringList names;
    QList<int> counts;
};

// One fill and paint, in milliseconds.
double fillAndPaint(Painter2 &widget, const Chart &chart, QImage &image)
{
    return milliseconds([&] {
        widget.setData(SituationCategory::LandingPart, chart.names, chart.counts,
                       chart.counts.first());
        widget.render(&image);
    });
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    Chart ordinary;
    const QList<int> shares{30, 20, 15, 10, 8, 6, 5, 3, 2, 1}; // per cent of a million
    for (qsizetype i = 0; i < shares.size(); ++i) {
        ordinary.names.append(QStringLiteral("部位%1").arg(i));
        ordinary.counts.append(shares[i] * 10000);
    }
    const Chart single{{QStringLiteral("頭部")}, {1000000}};

    Painter2 widget;
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    constexpr int runs = 201;
    std::vector<double> ordinaryTimes;
    std::vector<double> singleTimes;
    // Alternating, so that both see the same machine.
    for (int run = 0; run < runs; ++run) {
        ordinaryTimes.push_back(fillAndPaint(widget, ordinary, image));
        singleTimes.push_back(fillAndPaint(widget, single, image));
    }
    const double base = median(ordinaryTimes);
    const double one = median(singleTimes);
    std::printf("situation chart of 1,000,000 records, filled and painted (median of %d)\n", runs);
    std::printf("%-44s %9.3f ms\n", "ten landing parts (baseline)", base);
    std::printf("%-44s %9.3f ms  %5.2fx baseline  (aim 1.2x)\n", "one landing part", one,
                one / base);
    return 0;
}
