#pragma once

#include "distributions/binwidth.h"
#include "figures/figuresettings.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

// A figure worked out from the numbers, in its language, before any drawing: curves as their
// exact vertices, bars as their classes and counts, and the texts of axes and legend.

// How a line is told apart: its series (0 the first column, 1 the second) and whether it is the
// pinned listing's, or, from 0 on, the group it draws, with a colour and dashes of its own.
struct FigureLineStyle
{
    int series = 0;
    bool pinned = false;
    int group = -1;
};

// A step function: y[i] holds from x[i] up to x[i + 1].
struct FigureSteps
{
    QString legend;
    FigureLineStyle style;
    std::vector<double> x;
    std::vector<double> y;
};

// Bars of equal width at their centres, or horizontal bars of categories (centres 0, 1, ...).
struct FigureBars
{
    QString legend;
    FigureLineStyle style;
    std::vector<double> centres;
    std::vector<double> heights;
    double width = 1.0;
};

// A percentile of one curve: the point (x, y) and its label.
struct FigureMark
{
    double x = 0;
    double y = 0;
    QString label;
    FigureLineStyle style;
};

// A box plot's numbers at position on the x axis (1, 2, ...), with its label below.
struct FigureBox
{
    QString label;
    FigureLineStyle style;
    double position = 1;
    double lowerWhisker = 0;
    double firstQuartile = 0;
    double median = 0;
    double thirdQuartile = 0;
    double upperWhisker = 0;
    std::vector<double> outliers;
};

// Points of a scatter plot, as small discs of their colour.
struct FigurePoints
{
    QString legend;
    QColor colour;
    std::vector<double> x;
    std::vector<double> y;
};

// A line through its vertices; with lower and upper (one per vertex) its band, shaded.
struct FigureLine
{
    QString legend;
    QString bandLegend;
    FigureLineStyle style;
    std::vector<double> x;
    std::vector<double> y;
    std::vector<double> lower;
    std::vector<double> upper;
};

// Counts of points in columns x rows equal cells over a rectangle, row by row from its bottom,
// shaded by count on a logarithmic scale; the pinned listing's in lighter tones.
struct FigureDensity
{
    QString legend;
    bool pinned = false;
    double xLower = 0;
    double xUpper = 1;
    double yLower = 0;
    double yUpper = 1;
    int columns = 0;
    int rows = 0;
    std::vector<int> counts;
};

struct FigureModel
{
    QString title;
    QString xTitle;
    QString yTitle;
    // The extent the data takes; the plot rounds it out to its ticks.
    double xLower = 0;
    double xUpper = 1;
    double yLower = 0;
    double yUpper = 1;
    // A y axis of percent (0 to 100), drawn a little wider so that the curves clear the axes.
    bool percentAxis = false;
    // The value axis counts: its ticks are whole numbers.
    bool countAxis = false;
    // Horizontal bars of these categories, top to bottom, on the y axis.
    QStringList categories;
    std::vector<FigureSteps> steps;
    std::vector<FigureBars> bars;
    std::vector<FigureMark> marks;
    // Box plots side by side; the x axis then names them instead of counting.
    std::vector<FigureBox> boxes;
    // Counts written at the bars' ends.
    bool barLabels = false;
    std::vector<FigureDensity> densities;
    std::vector<FigurePoints> points;
    std::vector<FigureLine> lines;
    // The title of the densities' colour scale.
    QString densityTitle;

    // Every text the figure writes but the tick labels.
    QStringList texts() const;
};

// One listing's ascending finite values of a quantity's two columns.
struct FigureListing
{
    QString description;
    std::vector<double> first;
    std::vector<double> second;
};

// What a distribution chart shows, as numbers.
struct DistributionFigureData
{
    int kind = 1;
    bool cumulative = true;
    // The column a histogram counts: 0 the first, 1 the second.
    int histogramSeries = 0;
    double percentile = 95;
    BinWidth width;
    FigureListing current;
    std::optional<FigureListing> pinned;
};

// The empirical distribution function of ascending values as its steps, in percent: one vertex
// at each distinct value v, at 100 c / n for the c values at or below it, after a vertex at
// lower at 0; a last vertex at upper holds 100. Nothing for no values.
FigureSteps empiricalSteps(const std::vector<double> &sorted, double lower, double upper);

// The figure of a distribution chart with the series that settings show: cumulative curves of
// every listing over one x range that covers them all, with the current listing's percentiles
// marked, or the histogram of the counted column in classes of the chart's width that cover
// every listing, the pinned one as an outline. Nothing when the histogram's classes cannot be
// formed.
std::optional<FigureModel> distributionFigure(const DistributionFigureData &data,
                                              const FigureSettings &settings);

// The figure of a situation chart: a horizontal bar per category with its count.
FigureModel situationFigure(SituationCategory category, const QStringList &names,
                            const QList<int> &counts, const FigureSettings &settings);

// A round tick step (1, 2 or 5 times a power of ten) for an axis from lower to upper that is
// length long: the smallest at which neighbouring labels, as labelExtent measures them along the
// axis, keep gap apart and that makes at most about eight steps, and no step below minimumStep.
// decimals receives the decimals its labels need.
double roundTickStep(double lower, double upper, double length, double gap,
                     const std::function<double(const QString &)> &labelExtent, int &decimals,
                     double minimumStep = 0);
// The label of a tick at value with that many decimals.
QString tickLabel(double value, int decimals);
// lower and upper rounded out to whole steps.
std::pair<double, double> roundedRange(double lower, double upper, double step);
