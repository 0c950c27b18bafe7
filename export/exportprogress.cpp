#include "export/exportprogress.h"

#include <QProgressDialog>

std::unique_ptr<QProgressDialog> makeExportProgressDialog(int maximum)
{
    return std::make_unique<QProgressDialog>(QStringLiteral("データの書出し中"),
                                             QStringLiteral("Cancel"), 0, maximum);
}
