#pragma once

#include <QString>
#include <QVariantList>
#include <optional>

// The texts of the search panel's condition widgets.
struct SearchConditions
{
    QString ageMin;
    QString ageMax;
    QString sex;
    QString heightMin;
    QString heightMax;
    QString weightMin;
    QString weightMax;
    QString landingPart;
    QString precedingAction;
    QString cause;
    QString hand;
    QString foot;
};

// A statement on the main table with one bound value per placeholder.
struct SearchQuery
{
    QString statement;
    QVariantList values;
};

// Empty when a range text that is set is not a finite number; fieldNeedingNumber, when given, then
// gets the label of the first such field ("月齢", "身長[cm]" or "体重[kg]"). The ranges compare
// the cells as numbers whatever the columns' declared types.
std::optional<SearchQuery> buildSearchQuery(const SearchConditions &conditions,
                                            QString *fieldNeedingNumber = nullptr);
