#pragma once

#include <QString>

// How many records the result table lists, shown beside it: "1,200件" when it lists all total
// records, "397件 / 1,200件" when a search narrowed them.
QString listedCountText(qint64 listed, qint64 total);
