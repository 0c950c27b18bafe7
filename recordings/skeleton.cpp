/*
 * Reads five body points out of a recording's named columns, projects them onto a front or side
 * plane and measures the space they need. Column positions are looked up once by name and then
 * reused for each sample, which is why one skeletonAt overload takes them ready made. A coordinate
 * that is lacking travels as NaN from valueAt through inView, and skeletonBounds leaves such
 * points out.
 */
#include "recordings/skeleton.h"

#include <QSizeF>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr std::array<const char *, 5> jointNames{"head", "neck", "waist", "left_hand",
                                                 "right_hand"};

double valueAt(const Recording &motion, int column, std::size_t sample)
{
    // The negative check has to come first, since a column of -1 cast to std::size_t would index
    // far outside columns. A column shorter than the sample number also gives NaN.
    if (column < 0 || sample >= motion.columns[std::size_t(column)].size())
        return std::numeric_limits<double>::quiet_NaN();
    return motion.columns[std::size_t(column)][sample];
}

} // namespace

std::array<std::pair<int, int>, 4> skeletonBones()
{
    return {{{0, 1}, {1, 2}, {1, 3}, {1, 4}}};
}

SkeletonColumns skeletonColumns(const Recording &motion)
{
    SkeletonColumns columns{};
    for (std::size_t i = 0; i < jointNames.size(); ++i) {
        const QString joint = QLatin1String(jointNames[i]);
        // Three entries per joint in x, y, z order: the neck, i = 1, takes 3, 4 and 5. skeletonAt
        // relies on this layout.
        columns[3 * i] = motion.column(joint + QStringLiteral("_x"));
        columns[3 * i + 1] = motion.column(joint + QStringLiteral("_y"));
        columns[3 * i + 2] = motion.column(joint + QStringLiteral("_z"));
    }
    return columns;
}

Skeleton skeletonAt(const Recording &motion, const SkeletonColumns &columns, std::size_t sample)
{
    Skeleton points{};
    for (std::size_t i = 0; i < points.size(); ++i)
        points[i] = {valueAt(motion, columns[3 * i], sample),
                     valueAt(motion, columns[3 * i + 1], sample),
                     valueAt(motion, columns[3 * i + 2], sample)};
    return points;
}

Skeleton skeletonAt(const Recording &motion, std::size_t sample)
{
    return skeletonAt(motion, skeletonColumns(motion), sample);
}

QPointF inView(const BodyPoint &point, SkeletonPlane plane)
{
    return {plane == SkeletonPlane::Front ? point.x : point.y, point.z};
}

QRectF skeletonBounds(const Recording &motion)
{
    // Bottom and top start from 0 and only widen, which keeps the floor inside. Left and right
    // have no such anchor, so the first usable point replaces their zeros.
    double left = 0, right = 0, bottom = 0, top = 0;
    bool any = false;
    const SkeletonColumns columns = skeletonColumns(motion);
    for (std::size_t sample = 0; sample < motion.samples(); ++sample) {
        for (const BodyPoint &p : skeletonAt(motion, columns, sample)) {
            for (SkeletonPlane view : {SkeletonPlane::Front, SkeletonPlane::Side}) {
                const QPointF q = inView(p, view);
                // Tested per view: a point without y still counts for the front view.
                if (std::isnan(q.x()) || std::isnan(q.y()))
                    continue;
                left = any ? std::min(left, q.x()) : q.x();
                right = any ? std::max(right, q.x()) : q.x();
                bottom = std::min(bottom, q.y());
                top = std::max(top, q.y());
                any = true;
            }
        }
    }
    if (!any)
        return QRectF(-0.5, 0, 1, 1);
    // Never narrower than a metre, so a still body is not blown up.
    const double width = std::max(right - left, 1.0);
    // Extra height is added above only, because the rectangle starts at bottom, whereas extra
    // width is shared by both sides of the middle.
    const double height = std::max(top - bottom, 1.0);
    const double middle = (left + right) / 2;
    // Heights grow upwards here, so the rectangle's top() is the lowest height, which
    // SkeletonView::draw places on the lower edge.
    return QRectF(middle - width / 2, bottom, width, height);
}

double skeletonScale(const QRectF &bounds, const QSizeF &view)
{
    if (bounds.width() <= 0 || bounds.height() <= 0)
        return 1.0;
    // The smaller ratio makes both directions fit: bounds of 1 by 2 in a view of 145 by 200 give
    // min(145, 100) = 100.
    return std::min(view.width() / bounds.width(), view.height() / bounds.height());
}
