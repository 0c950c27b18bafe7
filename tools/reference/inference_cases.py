#!/usr/bin/env python3
"""Writes tests/inference/data/inference.json, the cases tst_inference checks the program's effect
sizes, intervals, group tests and relations against, computed here with nothing but Python's
standard library and by other routes than the program's:

- the Mann-Whitney null distribution by counting (the recurrence f(m, n) = f(m - 1, n) shifted by
  n + f(m, n - 1), checked against every split of m + n ranks where they are few), and the
  Hodges-Lehmann shift and its interval from all m n differences, sorted;
- binomial probabilities as exact fractions for the order-statistic intervals;
- sums of squares and products, ranks and H as exact fractions;
- chi-square tails from their finite closed forms for whole degrees of freedom (Abramowitz and
  Stegun 26.4.4-5), Student's t tails from the incomplete beta function's hypergeometric series
  of positive terms, the t quantile by halving.

Run by hand after a change of the rules:

    python3 tools/reference/inference_cases.py > tests/inference/data/inference.json
"""

import functools
import itertools
import json
import math
import random
import sys
from fractions import Fraction

Z975 = 1.959963984540054
CELL_LIMIT = 10**8


def finite(values):
    return [v for v in values if v is not None]


def median(sorted_values):
    n = len(sorted_values)
    h = Fraction(n - 1, 2)
    below = math.floor(h)
    if below + 1 >= n:
        return sorted_values[-1]
    low, high = sorted_values[below], sorted_values[below + 1]
    return low if low == high else low + float(h - below) * (high - low)


# Order-statistic intervals.

def binomial_cdfs(n, p):
    """P(B <= k) for k = 0 ... n, exact."""
    cdf, total = [], Fraction(0)
    for i in range(n + 1):
        total += math.comb(n, i) * p**i * (1 - p) ** (n - i)
        cdf.append(total)
    return cdf


def quantile_interval(values, fraction):
    x = sorted(finite(values))
    n = len(x)
    p = Fraction(fraction)  # the double the program is given, exactly
    cdf = binomial_cdfs(n, p)
    below = [k for k in range(n + 1) if cdf[k] <= Fraction(1, 40)]
    lower_rank = max(below) + 1 if below else 0
    upper_rank = min(k for k in range(n + 1) if cdf[k] >= Fraction(39, 40)) + 1
    coverage = (cdf[upper_rank - 1] if upper_rank <= n else 1) - (
        cdf[lower_rank - 1] if lower_rank >= 1 else 0)
    return {
        "lower": x[lower_rank - 1] if lower_rank >= 1 else None,
        "upper": x[upper_rank - 1] if upper_rank <= n else None,
        "coverage": float(coverage),
    }


# The Mann-Whitney count.

@functools.lru_cache(maxsize=None)
def u_counts(m, n):
    """How many of the C(m + n, m) splits give each U = 0 ... m n."""
    if m == 0 or n == 0:
        return (1,)
    shifted = u_counts(m - 1, n)
    rest = u_counts(m, n - 1)
    counts = [0] * (m * n + 1)
    for u, c in enumerate(rest):
        counts[u] += c
    for u, c in enumerate(shifted):
        counts[u + n] += c
    return tuple(counts)


def u_counts_product(m, n):
    """The same counts as the coefficients of the Gaussian binomial (m + n, m), the product of
    (1 - q^(n + i)) / (1 - q^i) for i = 1 ... m, in whole numbers; for sizes the recurrence's
    table would not hold."""
    top = m * n
    c = [1] + [0] * top
    for i in range(1, m + 1):
        for u in range(top, n + i - 1, -1):
            c[u] -= c[u - n - i]
        for u in range(i, top + 1):
            c[u] += c[u - i]
    return tuple(c)


