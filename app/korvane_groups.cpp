// The main window's groups and scatter windows, opened from each distribution chart's menu.
#include "app/actionguard.h"
#include "app/figuresave.h"
#include "app/korvane.h"
#include "app/messages.h"
#include "charts/picturesource.h"
#include "distributions/comparison.h"
#include "distributions/percentile.h"
#include "export/textfilesaver.h"
#include "groups/groupfigure.h"
#include "groups/groupswindow.h"
#include "groups/plotpicture.h"
#include "records/csvfield.h"
#include "records/quantity.h"
#include "records/recordtablemodel.h"
#include "scatter/scatterwindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <qcustomplot.h>

// Returns a callable that a child window keeps and calls later with finished lines. It captures
// this, so it may run only while the main window exists; showGroups and showScatter hand it to
// windows parented to this, which Qt deletes along with it.
Korvane::LinesSave Korvane::linesCsvSave()
{
    return [this](QWidget *window, const QList<QStringList> &lines) {
        // The lines are captured by reference, so the writer has to be done with them before this
        // lambda returns.
        saveCsvFile(window, int(lines.size()),
                    [&lines](LineWriter &out, const std::function<void(int)> &lineWritten) {
                        // Progress is reported after each line is handed over and counts from 1:
                        // three lines report 1, 2, 3, and the last report equals the size given to
                        // saveCsvFile.
                        for (int i = 0; i < lines.size(); ++i) {
                            out.writeLine(delimitedLine(lines[i], u','));
                            lineWritten(i + 1);
                        }
                    });
    };
}

// Appends to a menu the caller owns. The kind is captured by value, since the actions run after
// this method has returned, and it decides which quantity's first column the new window starts
// from.
void Korvane::addRelationActions(QMenu &menu, int kind)
{
    menu.addSeparator();
    connectGuarded(menu.addAction(QStringLiteral("グループ別に比較...")), this,
                   [this, kind] { showGroups(kind); });
    connectGuarded(menu.addAction(QStringLiteral("散布図を表示...")), this,
                   [this, kind] { showScatter(kind); });
}

void Korvane::addPlotImageMenu(QWidget *window, QCustomPlot *plot, const QString &title,
                               const std::function<PictureSource()> &source,
                               std::function<void(QMenu &)> more)
{
    // Qt emits customContextMenuRequested only under this policy.
    plot->setContextMenuPolicy(Qt::CustomContextMenu);
    // The window is the connection's context, so the handler goes away with it. Title and
    // callbacks are captured by value because the handler runs long after this method returns; the
    // title therefore stays the one given here, while the plot's picture is taken anew at each
    // request.
    connect(plot, &QWidget::customContextMenuRequested, window,
            [this, window, plot, title, source, more = std::move(more)](const QPoint &pos) {
                runAction(window, menuActionName(), [&] {
                    QMenu menu(window);
                    addChartImageActions(menu, window, plotPicture(*plot, title), source);
                    // Calling an empty std::function throws, so a caller with nothing to add may
                    // pass an empty one.
                    if (more)
                        more(menu);
                    // exec blocks until the menu closes, which is what lets the menu live on the
                    // stack. The position arrives in the plot's coordinates and exec wants global
                    // ones.
                    menu.exec(plot->mapToGlobal(pos));
                });
            });
}

