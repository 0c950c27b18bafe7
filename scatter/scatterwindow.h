#pragma once

#include "records/listingview.h"
#include "scatter/scatterpoints.h"

#include <QList>
#include <QStringList>
#include <QWidget>
#include <functional>

class QComboBox;
class QCustomPlot;
class QLabel;
class QPushButton;
class QTableWidget;

// The window "散布図": one quantity against another (or against age, height, weight or the fall
// number) for the listed records, each point a fall, with the least-squares line, its 95 %
// confidence band and the panel of the fit and the correlations; the points coloured by a
// category on request. Hovering a point names its fall; clicking it asks for its row through
// pointChosen. Ctrl+C copies the panel; its button saves it through save.
class ScatterWindow : public QWidget
{
    Q_OBJECT

public:
    using Save = std::function<void(QWidget *, const QList<QStringList> &)>;
    // yColumn: the quantity shown first (5 to 10), against 月齢.
    ScatterWindow(ListingView listing, int yColumn, Save save, QWidget *parent = nullptr);

    QComboBox *xCombo() const { return xChoice; }
    QComboBox *yCombo() const { return yChoice; }
    QComboBox *colourCombo() const { return colourChoice; }
    QCustomPlot *plot() const { return chart; }
    QTableWidget *panel() const { return panelTable; }
    QPushButton *saveButton() const { return csvButton; }
    const ListingView &listing() const { return listed; }
    const ScatterPoints &points() const { return shown; }
    const QList<QStringList> &panelLines() const { return lines; }
    // The description of the point nearest to a position of the plot, within a few pixels;
    // empty where there is none.
    QString pointTextAt(const QPoint &position) const;
    // The listing row of that point, -1 where there is none.
    int pointRowAt(const QPoint &position) const;
    QString copiedText() const;

signals:
    // The listing row of a clicked point.
    void pointChosen(int row);
    void outOfMemory(const QString &action);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void redraw();
    // The index of the point nearest to the position within the pick radius, -1 for none.
    int pointAt(const QPoint &position) const;

    ListingView listed;
    ScatterPoints shown;
    QList<QStringList> lines;
    QComboBox *xChoice = nullptr;
    QComboBox *yChoice = nullptr;
    QComboBox *colourChoice = nullptr;
    QCustomPlot *chart = nullptr;
    QTableWidget *panelTable = nullptr;
    QPushButton *csvButton = nullptr;
};
