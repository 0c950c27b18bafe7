// The main window's database: another one opened while the program runs, and the window's end.
#include "app/databasedialog.h"
#include "app/korvane.h"
#include "app/startup.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QPointer>
#include <QSettings>

void Korvane::setDatabaseOpener(DatabaseOpener opener)
{
    databaseOpener = std::move(opener);
}

void Korvane::openOtherDatabase()
{
    if (!databaseOpener)
        return;
    const QString folder = QDir::currentPath();
    const QString file = openedFile;
    QSettings settings = programSettings();
    // Asks and refuses as at start-up; a chosen database's folder is entered.
    const std::optional<StartRequest> chosen = chooseDatabase(settings);
    if (!chosen)
        return;
    stopSearch();
    closeDatabase();
    if (databaseOpener(chosen->database, chosen->recipe))
        return;
    // The new database did not open: this window goes on with its own.
    QDir::setCurrent(folder);
    openDatabase(file);
}

void Korvane::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    if (event->isAccepted())
        closeOtherWindows();
}

void Korvane::closeOtherWindows()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    QList<QPointer<QWidget>> others;
    for (QWidget *window : windows) {
        // A main window of another database (the one replacing this) stays.
        if (window->isVisible() && !qobject_cast<Korvane *>(window))
            others.append(window);
    }
    // Closing one may close or delete another.
    for (const QPointer<QWidget> &window : others) {
        if (window)
            window->close();
    }
}