def u_counts_by_splits(m, n):
    counts = [0] * (m * n + 1)
    for chosen in itertools.combinations(range(m + n), m):
        # U: pairs with the second sample's rank above the first's.
        chosen_set = set(chosen)
        u = sum(1 for i in chosen for j in range(m + n) if j not in chosen_set and j > i)
        counts[u] += 1
    return tuple(counts)


def shift_case(name, first, second):
    x, y = sorted(finite(first)), sorted(finite(second))
    m, n = len(x), len(y)
    d = sorted(b - a for a in x for b in y)
    mn = m * n
    shift = d[(mn - 1) // 2] if mn % 2 else (d[mn // 2 - 1] + d[mn // 2]) / 2
    exact = min(m, n) * (mn // 2 + 1) <= CELL_LIMIT
    if exact:
        counts = u_counts(m, n) if m * n <= 2500 else u_counts_product(min(m, n), max(m, n))
        total = math.comb(m + n, m)
        c, cumulative = 0, 0
        while c <= mn and Fraction(cumulative + counts[c], total) <= Fraction(1, 40):
            cumulative += counts[c]
            c += 1
        tail = Fraction(cumulative, total)
    else:
        sd = math.sqrt(mn * (m + n + 1) / 12)
        c = max(0, math.floor(mn / 2 + 0.5 - Z975 * sd))
        tail = 0.5 * math.erfc(-((c - 0.5 - mn / 2) / sd) / math.sqrt(2))
    greater = sum(1 for a in x for b in y if b > a)
    less = sum(1 for a in x for b in y if b < a)
    return {
        "name": name,
        "first": first,
        "second": second,
        "medianDifference": median(y) - median(x),
        "shift": shift,
        "lower": d[c - 1] if c >= 1 else None,
        "upper": d[mn - c] if c >= 1 else None,
        "coverage": float(1 - 2 * tail) if c >= 1 else None,
        "exact": exact,
        "cliff": float(Fraction(greater - less, mn)),
    }


# Distribution tails for whole degrees of freedom.

def chi_square_tail(x, k):
    if x <= 0:
        return 1.0
    if k % 2 == 0:
        term, total = 1.0, 1.0
        for j in range(1, k // 2):
            term *= (x / 2) / j
            total += term
        return math.exp(-x / 2) * total
    total = math.erfc(math.sqrt(x / 2))
    if k > 1:
        term = math.sqrt(2 * x / math.pi) * math.exp(-x / 2)
        s = term
        for j in range(1, (k - 1) // 2):
            term *= x / (2 * j + 1)
            s += term
        total += s
    return total


def beta_series(x, a, b):
    """I_x(a, b) = x^a (1 - x)^b / (a B(a, b)) sum over k of (a + b)_k / (a + 1)_k x^k, every term
    positive."""
    if x <= 0:
        return 0.0
    front = math.exp(a * math.log(x) + b * math.log1p(-x) + math.lgamma(a + b) - math.lgamma(a)
                     - math.lgamma(b)) / a
    term, total, k = 1.0, 1.0, 0
    while term > 1e-17 * total:
        term *= (a + b + k) / (a + 1 + k) * x
        total += term
        k += 1
    return front * total


def t_two_sided_tail(t, nu):
    """P(|T| >= t) = I_x(nu / 2, 1 / 2), x = nu / (nu + t^2)."""
    x = nu / (nu + t * t)
    if x >= 1:
        return 1.0
    return beta_series(x, nu / 2, 0.5) if x < 0.9 else 1 - beta_series(1 - x, 0.5, nu / 2)


def t_quantile_975(nu):
    low, high = 0.0, 1000.0
    for _ in range(200):
        mid = (low + high) / 2
        if t_two_sided_tail(mid, nu) > 0.05:
            low = mid
        else:
            high = mid
    return (low + high) / 2


# Groups.

def average_ranks(values):
    order = sorted(range(len(values)), key=lambda i: values[i])
    ranks = [None] * len(values)
    start = 0
    while start < len(order):
        end = start
        while end < len(order) and values[order[end]] == values[order[start]]:
            end += 1
        for k in range(start, end):
            ranks[order[k]] = Fraction(start + 1 + end, 2)
        start = end
    return ranks


def kruskal_case(name, groups):
    kept = [finite(g) for g in groups]
    filled = [g for g in kept if g]
    pooled = [v for g in filled for v in g]
    result = {"name": name, "groups": groups, "h": None, "df": None, "p": None}
    total = len(pooled)
    if len(filled) < 2:
        return result
    ranks = average_ranks(pooled)
    ties = sum(t**3 - t for t in (pooled.count(v) for v in set(pooled)))
    correction = 1 - Fraction(ties, total**3 - total)
    if correction == 0:
        return result
    sums, at = [], 0
    for g in filled:
        sums.append(sum(ranks[at:at + len(g)]))
        at += len(g)
    spread = sum(s * s / len(g) for s, g in zip(sums, filled))
    h = (Fraction(12, total * (total + 1)) * spread - 3 * (total + 1)) / correction
    df = len(filled) - 1
    result.update(h=float(h), df=df, p=chi_square_tail(float(h), df))
    return result


def holm_case(name, p):
    k = len(p)
    order = sorted(range(k), key=lambda i: p[i])
    adjusted = [None] * k
    running = 0.0
    for rank, i in enumerate(order):
        running = max(running, min(1.0, (k - rank) * p[i]))
        adjusted[i] = running
    return {"name": name, "p": p, "adjusted": adjusted}


# Relations.

def correlation(x, y):
    n = len(x)
    if n < 2:
        return None, None
    mx, my = sum(x) / n, sum(y) / n
    sxx = sum((a - mx) ** 2 for a in x)
    syy = sum((b - my) ** 2 for b in y)
    sxy = sum((a - mx) * (b - my) for a, b in zip(x, y))
    if sxx == 0 or syy == 0:
        return None, None
    r2 = sxy * sxy / (sxx * syy)
    r = math.copysign(math.sqrt(float(r2)), float(sxy))
    if n < 3:
        return r, None
    if r2 == 1:
        return r, 0.0
    t = float(sxy) / math.sqrt(float(sxx * syy - sxy * sxy)) * math.sqrt(n - 2)
    return r, t_two_sided_tail(t, n - 2)


def relation_case(name, xs, ys, band_at):
    pairs = [(Fraction(a), Fraction(b)) for a, b in zip(xs, ys) if a is not None and b is not None]
    x = [a for a, _ in pairs]
    y = [b for _, b in pairs]
    n = len(pairs)
    case = {"name": name, "x": xs, "y": ys, "leftOut": len(xs) - n, "n": n, "slope": None,
            "intercept": None, "rSquared": None, "slopeLower": None, "slopeUpper": None,
            "bandAt": band_at, "bandLower": [None] * len(band_at),
            "bandUpper": [None] * len(band_at)}
    if n >= 2:
        mx, my = sum(x) / n, sum(y) / n
        sxx = sum((a - mx) ** 2 for a in x)
        syy = sum((b - my) ** 2 for b in y)
        sxy = sum((a - mx) * (b - my) for a, b in zip(x, y))
        if sxx > 0:
            slope = sxy / sxx
            intercept = my - slope * mx
            case.update(slope=float(slope), intercept=float(intercept))
            if syy > 0:
                case["rSquared"] = float(sxy * sxy / (sxx * syy))
            if n >= 3:
                s2 = (syy - slope * sxy) / (n - 2)
                t = t_quantile_975(n - 2)
                half = t * math.sqrt(float(s2 / sxx))
                case.update(slopeLower=float(slope) - half, slopeUpper=float(slope) + half)
                for i, at in enumerate(band_at):
                    fitted = float(intercept + slope * Fraction(at))
                    h = t * math.sqrt(float(s2 * (Fraction(1, n) + (Fraction(at) - mx) ** 2 / sxx)))
                    case["bandLower"][i] = fitted - h
                    case["bandUpper"][i] = fitted + h
    case["pearson"], case["pearsonP"] = correlation(x, y)
    case["spearman"], case["spearmanP"] = correlation(average_ranks(x), average_ranks(y))
    return case


def main():
    for m in range(1, 6):
        for n in range(1, 6):
            assert u_counts(m, n) == u_counts_by_splits(m, n), (m, n)
    for m, n in [(7, 9), (20, 13), (30, 30)]:
        assert u_counts(m, n) == u_counts_product(m, n), (m, n)
    rng = random.Random(37)

    def draw(count, mean, sd, digits):
        return [round(rng.gauss(mean, sd), digits) for _ in range(count)]

    intervals = []
    for name, values, fraction in [
        ("one value, median", [3.5], 0.5),
        ("two values, median", [1.0, 2.0], 0.5),
        ("five values, median: no 95 % interval", [5.0, 1.0, 4.0, 2.0, 3.0], 0.5),
        ("six values, median", [6.0, 1.0, 5.0, 2.0, 4.0, 3.0], 0.5),
        ("twenty values, 95th: open above", [float(v) for v in range(20)], 0.95),
        ("all equal", [2.5] * 30, 0.5),
        ("ties", [1.0, 1.0, 2.0, 2.0, 2.0, 3.0, 3.0, 4.0, 5.0, 5.0, 5.0, 6.0], 0.5),
        ("missing values", [4.0, None, 1.0, 3.0, None, 2.0, 6.0, 5.0, 8.0, 7.0], 0.5),
        ("100 values, median", draw(100, 2.0, 0.5, 2), 0.5),
        ("100 values, 95th", draw(100, 2.0, 0.5, 2), 0.95),
        ("300 values, 99.5th: open above", draw(300, 10.0, 3.0, 1), 0.995),
        ("800 values, 95th", draw(800, 1.5, 0.4, 3), 0.95),
        ("800 values, 10th", draw(800, 1.5, 0.4, 3), 0.1),
        ("smallest", [3.0, 1.0, 2.0], 0.0),
        ("largest", [3.0, 1.0, 2.0], 1.0),
    ]:
        case = {"name": name, "values": values, "fraction": fraction}
        case.update(quantile_interval(values, fraction))
        intervals.append(case)

    shifts = [
        shift_case("one and one", [1.0], [3.0]),
        shift_case("one and two", [1.0], [2.0, 4.0]),
        shift_case("two and two", [1.0, 2.0], [3.0, 5.0]),
        shift_case("three and three: no 95 % interval", [1.0, 2.0, 3.0], [2.5, 4.0, 6.0]),
        shift_case("four and four", [1.0, 2.0, 3.0, 4.0], [2.0, 4.0, 6.0, 8.0]),
        shift_case("all equal", [2.0] * 8, [2.0] * 7),
        shift_case("ties", [1.0, 1.0, 2.0, 2.0, 3.0, 3.0, 3.0],
                   [2.0, 2.0, 3.0, 3.0, 4.0, 4.0, 5.0, 5.0]),
        shift_case("missing values", [1.5, None, 2.5, 0.5, 3.0, None],
                   [2.0, 3.5, None, 4.0, 5.5, 3.0]),
        shift_case("ten and twelve", draw(10, 1.0, 0.3, 2), draw(12, 1.2, 0.3, 2)),
        shift_case("forty and fifty", draw(40, 5.0, 2.0, 1), draw(50, 6.0, 2.0, 1)),
        shift_case("first larger", draw(30, 8.0, 1.0, 2), draw(25, 6.5, 1.0, 2)),
        shift_case("150 and 160, three decimals", draw(150, 1.0, 0.3, 3), draw(160, 1.05, 0.3, 3)),
        # min(m, n) (m n / 2 + 1) = 1.08e8: the normal approximation.
        shift_case("600 and 600: normal", draw(600, 2.0, 0.5, 3), draw(600, 2.1, 0.5, 3)),
    ]

    kruskal = [
        kruskal_case("one value each", [[1.0], [2.0]]),
        kruskal_case("groups of 1 and 2", [[1.0], [2.0, 3.0]]),
        kruskal_case("three groups", [[1.0, 2.0, 3.0], [4.0, 5.0], [6.0, 7.0, 8.0, 9.0]]),
        kruskal_case("ties", [[1.0, 2.0, 2.0, 3.0], [2.0, 3.0, 3.0, 4.0], [3.0, 4.0, 5.0, 5.0]]),
        kruskal_case("an empty group left out", [[1.0, 3.0], [], [2.0, 4.0, 6.0]]),
        kruskal_case("missing values", [[1.0, None, 2.0], [None, 5.0, 4.0, 6.0]]),
        kruskal_case("one group", [[1.0, 2.0, 3.0]]),
        kruskal_case("all equal", [[2.0, 2.0], [2.0, 2.0, 2.0]]),
        kruskal_case("four bands", [draw(30, 1.0, 0.3, 1), draw(25, 1.1, 0.3, 1),
                                    draw(40, 1.3, 0.3, 1), draw(20, 1.2, 0.3, 1)]),
        kruskal_case("six groups far apart", [draw(15, 2.0 * g, 0.5, 2) for g in range(6)]),
    ]

    holm = [
        holm_case("one", [0.03]),
        holm_case("three", [0.01, 0.04, 0.03]),
        holm_case("capped at 1", [0.5, 0.2, 0.9, 0.01]),
        holm_case("equal p-values", [0.02, 0.02, 0.02]),
        holm_case("six pairs", [0.001, 0.2, 0.015, 0.04, 0.008, 0.6]),
    ]

    xs = draw(50, 20.0, 8.0, 0)
    relations = [
        relation_case("one pair", [1.0], [2.0], [1.0]),
        relation_case("two pairs", [1.0, 2.0], [3.0, 5.0], [1.5]),
        relation_case("a straight line", [1.0, 2.0, 3.0, 4.0], [3.0, 5.0, 7.0, 9.0], [2.5]),
        relation_case("three pairs", [1.0, 2.0, 4.0], [2.0, 1.0, 5.0], [0.0, 2.0, 5.0]),
        relation_case("all y equal", [1.0, 2.0, 3.0], [4.0, 4.0, 4.0], [2.0]),
        relation_case("all x equal", [2.0, 2.0, 2.0], [1.0, 3.0, 5.0], [2.0]),
        relation_case("ties", [1.0, 2.0, 2.0, 3.0, 3.0, 3.0, 4.0, 5.0],
                      [2.0, 2.0, 3.0, 3.0, 5.0, 4.0, 4.0, 6.0], [1.0, 3.0, 6.0]),
        relation_case("missing values", [1.0, None, 3.0, 4.0, 5.0, 6.0, None],
                      [2.1, 3.0, None, 4.2, 4.8, 6.5, None], [3.5]),
        relation_case("age and velocity", xs, [round(0.8 + 0.03 * x + rng.gauss(0, 0.3), 3)
                                               for x in xs], [6.0, 24.0, 72.0]),
        relation_case("large values, small spread", [1e6 + k for k in range(10)],
                      [1e6 + 2 * k + (k % 3) * 0.5 for k in range(10)], [1e6 + 4.5]),
        relation_case("falling", [float(k) for k in range(30)],
                      [round(10 - 0.2 * k + rng.gauss(0, 1.0), 2) for k in range(30)], [15.0]),
    ]

    json.dump({"quantileIntervals": intervals, "shifts": shifts, "kruskalWallis": kruskal,
               "holm": holm, "relations": relations}, sys.stdout, indent=1)
    sys.stdout.write("\n")


if __name__ == "__main__":
    main()
