#pragma once

#include "recipes/recipe.h"

#include <QByteArray>
#include <QList>
#include <QString>

// A malformed recipe and the key the reader names for it (empty: the text as a whole).
struct MalformedRecipe
{
    const char *name;
    QByteArray json;
    QString key;
};

// Recipes that the reader and the schema both refuse.
QList<MalformedRecipe> malformedRecipes();

// Recipes that use every key, as the program writes them.
QList<Recipe> wellFormedRecipes();
