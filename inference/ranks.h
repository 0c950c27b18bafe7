#pragma once

#include <vector>

// The ranks (from 1) of values, ties given their average rank.
std::vector<double> averagedRanks(const std::vector<double> &values);

// The sum of t^3 - t over the runs of t equal values, the ties' share of the rank variance.
double tieSum(const std::vector<double> &values);
