/*
 * Checks the numbers behind the distribution charts and the text tables that show them: summaries,
 * quantiles, the two-sample Kolmogorov-Smirnov test, chart marks, condition descriptions and
 * effect sizes. Expected values come from hand calculation, a JSON table of reference cases, or a
 * brute-force count of interleavings. Most tests pair a data function with a checking function;
 * samples go through sortedValues first, as the statistics work on sorted input. A statistic that
 * does not exist is an empty optional in the results and NaN in the expected lists, and the
 * helpers below bridge the two. Table tests build a request and compare the finished cells,
 * including which ones stay empty.
 */
#include "distributions/comparison.h"
#include "distributions/distribution.h"
#include "distributions/effectsizetable.h"
#include "distributions/kolmogorovsmirnov.h"
#include "distributions/statistics.h"
#include "distributions/statisticstable.h"
#include "numbercompare.h"
#include "testtreepath.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>
#include <cmath>
#include <limits>
#include <map>
#include <numeric>
#include <random>

using Values = std::vector<double>;
// Needed for QTest columns to hold samples and lists of samples.
Q_DECLARE_METATYPE(Values)
Q_DECLARE_METATYPE(std::vector<Values>)

namespace {

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double none = notANumber; // a statistic that does not exist

// Turns an absent statistic into NaN, so that a whole summary fits into one list of doubles beside
// its expected values.
double orNone(const std::optional<double> &value)
{
    return value ? *value : none;
}

// A sample of the reference table: its values, or for the large ones rules start + k step for k
// below count, one after the other.
Values referenceSample(const QJsonValue &sample)
{
    // A rule with start 0, step 0.5 and count 3 gives 0, 0.5 and 1. An array may mix rules and
    // plain numbers, and their order is kept.
    Values values;
    // A lone number or rule is wrapped into an array of one, so both forms share the loop.
    for (const QJsonValue &value : sample.isArray() ? sample.toArray() : QJsonArray{sample}) {
        if (!value.isObject()) {
            values.push_back(value.toDouble());
            continue;
        }
        const QJsonObject rule = value.toObject();
        // A rule without a count reads as 0 and adds nothing.
        const qint64 count = rule.value("count").toInteger();
        // Each value is worked out from k afresh; adding the step again and again would pile up
        // rounding errors over a long sample.
        for (qint64 k = 0; k < count; ++k)
            values.push_back(rule.value("start").toDouble() +
                             double(k) * rule.value("step").toDouble());
    }
    return values;
}

bool sameStatistic(double actual, double expected)
{
    // NaN equals nothing, itself included, so an absent statistic needs its own branch. An actual
    // NaN against an expected number fails in the comparison below.
    if (std::isnan(expected))
        return std::isnan(actual);
    // Absolute tolerance up to magnitude 1 and relative above it: 0.001 may be off by 1e-9, 4 by
    // 4e-9. Infinities do not pass, since their difference is NaN.
    return std::abs(actual - expected) <= 1e-9 * std::max(1.0, std::abs(expected));
}

} // namespace

class tst_Statistics : public QObject
{
    Q_OBJECT

private slots:
    void summariesOfHandComputedSamples_data();
    void summariesOfHandComputedSamples();
    void percentilesInterpolateBetweenOrderStatistics_data();
    void percentilesInterpolateBetweenOrderStatistics();
    void sortingLeavesOutNaN();
    void kolmogorovSmirnovOfKnownSamples_data();
    void kolmogorovSmirnovOfKnownSamples();
    void exactTailOfFarApartSamplesKeepsItsDigits_data();
    void exactTailOfFarApartSamplesKeepsItsDigits();
    void kolmogorovTailOfTheLimitingDistribution_data();
    void kolmogorovTailOfTheLimitingDistribution();
    void exactTailMatchesCountedInterleavings();
    void marksAreTheChartsClasses_data();
    void marksAreTheChartsClasses();
    void describedConditions_data();
    void describedConditions();
    void pinnedSharesOfTheSameListingAreTheCurrentSeries();
    void tableRowsAndColumns();
    void tableWithAPinHasTheTestInTheCurrentColumns();
    void pValueStandsInTheRowOfItsMethod_data();
    void pValueStandsInTheRowOfItsMethod();
    void effectSizesNeedAPin();
    void effectSizesOfSingleValuesLeaveCellsEmpty();
};

