#!/usr/bin/env python3
"""Writes tests/distributions/data/distributions.json, the distribution cases tst_distribution
checks the program against, computed here from the written rules with nothing but Python's
standard library: the bin width as the decimal typed and every class value L + i w as an exact
fraction (fractions, decimal), rounded once to the nearest double; single precision through
struct. Missing values (empty cells, texts that are no number) are None in the inputs and are left
out: each cumulative share is of the values its column holds. Run by hand after a change of the
rules:

    python3 tools/reference/distribution_vectors.py > tests/distributions/data/distributions.json

The inputs are the documented edge cases and a fixed random set; the output is the same on every
run.
"""

import json
import math
import random
import struct
import sys
from decimal import Decimal
from fractions import Fraction

INT32_MIN = -(2**31)


def single(value):
    """value rounded to single precision, as a double."""
    return struct.unpack("f", struct.pack("f", value))[0]


def truncated(value):
    """Truncation toward zero to a 32-bit integer; what does not fit gives the x86 result."""
    if math.isnan(value) or not -2147483649.0 < value < 2147483648.0:
        return float(INT32_MIN)
    return float(math.trunc(value))


def bounds(minimum, maximum, width):
    """L and U as exact fractions: the range widened outward to whole units of 10^-k (k the
    smallest k >= 1 at which w 10^k reaches 1), 1 or 10; the products in double precision."""
    if width < 1:
        k = 1
        while width * 10**k < 1:
            k += 1
        lower = Fraction(int(truncated(minimum * 10.0**k)) - 1, 10**k)
        upper = Fraction(int(truncated(maximum * 10.0**k)) + 1, 10**k)
    elif width < 10:
        lower = Fraction(int(truncated(minimum)) - 1)
        upper = Fraction(int(truncated(maximum)) + 1)
    else:
        lower = Fraction((int(truncated(minimum * 0.1)) - 1) * 10)
        upper = Fraction((int(truncated(maximum * 0.1)) + 1) * 10)
    return lower, upper


def extremes(seed, rest):
    """The smallest and largest value, compared in single precision, the earliest of equals kept."""
    minimum = maximum = seed
    for value in rest:
        if single(minimum) > single(value):
            minimum = value
        if single(maximum) < single(value):
            maximum = value
    return minimum, maximum


def present(values):
    return [v for v in values if v is not None]


def shares(values, classes):
    """The share of the values at or below each class value; none without values."""
    if not values:
        return []
    return [sum(1 for v in values if single(v) <= single(c)) / len(values) for c in classes]


def cumulative(first, second, text):
    width = Fraction(Decimal(text))
    counted_first, counted_second = present(first), present(second)
    both = counted_first + counted_second
    minimum, maximum = extremes(both[0], both[1:])
    lower, upper = bounds(minimum, maximum, width)
    last = math.floor((upper + 2 * width - lower) / width)
    first_classes = [float(lower + i * width) for i in range(0, last + 1)]
    second_classes = [float(lower + i * width) for i in range(-1, last + 1)]
    return {
        "first": first,
        "second": second,
        "width": text,
        "rangeLower": float(lower),
        "rangeUpper": float(upper),
        "firstClasses": first_classes,
        "firstValues": shares(counted_first, first_classes),
        "secondClasses": second_classes,
        "secondValues": shares(counted_second, second_classes),
        "secondValuesAtFirstClasses": shares(counted_second, first_classes),
    }


def histogram(column, text):
    """Classes [L + j w, L + (j + 1) w), closed below and open above; they go on until the lower
    edge has passed the largest value too, so that every value is counted."""
    width = Fraction(Decimal(text))
    values = present(column)
    minimum, maximum = extremes(values[0], values[1:])
    lower, upper = bounds(minimum, maximum, width)
    edge = lambda j: float(lower + j * width)
    edges, frequencies = [edge(0)], []
    j = 0
    while True:
        low, high = single(edge(j)), single(edge(j + 1))
        edges.append(edge(j + 1))
        frequencies.append(float(sum(1 for v in values if low <= single(v) < high)))
        if single(float(upper)) < single(edge(j + 2)) and single(edge(j + 1)) > single(maximum):
            break
        j += 1
    largest = 0
    for frequency in frequencies:
        if largest < frequency:
            largest = int(frequency)
    return {
        "values": column,
        "width": text,
        "rangeLower": float(lower),
        "rangeUpper": float(upper),
        "classes": edges,
        "frequencies": frequencies,
        "maxCount": largest,
    }


