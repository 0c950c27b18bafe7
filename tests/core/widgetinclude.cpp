// Built only by tst_corewidgetinclude, which expects this to fail: korvane_core has no widget
// header on its include path, so a core file cannot include one.
#include "records/recordcolumns.h"

#include <QWidget>

int widgetIncludeProbe()
{
    return RecordColumn::Count;
}
