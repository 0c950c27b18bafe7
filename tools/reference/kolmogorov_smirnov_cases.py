#!/usr/bin/env python3
"""Writes tests/distributions/data/kolmogorovsmirnov.json, the two-sample Kolmogorov-Smirnov cases
tst_statistics checks the program against, computed here with nothing but Python's standard
library: D as an exact fraction from both empirical distribution functions, the exact p-value as
an exact fraction of whole-number path counts (checked against all labellings of the pooled
values where they are few), the asymptotic one from the limiting distribution's theta series.
Run by hand after a change of the rules:

    python3 tools/reference/kolmogorov_smirnov_cases.py > tests/distributions/data/kolmogorovsmirnov.json

The exact p-value is P(D >= d) over the C(m + n, m) equally likely ways to split the pooled values
(ties included, as observed) into samples of m and n. The program counts it exactly wherever the
lattice cells it visits, min(m n, (m + 1) (2 d n + 1) + the sum of g (g + 3) over the runs of g
equal pooled values), are at most 10^8, and takes the asymptotic distribution beyond.
"""

import bisect
import itertools
import json
import math
import random
import sys
from fractions import Fraction

CELL_LIMIT = 10**8


def distance(first, second):
    """D as a fraction: the largest |F(x) - G(x)| over the pooled values."""
    a, b = sorted(first), sorted(second)
    m, n = len(a), len(b)
    return max(
        abs(Fraction(bisect.bisect_right(a, x), m) - Fraction(bisect.bisect_right(b, x), n))
        for x in set(a) | set(b)
    )


def run_ends(pooled):
    """The counts of pooled values after each distinct value, ascending."""
    pooled = sorted(pooled)
    return [k + 1 for k in range(len(pooled)) if k + 1 == len(pooled) or pooled[k + 1] != pooled[k]]


def longest_run(ends):
    return max(b - a for a, b in zip([0] + ends, ends))


def tail_by_labelling(first, second, d):
    """P(D >= d) over every split of the pooled values, each split's D worked out again."""
    pooled = sorted(first + second)
    m = len(first)
    hits = total = 0
    for chosen in itertools.combinations(range(len(pooled)), m):
        chosen = set(chosen)
        x = [pooled[k] for k in chosen]
        y = [pooled[k] for k in range(len(pooled)) if k not in chosen]
        total += 1
        hits += distance(x, y) >= d
    return Fraction(hits, total)


