#pragma once

#include <QString>
#include <QStringList>

// Lines of the two distribution file layouts of a quantity (kind 1 velocity, 2 acceleration,
// 3 angle). Numbers are written as "%lf" of the C library.

// The three header lines of a cumulative file.
QStringList cumulativeCsvHeader(int kind);
// A class value with both cumulative relative frequencies (fractions), written in percent; a NaN
// fraction, of a column that holds no value, as an empty field.
QString cumulativeCsvLine(double classValue, double firstFraction, double secondFraction);

// The three header lines of a histogram file of the first or the second series.
QStringList histogramCsvHeader(int kind, bool firstSeries);
// A class edge with the frequency of the class that starts there.
QString histogramCsvLine(double edge, double frequency);
// The upper edge of the last class.
QString histogramCsvLastLine(double edge);
