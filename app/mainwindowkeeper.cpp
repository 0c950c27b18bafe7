#include "app/mainwindowkeeper.h"

#include "app/startup.h"

bool MainWindowKeeper::open(const QString &databaseFile)
{
    auto next = std::make_unique<Korvane>(nullptr, Qt::WindowFlags(), databaseFile);
    if (!showMainWindow(*next))
        return false;
    next->setDatabaseOpener([this](const QString &file) { return open(file); });
    // The new window shows before the former one closes, so the program goes on. The former
    // one may be running the request that led here: it is deleted once that has returned.
    if (Korvane *former = current.release()) {
        former->close();
        former->deleteLater();
    }
    current = std::move(next);
    return true;
}
