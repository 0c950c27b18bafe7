#pragma once

#include "inference/relation.h"
#include "records/listingview.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// The falls of a listing as points of one quantity against another.

// The points whose x and y are both finite, each with its row of the listing, and how many
// records were left out for a missing value of either.
struct ScatterPoints
{
    std::vector<double> x;
    std::vector<double> y;
    std::vector<int> rows;
    std::size_t leftOut = 0;
};
ScatterPoints scatterPoints(const ListingView &listing, int xColumn, int yColumn);

// The groups that colour the points by a category column: their names ("NAME (n=N)" of the
// points), largest first, beyond eight the largest seven and "その他", and each point's group.
struct PointCategories
{
    QStringList names;
    // The groups' texts ("空欄", "その他") and numbers of points.
    QStringList texts;
    std::vector<std::size_t> counts;
    std::vector<int> groupOfPoint;
};
PointCategories pointCategories(const ListingView &listing, const std::vector<int> &rows,
                                int categoryColumn);

// What hovering a point says of its fall: "転倒ID 3, 個人ID 2, 転倒回数 1, 月齢 24, 合成速度 2.1",
// the cells as the result table shows them.
QString pointDescription(const ListingView &listing, int row, int xColumn, int yColumn);

// The least-squares line and the two correlations of the points.
struct RelationFit
{
    std::optional<LeastSquares> line;
    std::optional<Correlation> pearson;
    std::optional<Correlation> spearman;
};
RelationFit relationFit(const ScatterPoints &points);

// One column of the panel: its title, the points and their fit, none while it is worked out.
struct PanelColumn
{
    QString title;
    const ScatterPoints *points = nullptr;
    const RelationFit *fit = nullptr;
};

// The panel of the fits: a header line (an empty corner, then the columns' titles), then n, the
// records left out, the least-squares slope with its 95 % interval, the intercept, R², Pearson's
// r and p, Spearman's rho and p; a value that does not exist, or is not worked out yet, is an
// empty cell.
QList<QStringList> relationLines(const std::vector<PanelColumn> &columns);
