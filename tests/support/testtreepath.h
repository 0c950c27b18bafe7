#pragma once

#include <QString>

// A file of the build or source tree, given by its path relative to the folder of the test
// programs, as the build passes such paths: they are then the same in every checkout. Needs the
// test's QCoreApplication (QTEST_MAIN or QTEST_GUILESS_MAIN).
QString testTreePath(const char *relativePath);