// Opens a groups window on the current listing. The percentile is read from the quantity's field
// once, at opening; text that gives no percentile falls back to 95.
void Korvane::showGroups(int kind)
{
    if (rowCount == 0) {
        informNoListedRecords(this);
        return;
    }
    // A child window, so that it never outlives the window whose save it calls.
    const double percentile =
        percentileFromText(quantityWidgets(kind).percentileEdit->text()).value_or(95);
    auto *window = new GroupsWindow(recordModel->listing(), quantityRule(kind).firstColumn,
                                    linesCsvSave(), this, percentile);
    connect(window, &GroupsWindow::outOfMemory, window,
            [window](const QString &action) { warnOutOfMemory(window, action); });
    // The groups' pictures name the listing the window was opened on.
    const std::function<PictureSource()> source = [this, conditions = listedConditions] {
        // The conditions are a copy made at opening, so later changes to listedConditions don't
        // reach this window's pictures. No pinned listing is passed, unlike the scatter's source.
        return pictureSource(conditions, std::nullopt);
    };
    addPlotImageMenu(
        window, window->plot(), window->windowTitle(), source, [this, window, source](QMenu &menu) {
            menu.addSeparator();
            connectGuarded(menu.addAction(QStringLiteral("論文用の図として保存...")), window,
                           [this, window, source] {
                               // Groups, column and box choice are read when the action runs and
                               // copied into the figure builder, which can then be called with
                               // different settings and still draw the same data.
                               const ListingGroups groups = window->groupsShown();
                               const int column = window->quantityCombo()->currentData().toInt();
                               const bool boxes = window->boxPlotCheck()->isChecked();
                               saveFigure(
                                   window, FigureChoices{},
                                   [groups, column, boxes](const FigureSettings &settings) {
                                       return std::optional<FigureModel>(
                                           groupsFigure(groups, column, boxes, settings));
                                   },
                                   db.databaseName(), source);
                           });
        });
    window->show();
}

void Korvane::showScatter(int kind)
{
    if (rowCount == 0) {
        informNoListedRecords(this);
        return;
    }
    // Stays empty when nothing is pinned, so the scatter window is opened with the current listing
    // alone.
    std::optional<ScatterListing> pinned;
    if (pinnedListing)
        pinned = ScatterListing{pinnedListing->records, pinnedListing->description};
    auto *window =
        new ScatterWindow(ScatterListing{recordModel->listing(), listedConditions},
                          std::move(pinned), quantityRule(kind).firstColumn, linesCsvSave(), this);
    connect(window, &ScatterWindow::outOfMemory, window,
            [window](const QString &action) { warnOutOfMemory(window, action); });
    // The context is the main window, because the choice acts on its table. The row counts within
    // the scatter's own listing, so that listing is passed with it.
    connect(window, &ScatterWindow::pointChosen, this,
            [this, window](int row) { showListingRow(window->listing(), row); });
    // The scatter's pictures name its listing and the pinned one it was opened with.
    const std::function<PictureSource()> source = distributionPictureSource();
    addPlotImageMenu(
        window, window->plot(), window->windowTitle(), source, [this, window, source](QMenu &menu) {
            menu.addSeparator();
            connectGuarded(menu.addAction(QStringLiteral("論文用の図として保存...")), window,
                           [this, window, source] {
                               const ScatterFigureData figure = window->figureData();
                               FigureChoices choices;
                               // Either kind of pinned content in the figure is enough to set
                               // this; the groups window leaves the choices at their defaults.
                               choices.pinned = figure.pinnedPoints || figure.pinnedCells;
                               saveFigure(
                                   window, choices,
                                   [figure](const FigureSettings &settings) {
                                       return std::optional(scatterFigure(figure, settings));
                                   },
                                   db.databaseName(), source);
                           });
        });
    window->show();
}

// Matches a fall across two listings by its row in the table beneath them. If listing row 2 is
// table row 40, the loop maps each shown row to its stored row, then to its table row, and stops
// at the first that gives 40.
void Korvane::showListingRow(const ListingView &listing, int row)
{
    // The fall's row of the shared table; the result table may list it elsewhere, or no more.
    const int tableRow = listing.tableRow(row);
    const ListingView &current = recordModel->listing();
    // Row numbers of different tables can't be compared: the same number could be another fall.
    if (current.table() == listing.table())
        for (int shown = 0; shown < recordModel->rowCount(); ++shown)
            if (current.tableRow(recordModel->storedRow(shown)) == tableRow) {
                const QModelIndex index = recordModel->index(shown, 0);
                tableWidget->setCurrentIndex(index);
                tableWidget->scrollTo(index);
                return;
            }
    // Reached when the listings have different tables and when the fall is not among the rows
    // shown.
    informFallNotListed(this);
}
