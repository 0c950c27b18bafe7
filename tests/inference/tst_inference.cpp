/*
 * Checks statistical functions against a JSON table of reference cases, against a brute-force
 * calculation and against closed formulas. For the table, each _data slot turns one section into
 * rows that hold a whole case as a JSON object; the test reads the inputs from it, calls the
 * function and compares through difference(), where a null in the table means that no result is
 * expected. The remaining tests build their own inputs.
 */
#include "inference/groups.h"
#include "inference/orderinterval.h"
#include "inference/probabilityfunctions.h"
#include "inference/ranktests.h"
#include "inference/relation.h"
#include "testtreepath.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <tuple>

using Values = std::vector<double>;
// A test data column needs a type known to Qt's meta-type system; Values and QJsonObject are used
// as columns below.
Q_DECLARE_METATYPE(Values)
Q_DECLARE_METATYPE(std::vector<Values>)
Q_DECLARE_METATYPE(QJsonObject)

namespace {

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

// A JSON list of numbers, null for a missing value (NaN).
Values numbers(const QJsonValue &list)
{
    // A missing key gives an empty list, because toArray() returns an empty array for anything
    // that is not one.
    Values values;
    for (const QJsonValue &value : list.toArray())
        values.push_back(value.isNull() ? notANumber : value.toDouble());
    return values;
}

// Ascending, missing values left out.
Values sample(const QJsonValue &list)
{
    Values values = numbers(list);
    // The missing values must go before the sort: NaN breaks the strict ordering that std::sort
    // requires, which would make its behaviour undefined.
    values.erase(
        std::remove_if(values.begin(), values.end(), [](double v) { return std::isnan(v); }),
        values.end());
    std::sort(values.begin(), values.end());
    return values;
}

QJsonObject referenceCases()
{
    QFile file(testTreePath(INFERENCE_CASES));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(file.fileName()));
    // Malformed JSON gives an empty object here, not an error; it shows up as too few cases in
    // addReferenceRows().
    return QJsonDocument::fromJson(file.readAll()).object();
}

// A section that is missing or has shrunk fails against atLeast instead of quietly testing less.
// The failing check returns from this helper alone, so a caller that went on to do more would
// still do it.
void addReferenceRows(const QString &section, int atLeast)
{
    QTest::addColumn<QJsonObject>("reference");
    const QJsonArray cases = referenceCases().value(section).toArray();
    QVERIFY2(cases.size() >= atLeast, qPrintable(section));
    for (const QJsonValue &c : cases)
        QTest::newRow(qPrintable(c.toObject().value("name").toString())) << c.toObject();
}

// Empty when actual is what the table expects (null: none) within a relative tolerance.
QString difference(const char *what, const std::optional<double> &actual,
                   const QJsonValue &expected, double tolerance)
{
    // An absent key counts like null, so a misspelt key in the table asks for no value and fails
    // as soon as there is one.
    if (expected.isNull() || expected.isUndefined())
        return actual ? QStringLiteral("%1: %2, expected none").arg(what).arg(*actual, 0, 'g', 17)
                      : QString();
    if (!actual)
        return QStringLiteral("%1: none, expected %2")
            .arg(what)
            .arg(expected.toDouble(), 0, 'g', 17);
    const double e = expected.toDouble();
    // With tolerance 0 only an equal value passes. Otherwise an absolute error of 1e-15 is allowed
    // too, so that rounding noise passes where 0 is expected; at tolerance 1e-9 it is the wider
    // limit for expected values below 1e-6. A NaN result fails, as no comparison with NaN holds.
    if (std::abs(*actual - e) <= tolerance * std::max(std::abs(e), 1e-300) ||
        (tolerance > 0 && std::abs(*actual - e) <= 1e-15))
        return QString();
    return QStringLiteral("%1: %2, expected %3")
        .arg(what)
        .arg(*actual, 0, 'g', 17)
        .arg(e, 0, 'g', 17);
}

// A macro, because QVERIFY2 leaves the function it stands in, which has to be the test itself. The
// do-while makes it a single statement, usable as the body of a loop without braces, and gives
// each use its own "differs".
#define COMPARE_REFERENCE(what, actual, expected, tolerance)                                       \
    do {                                                                                           \
        const QString differs = difference(what, actual, expected, tolerance);                     \
        QVERIFY2(differs.isEmpty(), qPrintable(differs));                                          \
    } while (false)

// Relative, as difference() applies it: an expected 1000 may be missed by 1e-6.
constexpr double close = 1e-9;
const double pi = std::acos(-1.0);

} // namespace