void tst_Statistics::summariesOfHandComputedSamples_data()
{
    // The expected list has eight entries in the fixed order named below; the checking function
    // builds its own list in the same order.
    QTest::addColumn<Values>("values");
    // count, mean, standard deviation, minimum, first quartile, median, third quartile, maximum
    QTest::addColumn<Values>("expected");
    // h = (n - 1) p; the quantile is x[floor h] + (h - floor h) (x[floor h + 1] - x[floor h]).
    QTest::newRow("1 2 3 4") << Values{1, 2, 3, 4}
                             << Values{4, 2.5, std::sqrt(5.0 / 3.0), 1, 1.75, 2.5, 3.25, 4};
    // Sorted to 1 2 3, the first quartile has h = 2 * 0.25 = 0.5 and lies halfway between 1 and 2.
    // The squared deviations 1 + 0 + 1 over n - 1 = 2 give a deviation of 1.
    QTest::newRow("unsorted 3 1 2") << Values{3, 1, 2} << Values{3, 2, 1, 1, 1.5, 2, 2.5, 3};
    // With n - 1 = 0 there is no standard deviation, while the quantiles have h = 0 and are the
    // value itself.
    QTest::newRow("one value") << Values{5} << Values{1, 5, none, 5, 5, 5, 5, 5};
    // Sorted: -2 0 0 10, mean 2, squared deviations 16 + 4 + 4 + 64 = 88. The third quartile has h
    // = 2.25, a quarter of the way from 0 to 10.
    QTest::newRow("ties and a far value")
        << Values{0, 10, -2, 0} << Values{4, 2, std::sqrt(88.0 / 3.0), -2, -0.5, 0, 2.5, 10};
    // A naive sum of squares loses the spread of large values entirely.
    QTest::newRow("large values, small spread")
        << Values{1e9 + 1, 1e9 + 2, 1e9 + 3}
        << Values{3, 1e9 + 2, 1, 1e9 + 1, 1e9 + 1.5, 1e9 + 2, 1e9 + 2.5, 1e9 + 3};
    // Here h is 1, 2 and 3, so the quartiles are sample values with no interpolation; the squares
    // 9 + 1 + 1 + 0 + 25 = 36 over 4 give the 9.
    QTest::newRow("five values") << Values{2, 4, 4, 5, 10}
                                 << Values{5, 5, std::sqrt(9.0), 2, 4, 4, 5, 10};
    // An empty sample still has a count, 0, and nothing else.
    QTest::newRow("none") << Values{} << Values{0, none, none, none, none, none, none, none};
}

// Checks the summary entry by entry, so a failure names the position of the statistic that is off.
void tst_Statistics::summariesOfHandComputedSamples()
{
    QFETCH(Values, values);
    QFETCH(Values, expected);
    const SampleSummary s = summarize(sortedValues(values));
    // The order must follow the comment on the expected column, as entries are matched by position
    // alone.
    const Values actual{
        double(s.count),         orNone(s.mean),   orNone(s.standardDeviation), orNone(s.minimum),
        orNone(s.firstQuartile), orNone(s.median), orNone(s.thirdQuartile),     orNone(s.maximum)};
    for (std::size_t i = 0; i < expected.size(); ++i)
        QVERIFY2(sameStatistic(actual[i], expected[i]),
                 qPrintable(QStringLiteral("statistic %1: %2, expected %3")
                                .arg(i)
                                .arg(actual[i], 0, 'g', 17)
                                .arg(expected[i], 0, 'g', 17)));
}

void tst_Statistics::percentilesInterpolateBetweenOrderStatistics_data()
{
    QTest::addColumn<Values>("values");
    QTest::addColumn<double>("percent");
    QTest::addColumn<double>("expected");
    // h = 3 * 0.95 = 2.85, so 3 + 0.85 * (4 - 3) = 3.85.
    QTest::newRow("95 of 1..4") << Values{1, 2, 3, 4} << 95.0 << 3.85;
    // h = 3 * 0.995 = 2.985 lands between 0 and the far value: 0.985 * 10 = 9.85.
    QTest::newRow("99.5 of -2 0 0 10") << Values{-2, 0, 0, 10} << 99.5 << 9.85;
    QTest::newRow("0 is the smallest") << Values{7, 3, 9} << 0.0 << 3.0;
    // h = n - 1 is the last index, and no neighbour above it exists to interpolate with.
    QTest::newRow("100 is the largest") << Values{7, 3, 9} << 100.0 << 9.0;
    // h = 4 * 0.1 = 0.4, so 10 + 0.4 * 10 = 14.
    QTest::newRow("10 of 10 20 30 40 50") << Values{10, 20, 30, 40, 50} << 10.0 << 14.0;
    QTest::newRow("on an order statistic") << Values{10, 20, 30, 40, 50} << 75.0 << 40.0;
    // h = 2 * 0.9 = 1.8 lies between two infinities, where the plain formula would compute
    // infinity minus infinity and give NaN.
    QTest::newRow("equal infinite neighbours") << Values{1, std::numeric_limits<double>::infinity(),
                                                         std::numeric_limits<double>::infinity()}
                                               << 90.0 << std::numeric_limits<double>::infinity();
}

