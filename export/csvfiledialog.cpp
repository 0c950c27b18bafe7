/*
 * Runs Qt's modal save dialog and returns the chosen name unchanged, so callers have to check for
 * an empty one.
 */
#include "export/csvfiledialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>

QString askCsvFileName(QWidget *parent)
{
    return QFileDialog::getSaveFileName(
        parent, QCoreApplication::translate("Korvane", "Choose a filename to save under"),
        QDir::homePath(),
        QCoreApplication::translate("Korvane", "CSV Files (*.csv);;All Files (*)"));
}