class tst_Inference : public QObject
{
    Q_OBJECT

private slots:
    void quantileIntervalsOfTheReferenceTable_data();
    void quantileIntervalsOfTheReferenceTable();
    void shiftsOfTheReferenceTable_data();
    void shiftsOfTheReferenceTable();
    void kruskalWallisOfTheReferenceTable_data();
    void kruskalWallisOfTheReferenceTable();
    void holmOfTheReferenceTable_data();
    void holmOfTheReferenceTable();
    void relationsOfTheReferenceTable_data();
    void relationsOfTheReferenceTable();
    void selectedDifferencesAreTheSortedDifferences_data();
    void selectedDifferencesAreTheSortedDifferences();
    void emptySamplesHaveNoStatistics();
    void distributionTailsOfKnownValues_data();
    void distributionTailsOfKnownValues();
};

void tst_Inference::quantileIntervalsOfTheReferenceTable_data()
{
    addReferenceRows(QStringLiteral("quantileIntervals"), 12);
}

void tst_Inference::quantileIntervalsOfTheReferenceTable()
{
    QFETCH(QJsonObject, reference);
    const std::optional<QuantileInterval> interval =
        quantileInterval(sample(reference.value("values")), reference.value("fraction").toDouble());
    QVERIFY(interval);
    // Tolerance 0 demands the table's very numbers for the ends, while the coverage is calculated
    // and may differ by rounding.
    COMPARE_REFERENCE("lower", interval->lower, reference.value("lower"), 0.0);
    COMPARE_REFERENCE("upper", interval->upper, reference.value("upper"), 0.0);
    COMPARE_REFERENCE("coverage", std::optional<double>(interval->coverage),
                      reference.value("coverage"), close);
}

void tst_Inference::shiftsOfTheReferenceTable_data()
{
    addReferenceRows(QStringLiteral("shifts"), 10);
}

void tst_Inference::shiftsOfTheReferenceTable()
{
    QFETCH(QJsonObject, reference);
    const Values first = sample(reference.value("first"));
    const Values second = sample(reference.value("second"));
    const std::optional<ShiftEstimate> shift = hodgesLehmann(first, second);
    QVERIFY(shift);
    // The estimate is a median of differences and may be the mean of the middle two, so it gets a
    // little room for rounding, unlike the interval's ends.
    COMPARE_REFERENCE("shift", std::optional<double>(shift->shift), reference.value("shift"),
                      1e-12);
    // The interval's ends are differences themselves, bit for bit.
    COMPARE_REFERENCE("lower", shift->lower, reference.value("lower"), 0.0);
    COMPARE_REFERENCE("upper", shift->upper, reference.value("upper"), 0.0);
    COMPARE_REFERENCE("coverage", shift->coverage, reference.value("coverage"), close);
    // A case without the "exact" key expects false, the default of toBool().
    QCOMPARE(shift->exact, reference.value("exact").toBool());
    COMPARE_REFERENCE("Cliff's delta", cliffsDelta(first, second), reference.value("cliff"), 1e-12);
}

void tst_Inference::kruskalWallisOfTheReferenceTable_data()
{
    addReferenceRows(QStringLiteral("kruskalWallis"), 8);
}

void tst_Inference::kruskalWallisOfTheReferenceTable()
{
    QFETCH(QJsonObject, reference);
    std::vector<Values> groups;
    // Read with numbers(), not sample(): the groups arrive in the table's order, with NaN for each
    // null, so the function under test has to cope with both.
    for (const QJsonValue &group : reference.value("groups").toArray())
        groups.push_back(numbers(group));
    const std::optional<KruskalWallis> test = kruskalWallis(groups);
    // Without a result, H and p must both be null in the table; the degrees of freedom are then
    // not compared.
    COMPARE_REFERENCE("H", test ? std::optional<double>(test->h) : std::nullopt,
                      reference.value("h"), close);
    COMPARE_REFERENCE("p", test ? std::optional<double>(test->pValue) : std::nullopt,
                      reference.value("p"), close);
    if (test)
        QCOMPARE(int(test->degreesOfFreedom), reference.value("df").toInt());
}

void tst_Inference::holmOfTheReferenceTable_data()
{
    addReferenceRows(QStringLiteral("holm"), 4);
}