void tst_Statistics::percentilesInterpolateBetweenOrderStatistics()
{
    QFETCH(Values, values);
    QFETCH(double, percent);
    QFETCH(double, expected);
    // The quantile takes a share from 0 to 1, the rows give percent.
    const std::optional<double> q = quantile(sortedValues(values), percent / 100.0);
    QVERIFY(q);
    // An infinite result needs plain equality, because the tolerance check subtracts and would get
    // NaN.
    if (std::isinf(expected))
        QCOMPARE(*q, expected);
    else
        QVERIFY2(sameStatistic(*q, expected), qPrintable(QString::number(*q, 'g', 17)));
}

// NaN has no place in an order and would break the sort's comparison, so it has to go before
// sorting; the count of the summary then covers the three real numbers alone.
void tst_Statistics::sortingLeavesOutNaN()
{
    const Values sorted = sortedValues({3, notANumber, -1, 2, notANumber});
    COMPARE_NUMBERS(sorted, (Values{-1, 2, 3}), NumberMatch::SameBits);
    QCOMPARE(summarize(sorted).count, std::size_t(3));
}

void tst_Statistics::kolmogorovSmirnovOfKnownSamples_data()
{
    QTest::addColumn<Values>("first");
    QTest::addColumn<Values>("second");
    QTest::addColumn<double>("d");
    QTest::addColumn<double>("pValue");
    QTest::addColumn<bool>("exact");
    // Exact: the share of the C(m + n, m) equally likely interleavings of the two samples whose
    // empirical distributions come at least D apart.
    QTest::newRow("apart, 3 and 3")
        << Values{1, 2, 3} << Values{4, 5, 6} << 1.0 << 2.0 / 20 << true;
    // Of the C(8, 4) = 70 interleavings, the two that put one sample wholly before the other reach
    // D = 1.
    QTest::newRow("apart, 4 and 4")
        << Values{1, 2, 3, 4} << Values{5, 6, 7, 8} << 1.0 << 2.0 / 70 << true;
    QTest::newRow("apart, 2 and 3") << Values{1, 2} << Values{3, 4, 5} << 1.0 << 2.0 / 10 << true;
    // In every interleaving of two and two, the first value already lifts one function to 1/2
    // while the other is at 0. All of them come at least 1/2 apart, hence p = 1.
    QTest::newRow("interleaved") << Values{1, 3} << Values{2, 4} << 0.5 << 1.0 << true;
    // Ties step both functions at once: 1/3, then |1 - 1/2|. Of the ten ways to split the pooled
    // 1 2 2 2 3 into three and two, seven come 1/2 apart: all but the three that give the second
    // sample two of the 2s.
    QTest::newRow("ties") << Values{1, 2, 2} << Values{2, 3} << 0.5 << 7.0 / 10 << true;
    // The same values in another order: D = 0, and no interleaving comes less than 0 apart.
    QTest::newRow("same") << Values{1, 2, 3} << Values{3, 1, 2} << 0.0 << 1.0 << true;
    // 200 and 200: D = 20 / 200 all along the overlap, counted exactly given the 180 tied pairs
    // (the asymptotic value, at lambda = 1, would be 0.26999967167735456).
    Values low(200);
    Values high(200);
    std::iota(low.begin(), low.end(), 0.0);
    // Runs from 20 to 219 and so shares the values 20 to 199 with the other sample, which are the
    // 180 ties.
    std::iota(high.begin(), high.end(), 20.0);
    QTest::newRow("200 and 200, tied") << low << high << 0.1 << 0.2704743832803917 << true;
    // 10,000 and 10,000 wholly apart: m n = 10^8 is counted exactly, all over the lattice; 2 /
    // C(20000, 10000) is far below the doubles.
    Values below(10000);
    std::iota(below.begin(), below.end(), 0.0);
    Values above = below;
    for (double &value : above)
        value += 10000.0;
    // An expected p of 0 leaves no tolerance in the check, so the result must be exactly 0.
    QTest::newRow("10000 and 10000, apart") << below << above << 1.0 << 0.0 << true;
    // One value throughout: D = 0 and P(D >= 0) = 1 exactly, however many.
    QTest::newRow("all equal, 300000 and 200000")
        << Values(300000, 2.5) << Values(200000, 2.5) << 0.0 << 1.0 << true;

    // The independently computed table.
    QFile file(testTreePath(KOLMOGOROV_SMIRNOV_CASES));
    // The path comes from a macro the build defines. A file that does not open fails the test
    // here, rather than silently dropping its cases.
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    const QJsonArray cases =
        QJsonDocument::fromJson(file.readAll()).object().value("cases").toArray();
    // Broken JSON or a missing key yields an empty array and no error, so a minimum number of
    // cases stands in for that check.
    QVERIFY2(cases.size() >= 20, qPrintable("too few cases in " + file.fileName()));
    for (const QJsonValue &value : cases) {
        const QJsonObject c = value.toObject();
        QTest::newRow(qPrintable(c.value("name").toString()))
            << referenceSample(c.value("first")) << referenceSample(c.value("second"))
            << c.value("d").toDouble() << c.value("p").toDouble() << c.value("exact").toBool();
    }
}

