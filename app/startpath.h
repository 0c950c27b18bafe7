#pragma once

#include <QByteArray>
#include <QString>

// A path named on the command line, looked at through its local 8-bit name as the system gives
// it, so that a name in another encoding than the locale's is still found.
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

// Whether the regular file begins with SQLite's header; reason, when given, gets the system's
// words when the file cannot be read.
bool hasSqliteHeader(const QByteArray &path, QString *reason);

// The system's words for an errno value.
QString systemReason(int error);