def tail_by_paths(m, n, d, ends):
    """P(D >= d) as 1 - (paths never d apart at a checked count) / C(m + n, m), in whole numbers.
    Only cells within d m n + t max(m, n) of the diagonal can be reached without coming d apart."""
    dmn = d * m * n
    assert dmn.denominator == 1
    dmn = int(dmn)
    checked = set(ends)
    reach = dmn + longest_run(ends) * max(m, n)
    previous = {}
    for i in range(m + 1):
        row = {}
        low = max(0, -((reach - i * n) // m) - 1)
        high = min(n, (i * n + reach) // m + 1)
        for j in range(low, high + 1):
            if i == 0 and j == 0:
                count = 1
            else:
                count = previous.get(j, 0) + row.get(j - 1, 0)
            if (i + j) in checked and abs(i * n - j * m) >= dmn:
                count = 0
            if count:
                row[j] = count
        previous = row
    return 1 - Fraction(previous.get(n, 0), math.comb(m + n, m))


def limiting_tail(lam):
    """P(K > lambda) of Kolmogorov's distribution: 1 - sqrt(2 pi) / lambda sum over k >= 1 of
    e^(-(2k - 1)^2 pi^2 / (8 lambda^2)), which converges fast where the alternating series is slow."""
    if lam <= 0:
        return 1.0
    if lam < 1.0:
        s = sum(math.exp(-((2 * k - 1) ** 2) * math.pi**2 / (8 * lam * lam)) for k in range(1, 50))
        return 1.0 - math.sqrt(2 * math.pi) / lam * s
    return 2 * sum((-1) ** (k - 1) * math.exp(-2 * k * k * lam * lam) for k in range(1, 50))


def cells(m, n, d, ends):
    if d == 0:
        return 0
    runs = [b - a for a, b in zip([0] + ends, ends)]
    band = (m + 1) * (2 * d * n + 1) + sum(g * (g + 3) for g in runs)
    return min(m * n, band)


def case(name, first, second, first_spec=None, second_spec=None):
    m, n = len(first), len(second)
    d = distance(first, second)
    ends = run_ends(first + second)
    exact = cells(m, n, d, ends) <= CELL_LIMIT
    if exact:
        p = tail_by_paths(m, n, d, ends)
        if m + n <= 16:
            assert p == tail_by_labelling(first, second, d), name
        p = float(p)
    else:
        p = limiting_tail(float(d) * math.sqrt(m * n / (m + n)))
    print(name, m, n, float(d), p, "exact" if exact else "asymptotic", file=sys.stderr)
    return {
        "name": name,
        "first": first_spec if first_spec else first,
        "second": second_spec if second_spec else second,
        "d": float(d),
        "p": p,
        "exact": exact,
    }


def arithmetic(start, step, count):
    """A sample given by its rule, for the large cases: start + k step, k < count."""
    return [start + k * step for k in range(count)], {"start": start, "step": step, "count": count}


def pieces(*rules):
    """A sample of several rules one after the other, written as the list of the rules."""
    samples = [arithmetic(*rule) for rule in rules]
    return [v for values, _ in samples for v in values], [rule for _, rule in samples]


def rounded(generator, count, mean, spread, decimals):
    return [round(generator.gauss(mean, spread), decimals) for _ in range(count)]


def main():
    generator = random.Random(31)
    cases = [
        case("1 and 1, apart", [1.0], [2.0]),
        case("1 and 1, equal", [3.0], [3.0]),
        case("1 and 2, between", [2.0], [1.0, 3.0]),
        case("1 and 2, tied with one", [1.0], [1.0, 3.0]),
        case("2 and 1, below", [1.0, 2.0], [5.0]),
        case("1 and 5, above", [10.0], [1.0, 2.0, 3.0, 4.0, 5.0]),
        case("2 and 2, apart", [1.0, 2.0], [3.0, 4.0]),
        case("2 and 2, interleaved", [1.0, 3.0], [2.0, 4.0]),
        case("2 and 2, tied", [1.0, 2.0], [2.0, 2.0]),
        case("3 and 2, ties across", [1.0, 2.0, 2.0], [2.0, 3.0]),
        case("all equal, 3 and 2", [5.0, 5.0, 5.0], [5.0, 5.0]),
        case("all equal but one", [5.0, 5.0, 5.0, 5.0], [5.0, 5.0, 6.0]),
        case("negative and zero", [-0.5, -0.25, 0.0], [0.0, 0.0, 0.25, 0.5]),
        case("8 and 8, tied pairs", [1.0, 1.0, 2.0, 2.0, 3.0, 3.0, 4.0, 4.0],
             [3.0, 3.0, 4.0, 4.0, 5.0, 5.0, 6.0, 6.0]),
        case("7 and 9, few values", [round(generator.choice([0.1, 0.2, 0.3]), 1) for _ in range(7)],
             [round(generator.choice([0.2, 0.3, 0.4]), 1) for _ in range(9)]),
        case("50 and 50, shifted by 5", [float(k) for k in range(50)],
             [k + 5.5 for k in range(50)]),
        case("103 and 295, shifted", rounded(generator, 103, 2.3, 0.6, 2),
             rounded(generator, 295, 2.1, 0.6, 2)),
        case("300 and 400, one decimal", rounded(generator, 300, 2.1, 0.5, 1),
             rounded(generator, 400, 2.2, 0.5, 1)),
        case("1000 and 1500, shifted", rounded(generator, 1000, 0.0, 1.0, 3),
             rounded(generator, 1500, 0.1, 1.0, 3)),
        case("2000 and 3000, one decimal", rounded(generator, 2000, -86.0, 9.0, 1),
             rounded(generator, 3000, -85.0, 9.0, 1)),
        case("1 and 10000", [0.5], [float(k) for k in range(10000)]),
    ]
    first, first_spec = arithmetic(0.0, 1.0, 10000)
    second, second_spec = arithmetic(190.5, 1.0, 10000)
    cases.append(case("10000 and 10000, shifted by 1.9 %", first, second, first_spec, second_spec))
    first, first_spec = arithmetic(0.0, 1.0, 12000)
    second, second_spec = arithmetic(120.5, 1.0, 12000)
    cases.append(case("12000 and 12000, shifted by 1 %", first, second, first_spec, second_spec))
    # 4,000 zeros in each: the run of 8,000 tied values alone would take 6.4e7 cells.
    first, first_spec = pieces((0.0, 0.0, 4000), (1.0, 1.0, 16000))
    second, second_spec = pieces((0.0, 0.0, 4000), (1001.5, 1.0, 16000))
    cases.append(case("20000 and 20000, a run of 8000 zeros", first, second, first_spec, second_spec))
    first, first_spec = arithmetic(0.0, 1.0, 200000)
    second, second_spec = arithmetic(400.5, 1.0, 200000)
    cases.append(case("200000 and 200000, shifted by 0.2 %", first, second, first_spec, second_spec))
    # One case a line.
    print('{"cases": [\n' + ",\n".join(json.dumps(c) for c in cases) + "\n]}")


if __name__ == "__main__":
    main()
