#include "video/fallvideopath.h"

QString fallVideoPath(int subjectId, int fallNumber)
{
    return QString::asprintf("Data/%d/%d/skelton_movie_1.0.avi", subjectId, fallNumber);
}
