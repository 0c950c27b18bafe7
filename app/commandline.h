#pragma once

#include "recipes/recipe.h"
#include "records/maintable.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QString>
#include <QStringList>

// What the command line asks for before any window exists.
struct StartRequest
{
    enum class Outcome
    {
        Open,  // open `database` in `folder` (empty: the working directory)
        Print, // print `text` on standard output and end with status 0
        Fail,  // print `text` on standard error and end with status 2
        Run    // run the recipes of `recipeFiles` without a window
    };

    Outcome outcome = Outcome::Open;
    QByteArray folder; // in the encoding of the paths of app/startpath.h
    QString text;
    QString database = databaseFileName(); // the file's name in the folder
    QString boxText;                       // a failure's text in Japanese, for a message box
    // A recipe to open: applied once the window is open; its folder, absolute.
    std::optional<Recipe> recipe;
    QString recipeFolder;
    QByteArrayList recipeFiles; // --run's recipe files, as the arguments give them
};

// Reads the program's arguments (the program name first), in the encoding in which the system
// passes them (programArguments() of app/startpath.h): --help, --version, --run with recipe
// files, or one PATH that is a folder holding the database file, that file, another SQLite
// database file or a recipe file. Qt's own options are left to Qt.
StartRequest parseCommandLine(const QByteArrayList &arguments);
StartRequest parseCommandLine(const QStringList &arguments);

// The request for one PATH, as the command line reads it: its folder to work from, or the
// failure that explains why PATH is unusable. A recipe file (*.recipe.json) is read and
// requests its database, with the recipe.
StartRequest requestForPath(const QByteArray &path);

// Whether the program, started without a path, finds no database file in the working folder,
// so that it asks for one.
bool asksForDatabase(const StartRequest &request);

// The program's name and version, as --version prints them: "korvane (Meridel) 1.0.0".
QString programVersionText();

// The exit status of a request that ends before any window.
int exitStatus(StartRequest::Outcome outcome);