// Runs the test on both orders of the samples, since neither D nor the p value may depend on which
// comes first.
void tst_Statistics::kolmogorovSmirnovOfKnownSamples()
{
    QFETCH(Values, first);
    QFETCH(Values, second);
    QFETCH(double, d);
    QFETCH(double, pValue);
    QFETCH(bool, exact);
    for (const bool swapped : {false, true}) {
        const std::optional<KolmogorovSmirnov> test =
            swapped ? kolmogorovSmirnov(sortedValues(second), sortedValues(first))
                    : kolmogorovSmirnov(sortedValues(first), sortedValues(second));
        QVERIFY(test);
        // Both are the quotient of the same whole numbers, correctly rounded.
        QCOMPARE(test->d, d);
        // Also pins down which method was chosen: the exact count or the asymptotic formula.
        QCOMPARE(test->exact, exact);
        // The tolerance is purely relative, so a tiny p value must keep its leading digits too.
        QVERIFY2(std::abs(test->pValue - pValue) <= 1e-12 * pValue,
                 qPrintable(QStringLiteral("%1, expected %2")
                                .arg(test->pValue, 0, 'g', 17)
                                .arg(pValue, 0, 'g', 17)));
    }
    // With one sample empty there is no distance, and the result is an empty optional.
    QVERIFY(!kolmogorovSmirnov({}, sortedValues(second)));
}

// Covers tails so small that a calculation as 1 minus the rest would lose them: such a difference
// has nothing left below about 1e-16.
void tst_Statistics::exactTailOfFarApartSamplesKeepsItsDigits_data()
{
    QTest::addColumn<qulonglong>("m");
    QTest::addColumn<qulonglong>("n");
    QTest::addColumn<double>("tail");
    // Apart: only the two orderings that put one sample wholly first, 2 / C(m + n, m).
    QTest::newRow("20 and 20") << 20ull << 20ull << 1.4508889103849688e-11;
    // C(100, 40) is about 1.3746e28, and 2 divided by it gives the tail.
    QTest::newRow("60 and 40") << 60ull << 40ull << 1.4549439350345035e-28;
    // About 7.4e-300 is close to the smallest normal double, near 2.2e-308, so intermediate steps
    // must not underflow.
    QTest::newRow("500 and 500") << 500ull << 500ull << 7.399507995628054e-300;
}

void tst_Statistics::exactTailOfFarApartSamplesKeepsItsDigits()
{
    QFETCH(qulonglong, m);
    QFETCH(qulonglong, n);
    QFETCH(double, tail);
    // The distance is passed as D times m n, a whole number. For samples wholly apart D = 1, so it
    // is m n itself, 400 for 20 and 20.
    const double actual = exactKolmogorovSmirnovTail(m, n, (long long)(m * n));
    QVERIFY2(std::abs(actual - tail) <= 1e-12 * tail, qPrintable(QString::number(actual, 'g', 17)));
}

void tst_Statistics::kolmogorovTailOfTheLimitingDistribution_data()
{
    QTest::addColumn<double>("lambda");
    QTest::addColumn<double>("tail");
    // 2 (e^-0.5 - e^-2 + e^-4.5 - e^-8 + e^-12.5 - e^-18)
    QTest::newRow("0.5") << 0.5 << 0.96394524366487511;
    // 2 (e^-2 - e^-8 + e^-18): the terms have the exponents -2 k^2 lambda^2 with alternating
    // signs.
    QTest::newRow("1") << 1.0 << 0.26999967167735456;
    // 2 (e^-8 - e^-32): the second term is below double precision's reach of the first.
    QTest::newRow("2") << 2.0 << 2 * std::exp(-8.0);
    // At 0 the terms of the series are all 1 and its alternating sum does not settle, so the value
    // 1 has to come from the meaning: a distance of at least 0 is certain.
    QTest::newRow("0") << 0.0 << 1.0;
}

