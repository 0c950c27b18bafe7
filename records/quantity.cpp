/*
 * Looks up quantity rules by kind or first column and ends the program through qFatal when none
 * matches, so callers get a reference without a null check.
 */
#include "records/quantity.h"

#include <QtGlobal>

namespace {

// Second columns do not match: 5 finds the velocity pair, 6 gives null.
const QuantityRule *findQuantityStartingAt(int firstColumn)
{
    for (const QuantityRule &rule : quantityRules)
        if (rule.firstColumn == firstColumn)
            return &rule;
    return nullptr;
}

} // namespace

const QuantityRule &quantityRule(int kind)
{
    const QuantityRule *rule = findQuantity(kind);
    if (!rule)
        qFatal("No quantity of kind %d", kind);
    return *rule;
}

const QuantityRule &quantityStartingAt(int firstColumn)
{
    const QuantityRule *rule = findQuantityStartingAt(firstColumn);
    if (!rule)
        qFatal("No quantity pair starts at column %d", firstColumn);
    return *rule;
}
