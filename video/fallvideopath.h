#pragma once

#include <QString>

// The skeleton video of one fall, relative to the working directory.
QString fallVideoPath(int subjectId, int fallNumber);