void tst_Statistics::kolmogorovTailOfTheLimitingDistribution()
{
    QFETCH(double, lambda);
    QFETCH(double, tail);
    QVERIFY2(sameStatistic(kolmogorovTail(lambda), tail),
             qPrintable(QString::number(kolmogorovTail(lambda), 'g', 17)));
}

// Checks the exact tail against a full count for every pair of sizes up to 6. The largest case, 6
// and 6, has C(12, 6) = 924 interleavings among 4096 bit patterns, so the brute force stays quick.
void tst_Statistics::exactTailMatchesCountedInterleavings()
{
    // Every interleaving of m and n values, as a bit pattern, with its largest distance.
    for (std::size_t m = 1; m <= 6; ++m) {
        for (std::size_t n = 1; n <= 6; ++n) {
            // Holds how many interleavings have exactly this largest distance. The counts become
            // "at least" when they are summed further down.
            std::map<long long, int> atLeast;
            int total = 0;
            for (unsigned pattern = 0; pattern < (1u << (m + n)); ++pattern) {
                // A set bit stands for a value of the first sample, so patterns without exactly m
                // of them are no interleaving of these sizes.
                if (std::size_t(__builtin_popcount(pattern)) != m)
                    continue;
                ++total;
                long long i = 0;
                long long j = 0;
                long long largest = 0;
                // Walks the pooled order from the lowest bit; i and j count the values seen so far
                // of the first and second sample.
                for (std::size_t bit = 0; bit < m + n; ++bit) {
                    (pattern >> bit & 1u) ? ++i : ++j;
                    // The distance |i/m - j/n| multiplied by m n, which stays whole and compares
                    // without rounding. With m = 2 and n = 3, both first values leading give 2 * 3
                    // - 0 = 6, the full distance.
                    largest = std::max(largest, std::llabs(i * (long long)n - j * (long long)m));
                }
                ++atLeast[largest];
            }
            int counted = 0;
            // Goes from the largest distance down, so the running sum is the number of
            // interleavings at least that far apart. For 2 and 2 that is 2 of 6 at distance 4,
            // then 6 of 6 at distance 2.
            for (auto it = atLeast.rbegin(); it != atLeast.rend(); ++it) {
                counted += it->second;
                const double expected = double(counted) / total;
                // The key is already the distance times m n, the form the function takes.
                const double actual = exactKolmogorovSmirnovTail(m, n, it->first);
                QVERIFY2(sameStatistic(actual, expected),
                         qPrintable(QStringLiteral("m %1 n %2 d %3: %4, expected %5")
                                        .arg(m)
                                        .arg(n)
                                        .arg(it->first)
                                        .arg(actual)
                                        .arg(expected)));
            }
        }
    }
}

void tst_Statistics::marksAreTheChartsClasses_data()
{
    QTest::addColumn<Values>("values");
    QTest::addColumn<double>("percentile");
    QTest::addColumn<Values>("marks"); // smallest, largest, percentile; none when not marked
    const Values classes{1, 2, 3, 4, 5};
    // The first share above 0 stands at class 2 and the first 1 at class 4; 0.5 at class 3 is the
    // last share not above 0.95.
    QTest::newRow("climbing") << Values{0, 0.2, 0.5, 1, 1} << 95.0 << Values{2, 4, 3};
    // No share is as low as 0.95, and the percentile mark is then the number 0, not an absent
    // mark.
    QTest::newRow("first class above the percentile")
        << Values{0.99, 1, 1, 1, 1} << 95.0 << Values{1, 2, 0};
    // 0.9999999 does not pass for 1, so the largest is not marked. A share equal to the
    // percentile, 0.5 at class 2, does count.
    QTest::newRow("never 1 exactly")
        << Values{0, 0.5, 0.9999999, 0.9999999, 0.9999999} << 50.0 << Values{2, none, 2};
    // The chart's last step ends at the fourth class: a 1 in the fifth alone is not marked.
    QTest::newRow("1 only in the last class")
        << Values{0, 0, 0, 0, 1} << 95.0 << Values{none, 5, none};
}

void tst_Statistics::marksAreTheChartsClasses()
{
    QFETCH(Values, values);
    QFETCH(double, percentile);
    QFETCH(Values, marks);
    const CumulativeMarks m = cumulativeMarks({1, 2, 3, 4, 5}, values, values.size(), percentile);
    const Values actual{orNone(m.smallest), orNone(m.largest), orNone(m.percentile)};
    // The marks are class values, 0 or absent, with nothing calculated, so no tolerance is needed.
    COMPARE_NUMBERS(actual, marks, NumberMatch::SameBits);
}