# Pairs of columns and a bin width text; each first column also makes a histogram.
DOCUMENTED = [
    ([1.23], [1.23], "0.1"),
    ([0.34, 0.9, 1.2, 1.7, 2.05], [0.34, 0.9, 1.2, 1.7, 2.05], "0.1"),
    ([0.34, 0.9, 1.2, 1.7, 2.05], [0.34, 0.9, 1.2, 1.7, 2.05], "1"),
    ([-0.25], [0.5], "0.1"),
    ([37.0, 140.0], [50.0], "25"),
    ([1.23], [1.23], "0.5"),
    ([0.5], [0.5], "0.05"),
    ([250.0], [2.0], "10"),
    ([-100.0, 100.0, 160.0], [230.0, 260.0, 190.0], "10"),
    # Missing values, one column without any, values on class values and edges.
    ([1.23, None, 1.5], [None, 1.23], "0.1"),
    ([None, None], [0.5, -0.25], "0.1"),
    ([-0.3, -0.2, -0.1, None, 0.0, 0.1], [-0.4, None, 0.2], "0.1"),
    ([-100.0, -100.0, -99.9, -0.5, -0.4], [-250.0, 268.3, 0.1], "0.1"),
    ([-2.5, 0.0, 2.5, 5.0, None], [-2.5, 7.5], "2.5"),
    ([-0.05, 0.0, 0.05, 0.1, 0.15], [0.2, None], "0.05"),
]

WIDTHS = ["0.05", "0.1", "0.25", "0.5", "1", "2.5", "10", "25", "250"]


def column(generator, rows):
    """Values as a database holds them: velocities and accelerations with a few decimals, angles
    with one, and values that repeat and land on class edges."""
    kind = generator.choice(["velocity", "acceleration", "angle", "halves", "whole"])
    if kind == "velocity":
        return [round(generator.uniform(-4.0, 5.0), generator.choice([2, 3])) for _ in range(rows)]
    if kind == "acceleration":
        return [round(generator.uniform(-20.0, 40.0), 1) for _ in range(rows)]
    if kind == "angle":
        return [round(generator.uniform(-270.0, 900.0), 1) for _ in range(rows)]
    if kind == "halves":
        pool = [generator.randint(-8, 8) / 2 for _ in range(4)]
        return [generator.choice(pool) for _ in range(rows)]
    return [float(generator.randint(-50, 50)) for _ in range(rows)]


def with_missing(generator, values):
    """Some values of some columns missing, never all of a column."""
    if generator.random() < 0.5:
        return values
    kept = generator.randrange(len(values))
    return [v if i == kept or generator.random() < 0.8 else None for i, v in enumerate(values)]


def random_pairs(count):
    """Pairs of equal length, each with one of the three finest widths that give at most 300
    classes."""
    generator = random.Random(20240515)
    pairs = []
    for _ in range(count):
        rows = generator.randint(1, 40)
        first, second = column(generator, rows), column(generator, rows)
        span = max(first + second) - min(first + second) + 2.0
        fitting = [width for width in WIDTHS if span / float(width) <= 300]
        pairs.append((with_missing(generator, first), with_missing(generator, second),
                      generator.choice(fitting[:3])))
    return pairs


def main():
    pairs = DOCUMENTED + random_pairs(40)
    vectors = {
        "about": "Distribution classes computed independently from the written rules by "
        "tools/reference/distribution_vectors.py: cumulative series, and histograms with every "
        "value counted (the class holding the largest value is always built); class values "
        "L + i w exact for the typed decimal w, as their nearest doubles. Inputs are the cell "
        "values as doubles (null for a missing value, left out) and the bin width as the text "
        "of its edit.",
        "cumulative": [cumulative(first, second, width) for first, second, width in pairs],
        "histogram": [histogram(first, width) for first, _, width in pairs if present(first)],
    }
    json.dump(vectors, sys.stdout, indent=1)
    sys.stdout.write("\n")


if __name__ == "__main__":
    main()
