#include "numbercompare.h"
#include "records/cellnumber.h"

#include <QLocale>
#include <QRandomGenerator>
#include <QVariant>
#include <QtTest>
#include <cstring>
#include <limits>

// Cell texts read as numbers must come out exactly as QString::toDouble() reads them, and the
// spellings of infinities and of not-a-number that it leaves out as those; every other text is a
// missing value.
class tst_CellNumber : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with the one of the same name plus "_data" and runs the test once per
    // row, so the two must be renamed together.
    void readsLikeQtConversion_data();
    void readsLikeQtConversion();
    void readsRandomCellTextsLikeQtConversion();
    void readsEverySpellingOfInfinityAndNan_data();
    void readsEverySpellingOfInfinityAndNan();
};

void tst_CellNumber::readsLikeQtConversion_data()
{
    QTest::addColumn<QString>("text");
    for (const char *text : {"0",
                             "-0",
                             "1.23",
                             "-1.5",
                             "99.9",
                             "1e2",
                             "1E-5",
                             "2.5e+3",
                             "1.",
                             ".5",
                             "-.5",
                             "123456789012345678901234567890",
                             "0.1000000000000000055511151231257827",
                             "1e-400",
                             "4.9e-324",
                             "",
                             "-",
                             ".",
                             "e5",
                             "1e",
                             "1-2",
                             "--1",
                             "abc",
                             " 1.5",
                             "1.5 ",
                             "+2",
                             "nan",
                             "inf",
                             "-inf",
                             "0x10",
                             "1,5",
                             "1.2.3"})
        QTest::newRow(text) << QString::fromLatin1(text);
    // These rows stand apart from the list because QString::fromLatin1() cannot carry characters
    // outside Latin-1.
    QTest::newRow("full-width digits") << QStringLiteral("１２");
    QTest::newRow("japanese text") << QStringLiteral("頭部");
}

void tst_CellNumber::readsLikeQtConversion()
{
    QFETCH(QString, text);
    bool ok = false;
    const double expected = text.toDouble(&ok);
    const std::optional<double> actual = cellNumber(text);
    // The reference decides which check applies. If it rejects one of the three spellings excluded
    // below, nothing is checked here; readsEverySpellingOfInfinityAndNan() has rows for them.
    if (ok) {
        QVERIFY(actual);
        QVERIFY2(sameBits(*actual, expected), qPrintable(QString::number(*actual, 'g', 17)));
    } else if (text != u"nan" && text != u"inf" && text != u"-inf") {
        QVERIFY2(!actual, qPrintable(QString::number(actual.value_or(0), 'g', 17)));
    }
}

void tst_CellNumber::readsRandomCellTextsLikeQtConversion()
{
    // The fixed seed gives the same texts on every run, so a failure can be repeated.
    QRandomGenerator random(20261220);
    for (int i = 0; i < 60000; ++i) {
        // Even rounds keep these raw bits as the value, which reaches very large, very small and
        // subnormal numbers.
        quint64 bits = random.generate64();
        double value = 0.0;
        std::memcpy(&value, &bits, sizeof value);
        // Odd rounds use everyday magnitudes instead: a factor from -0.5 up to 0.5 times a power
        // of ten from -8 to 8, as the upper bound 9 is exclusive. A draw of 0.75 with exponent 3
        // gives 250.
        if (i % 2)
            value = (random.generateDouble() - 0.5) * std::pow(10.0, random.bounded(-8, 9));
        // Raw bits can also form an infinity or not-a-number, which the other test covers.
        if (!std::isfinite(value))
            continue;
        // The table's own texts, and a few other spellings of the same number.
        for (const QString &text : {QVariant(value).toString(), QString::number(value, 'f', 3),
                                    QString::number(value, 'e', 12)}) {
            // The reference is the text's number, not value, since three decimals may lose digits:
            // 0.0004 becomes "0.000" and reads as 0.
            const double expected = text.toDouble();
            // A missing result is replaced by the negated reference, which differs in its sign bit
            // even for zero, so it counts as a mismatch.
            if (!sameBits(cellNumber(text).value_or(-expected), expected))
                QFAIL(qPrintable(text));
        }
    }
}

void tst_CellNumber::readsEverySpellingOfInfinityAndNan_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("number");
    const double infinity = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Marks a text that holds no number.
    const double missing = -1.0;
    // 1e400 lies beyond the largest double, about 1.8e308, and so is expected as infinity.
    const std::pair<const char *, double> cases[]{{"1e400", infinity},
                                                  {"-1e400", -infinity},
                                                  {" 1e999 ", infinity},
                                                  {"inf", infinity},
                                                  {"-inf", -infinity},
                                                  {"Infinity", infinity},
                                                  {"-Infinity", -infinity},
                                                  {"+INFINITY", infinity},
                                                  {" infinity\t", infinity},
                                                  {"nan", nan},
                                                  {"NaN", nan},
                                                  {"-nan", nan},
                                                  {"+NAN ", nan},
                                                  {" 12 ", 12.0},
                                                  {"infinite", missing},
                                                  {"in f", missing},
                                                  {"nan1", missing},
                                                  {"--inf", missing}};
    for (const auto &[text, number] : cases)
        QTest::newRow(text) << QString::fromLatin1(text) << number;
}

void tst_CellNumber::readsEverySpellingOfInfinityAndNan()
{
    QFETCH(QString, text);
    QFETCH(double, number);
    const std::optional<double> read = cellNumber(text);
    // The marker is an ordinary double, so no row can expect a real -1.
    if (number == -1.0) {
        QVERIFY(!read);
        return;
    }
    QVERIFY(read);
    const double actual = *read;
    // Not-a-number is unequal even to itself and has many bit patterns, so any of them passes,
    // whatever its sign.
    if (std::isnan(number))
        QVERIFY2(std::isnan(actual), qPrintable(QString::number(actual)));
    else
        QVERIFY2(sameBits(actual, number), qPrintable(QString::number(actual, 'g', 17)));
}

QTEST_APPLESS_MAIN(tst_CellNumber)
#include "tst_cellnumber.moc"