void tst_Statistics::describedConditions_data()
{
    QTest::addColumn<QStringList>("texts"); // the twelve fields in SearchConditions' order
    QTest::addColumn<QString>("description");
    const QString any = QStringLiteral("指定なし");
    // The empty strings are the range limits, with nothing typed in; the other fields carry the
    // "not specified" text as their unset value.
    const QStringList unset{"", "", any, "", "", "", "", any, any, any, any, any};
    QTest::newRow("nothing set") << unset << QStringLiteral("全件");
    // Each case starts from a copy of the unset fields, so it differs in just the entries assigned
    // here.
    QStringList ageAndPart = unset;
    ageAndPart[0] = "6";
    ageAndPart[1] = "12";
    ageAndPart[7] = QStringLiteral("頭部");
    QTest::newRow("age and landing part")
        << ageAndPart << QStringLiteral("月齢 6～12, 着地部位 頭部");
    QStringList open = unset;
    // An upper height limit alone, index 4, and a lower weight limit alone, index 5: the range is
    // written with its missing side left blank.
    open[4] = "90";
    open[5] = "10";
    open[2] = QStringLiteral("女");
    // The description does not follow the field order: sex at index 2 comes after height and
    // weight, and index 11 comes before index 9.
    open[11] = QStringLiteral("左");
    // An empty cause is a condition in its own right, unlike the "not specified" text, and is
    // described as blank instead of being skipped.
    open[9] = QString();
    QTest::newRow("open ranges, codes, the empty cause")
        << open
        << QStringLiteral("身長[cm] ～90, 体重[kg] 10～, 性別 女, 利き足 左, 転倒原因 (空欄)");
}

void tst_Statistics::describedConditions()
{
    QFETCH(QStringList, texts);
    QFETCH(QString, description);
    // The initialiser is positional, so the texts must stay in member order; the last three
    // members are left at their defaults.
    const SearchConditions c{texts[0],  texts[1],  texts[2], texts[3], texts[4],
                             texts[5],  texts[6],  texts[7], texts[8], texts[9],
                             texts[10], texts[11], {},       {},       {}};
    QCOMPARE(describeConditions(c), description);
}

void tst_Statistics::pinnedSharesOfTheSameListingAreTheCurrentSeries()
{
    // A listing pinned and drawn on its own classes lies exactly on its own curves and bars.
    std::mt19937 random(24);
    // The generator above has a fixed seed, so a failure comes back on the next run.
    std::normal_distribution<double> value(2.3, 0.6);
    for (const char16_t *text : {u"0.1", u"0.05", u"1"}) {
        const BinWidth width = binWidthFromText(text);
        Values first(500);
        Values second(500);
        for (std::size_t i = 0; i < first.size(); ++i) {
            first[i] = value(random);
            // Rounding to tenths produces many ties and puts values where classes meet, the place
            // where two ways of counting would disagree first.
            second[i] = std::round(value(random) * 10) / 10;
        }
        const std::optional<CumulativeSeries> series = cumulativeDistribution(first, second, width);
        QVERIFY(series);
        // The distribution gets the values unsorted and the share function gets them sorted, yet
        // both must arrive at identical doubles on the same classes.
        COMPARE_NUMBERS(cumulativeSharesAt(sortedValues(first), series->firstClasses),
                        series->firstValues, NumberMatch::SameBits);
        COMPARE_NUMBERS(cumulativeSharesAt(sortedValues(second), series->secondClasses),
                        series->secondValues, NumberMatch::SameBits);
        const std::optional<Histogram> histogram = histogramDistribution(second, width);
        QVERIFY(histogram);
        // The same holds for bars: counting into the histogram's own edges has to give its own
        // frequencies.
        COMPARE_NUMBERS(frequenciesIn(sortedValues(second), histogram->edges),
                        histogram->frequencies, NumberMatch::SameBits);
    }
}

