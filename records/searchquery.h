#pragma once

#include "records/storedvalue.h"

#include <QList>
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
    // The values the cells showing the chosen landing part, preceding action and cause hold (see
    // CategoryColumn::storedValues); a choice without them is compared as its text.
    QList<StoredValue> landingPartValues;
    QList<StoredValue> precedingActionValues;
    QList<StoredValue> causeValues;
};

// A statement on the main table with one bound value per placeholder.
struct SearchQuery
{
    QString statement;
    QVariantList values;
};

// Empty when a range text that is set is not a finite number; fieldNeedingNumber, when given, then
// gets the label of the first such field ("月齢", "身長[cm]" or "体重[kg]"). The ranges compare
// the cells as numbers whatever the columns' declared types, through sqlCellNumberFunction(),
// which the connection must know (registerSqlCellNumber). A situation choice finds exactly the
// cells that hold one of its stored values.
std::optional<SearchQuery> buildSearchQuery(const SearchConditions &conditions,
                                            QString *fieldNeedingNumber = nullptr);
