// The figure's content from the numbers: exact steps, legends, ranges and ticks that keep apart.
#include "figures/figuremodel.h"
#include "figures/figureplot.h"

#include <QFontMetricsF>
#include <QtTest>
#include <qcustomplot.h>

namespace {

// The samples the tests start from: five ascending first values with -2.1 twice, and three second
// values. Nothing is pinned, and the cumulative flag keeps its default, which the step test relies
// on being the curve and not the histogram.
DistributionFigureData velocities()
{
    DistributionFigureData data;
    data.kind = 1;
    data.percentile = 95;
    data.width = binWidthFromText(u"0.1");
    data.current = {QStringLiteral("全件"), {-2.5, -2.1, -2.1, -1.3, -1.0}, {1.0, 1.2, 2.4}};
    return data;
}

} // namespace

// Qt Test calls the private slots. A slot whose name ends in _data fills a table, and its namesake
// then runs once per row.
class tst_Figures : public QObject
{
    Q_OBJECT

private slots:
    void stepsHoldTheDistributionsValuesExactly();
    void legendNamesEachListingWithItsCount_data();
    void legendNamesEachListingWithItsCount();
    void xRangeCoversAPinnedListingWiderThanTheCurrent_data();
    void xRangeCoversAPinnedListingWiderThanTheCurrent();
    void tickLabelsKeepApart_data();
    void tickLabelsKeepApart();
    void histogramClassesCoverThePinnedListing();
};

void tst_Figures::stepsHoldTheDistributionsValuesExactly()
{
    // Values of no short decimal: the vertices must be the very doubles.
    const std::vector<double> sorted{0.1 + 0.2, 0.7, 0.7, 1.0 / 3.0 + 1, 2.0};
    // The limits -1 and 3 add a vertex at 0 % and one at 100 %. The repeated 0.7 gives a single
    // vertex that climbs two fifths, from 20 to 60, so five values make 4 + 2 = 6 vertices.
    const FigureSteps steps = empiricalSteps(sorted, -1, 3);
    const std::vector<double> x{-1, 0.1 + 0.2, 0.7, 1.0 / 3.0 + 1, 2.0, 3};
    // Multiplied before dividing, the shares are exact, as in 100 * 3 / 5 = 300 / 5 = 60, so they
    // can be compared with ==.
    const std::vector<double> y{0, 100.0 * 1 / 5, 100.0 * 3 / 5, 100.0 * 4 / 5, 100, 100};
    QCOMPARE(steps.x.size(), x.size());
    for (std::size_t i = 0; i < x.size(); ++i) {
        // Plain ==, because QCOMPARE accepts a small relative difference between doubles and would
        // let a rounded vertex pass.
        QVERIFY2(steps.x[i] == x[i], qPrintable(QString::number(i)));
        QVERIFY2(steps.y[i] == y[i], qPrintable(QString::number(i)));
    }
    // The plot draws those vertices, unsampled, as a step line.
    FigureSettings settings;
    settings.secondSeries = false;
    const std::optional<FigureModel> model = distributionFigure(velocities(), settings);
    // A failed QVERIFY returns from the test, so an empty optional is not dereferenced below.
    QVERIFY(model);
    const FigurePlot plot(*model, settings);
    QCPGraph *graph = plot.plot().graph(0);
    // lsStepLeft holds a point's value until the next key, so the share jumps at the measured
    // value itself.
    QCOMPARE(graph->lineStyle(), QCPGraph::lsStepLeft);
    // QCustomPlot samples adaptively by default and may then merge dense points when it draws.
    QVERIFY(!graph->adaptiveSampling());
    const std::vector<double> values = velocities().current.first;
    QCOMPARE(graph->data()->size(), 6);
    const std::vector<double> keys{-2.5, -2.1, -1.3, -1.0};
    // Shares of five velocities: 1/5 at -2.5, 3/5 after the two at -2.1, then 4/5 and 5/5.
    const std::vector<double> shares{20, 60, 80, 100};
    for (int i = 0; i < 4; ++i) {
        // i + 1 passes over the leading vertex, which stands at the lower end and not at a
        // velocity.
        QVERIFY(graph->data()->at(i + 1)->key == keys[std::size_t(i)]);
        QVERIFY(graph->data()->at(i + 1)->value == shares[std::size_t(i)]);
    }
}

