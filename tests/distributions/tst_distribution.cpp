/*
 * Checks how columns of numbers become cumulative curves and histograms: the bounds taken from the
 * smallest and largest value, the class values and edges stepped up from the lower bound, the
 * shares and counts on them, and the widths that are turned down. A typed width becomes a
 * BinWidth, which goes with the values or their range to the code under test. Expected results
 * come from hand-worked tables, exact integer arithmetic on decimals, a reference implementation
 * run on random tables, and a JSON file of cases. That file is loaded once in initTestCase, before
 * the data functions that turn its cases into rows.
 */
#include "charts/paintergeometry.h"
#include "distributions/binwidth.h"
#include "distributions/distribution.h"
#include "numbercompare.h"
#include "records/cformat.h"
#include "testtreepath.h"
#include "tools/reference/distributionreference.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>
#include <cmath>
#include <limits>
#include <numeric>
#include <random>

namespace {

// Comparisons such as less-than are false for NaN, so a range check has to deal with it expressly.
// The data tables use it as a smallest value to cover that.
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

std::vector<double> doubles(const QJsonValue &array)
{
    std::vector<double> values;
    for (const QJsonValue &value : array.toArray())
        values.push_back(value.toDouble());
    return values;
}

// The values of a column of the vector file, its missing ones (null) left out.
std::vector<double> presentValues(const QJsonValue &array)
{
    std::vector<double> values;
    for (const QJsonValue &value : array.toArray())
        if (!value.isNull())
            values.push_back(value.toDouble());
    return values;
}

double sum(const std::vector<double> &values)
{
    // The start value is 0.0 rather than 0 because accumulate adds in the type of that argument,
    // and an int would drop the fraction after each addition. An empty vector gives 0.0.
    return std::accumulate(values.begin(), values.end(), 0.0);
}

// Values over a span of a few to a few hundred widths, often negative, some rounded to a
// multiple of the width, some repeated.
std::vector<double> randomValues(std::mt19937 &random, double width, int rows)
{
    // Everything random is drawn from the caller's generator, so one seed repeats the same tables.
    // The order of the draws matters: adding or moving one changes the values that follow.
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const double span = width * std::uniform_int_distribution<int>(1, 300)(random);
    // The start lies between -1.8 and 1.2 spans, so about three tables in five begin below zero.
    // With width 0.1 and a draw of 10 widths the span is 1, and the values start somewhere from
    // -1.8 to 1.2.
    const double start = (unit(random) - 0.6) * 3.0 * span;
    std::vector<double> values;
    for (int row = 0; row < rows; ++row) {
        const double value = start + span * unit(random);
        // The four cases are equally likely: the raw value, the value rounded to thousandths, the
        // nearest multiple of the width, or a repeat. With width 0.1, 0.37 becomes 4 * 0.1. That
        // rounding can carry a value up to half a width outside the span.
        switch (std::uniform_int_distribution<int>(0, 3)(random)) {
        case 0:
            values.push_back(value);
            break;
        case 1:
            values.push_back(std::round(value * 1000.0) / 1000.0);
            break;
        case 2:
            values.push_back(std::round(value / width) * width);
            break;
        default:
            // The first row has nothing to repeat and keeps its fresh value, which also avoids a
            // remainder by zero.
            values.push_back(values.empty() ? value : values[random() % values.size()]);
        }
    }
    return values;
}

// Adds some of the points to the values, those between the smallest and largest of them in single
// precision, which leaves the range and so the classes as they were.
void addPointsInRange(std::mt19937 &random, const std::vector<double> &points,
                      std::vector<double> &values, float lowest, float highest)
{
    for (const double point : points) {
        // The test is made on the single-precision value but the double itself is added. A point
        // slightly above the largest value in double precision still passes if both round to the
        // same float, and the range that singleRange finds stays the same.
        const float rounded = static_cast<float>(point);
        // The random draw comes last in the condition, so it is made just for points in range.
        // About one such point in three is added.
        if (rounded >= lowest && rounded <= highest && random() % 3 == 0)
            values.push_back(point);
    }
}

// Returns the smallest and largest value after rounding each to float. It reads values[0] first,
// so the vector must not be empty; the random tables have at least one row.
std::pair<float, float> singleRange(const std::vector<double> &values)
{
    float lowest = static_cast<float>(values[0]);
    float highest = lowest;
    for (const double value : values) {
        lowest = std::min(lowest, static_cast<float>(value));
        highest = std::max(highest, static_cast<float>(value));
    }
    return {lowest, highest};
}

// Returns a text for the first difference found, or an empty string when the series agree, so
// callers test isEmpty and print the text on failure. The checks run from the bounds to the
// values, because wrong bounds would make the later columns differ as well.
QString cumulativeDifference(const CumulativeSeries &actual, const CumulativeSeries &expected)
{
    // The bounds must be equal exactly, with no tolerance, and a NaN on either side counts as a
    // difference. Seventeen significant digits are enough to tell two neighbouring doubles apart
    // in the message.
    if (actual.bounds.lower != expected.bounds.lower ||
        actual.bounds.upper != expected.bounds.upper)
        return QString::asprintf("bounds %.17g %.17g, expected %.17g %.17g", actual.bounds.lower,
                                 actual.bounds.upper, expected.bounds.lower, expected.bounds.upper);
    QString text = numberDifference("firstClasses", actual.firstClasses, expected.firstClasses);
    if (text.isEmpty())
        text = numberDifference("firstValues", actual.firstValues, expected.firstValues);
    if (text.isEmpty())
        text = numberDifference("secondClasses", actual.secondClasses, expected.secondClasses);
    if (text.isEmpty())
        text = numberDifference("secondValues", actual.secondValues, expected.secondValues);
    // This column is compared only when the expected series has it. An expected series that leaves
    // it empty says nothing about the actual one, and a non-empty actual column passes then.
    if (text.isEmpty() && !expected.secondValuesAtFirstClasses.empty())
        text = numberDifference("secondValuesAtFirstClasses", actual.secondValuesAtFirstClasses,
                                expected.secondValuesAtFirstClasses);
    return text;
}

// Works like cumulativeDifference: the first mismatch as text, or an empty string. The bounds and
// the largest count come before the columns, so a failure names the simplest cause first.
QString histogramDifference(const Histogram &actual, const Histogram &expected)
{
    if (actual.bounds.lower != expected.bounds.lower ||
        actual.bounds.upper != expected.bounds.upper)
        return QString::asprintf("bounds %.17g %.17g, expected %.17g %.17g", actual.bounds.lower,
                                 actual.bounds.upper, expected.bounds.lower, expected.bounds.upper);
    if (actual.maxCount != expected.maxCount)
        return QString::asprintf("maxCount %d, expected %d", actual.maxCount, expected.maxCount);
    QString text = numberDifference("edges", actual.edges, expected.edges);
    if (text.isEmpty())
        text = numberDifference("frequencies", actual.frequencies, expected.frequencies);
    return text;
}

// A decimal written in plain digits, as units of 10^-scale.
struct TestDecimal
{
    // The value is units / 10^scale, so -40.1 is {-401, 1}. Whole units keep the arithmetic of the
    // tests exact where adding doubles would gather rounding errors.
    qint64 units = 0;
    int scale = 0;
};

// Takes plain digits with an optional minus sign and point, without an exponent. In "-10.01" the
// point is at index 3 of 6 characters, so the scale is 6 - 3 - 1 = 2, and the digits without the
// point read as -1001. A text that does not read as a whole number would give 0 units.
TestDecimal testDecimal(const QString &text)
{
    const qsizetype point = text.indexOf(u'.');
    const int scale = point < 0 ? 0 : int(text.size() - point - 1);
    QString digits = text;
    digits.remove(u'.');
    return {digits.toLongLong(), scale};
}

// Rewrites a decimal in finer units: {1, 1}, which is 0.1, becomes 10 at scale 2. The requested
// scale must not be smaller than the decimal's own, since the loop then does not run and the units
// come back unscaled.
qint64 atScale(TestDecimal decimal, int scale)
{
    qint64 units = decimal.units;
    for (int i = decimal.scale; i < scale; ++i)
        units *= 10;
    return units;
}

// Units of 10^-scale written with places decimals (places >= scale), as C's "%.*f" writes the
// decimal itself.
QString decimalText(qint64 units, int scale, int places)
{
    // The sign is taken off before the digits are padded, or the zeros would land in front of it.
    // Zero units get no minus sign.
    const QString sign = units < 0 ? QStringLiteral("-") : QString();
    // Padding to scale + 1 digits leaves at least one digit before the point. For -1 unit at scale
    // 1 with 6 places, "1" becomes "01", which splits into "0" and "1" and ends up as "-0.100000".
    QString digits = QString::number(units < 0 ? -units : units).rightJustified(scale + 1, u'0');
    QString whole = digits.left(digits.size() - scale);
    // Padding lengthens the fraction but does not cut it, which is why places must be at least
    // scale.
    QString fraction = digits.right(scale).leftJustified(places, u'0');
    return sign + whole + (places > 0 ? QStringLiteral(".") + fraction : QString());
}

// The vector file's cases by kind; empty when the file is missing or not valid JSON.
QJsonObject readVectors()
{
    // Each failure ends in an empty object rather than an error: a file that does not open, text
    // that does not parse, or a top level that is not an object. initTestCase turns that into a
    // failed run.
    QFile file(testTreePath(DISTRIBUTION_VECTORS));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

} // namespace

// Qt Test runs the private slots in the order they are declared, with initTestCase first and each
// _data slot before the test of the same name. The member vectors is filled in that first slot, so
// the two Vectors_data slots can rely on it.
class tst_Distribution : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void bounds_data();
    void bounds();
    void cumulative_data();
    void cumulative();
    void histogram_data();
    void histogram();
    void histogramCountsEveryValue_data();
    void histogramCountsEveryValue();
    void valuesOnClassesCountAtTheirClass_data();
    void valuesOnClassesCountAtTheirClass();
    void binWidthKeepsTheTypedDecimal_data();
    void binWidthKeepsTheTypedDecimal();
    void binWidthCheck_data();
    void binWidthCheck();
    void matchesReference_data();
    void matchesReference();
    void cumulativeVectors_data();
    void cumulativeVectors();
    void histogramVectors_data();
    void histogramVectors();

private:
    QJsonObject vectors; // independently computed cases, kept in the project
};