void tst_Inference::holmOfTheReferenceTable()
{
    QFETCH(QJsonObject, reference);
    const Values adjusted = holmAdjusted(numbers(reference.value("p")));
    const Values expected = numbers(reference.value("adjusted"));
    // Compared first, so that adjusted[i] below stays within range. The adjusted values are
    // expected in the order of the p-values given, not sorted.
    QCOMPARE(adjusted.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        COMPARE_REFERENCE("adjusted", std::optional<double>(adjusted[i]), expected[i], 1e-15);
}

void tst_Inference::relationsOfTheReferenceTable_data()
{
    addReferenceRows(QStringLiteral("relations"), 8);
}

void tst_Inference::relationsOfTheReferenceTable()
{
    QFETCH(QJsonObject, reference);
    // Both lists are read with numbers(), which keeps a NaN in its place. With sample(), dropping
    // and sorting values would tear x[i] and y[i] apart.
    const Pairs pairs = completePairs(numbers(reference.value("x")), numbers(reference.value("y")));
    QCOMPARE(int(pairs.leftOut), reference.value("leftOut").toInt());
    QCOMPARE(int(pairs.x.size()), reference.value("n").toInt());
    const std::optional<LeastSquares> fit = leastSquares(pairs);
    // Takes a pointer to a member, so that one expression serves each plain number of the fit.
    // Without a fit it gives none, which matches a null in the table.
    const auto field = [&](auto member) {
        return fit ? std::optional<double>((*fit).*member) : std::nullopt;
    };
    COMPARE_REFERENCE("slope", field(&LeastSquares::slope), reference.value("slope"), close);
    COMPARE_REFERENCE("intercept", field(&LeastSquares::intercept), reference.value("intercept"),
                      close);
    // For members that are optional themselves and so may be missing even when there is a fit.
    const auto optionalField = [&](auto member) { return fit ? (*fit).*member : std::nullopt; };
    COMPARE_REFERENCE("R²", optionalField(&LeastSquares::rSquared), reference.value("rSquared"),
                      close);
    COMPARE_REFERENCE("slope lower", optionalField(&LeastSquares::slopeLower),
                      reference.value("slopeLower"), close);
    COMPARE_REFERENCE("slope upper", optionalField(&LeastSquares::slopeUpper),
                      reference.value("slopeUpper"), close);
    // Three parallel lists: bandLower and bandUpper need an entry for each position in bandAt,
    // null where no band is expected.
    const QJsonArray at = reference.value("bandAt").toArray();
    for (int i = 0; i < at.size(); ++i) {
        const std::optional<Band> band =
            fit ? confidenceBand(*fit, at[i].toDouble()) : std::nullopt;
        COMPARE_REFERENCE("band lower", band ? std::optional<double>(band->lower) : std::nullopt,
                          reference.value("bandLower").toArray()[i], close);
        COMPARE_REFERENCE("band upper", band ? std::optional<double>(band->upper) : std::nullopt,
                          reference.value("bandUpper").toArray()[i], close);
    }
    // The p-value's key is the name with a P added, as in "pearsonP". It may be null although r is
    // given. A failed comparison leaves the lambda only, so the second correlation is still
    // checked after the first has failed.
    const auto check = [&](const char *what, const char *pWhat, const std::optional<Correlation> &c,
                           const QString &name) {
        COMPARE_REFERENCE(what, c ? std::optional<double>(c->r) : std::nullopt,
                          reference.value(name), close);
        COMPARE_REFERENCE(pWhat, c ? c->pValue : std::nullopt, reference.value(name + u'P'), close);
    };
    check("Pearson r", "Pearson p", pearson(pairs), QStringLiteral("pearson"));
    check("Spearman rho", "Spearman p", spearman(pairs), QStringLiteral("spearman"));
}

void tst_Inference::selectedDifferencesAreTheSortedDifferences_data()
{
    QTest::addColumn<Values>("first");
    QTest::addColumn<Values>("second");
    QTest::addColumn<int>("stride"); // every stride-th difference is checked, and the last
    // A fixed seed repeats the same samples on every run with one standard library; another
    // library's normal_distribution may turn the same random numbers into other values.
    std::mt19937 random(37);
    std::normal_distribution<double> value(1.0, 2.0);
    // Up to 65,536 differences are gathered at once; beyond, the counted guesses narrow them,
    // also through three-decimal values, whose equal differences are rounded ulps apart.
    for (const auto &[m, n, scale] :
         {std::tuple{1, 1, 4.0}, std::tuple{7, 3, 4.0}, std::tuple{40, 55, 4.0},
          std::tuple{400, 500, 1e12}, std::tuple{450, 300, 1000.0}, std::tuple{600, 200, 4.0}}) {
        Values first(static_cast<std::size_t>(m));
        Values second(static_cast<std::size_t>(n));
        // The scale decides how many ties arise. With 4, 1.37 becomes round(5.48) / 4 = 1.25;
        // quarters are exact in binary, so many differences are exactly equal. With 1e12 ties are
        // rare.
        for (double &v : first)
            v = std::round(value(random) * scale) / scale;
        for (double &v : second)
            v = std::round(value(random) * scale) / scale;
        std::sort(first.begin(), first.end());
        std::sort(second.begin(), second.end());
        // 400 by 500 gives 200,000 differences, of which stride 613 checks 327 and the last; 40 by
        // 55 gives 2,200, and each is checked.
        QTest::addRow("%d and %d, to 1/%g", m, n, scale)
            << first << second << (m * n > 5000 ? 613 : 1);
    }
    // 1e-300 differs from 0, yet minus -3 both give exactly 3, so values that are distinct in the
    // sample tie among the differences.
    QTest::newRow("negative and positive, ties")
        << Values{-3, -3, -0.5, 0, 0, 2} << Values{-3, 0, 0, 0, 1e-300, 7} << 1;
    // Both differences are 2e300, close enough to the largest double, about 1.8e308, to show up
    // any overflow from multiplying such values.
    QTest::newRow("far apart") << Values{-1e300, -1e300} << Values{1e300} << 1;
}

void tst_Inference::selectedDifferencesAreTheSortedDifferences()
{
    QFETCH(Values, first);
    QFETCH(Values, second);
    QFETCH(int, stride);
    // Gathers and sorts every difference second minus first, the plain way to the answer; k counts
    // from 0, the smallest. QCOMPARE allows doubles a relative error of about 1e-12, but where 0
    // is expected only 0 passes.
    Values all;
    for (const double x : first)
        for (const double y : second)
            all.push_back(y - x);
    std::sort(all.begin(), all.end());
    for (std::size_t k = 0; k < all.size(); k += std::size_t(stride))
        QCOMPARE(pairwiseDifference(first, second, k), all[k]);
    // The stride can step over the largest difference. Neither sample may be empty here, or size()
    // - 1 would wrap around.
    QCOMPARE(pairwiseDifference(first, second, all.size() - 1), all.back());
}

void tst_Inference::emptySamplesHaveNoStatistics()
{
    QVERIFY(!hodgesLehmann({}, {1, 2}));
    QVERIFY(!hodgesLehmann({1, 2}, {}));
    QVERIFY(!cliffsDelta({}, {1}));
    QVERIFY(!quantileInterval({}, 0.5));
    QVERIFY(!kruskalWallis({}));
    // Groups that hold no values count like no groups at all.
    QVERIFY(!kruskalWallis({{}, {}}));
    // An empty list in gives an empty list out, where the other functions return no result.
    QVERIFY(holmAdjusted({}).empty());
    QVERIFY(!leastSquares(Pairs{}));
    QVERIFY(!pearson(Pairs{}));
    QVERIFY(!spearman(Pairs{}));
}

void tst_Inference::distributionTailsOfKnownValues_data()
{
    // The functions are called while the table is filled, since each has its own parameters; the
    // test itself only compares two numbers.
    QTest::addColumn<double>("actual");
    QTest::addColumn<double>("expected");
    // e^(-x/2) for two degrees of freedom; erfc(sqrt(x / 2)) for one.
    QTest::newRow("chi-square 2, 7") << chiSquareTail(7.0, 2.0) << std::exp(-3.5);
    QTest::newRow("chi-square 1, 3.84") << chiSquareTail(3.84, 1.0) << std::erfc(std::sqrt(1.92));
    // About 1e-304, still a normal double. A tail calculated as 1 minus the distribution would
    // come out as 0.
    QTest::newRow("chi-square 2, 1400") << chiSquareTail(1400.0, 2.0) << std::exp(-700.0);
    // t with 1 degree of freedom is Cauchy: P(|T| >= t) = 1 - 2 atan(t) / pi.
    QTest::newRow("t 1, 3") << studentTwoSidedTail(3.0, 1.0) << 1.0 - 2.0 * std::atan(3.0) / pi;
    // From the formula above, 0.05 = 1 - 2 atan(t) / pi gives atan(t) = 0.475 pi, so t is about
    // 12.7.
    QTest::newRow("t 1 quantile") << studentTwoSidedQuantile(0.05, 1.0) << std::tan(pi * 0.475);
    // t with 2: P(|T| >= t) = 1 - t / sqrt(2 + t^2).
    QTest::newRow("t 2, 0.5") << studentTwoSidedTail(0.5, 2.0) << 1.0 - 0.5 / std::sqrt(2.25);
    // Holds only if normal975 has nearly full double precision: a rounded 1.96 would give about
    // 0.024998, far outside the tolerance.
    QTest::newRow("normal 1.96") << normalDistribution(-normal975) << 0.025;
    // No success in five even trials: 0.5^5 = 0.03125.
    QTest::newRow("binomial 5, 0.5, 0") << binomialDistribution(0, 5, 0.5) << 1.0 / 32;
}

void tst_Inference::distributionTailsOfKnownValues()
{
    QFETCH(double, actual);
    QFETCH(double, expected);
    // Purely relative, so that the tail of 1e-304 is really tested; the expected value must be
    // positive, or the limit would be zero or less.
    QVERIFY2(
        std::abs(actual - expected) <= 1e-12 * expected,
        qPrintable(
            QStringLiteral("%1, expected %2").arg(actual, 0, 'g', 17).arg(expected, 0, 'g', 17)));
}

QTEST_GUILESS_MAIN(tst_Inference)
#include "tst_inference.moc"
