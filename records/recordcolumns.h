#pragma once

#include <QStringList>

// Positions of the values of a fall record in the main table and the result table.
namespace RecordColumn {
enum : int
{
    FallId = 0,
    SubjectId = 1,
    LandingPart = 2,
    PrecedingAction = 3,
    Cause = 4,
    VerticalVelocity = 5,
    ResultantVelocity = 6,
    VerticalAcceleration = 7,
    ResultantAcceleration = 8,
    BodyAxisAngle = 9,
    HeadAngle = 10,
    AgeInMonths = 11,
    Sex = 12,
    Height = 13,
    Weight = 14,
    DominantHand = 15,
    DominantFoot = 16,
    FallNumber = 17,
    Count = 18
};
}

// The result table's header labels, in column order.
QStringList recordHeaderLabels();
