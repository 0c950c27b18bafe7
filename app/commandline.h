#pragma once

#include <QString>
#include <QStringList>

// What the command line asks for before any window exists.
struct StartRequest
{
    enum class Outcome
    {
        Open,  // open the database of `folder` (empty: the working directory)
        Print, // print `text` on standard output and end with status 0
        Fail   // print `text` on standard error and end with status 2
    };

    Outcome outcome = Outcome::Open;
    QString folder;
    QString text;
};

// Reads the program's arguments (the program name first): --help, --version, or one PATH that
// is a folder holding the database file or that file itself.
StartRequest parseCommandLine(const QStringList &arguments);

// The exit status of a request that ends before any window.
int exitStatus(StartRequest::Outcome outcome);
