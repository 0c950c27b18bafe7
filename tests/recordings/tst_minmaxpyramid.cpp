/*
 * Compares the pyramid's minimum and maximum queries with a plain scan over the same random
 * samples, where NaN stands for a gap. One test asks for ranges of sample indices, the other for
 * pixel columns over a stretch of time with uneven steps. The random generators are seeded from
 * the row's numbers, so a failing row fails again with the same data.
 */
#include "recordings/minmaxpyramid.h"

#include <QRandomGenerator>
#include <QtTest>
#include <cmath>

namespace {

// The extremes of the samples whose times fall in [from, to), by looking at each.
ValueRange scanned(const std::vector<double> &time, const std::vector<double> &values, double from,
                   double to, bool last)
{
    // NaN means that nothing has been found yet, and it is also the answer for a stretch without
    // samples.
    ValueRange r{NAN, NAN};
    for (std::size_t i = 0; i < time.size(); ++i) {
        // Neighbouring columns share an edge, and a sample exactly on it belongs to the right-hand
        // one. The last column has no neighbour, so it keeps the sample at its end.
        if (time[i] < from || time[i] > to || (!last && time[i] == to) || std::isnan(values[i]))
            continue;
        // The first value has to replace the NaN outright: std::min(NAN, v) returns its first
        // argument, so the NaN would stick.
        r.min = std::isnan(r.min) ? values[i] : std::min(r.min, values[i]);
        r.max = std::isnan(r.max) ? values[i] : std::max(r.max, values[i]);
    }
    return r;
}

// NaN does not equal itself, so two empty ranges need a case of their own. Other values are
// compared exactly, as an extreme is a stored sample and not a computed number.
bool same(double a, double b)
{
    return (std::isnan(a) && std::isnan(b)) || a == b;
}

} // namespace

class tst_MinMaxPyramid : public QObject
{
    Q_OBJECT

private slots:
    void rangesAgainstAScan_data();
    void rangesAgainstAScan();
    void pixelColumnsKeepTheTrueExtremes_data();
    void pixelColumnsKeepTheTrueExtremes();
};

void tst_MinMaxPyramid::rangesAgainstAScan_data()
{
    QTest::addColumn<int>("samples");
    QTest::addColumn<double>("gapShare");
    // The sizes cover no samples, very few, and 4099, which is 4096 + 3 and so leaves a rest for
    // any block size that is a power of two above 1. At a gap share of 0.99 long stretches hold
    // nothing but NaN.
    QTest::newRow("none") << 0 << 0.0;
    QTest::newRow("fewer than a block") << 7 << 0.0;
    QTest::newRow("blocks and a rest") << 4099 << 0.0;
    QTest::newRow("with gaps") << 10000 << 0.2;
    QTest::newRow("nearly all gaps") << 3000 << 0.99;
}

void tst_MinMaxPyramid::rangesAgainstAScan()
{
    QFETCH(int, samples);
    QFETCH(double, gapShare);
    QRandomGenerator random(samples);
    std::vector<double> values;
    for (int i = 0; i < samples; ++i)
        values.push_back(random.generateDouble() < gapShare ? NAN
                                                            : random.generateDouble() * 200 - 100);
    const MinMaxPyramid pyramid(values);
    for (int check = 0; check < 500; ++check) {
        // bounded() excludes its argument, so the index runs from 0 to samples, one past the last
        // sample. Equal indices ask for an empty range, which must give NaN; with no samples that
        // is the case each time.
        std::size_t first = random.bounded(samples + 1);
        std::size_t last = random.bounded(samples + 1);
        if (first > last)
            std::swap(first, last);
        ValueRange expected{NAN, NAN};
        for (std::size_t i = first; i < last; ++i)
            if (!std::isnan(values[i])) {
                expected.min =
                    std::isnan(expected.min) ? values[i] : std::min(expected.min, values[i]);
                expected.max =
                    std::isnan(expected.max) ? values[i] : std::max(expected.max, values[i]);
            }
        const ValueRange got = pyramid.range(first, last);
        QVERIFY2(same(got.min, expected.min) && same(got.max, expected.max),
                 qPrintable(QStringLiteral("[%1, %2)").arg(first).arg(last)));
    }
}

void tst_MinMaxPyramid::pixelColumnsKeepTheTrueExtremes_data()
{
    QTest::addColumn<int>("samples");
    QTest::addColumn<int>("width");
    // 100000 samples over 640 columns make about 156 a column, 700 barely more than one, so that
    // uneven steps leave some columns empty.
    QTest::newRow("many samples a column") << 100000 << 640;
    QTest::newRow("about one a column") << 700 << 640;
    QTest::newRow("a spike in one sample") << 50001 << 333;
}

void tst_MinMaxPyramid::pixelColumnsKeepTheTrueExtremes()
{
    QFETCH(int, samples);
    QFETCH(int, width);
    QRandomGenerator random(samples + width);
    std::vector<double> time, values;
    double t = 0;
    for (int i = 0; i < samples; ++i) {
        // Each step lies between 0.001 and 0.005, so the times rise strictly.
        t += 0.001 + random.generateDouble() * 0.004; // uneven steps
        time.push_back(t);
        values.push_back(random.generateDouble() < 0.05 ? NAN : random.generateDouble());
    }
    // The other values lie below 1, so a maximum of 1000 can come from this sample alone.
    values[std::size_t(samples / 3)] = 1000; // the spike a column must not lose
    const MinMaxPyramid pyramid(values);
    for (int view = 0; view < 20; ++view) {
        double from = random.generateDouble() * t;
        double to = random.generateDouble() * t;
        if (from > to)
            std::swap(from, to);
        // The first view spans the whole recording and must therefore show the spike; the random
        // ones may miss it.
        if (view == 0) {
            from = 0;
            to = t;
        }
        const std::vector<PixelColumn> columns = pixelColumns(time, pyramid, from, to, width);
        QCOMPARE(int(columns.size()), width);
        const double step = (to - from) / width;
        bool spikeSeen = false;
        for (int x = 0; x < width; ++x) {
            // Edges are from + step * x and not a running sum, and the last one is to itself,
            // since step * width may miss it by rounding. With from 0, to 8 and width 4 the
            // columns are [0, 2), [2, 4), [4, 6) and [6, 8].
            const ValueRange expected =
                scanned(time, values, from + step * x, x + 1 == width ? to : from + step * (x + 1),
                        x + 1 == width);
            QVERIFY2(same(columns[std::size_t(x)].values.min, expected.min) &&
                         same(columns[std::size_t(x)].values.max, expected.max),
                     qPrintable(QStringLiteral("view %1 column %2").arg(view).arg(x)));
            spikeSeen = spikeSeen || columns[std::size_t(x)].values.max == 1000;
        }
        if (view == 0)
            QVERIFY(spikeSeen);
    }
}

QTEST_APPLESS_MAIN(tst_MinMaxPyramid)
#include "tst_minmaxpyramid.moc"
