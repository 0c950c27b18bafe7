/*
 * Builds a fall's video path from plain numbers, e.g. Data/3/12/skelton_movie_1.0.avi for subject
 * 3, fall 12.
 */
#include "video/fallvideopath.h"

#include <QFileInfo>

QString fallVideoPath(int subjectId, int fallNumber)
{
    return QString::asprintf("Data/%d/%d/skelton_movie_1.0.avi", subjectId, fallNumber);
}

bool fallVideoExists(int subjectId, int fallNumber)
{
    return QFileInfo(fallVideoPath(subjectId, fallNumber)).isFile();
}