void tst_Distribution::initTestCase()
{
    // Missing vectors fail the run rather than leave their cases out.
    vectors = readVectors();
    // Each list is checked separately, so a file that holds just one kind of case is noticed too.
    // When initTestCase fails, Qt Test runs none of the test functions.
    QVERIFY2(!vectors.value("cumulative").toArray().isEmpty(),
             qPrintable("no cumulative cases in " + testTreePath(DISTRIBUTION_VECTORS)));
    QVERIFY2(!vectors.value("histogram").toArray().isEmpty(),
             qPrintable("no histogram cases in " + testTreePath(DISTRIBUTION_VECTORS)));
}

void tst_Distribution::bounds_data()
{
    // The rows follow one rule: the value is cut towards zero to whole units, then one unit is
    // taken off for the lower bound or added for the upper. For 0.34 and 2.05 in tenths, 3 - 1
    // gives 0.2 and 20 + 1 gives 2.1.
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<QString>("width");
    QTest::addColumn<double>("lower");
    QTest::addColumn<double>("upper");

    // The bounds are the decimals of whole units, not their single-precision neighbours.
    QTest::newRow("tenths") << 0.34 << 2.05 << "0.1" << 0.2 << 2.1;
    // Cutting towards zero shows here: -2.5 tenths become -2 and then -3, so the bound is -0.3.
    // Rounding down would give -0.4.
    QTest::newRow("negative tenths") << -0.25 << 0.5 << "0.1" << -0.3 << 0.6;
    // The upper bound is 2.05 and not 2.06 because 2.05 in single precision lies just below the
    // decimal. It holds 204 whole hundredths, and one more makes 205.
    QTest::newRow("0.05 uses hundredths") << 0.34 << 2.05 << "0.05" << 0.33 << 2.05;
    QTest::newRow("0.25 uses tenths") << -1.55 << 4.94 << "0.25" << -1.6 << 5.0;
    QTest::newRow("0.010 uses hundredths") << 0.344 << 2.051 << "0.010" << 0.33 << 2.06;
    QTest::newRow("1e-1 uses tenths") << 0.34 << 2.05 << "1e-1" << 0.2 << 2.1;
    QTest::newRow("0.99999999 below 1") << 0.34 << 2.05 << "0.99999999" << 0.2 << 2.1;
    QTest::newRow("width 1") << -3.5 << 2.05 << "1" << -4.0 << 3.0;
    QTest::newRow("width 2.5 whole numbers") << 0.34 << 2.05 << "2.5" << -1.0 << 3.0;
    // From width 10 on the unit is ten and does not grow with the width: 37 gives 3 - 1 = 2 tens,
    // 140 gives 14 + 1 = 15 tens, and the rows for 250 and 1e20 use tens as well.
    QTest::newRow("width 10") << 37.0 << 140.0 << "10" << 20.0 << 150.0;
    QTest::newRow("width 25 tens") << 37.0 << 140.0 << "25" << 20.0 << 150.0;
    QTest::newRow("width 250 tens") << -37.0 << 140.0 << "250" << -40.0 << 150.0;
    QTest::newRow("width 1e20 tens") << -37.0 << 140.0 << "1e20" << -40.0 << 150.0;
    // A value whose unit count does not fit a 32-bit int is expected to count as -2147483648
    // units. One unit less and one more give the two bounds, here in tenths, and NaN ends at the
    // same place in whole numbers. The width check reports such values as ValuesNotClassable.
    QTest::newRow("out of int range") << 1e12 << 1e12 << "0.1" << -214748364.9 << -214748364.7;
    QTest::newRow("NaN") << notANumber << notANumber << "1" << -2147483649.0 << -2147483647.0;
}

