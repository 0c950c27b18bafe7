#pragma once

#include <QByteArrayList>

// Runs recipe files without showing a window, on Qt's offscreen platform on Unix: each opens its
// database in a main window that stays hidden, sets its panels, searches and writes its outputs
// through the window's own saves. Prints one line per output written on standard output, and
// one line per fault (the recipe, the key or output, the reason) on standard error. Returns the
// exit status: 0 when every output of every recipe was written, else 1.
int runRecipes(int &argc, char **argv, const QByteArrayList &recipeFiles);
