#pragma once

#include "recordings/recording.h"

#include <QPointF>
#include <QRectF>
#include <array>
#include <utility>

// A body point in metres; not-a-number in a coordinate the recording lacks.
struct BodyPoint
{
    double x;
    double y;
    double z;
};

// head, neck, waist, left hand, right hand.
using Skeleton = std::array<BodyPoint, 5>;

// The joined points: head–neck, neck–waist, neck–each hand.
std::array<std::pair<int, int>, 4> skeletonBones();

// The motion recording's columns of the points' coordinates (head_x … right_hand_z by name), -1
// for one it lacks.
using SkeletonColumns = std::array<int, 15>;
SkeletonColumns skeletonColumns(const Recording &motion);

// The points of the motion recording's sample.
Skeleton skeletonAt(const Recording &motion, const SkeletonColumns &columns, std::size_t sample);
Skeleton skeletonAt(const Recording &motion, std::size_t sample);

// Which plane a view shows: the front view x–z, the side view y–z.
enum class SkeletonPlane
{
    Front,
    Side
};

// The point's place in the view's plane (horizontal, height).
QPointF inView(const BodyPoint &point, SkeletonPlane plane);

// The extent in metres that both views show over the whole recording, the floor z = 0 within.
QRectF skeletonBounds(const Recording &motion);

// The one scale (pixels per metre) at which bounds fit both views of the given size.
double skeletonScale(const QRectF &bounds, const QSizeF &view);