void tst_Figures::legendNamesEachListingWithItsCount_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<bool>("cumulative");
    QTest::addColumn<QStringList>("legends");
    // Entries go by quantity first, then current before pinned. Counts carry a thousands separator
    // in both languages.
    QTest::newRow("cumulative, Japanese")
        << int(FigureLanguage::Japanese) << true
        << QStringList{"鉛直方向, 全件 (n = 5)", "鉛直方向, 月齢 6～12 (n = 1,200)",
                       "合成, 全件 (n = 3)", "合成, 月齢 6～12 (n = 2)"};
    // The current listing's name is translated, while the pinned listing's stays as it was given.
    QTest::newRow("cumulative, English")
        << int(FigureLanguage::English) << true
        << QStringList{"Vertical, All falls (n = 5)", "Vertical, 月齢 6～12 (n = 1,200)",
                       "Resultant, All falls (n = 3)", "Resultant, 月齢 6～12 (n = 2)"};
    // The histogram counts the first values alone, 5 and 1,200, so its entries need no quantity in
    // front.
    QTest::newRow("histogram") << int(FigureLanguage::English) << false
                               << QStringList{"All falls (n = 5)", "月齢 6～12 (n = 1,200)"};
}

void tst_Figures::legendNamesEachListingWithItsCount()
{
    QFETCH(int, language);
    QFETCH(bool, cumulative);
    QFETCH(QStringList, legends);
    DistributionFigureData data = velocities();
    data.cumulative = cumulative;
    // 1,200 ascending values from -3.0 to -1.801, enough for the count to need its separator.
    std::vector<double> many(1200);
    for (std::size_t i = 0; i < many.size(); ++i)
        many[i] = -3.0 + double(i) / 1000;
    data.pinned = FigureListing{QStringLiteral("月齢 6～12"), many, {0.5, 0.6}};
    // The second series keeps its default here; the rows with four entries need it on.
    FigureSettings settings;
    settings.language = FigureLanguage(language);
    const std::optional<FigureModel> model = distributionFigure(data, settings);
    QVERIFY(model);
    const FigurePlot plot(*model, settings);
    QStringList shown;
    // The cast takes the legend's items for plottable items. An item of another kind added to the
    // legend would make it invalid.
    for (int i = 0; i < plot.plot().legend->itemCount(); ++i)
        shown.append(static_cast<QCPPlottableLegendItem *>(plot.plot().legend->item(i))
                         ->plottable()
                         ->name());
    QCOMPARE(shown, legends);
}

void tst_Figures::xRangeCoversAPinnedListingWiderThanTheCurrent_data()
{
    QTest::addColumn<bool>("cumulative");
    QTest::newRow("cumulative") << true;
    QTest::newRow("histogram") << false;
}

void tst_Figures::xRangeCoversAPinnedListingWiderThanTheCurrent()
{
    QFETCH(bool, cumulative);
    DistributionFigureData data = velocities();
    data.cumulative = cumulative;
    // Wider than the current listing on both sides and in both quantities: -7.25 to 3.75 against
    // -2.5 to -1.0, and 9.5 against 2.4.
    data.pinned = FigureListing{QStringLiteral("月齢 ～24"), {-7.25, -0.5, 3.75}, {0.1, 9.5}};
    const FigureSettings settings;
    const std::optional<FigureModel> model = distributionFigure(data, settings);
    QVERIFY(model);
    const FigurePlot plot(*model, settings);
    const QCPRange range = plot.plot().xAxis->range();
    // The curves share the axis with the second values, up to 9.5; the histogram shows the first
    // values, which end at 3.75.
    const double upper = cumulative ? 9.5 : 3.75;
    QVERIFY2(range.lower <= -7.25 && range.upper >= upper,
             qPrintable(QStringLiteral("%1 .. %2").arg(range.lower).arg(range.upper)));
    // Every curve reaches both ends of the axis.
    for (int i = 0; i < plot.plot().graphCount(); ++i) {
        const QCPGraph *graph = plot.plot().graph(i);
        // Graphs without a line are no curves, and an empty one has no last point for constEnd() -
        // 1 to reach.
        if (graph->lineStyle() == QCPGraph::lsNone || graph->data()->isEmpty())
            continue;
        QVERIFY(graph->data()->constBegin()->key >= range.lower);
        QVERIFY((graph->data()->constEnd() - 1)->key <= range.upper);
    }
}

