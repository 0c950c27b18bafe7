#!/usr/bin/env python3
"""Writes tests/distributions/data/distributions.json, the distribution cases tst_distribution
checks the program against, computed here from the written rules with nothing but Python's
standard library (single precision through struct). Run by hand after a change of the rules:

    python3 tools/reference/distribution_vectors.py > tests/distributions/data/distributions.json

The inputs are the documented edge cases and a fixed random set; the output is the same on every
run.
"""

import json
import math
import random
import struct
import sys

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
    if width < 1.0:
        k = 1
        while k < 45 and single(width * 10.0**k) < 1.0:
            k += 1
        lower = (truncated(minimum * 10.0**k) - 1.0) * 10.0**-k
        upper = (truncated(maximum * 10.0**k) + 1.0) * 10.0**-k
    elif width < 10.0:
        lower = truncated(minimum) - 1.0
        upper = truncated(maximum) + 1.0
    else:
        lower = (truncated(minimum * 0.1) - 1.0) * 10.0
        upper = (truncated(maximum * 0.1) + 1.0) * 10.0
    return single(lower), single(upper)


def extremes(seed, rest):
    """The smallest and largest value, compared in single precision, the earliest of equals kept."""
    minimum = maximum = seed
    for value in rest:
        if single(minimum) > single(value):
            minimum = value
        if single(maximum) < single(value):
            maximum = value
    return minimum, maximum


def series(values, rows, start, width, upper):
    """Cumulative fractions of all rows at class values from start on, one width apart, up to
    upper + 2w."""
    classes, fractions = [], []
    value = start
    while True:
        classes.append(value)
        at_or_below = sum(1 for v in values if single(v) <= single(value))
        fractions.append(at_or_below / rows)
        value += width
        if not single(value) <= upper + 2.0 * width:
            return classes, fractions


def cumulative(first, second, text):
    width = single(float(text))
    minimum, maximum = extremes(first[0], first[1:] + second)
    lower, upper = bounds(minimum, maximum, width)
    # The table's rows: a column that is shorter has no value in the rows beyond it.
    rows = max(len(first), len(second))
    first_classes, first_values = series(first, rows, lower, width, upper)
    second_classes, second_values = series(second, rows, lower - width, width, upper)
    return {
        "first": first,
        "second": second,
        "width": text,
        "rangeLower": lower,
        "rangeUpper": upper,
        "firstClasses": first_classes,
        "firstValues": first_values,
        "secondClasses": second_classes,
        "secondValues": second_values,
    }


def histogram(values, text):
    """Classes closed below and open above, edges advanced in single precision; they go on until
    the lower edge has passed the largest value too, so that every value is counted."""
    width = single(float(text))
    minimum, maximum = extremes(values[0], values[1:])
    lower_bound, upper_bound = bounds(minimum, maximum, width)
    low = single(lower_bound)
    high = single(low + width)
    edges, frequencies = [low], []
    while True:
        edges.append(high)
        frequencies.append(float(sum(1 for v in values if low <= single(v) < high)))
        low = single(low + width)
        high = single(high + width)
        if single(upper_bound) < high and low > single(maximum):
            break
    largest = 0
    for frequency in frequencies:
        if largest < frequency:
            largest = int(frequency)
    return {
        "values": values,
        "width": text,
        "rangeLower": lower_bound,
        "rangeUpper": upper_bound,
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
        pairs.append((first, second, generator.choice(fitting[:3])))
    return pairs


def main():
    pairs = DOCUMENTED + random_pairs(40)
    vectors = {
        "about": "Distribution classes computed independently from the written rules by "
        "tools/reference/distribution_vectors.py: cumulative series, and histograms with every "
        "value counted (the class holding the largest value is always built). Inputs are the "
        "cell values as doubles and the bin width as the text of its edit.",
        "cumulative": [cumulative(first, second, width) for first, second, width in pairs],
        "histogram": [histogram(first, width) for first, _, width in pairs],
    }
    json.dump(vectors, sys.stdout, indent=1)
    sys.stdout.write("\n")


if __name__ == "__main__":
    main()
