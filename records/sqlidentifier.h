#pragma once

#include <QString>

// name as an SQL identifier: in double quotes, each inner double quote doubled, so that any
// name (accel_-1_1 among them) is taken as a name.
QString sqlIdentifier(QStringView name);
