#pragma once

#include <QString>

class QWidget;

// Asks for the name of a CSV file to save, starting in the home folder; empty when cancelled.
QString askCsvFileName(QWidget *parent);
