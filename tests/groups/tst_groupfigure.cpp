/*
 * Checks how groupsFigure turns groups of values into a FigureModel, as cumulative curves or as
 * box plots, and how FigurePlot draws that model. The first two tests share a fixture with an
 * empty group in the middle, so they also show that the drawn groups close up over it. The last
 * one builds ten groups of its own to see that the curves stay distinguishable in colour and in
 * grey.
 */
#include "figures/figureplot.h"
#include "groups/groupfigure.h"
#include "records/recordcolumns.h"

#include <QtTest>
#include <qcustomplot.h>

namespace {

// Three groups: four values, none, and seven with one far out.
ListingGroups groups()
{
    ListingGroups made;
    made.groups.push_back({QStringLiteral("m"), 4, {1.0, 2.0, 3.0, 4.0}});
    // The number beside the empty list is 1, not 0, so the group has to be left out for its lack
    // of values.
    made.groups.push_back({QStringLiteral("空欄"), 1, {}});
    made.groups.push_back({QStringLiteral("f"), 7, {2.0, 2.5, 3.0, 3.5, 4.0, 4.5, 20.0}});
    return made;
}

} // namespace

class tst_GroupFigure : public QObject
{
    Q_OBJECT

private slots:
    void cumulativeCurvesCoverEveryGroup_data();
    void cumulativeCurvesCoverEveryGroup();
    void boxPlotsHoldTheBoxesNumbers();
    void groupsAreDrawnInStylesOfTheirOwn();
};

void tst_GroupFigure::cumulativeCurvesCoverEveryGroup_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("xTitle");
    QTest::newRow("Japanese") << int(FigureLanguage::Japanese) << "頭部鉛直方向速度 [m/s]";
    QTest::newRow("English") << int(FigureLanguage::English) << "Head vertical velocity [m/s]";
}

void tst_GroupFigure::cumulativeCurvesCoverEveryGroup()
{
    QFETCH(int, language);
    QFETCH(QString, xTitle);
    FigureSettings settings;
    settings.language = FigureLanguage(language);
    const FigureModel model =
        groupsFigure(groups(), RecordColumn::VerticalVelocity, false, settings);
    QCOMPARE(model.xTitle, xTitle);
    QVERIFY(model.percentAxis);
    // The axis runs from the smallest value of any group, 1.0 in m, to the largest, 20.0 in f,
    // with no margin.
    QCOMPARE(model.xLower, 1.0);
    QCOMPARE(model.xUpper, 20.0);
    // The empty group draws no curve.
    QCOMPARE(model.steps.size(), std::size_t(2));
    QCOMPARE(model.steps[0].legend, QStringLiteral("m (n = 4)"));
    QCOMPARE(model.steps[1].legend, QStringLiteral("f (n = 7)"));
    QCOMPARE(model.steps[0].y.back(), 100.0);
    QCOMPARE(model.steps[1].x.back(), 20.0);
    QVERIFY(model.boxes.empty());
}

void tst_GroupFigure::boxPlotsHoldTheBoxesNumbers()
{
    const FigureModel model =
        groupsFigure(groups(), RecordColumn::VerticalVelocity, true, FigureSettings{});
    QVERIFY(model.steps.empty());
    QCOMPARE(model.yTitle, QStringLiteral("頭部鉛直方向速度 [m/s]"));
    QCOMPARE(model.boxes.size(), std::size_t(2));
    const FigureBox &f = model.boxes[1];
    QCOMPARE(f.label, QStringLiteral("f (n = 7)"));
    // f is third in the list but stands at 2, since positions count the drawn groups.
    QCOMPARE(f.position, 2.0);
    // The fourth of seven sorted values; 20.0 does not pull it up.
    QCOMPARE(f.median, 3.5);
    QCOMPARE(f.outliers, std::vector<double>{20.0});
    // The whisker stops at the largest value that is not an outlier.
    QCOMPARE(f.upperWhisker, 4.5);
    QVERIFY(model.texts().contains(f.label));
    // Drawn: one box per group on the named positions.
    const FigurePlot plot(model, FigureSettings{});
    QCOMPARE(plot.plot().plottableCount(), 2);
    auto *box = qobject_cast<QCPStatisticalBox *>(plot.plot().plottable(1));
    QVERIFY(box);
    QCOMPARE(box->data()->begin()->key, 2.0);
    // The range has to reach the outlier, not just the whisker at 4.5.
    QVERIFY(plot.plot().yAxis->range().contains(20.0));
}

void tst_GroupFigure::groupsAreDrawnInStylesOfTheirOwn()
{
    ListingGroups many;
    for (int g = 0; g < 10; ++g)
        many.groups.push_back({QString::number(g), 2, {double(g), double(g + 1)}});
    for (const bool greyscale : {false, true}) {
        FigureSettings settings;
        settings.greyscale = greyscale;
        const FigurePlot plot(groupsFigure(many, RecordColumn::VerticalVelocity, false, settings),
                              settings);
        // Colour and line style count as a pair: either may repeat, but not both together.
        QSet<QPair<QRgb, int>> styles;
        for (int i = 0; i < plot.plot().graphCount(); ++i) {
            const QPen pen = plot.plot().graph(i)->pen();
            styles.insert({pen.color().rgb(), int(pen.style())});
        }
        // Ten graphs first, so that ten styles below means one for each curve.
        QCOMPARE(plot.plot().graphCount(), 10);
        QCOMPARE(styles.size(), 10);
    }
}

QTEST_MAIN(tst_GroupFigure)
#include "tst_groupfigure.moc"
