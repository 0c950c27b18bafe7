#pragma once

#include "app/korvane.h"

#include <QString>
#include <memory>

// Holds the program's main window, and replaces it by a window of another database when the
// user opens one.
class MainWindowKeeper
{
public:
    MainWindowKeeper() = default;
    MainWindowKeeper(const MainWindowKeeper &) = delete;
    MainWindowKeeper &operator=(const MainWindowKeeper &) = delete;

    // Builds and shows the main window of databaseFile (in the working folder), which closes the
    // former window and its other windows, and applies the recipe, if any; false, after its
    // warning, when the database could not be opened, and the former window stays.
    bool open(const QString &databaseFile, const std::optional<Recipe> &recipe = std::nullopt);

    Korvane *window() const { return current.get(); }

private:
    std::unique_ptr<Korvane> current;
};