// Spells out the whole table for one series with four values and one with a single value, so row
// order, labels, number format and empty cells are all fixed here.
void tst_Statistics::tableRowsAndColumns()
{
    StatisticsRequest request;
    request.percentile = 95;
    request.series.push_back(
        {QStringLiteral("鉛直方向"), {1, 2, 3, 4}, CumulativeMarks{2, 4, 3}, {}});
    // One value with 3 left out. Its absent largest mark must become an empty cell, while its
    // percentile mark of 0 must be shown as a number.
    request.series.push_back(
        {QStringLiteral("合成"), {5}, CumulativeMarks{5, std::nullopt, 0}, {}, 3});
    const StatisticsTable table = statisticsTable(request);
    // The extra parentheses keep the commas of the list from splitting the macro's arguments.
    QCOMPARE(table.columnLabels, (QStringList{QStringLiteral("鉛直方向"), QStringLiteral("合成")}));
    const QList<QStringList> expected{
        {QStringLiteral("件数"), "4", "1"},
        {QStringLiteral("除外"), "0", "3"},
        {QStringLiteral("平均"), "2.500000", "5.000000"},
        {QStringLiteral("標準偏差 (n-1)"), "1.290994", ""},
        {QStringLiteral("最小"), "1.000000", "5.000000"},
        {QStringLiteral("第1四分位"), "1.750000", "5.000000"},
        {QStringLiteral("中央値"), "2.500000", "5.000000"},
        {QStringLiteral("第3四分位"), "3.250000", "5.000000"},
        {QStringLiteral("最大"), "4.000000", "5.000000"},
        {QStringLiteral("95パーセンタイル"), "3.850000", "5.000000"},
        {QStringLiteral("最小の階級"), "2.000000", "5.000000"},
        {QStringLiteral("最大の階級"), "4.000000", ""},
        {QStringLiteral("95パーセンタイルの階級"), "3.000000", "0.000000"},
    };
    QCOMPARE(table.rows, expected);
    // The exported lines start with a header whose first cell is empty, above the row labels.
    QCOMPARE(table.lines().first(),
             (QStringList{QString(), QStringLiteral("鉛直方向"), QStringLiteral("合成")}));

    // A histogram: one series, no percentile and no marks.
    StatisticsRequest histogram;
    histogram.series.push_back({QStringLiteral("z方向"), {1, 2}, std::nullopt, {}});
    // The 13 rows above lose the percentile row and the three rows of marks.
    QCOMPARE(statisticsTable(histogram).rows.size(), 9);
}

// A pinned sample doubles the columns of its series, pinned first and current second, and adds the
// test's two rows at the end.
void tst_Statistics::tableWithAPinHasTheTestInTheCurrentColumns()
{
    StatisticsRequest request;
    request.percentile = 50;
    request.currentDescription = QStringLiteral("月齢 6～12");
    request.pinnedDescription = QStringLiteral("全件");
    // The last two numbers are the left-out counts, 2 of the current and 1 of the pinned sample;
    // the table shows them in column order, 1 and then 2.
    request.series.push_back(
        {QStringLiteral("体軸"), {4, 5, 6}, CumulativeMarks{}, Values{1, 2, 3}, 2, 1});
    const StatisticsTable table = statisticsTable(request);
    QCOMPARE(table.columnLabels, (QStringList{QStringLiteral("体軸 (固定: 全件)"),
                                              QStringLiteral("体軸 (現在: 月齢 6～12)")}));
    QCOMPARE(table.rows[0], (QStringList{QStringLiteral("件数"), "3", "3"}));
    QCOMPARE(table.rows[1], (QStringList{QStringLiteral("除外"), "1", "2"}));
    QCOMPARE(table.rows[2], (QStringList{QStringLiteral("平均"), "2.000000", "5.000000"}));
    QCOMPARE(table.rows[9],
             (QStringList{QStringLiteral("50パーセンタイル"), "2.000000", "5.000000"}));
    // Marks that are present but hold no values keep their rows, with empty cells.
    QCOMPARE(table.rows[10], (QStringList{QStringLiteral("最小の階級"), "", ""}));
    // The samples lie wholly apart, so D = 1 and p = 2 / C(6, 3) = 0.1. The test belongs to the
    // pair and is written once, under the current sample.
    QCOMPARE(table.rows.at(table.rows.size() - 2), (QStringList{"KS D", "", "1.000000"}));
    QCOMPARE(table.rows.back(), (QStringList{QStringLiteral("KS p値 (正確)"), "", "0.1"}));
}

