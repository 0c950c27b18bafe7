#pragma once

#include <QString>
#include <QtTest>
#include <cstddef>
#include <iterator>

// How two numbers must agree.
enum class NumberMatch
{
    Equal,    // as doubles: NaN matches nothing, -0 matches 0
    SameBits, // bit for bit: NaN matches the same NaN, -0 only -0
    Fuzzy     // as qFuzzyCompare()
};

bool sameBits(double a, double b);

// Empty when the two rows of numbers agree entry by entry, else the first difference:
// "what[index]: value, expected expectation", or both sizes when they differ.
QString numberDifference(const QString &what, const double *actual, std::size_t actualSize,
                         const double *expected, std::size_t expectedSize,
                         NumberMatch match = NumberMatch::Equal);

// The same for any two containers of doubles (QList, std::vector).
template <typename Actual, typename Expected>
QString numberDifference(const QString &what, const Actual &actual, const Expected &expected,
                         NumberMatch match = NumberMatch::Equal)
{
    return numberDifference(what, std::data(actual), std::size(actual), std::data(expected),
                            std::size(expected), match);
}

// Fails the test with the first difference between two containers of doubles.
#define COMPARE_NUMBERS(actual, expected, match)                                                   \
    do {                                                                                           \
        const QString difference_ =                                                                \
            numberDifference(QStringLiteral(#actual), actual, expected, match);                    \
        QVERIFY2(difference_.isEmpty(), qPrintable(difference_));                                  \
    } while (false)