void tst_Figures::tickLabelsKeepApart_data()
{
    QTest::addColumn<double>("widthCm");
    QTest::addColumn<double>("points");
    QTest::addColumn<double>("lower");
    QTest::addColumn<double>("upper");
    QTest::newRow("one column, 8 pt") << 8.5 << 8.0 << -3.17 << 0.02;
    QTest::newRow("narrow, large font") << 4.0 << 14.0 << -312.5 << 2051.0;
    QTest::newRow("two columns, small range") << 17.5 << 8.0 << 0.0012 << 0.0031;
    QTest::newRow("large values") << 8.5 << 10.0 << 10000.0 << 1234567.0;
}

void tst_Figures::tickLabelsKeepApart()
{
    QFETCH(double, widthCm);
    QFETCH(double, points);
    QFETCH(double, lower);
    QFETCH(double, upper);
    DistributionFigureData data = velocities();
    // The ends of the row's range and their middle, so the row sets the span of the axis.
    data.current.first = {lower, (lower + upper) / 2, upper};
    FigureSettings settings;
    settings.sizeCm = QSizeF(widthCm, 6.5);
    settings.fontPoints = points;
    settings.secondSeries = false;
    const std::optional<FigureModel> model = distributionFigure(data, settings);
    QVERIFY(model);
    const FigurePlot plot(*model, settings);
    // coordToPixel needs the axis rectangle's size, which this layout pass sets without a replot.
    plot.plot().plotLayout()->update(QCPLayoutElement::upLayout);
    for (QCPAxis *axis : {plot.plot().xAxis, plot.plot().yAxis}) {
        const QFontMetricsF metrics(axis->tickLabelFont());
        QVector<double> ticks;
        QVector<QString> labels;
        // Asks the ticker with the axis's own range, locale and precision, to get the labels as
        // text; the nullptr leaves out the subticks.
        axis->ticker()->generate(axis->range(), axis->parentPlot()->locale(), u'f',
                                 axis->numberPrecision(), ticks, nullptr, &labels);
        // With fewer than two ticks the loop below would compare nothing and pass.
        QVERIFY2(ticks.size() >= 2, qPrintable(QString::number(ticks.size())));
        // A null rectangle intersects nothing, so the first label passes.
        QRectF previous;
        for (qsizetype i = 0; i < ticks.size(); ++i) {
            const double at = axis->coordToPixel(ticks[i]);
            QRectF box = metrics.boundingRect(labels[i]);
            // The boxes are lined up on one axis with the other coordinate at 0, so widths decide
            // on the x axis and heights on the y axis.
            box.moveCenter(axis->orientation() == Qt::Horizontal ? QPointF(at, 0) : QPointF(0, at));
            QVERIFY2(!box.intersects(previous),
                     qPrintable(QStringLiteral("%1 touches the label before").arg(labels[i])));
            previous = box;
        }
    }
}

void tst_Figures::histogramClassesCoverThePinnedListing()
{
    DistributionFigureData data = velocities();
    data.cumulative = false;
    data.pinned = FigureListing{QStringLiteral("月齢 ～24"), {-4.05, -4.0}, {}};
    const std::optional<FigureModel> model = distributionFigure(data, FigureSettings{});
    QVERIFY(model);
    // The current listing becomes the bars and the pinned one the step outline checked below.
    QCOMPARE(model->bars.size(), std::size_t(1));
    QVERIFY(model->xLower <= -4.05 && model->xUpper >= -1.0);
    double current = 0;
    for (double h : model->bars.front().heights)
        current += h;
    // The heights add up to the five velocities, so they are counts and no value fell outside the
    // classes.
    QCOMPARE(current, 5.0);
    QCOMPARE(model->steps.size(), std::size_t(1));
    // -4.05 and -4.0 lie in neighbouring classes of width 0.1. In one class together they would
    // reach 2.
    QCOMPARE(*std::max_element(model->steps.front().y.begin(), model->steps.front().y.end()), 1.0);
}

QTEST_MAIN(tst_Figures)
#include "tst_figures.moc"
