#pragma once

#include <memory>

class QProgressDialog;

// The progress window of an export: "データの書出し中" with "Cancel", range 0 to maximum, no
// parent. The exports run to their end whatever its button does.
std::unique_ptr<QProgressDialog> makeExportProgressDialog(int maximum);
