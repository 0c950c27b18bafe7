#include "app/mainwindowkeeper.h"

#include "app/startup.h"

bool MainWindowKeeper::open(const QString &databaseFile, const std::optional<Recipe> &recipe)
{
    auto next = std::make_unique<Korvane>(nullptr, Qt::WindowFlags(), databaseFile);
    if (!showMainWindow(*next))
        return false;
    next->setDatabaseOpener([this](const QString &file, const std::optional<Recipe> &opened) {
        return open(file, opened);
    });
    // The new window shows before the former one closes, so the program goes on. The former
    // one may be running the request that led here: it is deleted once that has returned.
    if (Korvane *former = current.release()) {
        former->close();
        former->deleteLater();
    }
    current = std::move(next);
    // A recipe opened shows what it makes: its settings, pin and search.
    if (recipe)
        current->applyRecipe(*recipe);
    return true;
}
