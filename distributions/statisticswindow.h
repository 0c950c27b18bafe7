#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>
#include <functional>

class QPushButton;
class QTableWidget;

// A window of a chart's statistics: a table with its row and column labels, Ctrl+C copying it
// as tab-separated text and a button saving it. A copy or a save that runs out of memory is
// ended and said through outOfMemory.
class StatisticsWindow : public QWidget
{
    Q_OBJECT

public:
    // lines: the header line (an empty corner, then the column labels), then one line per row,
    // its label first. save gets the window and the lines.
    using Save = std::function<void(QWidget *, const QList<QStringList> &)>;
    StatisticsWindow(const QString &chartTitle, QList<QStringList> lines, Save save,
                     QWidget *parent = nullptr);

    // The table as tab-separated lines, each ended by a line feed, as Ctrl+C copies it.
    QString copiedText() const;
    QTableWidget *table() const { return tableWidget; }
    QPushButton *saveButton() const { return csvButton; }

signals:
    // action names what ran out of memory, as the out-of-memory box shows it.
    void outOfMemory(const QString &action);

private:
    QList<QStringList> tableLines;
    QTableWidget *tableWidget = nullptr;
    QPushButton *csvButton = nullptr;
};
