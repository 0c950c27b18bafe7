#pragma once

#include <QString>

// The skeleton video of one fall, relative to the working directory.
QString fallVideoPath(int subjectId, int fallNumber);

// Whether that video file is there (a regular file, not a folder of that name).
bool fallVideoExists(int subjectId, int fallNumber);
