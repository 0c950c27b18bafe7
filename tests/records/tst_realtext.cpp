/*
 * Compares realText with QString::number at its shortest precision, character by character. Fixed
 * cases come from a table; then digit counts are paired with exponents, random bits are read as
 * doubles, and decimals with few digits are scaled. The generated tests hold no expected texts:
 * Qt's answer at run time is their reference.
 */
#include "records/realtext.h"

#include <QLocale>
#include <QRandomGenerator>
#include <QtTest>
#include <cstring>
#include <limits>

// A real's text written without a QString must be exactly Qt's shortest text of it.
class tst_RealText : public QObject
{
    Q_OBJECT

private slots:
    void writesQtShortestText_data();
    void writesQtShortestText();
    void everyDigitCountAndExponent();
    void randomBitPatterns();
    void roundedMeasurements();
};

namespace {

QString qtText(double real)
{
    return QString::number(real, 'g', QLocale::FloatingPointShortest);
}

// realText returns the length it wrote, and that length ends the text, so no terminator is needed
// here.
QString written(double real)
{
    char text[realTextCapacity];
    return QString::fromLatin1(text, qsizetype(realText(real, text)));
}

// Copies the bits as they are; a cast would convert the integer's value instead.
double fromBits(quint64 bits)
{
    double real;
    std::memcpy(&real, &bits, sizeof real);
    return real;
}

} // namespace

void tst_RealText::writesQtShortestText_data()
{
    QTest::addColumn<double>("real");
    QTest::addColumn<QString>("text");
    const double infinity = std::numeric_limits<double>::infinity();
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("negative zero") << -0.0 << "0";
    QTest::newRow("one") << 1.0 << "1";
    QTest::newRow("negative") << -9.75 << "-9.75";
    QTest::newRow("tenth") << 0.1 << "0.1";
    // In these rows the shorter form wins and a tie goes to the decimals: 0.001 and 1e-03 both
    // take five characters, while 0.0001 takes six against five for 1e-04.
    QTest::newRow("thousandth") << 0.001 << "0.001";
    QTest::newRow("ten thousandth") << 0.0001 << "1e-04";
    QTest::newRow("smaller") << 0.00001 << "1e-05";
    QTest::newRow("small digits") << 0.00012 << "0.00012";
    QTest::newRow("ten thousand") << 10000.0 << "10000";
    QTest::newRow("hundred thousand") << 100000.0 << "1e+05";
    QTest::newRow("million") << 1e6 << "1e+06";
    QTest::newRow("digits to the point") << 1234567.0 << "1234567";
    QTest::newRow("large") << 1e21 << "1e+21";
    QTest::newRow("huge") << 1.5e300 << "1.5e+300";
    QTest::newRow("largest") << std::numeric_limits<double>::max() << "1.7976931348623157e+308";
    QTest::newRow("denormal") << std::numeric_limits<double>::denorm_min() << "5e-324";
    QTest::newRow("third") << 1.0 / 3 << "0.3333333333333333";
    QTest::newRow("infinity") << infinity << "inf";
    QTest::newRow("negative infinity") << -infinity << "-inf";
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << "nan";
}

void tst_RealText::writesQtShortestText()
{
    QFETCH(double, real);
    QFETCH(QString, text);
    // Holding the table against Qt first tells a wrong expectation apart from a wrong realText.
    QCOMPARE(qtText(real), text);
    QCOMPARE(written(real), text);
}

// Qt's choice between the decimal and the exponent form depends on the number of digits and
// the exponent only: every pair is tried, positive and negative.
void tst_RealText::everyDigitCountAndExponent()
{
    const QByteArray digits("12345678901234567");
    for (int count = 1; count <= digits.size(); ++count) {
        // The range runs past both ends of a double: 1e-325 reads as zero and 1e309 as infinity.
        for (int exponent = -325; exponent <= 309; ++exponent) {
            // Three digits with exponent -2 give 1.23e-2; a single digit gives 1.e-2, which strtod
            // reads as well.
            const QByteArray decimal = digits.left(1) + '.' + digits.mid(1, count - 1) + 'e' +
                                       QByteArray::number(exponent);
            const double real = std::strtod(decimal.constData(), nullptr);
            QCOMPARE(written(real), qtText(real));
            QCOMPARE(written(-real), qtText(-real));
        }
    }
}

void tst_RealText::randomBitPatterns()
{
    QRandomGenerator random(25);
    for (int i = 0; i < 1000000; ++i) {
        // Every bit pattern is some double, so infinities, NaNs and denormals may turn up too.
        const double real = fromBits(random.generate64());
        QCOMPARE(written(real), qtText(real));
    }
}

// Values as sensors record them: a few decimals over many magnitudes.
void tst_RealText::roundedMeasurements()
{
    QRandomGenerator random(8);
    for (int i = 0; i < 1000000; ++i) {
        // The upper bound is exclusive: powers from -8 to 8, applied to values from -100 to
        // 99.9999.
        const double scale = std::pow(10.0, random.bounded(-8, 9));
        const double real = double(random.bounded(-1000000, 1000000)) / 1e4 * scale;
        QCOMPARE(written(real), qtText(real));
    }
}

QTEST_APPLESS_MAIN(tst_RealText)
#include "tst_realtext.moc"