void tst_Statistics::pValueStandsInTheRowOfItsMethod_data()
{
    QTest::addColumn<std::vector<Values>>("currentSeries");
    QTest::addColumn<std::vector<Values>>("pinnedSeries");
    QTest::addColumn<QList<QStringList>>("rows");
    const Values small{1, 2, 3};
    const Values above{4, 5, 6};
    // 200,000 and 200,000 a fifth of a percent apart: more cells than the exact count visits.
    Values large(200000);
    // The shifted sample starts at 400.5, when 401 values of the other have passed: D = 401 /
    // 200000 = 0.002005. The half keeps the two free of ties.
    std::iota(large.begin(), large.end(), 0.0);
    Values shifted = large;
    for (double &value : shifted)
        value += 400.5;
    // 600 and 600 wholly apart: 2 / C(1200, 600), below the smallest normal double.
    Values low(600);
    std::iota(low.begin(), low.end(), 0.0);
    Values high = low;
    for (double &value : high)
        value += 1000.0;
    const QString exact = QStringLiteral("KS p値 (正確)");
    const QString asymptotic = QStringLiteral("KS p値 (漸近)");
    QTest::newRow("exact") << std::vector<Values>{above} << std::vector<Values>{small}
                           << QList<QStringList>{{"KS D", "", "1.000000"}, {exact, "", "0.1"}};
    QTest::newRow("asymptotic") << std::vector<Values>{shifted} << std::vector<Values>{large}
                                << QList<QStringList>{{"KS D", "", "0.002005"},
                                                      {asymptotic, "", "0.816272"}};
    // With both methods in one table each gets its own row, exact first, and a series leaves the
    // row of the other method empty.
    QTest::newRow("one of each") << std::vector<Values>{above, shifted}
                                 << std::vector<Values>{small, large}
                                 << QList<QStringList>{{"KS D", "", "1.000000", "", "0.002005"},
                                                       {exact, "", "0.1", "", ""},
                                                       {asymptotic, "", "", "", "0.816272"}};
    // A value this small is shown as a bound, the smallest normal double, and not as 0.
    QTest::newRow("below the doubles")
        << std::vector<Values>{high} << std::vector<Values>{low}
        << QList<QStringList>{{"KS D", "", "1.000000"}, {exact, "", "<2.22507e-308"}};
}

void tst_Statistics::pValueStandsInTheRowOfItsMethod()
{
    QFETCH(std::vector<Values>, currentSeries);
    QFETCH(std::vector<Values>, pinnedSeries);
    QFETCH(QList<QStringList>, rows);
    StatisticsRequest request;
    // Series are paired by position, so both lists of a row need the same length.
    for (std::size_t s = 0; s < currentSeries.size(); ++s)
        request.series.push_back(
            {QStringLiteral("体軸"), currentSeries[s], std::nullopt, pinnedSeries[s]});
    const StatisticsTable table = statisticsTable(request);
    // Compares the tail of the table, so the expected rows must be its last ones, in order.
    QCOMPARE(table.rows.mid(table.rows.size() - rows.size()), rows);
    QCOMPARE(table.rows.size(), 9 + rows.size()); // 件数, 除外, 平均 ... 最大, then these
}

// Effect sizes compare two samples; without a pinned one the table has no rows, and its lines hold
// the header alone.
void tst_Statistics::effectSizesNeedAPin()
{
    StatisticsRequest request;
    request.percentile = 95;
    request.series.push_back({QStringLiteral("体軸"), {1, 2, 3}, std::nullopt, std::nullopt});
    QCOMPARE(effectSizeTable(request).rows.size(), 0);
    QCOMPARE(effectSizeTable(request).lines().size(), 1);
}

void tst_Statistics::effectSizesOfSingleValuesLeaveCellsEmpty()
{
    // One value each: a shift and a delta, but no interval; nothing shown as a number that is not.
    StatisticsRequest request;
    request.series.push_back({QStringLiteral("体軸"), {3}, std::nullopt, Values{1}});
    const StatisticsTable table = effectSizeTable(request);
    // Both tables must have the same columns, in the same pinned and current order.
    QCOMPARE(table.columnLabels, statisticsTable(request).columnLabels);
    QCOMPARE(table.rows.size(), 10); // 7 of the shift, 3 of the median; no percentile
    // 3 - 1 = 2, current minus pinned; with one value on each side the estimate in the next row is
    // the same single difference.
    QCOMPARE(table.rows[0],
             (QStringList{QStringLiteral("中央値の差 (現在 - 固定)"), "", "2.000000"}));
    QCOMPARE(table.rows[1], (QStringList{QStringLiteral("Hodges-Lehmann推定量"), "", "2.000000"}));
    // Rows 2 to 5 keep their labels, which mid(1) drops, but have no value in either column.
    for (int row = 2; row < 6; ++row)
        QCOMPARE(table.rows[row].mid(1), (QStringList{"", ""}));
    // The one pair has the current value above the pinned one, which is the extreme delta of 1.
    QCOMPARE(table.rows[6], (QStringList{QStringLiteral("Cliffのδ"), "", "1.000000"}));
    QCOMPARE(table.rows[9],
             (QStringList{QStringLiteral("中央値 信頼区間の被覆率"), "1.000000", "1.000000"}));
}

QTEST_GUILESS_MAIN(tst_Statistics)
#include "tst_statistics.moc"
