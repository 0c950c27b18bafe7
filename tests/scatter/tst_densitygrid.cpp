/*
 * Checks the grid that counts scatter points per cell and the rule that decides when a plot draws
 * density. The first test compares the counts with the points inside the range, then converts
 * between positions and cells; the second tries point counts on both sides of the limit.
 */
#include "scatter/densitygrid.h"

#include <QtTest>

// Lets the test tables hold these vectors as column values.
Q_DECLARE_METATYPE(std::vector<double>)
Q_DECLARE_METATYPE(std::vector<int>)

class tst_DensityGrid : public QObject
{
    Q_OBJECT

private slots:
    void countsThePointsOfEachCell_data();
    void countsThePointsOfEachCell();
    void densityBeginsAboveOnePointPerDisc_data();
    void densityBeginsAboveOnePointPerDisc();
};

void tst_DensityGrid::countsThePointsOfEachCell_data()
{
    // Two by two cells over [0, 2] x [0, 2], counts row by row from the bottom left.
    QTest::addColumn<std::vector<double>>("x");
    QTest::addColumn<std::vector<double>>("y");
    QTest::addColumn<std::vector<int>>("counts");
    QTest::addColumn<std::size_t>("within");
    QTest::newRow("one per cell") << std::vector<double>{0.5, 1.5, 0.5, 1.5}
                                  << std::vector<double>{0.5, 0.5, 1.5, 1.5}
                                  << std::vector<int>{1, 1, 1, 1} << std::size_t(4);
    // A point on an inner border belongs to the higher cell: (1, 0) counts in the second one. The
    // range's upper edges belong to the last cell, so (2, 2) and (2, 1) both count there.
    QTest::newRow("on the edges") << std::vector<double>{0.0, 1.0, 2.0, 2.0}
                                  << std::vector<double>{0.0, 0.0, 2.0, 1.0}
                                  << std::vector<int>{1, 1, 0, 2} << std::size_t(4);
    // Four points fail on one coordinate each, one of them by not being a number; only (0.2, 0.2)
    // counts.
    QTest::newRow("outside and not a number") << std::vector<double>{-0.1, 2.1, 1.0, qQNaN(), 0.2}
                                              << std::vector<double>{1.0, 1.0, 2.5, 1.0, 0.2}
                                              << std::vector<int>{1, 0, 0, 0} << std::size_t(1);
    QTest::newRow("none") << std::vector<double>{} << std::vector<double>{}
                          << std::vector<int>{0, 0, 0, 0} << std::size_t(0);
}

void tst_DensityGrid::countsThePointsOfEachCell()
{
    QFETCH(std::vector<double>, x);
    QFETCH(std::vector<double>, y);
    QFETCH(std::vector<int>, counts);
    QFETCH(std::size_t, within);
    const PlotRange range{0.0, 2.0, 0.0, 2.0};
    const DensityGrid grid = densityGrid(x, y, range, 2, 2);
    QCOMPARE(grid.counts, counts);
    QCOMPARE(pointsWithin(x, y, range), within);
    QCOMPARE(grid.largest(), counts.empty() ? 0 : *std::max_element(counts.begin(), counts.end()));
    const auto cell = grid.cellAt(1.5, 0.5);
    QVERIFY(cell);
    // The pair holds the column first, then the row from the bottom.
    QCOMPARE(*cell, std::pair(1, 0));
    const PlotRange bounds = grid.cellRange(1, 0);
    QCOMPARE(bounds.xLower, 1.0);
    QCOMPARE(bounds.xUpper, 2.0);
    QCOMPARE(bounds.yUpper, 1.0);
    // Positions outside the range have no cell.
    QVERIFY(!grid.cellAt(2.5, 0.5));
}

void tst_DensityGrid::densityBeginsAboveOnePointPerDisc_data()
{
    QTest::addColumn<std::size_t>("points");
    QTest::addColumn<bool>("density");
    // A plot of 400 x 300 pixels holds 4,800 discs of 5 x 5 pixels.
    QTest::newRow("none") << std::size_t(0) << false;
    // 400 x 300 / 25 = 4,800: exactly one point per disc still draws points, and one more turns to
    // density.
    QTest::newRow("4,800") << std::size_t(4800) << false;
    QTest::newRow("4,801") << std::size_t(4801) << true;
    QTest::newRow("a million") << std::size_t(1000000) << true;
}

void tst_DensityGrid::densityBeginsAboveOnePointPerDisc()
{
    QFETCH(std::size_t, points);
    QFETCH(bool, density);
    QCOMPARE(drawsDensity(points, 400.0 * 300.0), density);
}

QTEST_MAIN(tst_DensityGrid)
#include "tst_densitygrid.moc"
