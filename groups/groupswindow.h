#pragma once

#include "groups/grouptable.h"
#include "groups/listinggroups.h"
#include "records/listingview.h"

#include <QList>
#include <QStringList>
#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QCustomPlot;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class GroupTableWorker;

// The window "グループ比較": the listed records grouped by a category or by typed bands of a
// number, each group's empirical cumulative distribution of the chosen quantity (or, switched, its
// box plot) in a colour and line style of its own, and the groups' table and the pairs' table
// below, worked out on a thread of their own after the plot is drawn. Ctrl+C copies both tables
// as tab-separated text; its button saves them through save.
class GroupsWindow : public QWidget
{
    Q_OBJECT

public:
    using Save = std::function<void(QWidget *, const QList<QStringList> &)>;
    // valueColumn: the quantity shown first (5 to 10); percentile: the chart's, whose intervals
    // the table gives.
    GroupsWindow(ListingView listing, int valueColumn, Save save, QWidget *parent = nullptr,
                 double percentile = 95);
    ~GroupsWindow() override;

    QComboBox *groupingCombo() const { return grouping; }
    QLineEdit *boundsEdit() const { return bounds; }
    QComboBox *quantityCombo() const { return quantity; }
    QCheckBox *boxPlotCheck() const { return boxPlot; }
    QCustomPlot *plot() const { return chart; }
    QTableWidget *table() const { return tableWidget; }
    QTableWidget *pairTable() const { return pairTableWidget; }
    // Whether the tables show the groups drawn, or are still being worked out.
    bool tableReady() const;
    QLabel *note() const { return noteLabel; }
    QPushButton *saveButton() const { return csvButton; }
    const QList<QStringList> &tableLines() const { return lines; }
    // The groups as drawn.
    const ListingGroups &groupsShown() const { return shown; }
    // The lines as tab-separated text, each ended by a line feed, as Ctrl+C copies them.
    QString copiedText() const;

signals:
    void outOfMemory(const QString &action);
    // The tables show the groups drawn.
    void tableShown();

private:
    // Groups the listing as chosen and redraws the plot and the table; a band text that is no
    // list of rising numbers is said in the note and changes nothing.
    void regroup();
    void redraw();
    void drawCumulatives();
    void drawBoxes();
    void showTables(const GroupTableLines &tables);

    double percentileShown;
    ListingView listed;
    ListingGroups shown;
    QList<QStringList> lines;
    QComboBox *grouping = nullptr;
    QLineEdit *bounds = nullptr;
    QComboBox *quantity = nullptr;
    QCheckBox *boxPlot = nullptr;
    QCustomPlot *chart = nullptr;
    QTableWidget *tableWidget = nullptr;
    QTableWidget *pairTableWidget = nullptr;
    GroupTableWorker *worker = nullptr;
    QLabel *workingLabel = nullptr;
    QLabel *noteLabel = nullptr;
    QPushButton *csvButton = nullptr;
};
