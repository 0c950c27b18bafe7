#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>
#include <functional>

class QPushButton;
class QTableWidget;

// A window of a chart's statistics: a table with its row and column labels, with a pin a second
// one of the effect sizes and intervals below it, Ctrl+C copying them as tab-separated text and a
// button saving them. A copy or a save that runs out of memory is
// ended and said through outOfMemory.
class StatisticsWindow : public QWidget
{
    Q_OBJECT

public:
    // lines: the header line (an empty corner, then the column labels), then one line per row,
    // its label first; effectLines the same for the second table, none without rows. save gets
    // the window and the lines: those of the table, then with a second table an empty line and
    // its lines.
    using Save = std::function<void(QWidget *, const QList<QStringList> &)>;
    StatisticsWindow(const QString &chartTitle, QList<QStringList> lines,
                     const QList<QStringList> &effectLines, Save save, QWidget *parent = nullptr);

    // The lines as tab-separated text, each ended by a line feed, as Ctrl+C copies them.
    QString copiedText() const;
    QTableWidget *table() const { return tableWidget; }
    // The effect sizes' table; null without one.
    QTableWidget *effectTable() const { return effectWidget; }
    QPushButton *saveButton() const { return csvButton; }

signals:
    // action names what ran out of memory, as the out-of-memory box shows it.
    void outOfMemory(const QString &action);

private:
    QList<QStringList> tableLines;
    QTableWidget *tableWidget = nullptr;
    QTableWidget *effectWidget = nullptr;
    QPushButton *csvButton = nullptr;
};
