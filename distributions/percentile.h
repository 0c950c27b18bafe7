#pragma once

#include <QString>
#include <optional>

// A percentile edit's text as a number from 0 to 100 ("99.5" included); none for any other text.
std::optional<double> percentileFromText(const QString &text);
