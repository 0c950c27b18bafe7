#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QString>

// The paths here are byte strings in the encoding in which the system gives the program its
// arguments: on Unix the local 8-bit one, so that a name in another encoding than the locale's
// is still found by its own bytes; on Windows, whose names and command line are UTF-16, UTF-8,
// so that every name passes.
QString decodePath(const QByteArray &path);
QByteArray encodePath(const QString &path);

// The program's arguments (the program name first) in that encoding.
QByteArrayList programArguments(int argc, char *argv[]);

// A path named on the command line, looked at through its name as the system gives it.
struct StartPath
{
    enum class Kind
    {
        Missing,     // nothing of that name
        Unreachable, // the system refuses to look (reason says why)
        Folder,
        File,  // a regular file
        Other, // a FIFO, a device, a socket
    };
    Kind kind = Kind::Missing;
    QString reason; // the system's words, for Unreachable
};

StartPath inspectStartPath(const QByteArray &path);

// The path made absolute against the working directory, "." and ".." resolved, without
// following links.
QByteArray absoluteStartPath(const QByteArray &path);

// The folder part of an absolute path, and its last part.
QByteArray folderOf(const QByteArray &absolutePath);
QByteArray lastPartOf(const QByteArray &path);

// Makes the folder the working directory; false, with errno set, when it cannot be entered.
bool enterFolder(const QByteArray &folder);

// Whether the regular file begins with SQLite's header; reason, when given, gets the system's
// words when the file cannot be read.
bool hasSqliteHeader(const QByteArray &path, QString *reason);

// The system's words for an errno value.
QString systemReason(int error);
