#pragma once

#include <QStringList>

// Records every file that this process opens for writing (open, openat, fopen and their 64-bit
// forms, from the program's code or Qt's) while it lives, wherever the file lies. One at a time.
// On Windows: the files written in the folders where a stray path lands (see writewatch_windows).
class WriteWatch
{
public:
    WriteWatch();
    ~WriteWatch();
    WriteWatch(const WriteWatch &) = delete;
    WriteWatch &operator=(const WriteWatch &) = delete;

    // The paths opened for writing so far, as they were passed, except those in the user's
    // configuration folder, where Qt's file dialogs keep their last folder (QtProject.conf).
    QStringList paths() const;
};
