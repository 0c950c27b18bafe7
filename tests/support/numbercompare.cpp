/*
 * Compares two rows of doubles under a chosen rule and words the first mismatch for a test's
 * failure message.
 */
#include "numbercompare.h"

#include <cstring>

bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

namespace {

bool agree(double actual, double expected, NumberMatch match)
{
    switch (match) {
    case NumberMatch::Equal:
        return actual == expected;
    case NumberMatch::SameBits:
        return sameBits(actual, expected);
    case NumberMatch::Fuzzy:
        // The tolerance is relative, so 0 agrees with 0 but not with 1e-20.
        return qFuzzyCompare(actual, expected);
    }
    return false;
}

} // namespace

QString numberDifference(const QString &what, const double *actual, std::size_t actualSize,
                         const double *expected, std::size_t expectedSize, NumberMatch match)
{
    // Returning here keeps the loop within both rows. Two empty rows agree.
    if (actualSize != expectedSize)
        return what + QString::asprintf(": %zu entries, expected %zu", actualSize, expectedSize);
    for (std::size_t i = 0; i < actualSize; ++i) {
        // 17 significant digits tell any two unequal doubles apart: 0.1 + 0.2 prints as
        // 0.30000000000000004, 0.3 as 0.29999999999999999.
        if (!agree(actual[i], expected[i], match))
            return what +
                   QString::asprintf("[%zu]: %.17g, expected %.17g", i, actual[i], expected[i]);
    }
    return {};
}
