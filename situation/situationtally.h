#pragma once

#include <QList>
#include <QStringList>

class CategoryColumn;
struct ListedTexts;

// The distinct texts of one situation column and how often each occurs.
struct SituationTally
{
    QStringList names; // by descending count; equal counts in order of first appearance
    QList<int> counts; // parallel to names, each at least 1
    int largest = 0;   // the first count, 0 when there are no texts
};

// Texts are distinct by exact, case-sensitive equality, as the column keeps them.
SituationTally tallySituations(const CategoryColumn &column);
// The same for the texts of a listing, in the order of their first listed cell.
SituationTally tallySituations(const ListedTexts &listed);
