#pragma once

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

// The window "グループ比較": the listed records grouped by a category or by typed bands of a
// number, each group's empirical cumulative distribution of the chosen quantity (or, switched, its
// box plot) in a colour and line style of its own, and the groups' table below. Ctrl+C copies
// the table as tab-separated text; its button saves it through save.
class GroupsWindow : public QWidget
{
    Q_OBJECT

public:
    using Save = std::function<void(QWidget *, const QList<QStringList> &)>;
    // valueColumn: the quantity shown first (5 to 10).
    GroupsWindow(ListingView listing, int valueColumn, Save save, QWidget *parent = nullptr);

    QComboBox *groupingCombo() const { return grouping; }
    QLineEdit *boundsEdit() const { return bounds; }
    QComboBox *quantityCombo() const { return quantity; }
    QCheckBox *boxPlotCheck() const { return boxPlot; }
    QCustomPlot *plot() const { return chart; }
    QTableWidget *table() const { return tableWidget; }
    QLabel *note() const { return noteLabel; }
    QPushButton *saveButton() const { return csvButton; }
    const QList<QStringList> &tableLines() const { return lines; }
    // The lines as tab-separated text, each ended by a line feed, as Ctrl+C copies them.
    QString copiedText() const;

signals:
    void outOfMemory(const QString &action);

private:
    // Groups the listing as chosen and redraws the plot and the table; a band text that is no
    // list of rising numbers is said in the note and changes nothing.
    void regroup();
    void drawCumulatives();
    void drawBoxes();
    void showTable();

    ListingView listed;
    ListingGroups shown;
    QList<QStringList> lines;
    QComboBox *grouping = nullptr;
    QLineEdit *bounds = nullptr;
    QComboBox *quantity = nullptr;
    QCheckBox *boxPlot = nullptr;
    QCustomPlot *chart = nullptr;
    QTableWidget *tableWidget = nullptr;
    QLabel *noteLabel = nullptr;
    QPushButton *csvButton = nullptr;
};
