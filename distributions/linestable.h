#pragma once

#include <QList>
#include <QStringList>
#include <functional>

class QTableWidget;
class QWidget;

// A read-only table of lines: the header line's labels above (after its empty corner), each
// line's first field beside its row, the cells right-aligned, sized to its contents.
QTableWidget *linesTable(const QList<QStringList> &lines, QWidget *parent);

// The lines as tab-separated text, each ended by a line feed.
QString linesText(const QList<QStringList> &lines);

// Ctrl+C anywhere in the window copies the lines as linesText; the table's own copy key would
// take only its current cell. When memory runs out, outOfMemory is called instead.
void addLinesCopyKey(QWidget *window, std::function<QList<QStringList>()> lines,
                     std::function<void()> outOfMemory);
