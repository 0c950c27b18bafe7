#pragma once

#include <QString>

// A file of the build or source tree, given by its path relative to the folder of the test
// programs, as the build passes such paths: they are then the same in every checkout.
QString testTreePath(const char *relativePath);