void tst_Distribution::bounds()
{
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(QString, width);
    QFETCH(double, lower);
    QFETCH(double, upper);

    const ClassBounds bounds = classBounds(minimum, maximum, binWidthFromText(width));
    // QCOMPARE allows doubles a relative difference of about 1e-12. That is still tight enough to
    // tell the decimal 0.2 from its single-precision neighbour, which is off by more than 1e-8.
    QCOMPARE(bounds.lower, lower);
    QCOMPARE(bounds.upper, upper);
}

void tst_Distribution::cumulative_data()
{
    QTest::addColumn<std::vector<double>>("first");
    QTest::addColumn<std::vector<double>>("second");
    QTest::addColumn<QString>("width");
    QTest::addColumn<double>("lower");
    QTest::addColumn<std::vector<double>>("firstValues");
    QTest::addColumn<std::vector<double>>("secondValues");

    // The classes run to U + 2w itself (1.5 here, 1.3 + 2 * 0.1 exactly).
    QTest::newRow("one row of 1.23")
        << std::vector<double>{1.23} << std::vector<double>{1.23} << "0.1" << 1.1
        << std::vector<double>{0, 0, 1, 1, 1} << std::vector<double>{0, 0, 0, 1, 1, 1};
    // A class value counts what lies at or below it. The values 0 and 1 by 1 give classes from -1
    // to 4, with half of the values at 0 and all of them at 1. The second list starts one class
    // lower, at -2, so its half comes at index 2.
    QTest::newRow("value on a class value counts there")
        << std::vector<double>{0, 1} << std::vector<double>{1, 0} << "1" << -1.0
        << std::vector<double>{0, 0.5, 1, 1, 1, 1} << std::vector<double>{0, 0, 0.5, 1, 1, 1, 1};
    // The bounds span both columns: L is -4 from the -3 in the second column, and U is 3 from the
    // 2 in the first. The classes then run from -4 to 5, and the first column reaches 1 at index
    // 6, its value 2.
    QTest::newRow("smallest value in the second column")
        << std::vector<double>{2} << std::vector<double>{-3} << "1" << -4.0
        << std::vector<double>{0, 0, 0, 0, 0, 0, 1, 1, 1, 1}
        << std::vector<double>{0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    // Each share is of the values its own column holds.
    QTest::newRow("columns of different sizes")
        << std::vector<double>{0.5, 1.5} << std::vector<double>{1.5} << "1" << -1.0
        << std::vector<double>{0, 0, 0.5, 1, 1, 1} << std::vector<double>{0, 0, 0, 0, 1, 1, 1};
    // An empty column has no shares, but the classes are still built from the other column's
    // range.
    QTest::newRow("a first column without values")
        << std::vector<double>{} << std::vector<double>{1.23} << "0.1" << 1.1
        << std::vector<double>{} << std::vector<double>{0, 0, 0, 1, 1, 1};
    QTest::newRow("a second column without values")
        << std::vector<double>{1.23} << std::vector<double>{} << "0.1" << 1.1
        << std::vector<double>{0, 0, 1, 1, 1} << std::vector<double>{};
}

void tst_Distribution::cumulative()
{
    QFETCH(std::vector<double>, first);
    QFETCH(std::vector<double>, second);
    QFETCH(QString, width);
    QFETCH(double, lower);
    QFETCH(std::vector<double>, firstValues);
    QFETCH(std::vector<double>, secondValues);

    const BinWidth binWidth = binWidthFromText(width);
    const std::optional<CumulativeSeries> series = cumulativeDistribution(first, second, binWidth);
    QVERIFY(series);
    QCOMPARE(series->bounds.lower, lower);
    QCOMPARE(series->firstClasses.front(), lower);
    COMPARE_NUMBERS(series->firstValues, firstValues, NumberMatch::Equal);
    COMPARE_NUMBERS(series->secondValues, secondValues, NumberMatch::Equal);
    // The second column's shares at the first classes are missing only when that column has no
    // values; otherwise there is one for each first class.
    QCOMPARE(series->secondValuesAtFirstClasses.size(),
             second.empty() ? 0 : series->firstClasses.size());
    // The second series runs one width below the first, class by class.
    QCOMPARE(series->secondClasses.size(), series->firstClasses.size() + 1);
    // Second class i plus one width should be first class i. The match is fuzzy because the
    // addition rounds: 1.1 + 0.1 gives 1.2000000000000002 in doubles, while the class value is the
    // decimal 1.2.
    std::vector<double> secondClassesPlusWidth;
    for (std::size_t i = 0; i < series->firstClasses.size(); ++i)
        secondClassesPlusWidth.push_back(series->secondClasses[i] + binWidth.value);
    COMPARE_NUMBERS(secondClassesPlusWidth, series->firstClasses, NumberMatch::Fuzzy);
}

void tst_Distribution::histogram_data()
{
    QTest::addColumn<std::vector<double>>("values");
    QTest::addColumn<QString>("width");
    QTest::addColumn<std::vector<double>>("edges");
    QTest::addColumn<std::vector<double>>("frequencies");
    QTest::addColumn<int>("maxCount");

    // By width 1 the lower bound is -1 and the edges are -1 to 3. 0.34 and 0.9 fall in the class
    // from 0, 1.2 and 1.7 in the one from 1, and 2.05 in the one from 2.
    const std::vector<double> five{0.34, 0.9, 1.2, 1.7, 2.05};
    QTest::newRow("1.23 by 0.1 builds the class that holds it")
        << std::vector<double>{1.23} << "0.1" << std::vector<double>{1.1, 1.2, 1.3}
        << std::vector<double>{0, 1} << 1;
    QTest::newRow("1.23 by 0.5") << std::vector<double>{1.23} << "0.5"
                                 << std::vector<double>{1.1, 1.6} << std::vector<double>{1} << 1;
    QTest::newRow("five values by 1 keep four classes")
        << five << "1" << std::vector<double>{-1, 0, 1, 2, 3} << std::vector<double>{0, 2, 2, 1}
        << 2;
    QTest::newRow("values on edges count in the class above")
        << std::vector<double>{0, 1, 1, 2} << "1" << std::vector<double>{-1, 0, 1, 2, 3}
        << std::vector<double>{0, 1, 2, 1} << 2;
    QTest::newRow("values on tenths count in the class that starts there")
        << std::vector<double>{0.3, 0.4, 0.4, 0.6} << "0.1"
        << std::vector<double>{0.2, 0.3, 0.4, 0.5, 0.6, 0.7} << std::vector<double>{0, 1, 2, 0, 1}
        << 2;
    // The class that starts at -0.3 holds -0.25. The class above it stays empty but is kept, since
    // the edges run on to the upper bound -0.1.
    QTest::newRow("negative value")
        << std::vector<double>{-0.25} << "0.1" << std::vector<double>{-0.3, -0.2, -0.1}
        << std::vector<double>{1, 0} << 1;
    // The unit is ten, so the lower bound is -10 and a single step already passes the values.
    QTest::newRow("huge width, one class")
        << five << "1e30" << std::vector<double>{-10.0, 1e30 - 10.0} << std::vector<double>{5} << 5;
}

void tst_Distribution::histogram()
{
    QFETCH(std::vector<double>, values);
    QFETCH(QString, width);
    QFETCH(std::vector<double>, edges);
    QFETCH(std::vector<double>, frequencies);
    QFETCH(int, maxCount);

    const std::optional<Histogram> histogram =
        histogramDistribution(values, binWidthFromText(width));
    QVERIFY(histogram);
    COMPARE_NUMBERS(histogram->edges, edges, NumberMatch::Equal);
    COMPARE_NUMBERS(histogram->frequencies, frequencies, NumberMatch::Equal);
    QCOMPARE(histogram->maxCount, maxCount);
}

void tst_Distribution::histogramCountsEveryValue_data()
{
    // The last edge is the first step from L that passes the largest value, 2.05. By 0.05 the
    // edges run 0.33, 0.38 and on to 2.03 and 2.08, so the last one lies above the upper bound of
    // 2.05.
    QTest::addColumn<QString>("width");
    QTest::addColumn<double>("lastEdge");

    QTest::newRow("0.1") << "0.1" << 2.1;
    QTest::newRow("0.05") << "0.05" << 2.08;
    QTest::newRow("0.5") << "0.5" << 2.2;
    QTest::newRow("2.5") << "2.5" << 4.0;
}

void tst_Distribution::histogramCountsEveryValue()
{
    QFETCH(QString, width);
    QFETCH(double, lastEdge);

    const std::vector<double> values{0.34, 0.9, 1.2, 1.7, 2.05};
    const std::optional<Histogram> histogram =
        histogramDistribution(values, binWidthFromText(width));
    QVERIFY(histogram);
    // A value left out or counted twice changes this sum. The next check makes sure that the last
    // class is not an empty one added past the largest value.
    QCOMPARE(sum(histogram->frequencies), 5.0);
    QVERIFY(histogram->frequencies.back() > 0.0);
    QCOMPARE(histogram->edges.back(), lastEdge);
}

void tst_Distribution::valuesOnClassesCountAtTheirClass_data()
{
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("smallest");
    QTest::addColumn<QString>("lower");
    QTest::addColumn<int>("steps");
    // The smallest value, L worked out by hand from it, and how many values stand on the class
    // values L + w, L + 2w, ... above it.
    QTest::newRow("0.1, negative") << "0.1"
                                   << "-250.0"
                                   << "-250.1" << 600;
    QTest::newRow("0.1, across zero") << "0.1"
                                      << "-20.0"
                                      << "-20.1" << 500;
    QTest::newRow("0.1, positive") << "0.1"
                                   << "0.3"
                                   << "0.2" << 400;
    QTest::newRow("0.05, across zero") << "0.05"
                                       << "-10.00"
                                       << "-10.01" << 400;
    QTest::newRow("0.25, across zero") << "0.25"
                                       << "-40.0"
                                       << "-40.1" << 300;
    QTest::newRow("1, across zero") << "1"
                                    << "-150"
                                    << "-151" << 400;
    QTest::newRow("2.5, across zero") << "2.5"
                                      << "-300"
                                      << "-301" << 300;
    QTest::newRow("25, across zero") << "25"
                                     << "-2000"
                                     << "-2010" << 200;
    QTest::newRow("25, positive") << "25"
                                  << "30"
                                  << "20" << 300;
}

void tst_Distribution::valuesOnClassesCountAtTheirClass()
{
    QFETCH(QString, width);
    QFETCH(QString, smallest);
    QFETCH(QString, lower);
    QFETCH(int, steps);

    const TestDecimal w = testDecimal(width);
    const TestDecimal l = testDecimal(lower);
    // Width and lower bound are brought to one scale so that the classes are whole-number steps.
    // For width 0.25 and lower bound -40.1 the scale is 2, the step 25, the start -4010 and the
    // smallest value -4000.
    const int scale = std::max(w.scale, l.scale);
    const qint64 step = atScale(w, scale);
    const qint64 start = atScale(l, scale);
    const qint64 first = atScale(testDecimal(smallest), scale);
    // The value as a database holds it: the double its text reads as.
    const auto valueAt = [&](qint64 units) { return decimalText(units, scale, scale).toDouble(); };
    // The smallest value fixes the lower bound, and one value is placed on each of the next steps
    // class values. Where the smallest lies on L + w itself, as for width 0.1, that class value
    // gets two.
    std::vector<double> values{valueAt(first)};
    for (qint64 i = 1; i <= steps; ++i)
        values.push_back(valueAt(start + i * step));
    const double total = double(values.size());
    // The values at or below L + i w: the smallest one once past it, and those of steps 1 to i.
    const auto countAtOrBelow = [&](qint64 i) {
        const qint64 classUnits = start + i * step;
        // The clamp covers class values below the first step, where i is 0 or -1, and those past
        // the last value. In the 0.25 row, step 0 at -4010 counts nothing, while step 1 at -3985
        // counts the smallest value and its own, so 2.
        return (first <= classUnits ? 1 : 0) + std::clamp<qint64>(i, 0, steps);
    };

    const BinWidth binWidth = binWidthFromText(width);
    const std::optional<CumulativeSeries> series = cumulativeDistribution(values, values, binWidth);
    QVERIFY(series);
    QCOMPARE(series->bounds.lower, valueAt(start));
    // The classes must go at least one step past the last value, so that the loop also covers a
    // class value where the count no longer grows.
    QVERIFY(series->firstClasses.size() > std::size_t(steps + 1));
    for (std::size_t i = 0; i < series->firstClasses.size(); ++i) {
        const qint64 classUnits = start + qint64(i) * step;
        const QString where = QStringLiteral("class %1").arg(i);
        // The class value must be the very double that the decimal text reads as. Adding the width
        // over and over would drift from it after some steps, and a value stored as that decimal
        // could then fall on the wrong side of its class.
        QVERIFY2(sameBits(series->firstClasses[i], valueAt(classUnits)), qPrintable(where));
        QVERIFY2(sameBits(series->secondClasses[i], valueAt(classUnits - step)), qPrintable(where));
        // Printed as the decimal itself, in the files' "%lf" and the labels' "%10.1lf".
        QCOMPARE(cFormatted("%lf", series->firstClasses[i]), decimalText(classUnits, scale, 6));
        QVERIFY2(!classLabel(series->firstClasses[i]).contains(QStringLiteral("-0.0")),
                 qPrintable(where));
        // The expected share is made by the same single division of two whole numbers, so exact
        // equality is fair here.
        QVERIFY2(series->firstValues[i] == double(countAtOrBelow(qint64(i))) / total,
                 qPrintable(where));
        // The second series lies one width lower, hence i - 1; at i = 0 this asks for step -1,
        // which holds no values.
        QVERIFY2(series->secondValues[i] == double(countAtOrBelow(qint64(i) - 1)) / total,
                 qPrintable(where));
    }
    QCOMPARE(series->firstValues.back(), 1.0);

    // Each value on an edge in the class that starts there; the smallest in the class that
    // holds it (the first, or the second where it lies on L + w).
    const std::optional<Histogram> histogram = histogramDistribution(values, binWidth);
    QVERIFY(histogram);
    QCOMPARE(histogram->frequencies.size(), std::size_t(steps + 1));
    // Whole-number division gives the class that holds the smallest value: (-2500 + 2501) / 1 = 1
    // for the first row, but (-4000 + 4010) / 25 = 0 for width 0.25.
    const qint64 smallestClass = (first - start) / step;
    for (std::size_t j = 0; j < histogram->frequencies.size(); ++j) {
        const QString where = QStringLiteral("class %1").arg(j);
        QVERIFY2(sameBits(histogram->edges[j], valueAt(start + qint64(j) * step)),
                 qPrintable(where));
        // Class 0 has no stepped value because those start at L + w, and each later class has
        // exactly one. The smallest value adds one more to its own class, which can make 2.
        const double expected = (j >= 1 ? 1.0 : 0.0) + (qint64(j) == smallestClass ? 1.0 : 0.0);
        QVERIFY2(histogram->frequencies[j] == expected, qPrintable(where));
    }
    // The largest value opens the last class, so a closing edge one width above it is needed to
    // hold it.
    QVERIFY(sameBits(histogram->edges.back(), valueAt(start + qint64(steps + 1) * step)));
}

void tst_Distribution::binWidthKeepsTheTypedDecimal_data()
{
    // The decimal is units / 10^scale without trailing zeros after the point, so 0.100 equals 0.1.
    // For 1e20 the whole number does not fit 64 bits, and a negative scale takes up the rest:
    // 10^18 units at scale -2.
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("units");
    QTest::addColumn<int>("scale");
    QTest::addColumn<double>("value");
    QTest::newRow("0.1") << "0.1" << qint64(1) << 1 << 0.1;
    QTest::newRow("spaces and sign") << " +0.25 " << qint64(25) << 2 << 0.25;
    QTest::newRow("trailing zeros") << "0.100" << qint64(1) << 1 << 0.1;
    QTest::newRow("whole") << "25" << qint64(25) << 0 << 25.0;
    QTest::newRow("point without fraction") << "2." << qint64(2) << 0 << 2.0;
    QTest::newRow("exponent") << "5e-2" << qint64(5) << 2 << 0.05;
    QTest::newRow("large exponent") << "1e20" << qint64(1000000000000000000) << -2 << 1e20;
    QTest::newRow("many places") << "0.1234567890123" << qint64(1234567890123) << 13
                                 << 0.1234567890123;
    // No positive plain decimal: the number Qt reads, as the checks take it.
    QTest::newRow("zero") << "0" << qint64(0) << 0 << 0.0;
    QTest::newRow("negative") << "-1" << qint64(0) << 0 << -1.0;
    QTest::newRow("text") << "abc" << qint64(0) << 0 << 0.0;
    QTest::newRow("decimal comma") << "0,1" << qint64(0) << 0 << 0.0;
}

void tst_Distribution::binWidthKeepsTheTypedDecimal()
{
    QFETCH(QString, text);
    QFETCH(qint64, units);
    QFETCH(int, scale);
    QFETCH(double, value);
    const BinWidth width = binWidthFromText(text);
    QCOMPARE(width.decimal.units, units);
    // The scale has no meaning without units, so it is checked only when the text gave a positive
    // decimal. The last check ties isDecimal to the same condition.
    if (units > 0)
        QCOMPARE(width.decimal.scale, scale);
    QCOMPARE(width.value, value);
    QCOMPARE(width.isDecimal(), units > 0);
}

void tst_Distribution::binWidthCheck_data()
{
    QTest::addColumn<QString>("width");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<BinWidthCheck>("check");

    // The rows also fix which answer wins when several apply. A width that is not positive is
    // reported even when a value is NaN, and values that cannot be classed are reported before an
    // infinite width is called unfit.
    constexpr BinWidthCheck usable = BinWidthCheck::Usable;
    constexpr BinWidthCheck notPositive = BinWidthCheck::NotPositive;
    constexpr BinWidthCheck unfit = BinWidthCheck::UnfitForValues;
    constexpr BinWidthCheck notClassable = BinWidthCheck::ValuesNotClassable;
    QTest::newRow("0") << "0" << 999.5 << 1000.5 << notPositive;
    QTest::newRow("-1") << "-1" << 999.5 << 1000.5 << notPositive;
    QTest::newRow("abc") << "abc" << 999.5 << 1000.5 << notPositive;
    QTest::newRow("nan") << "nan" << 999.5 << 1000.5 << notPositive;
    QTest::newRow("-1 with a NaN value") << "-1" << notANumber << 1.0 << notPositive;
    QTest::newRow("inf") << "inf" << 999.5 << 1000.5 << unfit;
    QTest::newRow("1e-30 around 1000") << "1e-30" << 999.5 << 1000.5 << unfit;
    // 1000 / 1e-8 is 1e11 units, far past a 32-bit int. From 0 to 5 the units would fit, but there
    // would be 500 million classes.
    QTest::newRow("1e-8 around 1000: unit too fine") << "1e-8" << 999.5 << 1000.5 << unfit;
    QTest::newRow("1e-8 from 0 to 5") << "1e-8" << 0.0 << 5.0 << unfit;
    // The number of classes has a limit between these two rows: 700 / 0.0001 is 7 million and
    // unfit, 700 / 0.001 is 700 thousand and usable.
    QTest::newRow("7 million classes") << "0.0001" << -300.0 << 400.0 << unfit;
    QTest::newRow("700 thousand classes") << "0.001" << -300.0 << 400.0 << usable;
    // Near a million, neighbouring floats are 0.0625 apart. Adding 0.01 is less than half of that
    // and changes nothing, while 0.07 reaches the next float.
    QTest::newRow("0.01 lost around a million") << "0.01" << 999999.5 << 1000000.5 << unfit;
    QTest::newRow("0.07 moves around a million") << "0.07" << 999999.5 << 1000000.5 << usable;
    QTest::newRow("values out of int range") << "0.1" << 1e12 << 1e12 << notClassable;
    QTest::newRow("values beyond truncation, wide classes")
        << "1e19" << -1e15 << 0.0 << notClassable;
    QTest::newRow("1e30 value") << "10" << 0.0 << 1e30 << notClassable;
    // 2^31 fits whole units of 10, so wider classes hold it.
    QTest::newRow("2^31 value, 0.1") << "0.1" << 0.0 << 2147483648.0 << unfit;
    // In tens 2^31 fits an int, but the range would need over 200 million classes. Width 10000
    // needs about 215 thousand.
    QTest::newRow("2^31 value, 10") << "10" << 0.0 << 2147483648.0 << unfit;
    QTest::newRow("2^31 value, 10000") << "10000" << 0.0 << 2147483648.0 << usable;
    // Tens are the coarsest unit, and 2^35 makes about 3.4e9 of them, more than an int holds. No
    // other width would help, so the values are reported and not the width.
    QTest::newRow("2^35 value") << "1e6" << 0.0 << 34359738368.0 << notClassable;
    QTest::newRow("NaN value") << "0.1" << notANumber << 1.0 << notClassable;
    QTest::newRow("NaN value, wide classes") << "100" << notANumber << 1.0 << notClassable;
    QTest::newRow("infinite value") << "1" << 0.0 << infinity << notClassable;
    QTest::newRow("infinite value, infinite width") << "inf" << -infinity << 0.0 << notClassable;
    QTest::newRow("edges beyond single precision") << "3e38" << 0.0 << 1.0 << unfit;
    QTest::newRow("3.4e38") << "3.4e38" << 0.0 << 1.0 << unfit;
    QTest::newRow("1e30") << "1e30" << 0.0 << 1.0 << usable;
    QTest::newRow("velocity 0.1") << "0.1" << -4.0 << 5.0 << usable;
    QTest::newRow("angle 250") << "250" << 0.0 << 180.0 << usable;
}

void tst_Distribution::binWidthCheck()
{
    QFETCH(QString, width);
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(BinWidthCheck, check);

    const BinWidth binWidth = binWidthFromText(width);
    QCOMPARE(checkBinWidth(binWidth, minimum, maximum), check);
    const bool usable = check == BinWidthCheck::Usable;
    const std::vector<double> values{minimum, maximum};
    // The same answer is expected from the range check and from both column checks, and a
    // distribution must exist exactly when that answer is Usable. A caller can therefore ask first
    // and count on a result.
    QCOMPARE(checkCumulativeBinWidth(values, values, binWidth), check);
    QCOMPARE(checkHistogramBinWidth(values, binWidth), check);
    QCOMPARE(cumulativeDistribution(values, values, binWidth).has_value(), usable);
    const std::optional<Histogram> histogram = histogramDistribution(values, binWidth);
    QCOMPARE(histogram.has_value(), usable);
    if (histogram)
        QCOMPARE(sum(histogram->frequencies), 2.0);
}

void tst_Distribution::matchesReference_data()
{
    QTest::addColumn<QString>("widthText");

    // The widths cover the units in use: hundredths for 0.05, tenths for 0.1 and 0.25, whole
    // numbers for 1 and 2.5, and tens from 10 on.
    for (const char *width : {"0.05", "0.1", "0.25", "1", "2.5", "10", "25", "250"})
        QTest::newRow(width) << QString::fromLatin1(width);
}

void tst_Distribution::matchesReference()
{
    QFETCH(QString, widthText);

    const BinWidth width = binWidthFromText(widthText);
    // The seed comes from the width, 2500 for 2.5, so each row has its own tables and a failing
    // table number comes up again in the next run.
    std::mt19937 random(static_cast<unsigned>(width.value * 1000.0));
    for (int table = 0; table < 50; ++table) {
        const int rows = std::uniform_int_distribution<int>(1, 60)(random);
        std::vector<double> first = randomValues(random, width.value, rows);
        std::vector<double> second = randomValues(random, width.value, rows);
        const QByteArray where = QByteArray("table ") + QByteArray::number(table);

        // Values exactly on class values and edges.
        const auto [firstLowest, firstHighest] = singleRange(first);
        const auto [secondLowest, secondHighest] = singleRange(second);
        // A first run on the random values alone shows where the classes and edges lie. Some of
        // those points then join the values, because a value exactly on a boundary is where a
        // wrong comparison or a rounding error shows.
        const CumulativeSeries classes = reference::cumulativeDistribution(first, second, width);
        const Histogram firstEdges = reference::histogramDistribution(first, width);
        const float lowest = std::min(firstLowest, secondLowest);
        const float highest = std::max(firstHighest, secondHighest);
        // Class points are limited to the range of both columns together, which keeps the
        // cumulative bounds. They can still widen the range of a single column, so the expected
        // results are computed afresh from the final values further down.
        addPointsInRange(random, classes.firstClasses, first, lowest, highest);
        addPointsInRange(random, classes.secondClasses, second, lowest, highest);
        addPointsInRange(random, firstEdges.edges, first, firstLowest, firstHighest);
        // Both columns began with the same number of rows and the added points stand at the end,
        // so cutting to the shorter length drops added points and no random row.
        first.resize(std::min(first.size(), second.size()));
        second.resize(first.size());
        QVERIFY2(checkBinWidth(width, lowest, highest) == BinWidthCheck::Usable, where.constData());

        const std::optional<CumulativeSeries> series = cumulativeDistribution(first, second, width);
        QVERIFY2(series, where.constData());
        const QString cumulative =
            cumulativeDifference(*series, reference::cumulativeDistribution(first, second, width));
        QVERIFY2(cumulative.isEmpty(), qPrintable(where + ": " + cumulative.toLatin1()));

        for (const std::vector<double> *column : {&first, &second}) {
            const std::optional<Histogram> histogram = histogramDistribution(*column, width);
            QVERIFY2(histogram, where.constData());
            const QString text =
                histogramDifference(*histogram, reference::histogramDistribution(*column, width));
            QVERIFY2(text.isEmpty(), qPrintable(where + ": " + text.toLatin1()));
            // The comparison alone would miss an error shared by both implementations; this checks
            // the total against the number of values.
            QCOMPARE(sum(histogram->frequencies), double(column->size()));
        }
    }
}

void tst_Distribution::cumulativeVectors_data()
{
    QTest::addColumn<QJsonObject>("testCase");

    const QJsonArray cases = vectors.value("cumulative").toArray();
    // Rows are named by their index in the JSON array, so a failure leads straight to its case in
    // the file.
    for (qsizetype i = 0; i < cases.size(); ++i)
        QTest::addRow("%lld", static_cast<long long>(i)) << cases.at(i).toObject();
}

void tst_Distribution::cumulativeVectors()
{
    QFETCH(QJsonObject, testCase);

    // The input columns go through presentValues and lose their nulls, while the expected columns
    // below go through doubles and keep their length.
    const std::optional<CumulativeSeries> series = cumulativeDistribution(
        presentValues(testCase.value("first")), presentValues(testCase.value("second")),
        binWidthFromText(testCase.value("width").toString()));
    QVERIFY(series);
    CumulativeSeries expected;
    // The keys rangeLower and rangeUpper are compared exactly, so the file has to hold them with
    // enough digits to read back as the same doubles.
    expected.bounds = {testCase.value("rangeLower").toDouble(),
                       testCase.value("rangeUpper").toDouble()};
    expected.firstClasses = doubles(testCase.value("firstClasses"));
    expected.firstValues = doubles(testCase.value("firstValues"));
    expected.secondClasses = doubles(testCase.value("secondClasses"));
    expected.secondValues = doubles(testCase.value("secondValues"));
    expected.secondValuesAtFirstClasses = doubles(testCase.value("secondValuesAtFirstClasses"));
    const QString text = cumulativeDifference(*series, expected);
    QVERIFY2(text.isEmpty(), qPrintable(text));
}

void tst_Distribution::histogramVectors_data()
{
    QTest::addColumn<QJsonObject>("testCase");

    const QJsonArray cases = vectors.value("histogram").toArray();
    for (qsizetype i = 0; i < cases.size(); ++i)
        QTest::addRow("%lld", static_cast<long long>(i)) << cases.at(i).toObject();
}

void tst_Distribution::histogramVectors()
{
    QFETCH(QJsonObject, testCase);

    const std::optional<Histogram> histogram =
        histogramDistribution(presentValues(testCase.value("values")),
                              binWidthFromText(testCase.value("width").toString()));
    QVERIFY(histogram);
    Histogram expected;
    expected.bounds = {testCase.value("rangeLower").toDouble(),
                       testCase.value("rangeUpper").toDouble()};
    // The edges are stored under the key "classes". They are one more than the frequencies, since
    // the last class needs its upper edge too.
    expected.edges = doubles(testCase.value("classes"));
    expected.frequencies = doubles(testCase.value("frequencies"));
    expected.maxCount = testCase.value("maxCount").toInt();
    const QString text = histogramDifference(*histogram, expected);
    QVERIFY2(text.isEmpty(), qPrintable(text));
}

// No window is opened here, so a QCoreApplication is enough and the test runs without a display.
QTEST_GUILESS_MAIN(tst_Distribution)
#include "tst_distribution.moc"
