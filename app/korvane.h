#pragma once

#include "app/korvaneclass.h"
#include "distributions/comparison.h"
#include "distributions/listingcumulatives.h"
#include "distributions/startuplisting.h"
#include "distributions/statisticslines.h"
#include "recipes/recipe.h"
#include "records/maintable.h"
#include "records/threadrun.h"

#include <QList>
#include <QPointer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class ExportProgressDialog;
class QPushButton;
class QScrollArea;
class QSplitter;
class QTableView;
class QVBoxLayout;
class LineWriter;
class Painter;
class Painter2;
class QMenu;
struct ChartPicture;
class FileDigest;
struct PictureSource;
struct StatisticsRequest;
struct DistributionFigureData;
enum class SituationCategory;
class RecordTableModel;
class SearchRun;
struct SearchBase;
class QTimer;
class VideoPlayer;
class RecordingsWindow;
struct FallIdentifier;
struct ShownFall;
class QCustomPlot;
class ListingView;

// The main window: search panel, graph settings, output buttons, result table and chart row.
// Each panel is a class of its own; the window keeps pointers to their widgets. Its declarations
// are grouped by the file of app/ that defines them, one file for each feature a slot serves (the
// result table's menu with the video, the table export with the exports).
class Korvane : public QWidget
{
    Q_OBJECT

    // The tests reach the window's parts through this one struct.
    friend struct KorvaneAccess;

    // app/korvane.cpp: the database, the three panels, the splitters and the keyboard path.
public:
    // databaseFile: the SQLite file in the working directory to browse.
    explicit Korvane(QWidget *parent = nullptr, Qt::WindowFlags flags = {},
                     const QString &databaseFile = databaseFileName());
    ~Korvane() override;

    // False when the database could not be opened; the warning has then been shown.
    bool isDatabaseOpen() const { return databaseOpen; }
    // The database file as it was opened, relative to the working folder or absolute.
    QString databaseFile() const { return openedFile; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void openDatabase(const QString &fileName);
    // Builds the window while the start-up listing is read, then shows it.
    void createWidgets(StartupListingRead &startupListing);
    // The splitters that hold the panels, the result table and the chart row.
    void arrangePanels();
    // Tab runs through the panels as they read, top to bottom and left to right, then the
    // table and the charts; the widgets on that path are named as their members.
    void orderKeyboardFocus();
    // The panel's area is never narrower than the panel with a scroll bar beside it.
    void widenPanelArea();

    KorvaneClass ui;
    // The connection; the exports read its file name to refuse writing over it.
    QSqlDatabase db;
    bool databaseOpen = false;
    QString openedFile;
    // Read by createTable (app/korvane_records.cpp).
    QStringList headerLabels;
    int recordCount = 0;
    // The listed records, owned by the window: first filled by the start-up pass, refilled by
    // fillTable; every feature reads them here.
    RecordTableModel *recordModel = nullptr;
    // tableSplitter gets the result table, graphSplitter is the chart row.
    QSplitter *tableSplitter = nullptr;
    QSplitter *panelSplitter = nullptr;
    QSplitter *mainSplitter = nullptr;
    QSplitter *graphSplitter = nullptr;
    QScrollArea *panelScrollArea = nullptr;

    // app/korvane_panels.cpp: each panel built, its widgets taken as the members below and its
    // buttons connected to the slots.
    void addSearchPanel();
    void addGraphSettingsPanel();
    void addOutputPanel();
    void addDatabasePanel();
    void addChartArea();

    // The search panel; setSELECT (app/korvane_records.cpp) reads its fields.
    QGroupBox *searchGroup = nullptr;
    QLabel *ageTildeLabel = nullptr;
    QLabel *heightTildeLabel = nullptr;
    QLabel *weightTildeLabel = nullptr;
    QLabel *ageLabel = nullptr;
    QLabel *sexLabel = nullptr;
    QLabel *heightLabel = nullptr;
    QLabel *weightLabel = nullptr;
    QLabel *handLabel = nullptr;
    QLabel *footLabel = nullptr;
    QLabel *landingPartLabel = nullptr;
    QLabel *precedingActionLabel = nullptr;
    QLabel *causeLabel = nullptr;
    QLineEdit *ageMinEdit = nullptr;
    QLineEdit *ageMaxEdit = nullptr;
    QComboBox *sexCombo = nullptr;
    QLineEdit *heightMinEdit = nullptr;
    QLineEdit *heightMaxEdit = nullptr;
    QLineEdit *weightMinEdit = nullptr;
    QLineEdit *weightMaxEdit = nullptr;
    QComboBox *handCombo = nullptr;
    QComboBox *footCombo = nullptr;
    QComboBox *landingPartCombo = nullptr;
    QComboBox *precedingActionCombo = nullptr;
    QComboBox *causeCombo = nullptr;
    QHBoxLayout *ageRow = nullptr;
    QHBoxLayout *sexRow = nullptr;
    QHBoxLayout *heightRow = nullptr;
    QHBoxLayout *weightRow = nullptr;
    QHBoxLayout *handRow = nullptr;
    QHBoxLayout *footRow = nullptr;
    QHBoxLayout *landingPartRow = nullptr;
    QHBoxLayout *precedingActionRow = nullptr;
    QHBoxLayout *causeRow = nullptr;
    QVBoxLayout *searchLayout = nullptr;
    QPushButton *searchButton = nullptr;
    // Below the button: how many records are listed, of how many (app/korvane_records.cpp).
    QLabel *listedCountLabel = nullptr;

    // The output panel; its buttons run outputData and outputSitu.
    QVBoxLayout *outputLayout = nullptr;
    QGroupBox *outputGroup = nullptr;
    QPushButton *tableOutputButton = nullptr;
    QPushButton *situationButton = nullptr;

    // The database panel after them; its button opens another database (app/korvane_database.cpp).
    QGroupBox *databaseGroup = nullptr;
    QPushButton *openDatabaseButton = nullptr;

    // The graph settings; the graph panel and the distributions read them.
    QGroupBox *graphSettingsGroup = nullptr;
    QLineEdit *accelerationStepEdit = nullptr;
    QLineEdit *velocityStepEdit = nullptr;
    QLineEdit *angleStepEdit = nullptr;
    QLineEdit *accelerationPercentileEdit = nullptr;
    QLineEdit *velocityPercentileEdit = nullptr;
    QLineEdit *anglePercentileEdit = nullptr;
    QLabel *accelerationStepLabel = nullptr;
    QLabel *accelerationPercentileLabel = nullptr;
    QLabel *velocityStepLabel = nullptr;
    QLabel *velocityPercentileLabel = nullptr;
    QLabel *angleStepLabel = nullptr;
    QLabel *anglePercentileLabel = nullptr;
    QHBoxLayout *accelerationRow = nullptr;
    QHBoxLayout *velocityRow = nullptr;
    QHBoxLayout *angleRow = nullptr;
    QVBoxLayout *graphSettingsLayout = nullptr;
    QPushButton *redrawButton = nullptr;
    QCheckBox *verticalOrBodyAxisCheck = nullptr;
    QCheckBox *resultantOrHeadCheck = nullptr;
    QHBoxLayout *axisChoiceRow = nullptr;
    QHBoxLayout *graphKindRow = nullptr;
    QCheckBox *cumulativeCheck = nullptr;
    QCheckBox *histogramCheck = nullptr;

    // app/korvane_recipes.cpp: recipes: the panels set from one as a user would, one saved from
    // what the window shows, and its outputs written through the menus' own saves.
public:
    // Sets the graph settings, searches and pins the recipe's pinned listing, then searches its
    // conditions and redraws; false when a panel refused (its message has been given).
    // stepAccepted, when given, is asked after each step and stops the rest when it says no.
    bool applyRecipe(const Recipe &recipe, const std::function<bool()> &stepAccepted = {});
    // Writes one output to path (the folder of time-series files); false after its message.
    bool writeRecipeOutput(const RecipeOutput &output, const QString &path);

private:
    // Fills the search panel; false, after its warning, for a choice its combos do not offer.
    bool setConditions(const RecipeConditions &conditions);
    RecipeConditions shownConditions() const;
    // Searches as the button does and waits for the listing and the charts.
    void searchAndWait();
    // The recipe of what the window shows, its paths written from recipeFolder, no outputs.
    Recipe shownRecipe(const QString &recipeFolder) const;
    // Asks for a recipe file and saves one whose outputs (named after the file) are made by
    // outputsFor from the recipe's folder and name without its suffix.
    void saveRecipe(QWidget *dialogParent,
                    const std::function<std::vector<RecipeOutput>(const QString &)> &outputsFor);
    // "レシピとして保存..." below a separator: a chart's picture (and a distribution chart's
    // statistics), or the result table CSV in its shown sort.
    void addChartRecipeAction(QMenu &menu, int kind);
    void addChartRecipeAction(QMenu &menu, QWidget *dialogParent, SituationCategory category);
    void addChartRecipeAction(QMenu &menu, QWidget *dialogParent, const QString &chart);
    void addTableRecipeAction(QMenu &menu);

    // The conditions of the search running, of the listing shown and of the pinned listing.
    RecipeConditions searchingRecipeConditions;
    RecipeConditions listedRecipeConditions;
    RecipeConditions pinnedRecipeConditions;

    // app/korvane_records.cpp: the result table and the search.
public slots:
    void setSELECT();

private:
    void createTable();
    void fillTable(QSqlQuery query);
    void showListedCount();
    // The result table's current row; nothing, after saying why, when nothing is listed or no row
    // is current.
    std::optional<int> chosenTableRow();
    // The conditions of the listing about to be shown, on the charts, whose former pictures go.
    void describeListing(const QString &conditions);
    // What follows a new listing: the views start afresh, the ready distributions go.
    void listingReplaced(const RecordRead &read);
    // Takes the listing of the search that finished, if it is still the running one: shows it in
    // one step and redraws, or keeps the former listing and warns when the read failed.
    void takeSearchListing(quint64 run);
    // Stops the running search, if any; the listing shown stays. Whatever uses the connection
    // while a search may run calls it first.
    void stopSearch();
    // The bin width of each quantity's cumulative chart; with missingOnly, none for those whose
    // distribution at that width is ready or ran out of memory.
    std::array<std::optional<BinWidth>, 3> cumulativeWidths(bool missingOnly) const;
    // The busy cursor and the note with the rows read so far, while a search runs.
    void showSearchNote();
    // The busy cursor over the window while a search, a redraw or the statistics run.
    void showBusyCursor();

    // The search being read on its own thread; the connection is its own meanwhile.
    std::unique_ptr<SearchRun> runningSearch;
    // The main table as last read whole, which searches filter while the file stays unchanged.
    std::unique_ptr<SearchBase> searchBase;
    // The distributions the running search computes for its listing.
    std::shared_ptr<ListingCumulatives> searchCumulatives;
    // The first columns of the cumulative distributions for which memory ran out when they were
    // computed ahead of their charts.
    std::vector<int> cumulativesOutOfMemory;
    // Keeps the distributions computed ahead for the charts' next drawing.
    void keepComputedAhead(ListingCumulatives computed);
    quint64 searchRuns = 0;
    // The running search's conditions, listedConditions once it is shown.
    QString searchingConditions;
    // Whether updateGraph waits for the running search's listing.
    bool redrawAfterSearch = false;
    QLabel *searchNote = nullptr;
    QTimer *searchNoteTimer = nullptr;

    // The video menu and the time-series export read its current row.
    QTableView *tableWidget = nullptr;
    // The rows of the latest fill; the distributions and the situation window read it.
    int rowCount = 0;

    // app/korvane_graphpanel.cpp: the chart row and the graph settings' slots.
public slots:
    void updateGraph();
    void checkBoxControl1();
    void checkBoxControl2();
    void zzikuselect();
    void gouseiselect();
    void contextMenuEvent2(const QPoint &pos);
    void contextMenuEvent3(const QPoint &pos);
    void contextMenuEvent4(const QPoint &pos);

private:
    void createGraphPanel();
    // The chart and graph settings of one quantity, and the slot that saves its distribution.
    struct QuantityWidgets
    {
        Painter *chart;
        QScrollArea *chartArea;
        QLineEdit *stepEdit;
        QLineEdit *percentileEdit;
        void (Korvane::*exportSlot)();
    };
    // Those of kind 1, 2 or 3 (see quantityRules); the distributions read the bin widths here.
    QuantityWidgets quantityWidgets(int kind) const;
    // Recomputes the chart of a quantity by the graph kind boxes.
    void drawChart(int kind);
    // Draws every chart, or their placeholders when nothing is listed.
    void drawCharts();
    // Draws the charts of the redraw whose distributions were computed on a thread, unless the
    // listing or the graph settings have changed since it was asked for.
    void drawComputedCharts(std::future<ChartDistributions> computed, quint64 listing,
                            const QStringList &settings);
    // The column and the bin width of each quantity's histogram, as the graph settings ask.
    std::vector<std::pair<int, BinWidth>> histogramWidths() const;
    // The graph settings a redraw reads, as texts.
    QStringList graphSettings() const;
    // The empty chart of each quantity, of the checked kind; the search shows it until the
    // redraw.
    void showChartPlaceholders();
    void showChartMenu(int kind, const QPoint &pos);

    // The distributions of the redraw, computed on a thread meanwhile; a second
    // redraw replaces the first.
    LatestRun<ChartDistributions> redrawRun;

    Painter *velocityChart = nullptr;
    Painter *accelerationChart = nullptr;
    Painter *angleChart = nullptr;
    QScrollArea *velocityChartArea = nullptr;
    QScrollArea *accelerationChartArea = nullptr;
    QScrollArea *angleChartArea = nullptr;

    // app/korvane_distributions.cpp: the distribution of the listed records.
private:
    // Empties the distribution lists that both computations fill.
    void clearDistribution();
    // Both return false, after a warning, when the bin width cannot make classes or memory
    // runs out, and without one when the columns hold no value (valuesAllMissing).
    bool calculateCumulative(int firstColumn, int secondColumn);
    bool calculateHistogram(int firstColumn, int secondColumn);
    // Their work, which may throw std::bad_alloc, run with the lists emptied first; running out
    // of memory warns and leaves them empty.
    bool computeDistribution(bool (Korvane::*fill)(int, int), int firstColumn, int secondColumn);
    bool fillCumulative(int firstColumn, int secondColumn);
    bool fillHistogram(int firstColumn, int secondColumn);

    // The latest computation; drawChart (the graph panel) and the distribution CSV read it.
    QList<double> firstClasses;
    QList<double> firstValues;
    QList<double> secondClasses;
    QList<double> secondValues;
    // The second column's cumulative frequencies at firstClasses, for the cumulative file.
    QList<double> secondValuesAtFirstClasses;
    int histogramMaxCount = 0;
    // The values the latest computation left out (empty cells, texts that are no number), and
    // whether they were all its columns held.
    std::size_t valuesLeftOut = 0;
    bool valuesAllMissing = false;
    // The cumulative distributions worked out with the start-up listing; the charts' first
    // drawing takes them, and a new listing drops them.
    std::vector<ReadyCumulative> readyDistributions;
    // The histograms the redraw computed for its charts, which take them.
    std::vector<ReadyHistogram> readyHistograms;
    // Kept as the window's record of the latest classes' bounds; the charts work out their own.
    double rangeUpper = 0.0;
    double rangeLower = 0.0;

    // app/korvane_distributioncsv.cpp: the distribution CSV export.
public slots:
    void calculateData1();
    void calculateData2();
    void calculateData3();

private:
    // Recomputes a quantity's distribution of the checked graph kind and saves it (to target
    // when one is given, else where the user chooses); true when a file was saved.
    bool exportDistribution(int kind, const QString &target = QString());
    bool outputCumulativeCsv(int kind, const QString &target);
    bool outputHistogramCsv(int kind, const QString &target);

    // app/korvane_situation.cpp: the situation tally and its window.
public slots:
    void outputSitu();

private:
    void calculateSitu();

    QStringList landingPartNames;
    QList<int> landingPartCounts;
    QStringList precedingActionNames;
    QList<int> precedingActionCounts;
    QStringList causeNames;
    QList<int> causeCounts;
    // Kept as the tally's named scratch lists; the record model numbers the texts: they stay empty.
    QStringList tallyNames;
    QList<int> tallyCounts;
    int landingPartMax = 0;
    int precedingActionMax = 0;
    int causeMax = 0;
    // The newest situation window; each deletes itself when closed.
    QPointer<Painter2> landingPartChart;
    QPointer<Painter2> precedingActionChart;
    QPointer<Painter2> causeChart;
    QPointer<QWidget> situationContent;
    QPointer<QScrollArea> situationWindow;
    QPointer<QSplitter> situationSplitter;
    QPointer<QVBoxLayout> situationLayout;

    // app/korvane_chartimage.cpp: a chart's picture saved as a file or copied.
public:
    // What a picture saved now of a listing of these conditions (and of the pinned listing's,
    // where it draws it) came from: the program, and the database file's name, size and SHA-256
    // as it is now, waited for with a busy cursor while it is being worked out.
    PictureSource pictureSource(const QString &conditions,
                                const std::optional<QString> &pinnedConditions);

private:
    // Asks for a PNG, PDF or SVG file and saves the chart's picture there with its source,
    // warning on failure.
    void saveChartImage(QWidget *dialogParent, const ChartPicture &picture,
                        const std::function<PictureSource()> &source);
    // Saves the picture with its source as the file, in the format of its suffix; false after a
    // warning.
    bool writeChartImage(const QString &path, const ChartPicture &picture,
                         const PictureSource &source);
    // The menu entries of the pictures, below a separator; a saved picture carries the source.
    void addChartImageActions(QMenu &menu, QWidget *dialogParent, const ChartPicture &picture,
                              const std::function<PictureSource()> &source);
    // The source of a distribution chart's picture: the listed conditions and the pinned ones.
    std::function<PictureSource()> distributionPictureSource();
    // The database file's SHA-256, started when it is opened and again when the file changed.
    std::unique_ptr<FileDigest> databaseDigest;
    // Ctrl+C copies the picture while the widget or a child of it has the focus.
    void connectChartCopyKey(QWidget *area, const std::function<ChartPicture()> &picture);

    // app/korvane_figures.cpp: a chart as a figure for print, below a separator.
    DistributionFigureData distributionFigureData(int kind) const;
    void addDistributionFigureAction(QMenu &menu, int kind);
    void addSituationFigureAction(QMenu &menu, QWidget *dialogParent, SituationCategory category,
                                  const QStringList &names, const QList<int> &counts,
                                  const std::function<PictureSource()> &source);

    // app/korvane_comparison.cpp: the statistics window and the pinned listing.
private:
    // The entries of the statistics and the pin, after the pictures' entries.
    void addChartComparisonActions(QMenu &menu, int kind);
    // Computes the chart's statistics on a thread, for a window shown when they arrive.
    void showStatistics(int kind);
    // What the statistics window of a chart shows, and the lines its CSV file holds.
    StatisticsRequest statisticsRequest(int kind) const;
    static QList<QStringList> statisticsFileLines(const StatisticsRequest &request);
    // Shows the window of the statistics computed.
    void showStatisticsWindow(std::future<StatisticsLines> computed);
    // The statistics being computed, for a window of that title; a second request replaces the
    // first.
    LatestRun<StatisticsLines> statisticsRun;
    QString statisticsTitle;
    void pinListing();
    void unpinListing();

    // The search's conditions of the listed records as text; setSELECT sets it.
    QString listedConditions = noConditions.toString();
    // The listing kept for comparison, which every distribution chart draws too; null for none.
    std::shared_ptr<const PinnedListing> pinnedListing;

    // app/korvane_export.cpp: the table and time-series exports, and the save they share.
public slots:
    void outputData();
    void outputTable();
    void outputDatas();

private:
    // Saves the result table CSV in its shown order, to target or where the user chooses.
    bool saveTableCsv(const QString &target);
    // Writes a file's lines and reports each step done (1 to the steps given to saveCsvFile); stops
    // when the report returns false (the export was cancelled).
    using CsvLinesWriter = std::function<void(LineWriter &, const std::function<bool(int)> &)>;
    // Asks for a CSV file name (the dialog's parent as given), saves the lines while the progress
    // dialog counts the steps, and warns when the file could not be saved. The open database, its
    // side files and anything that is not a regular file are never replaced. A cancelled export
    // leaves the target as it was and says nothing. The distribution CSV uses it too.
    // A target given saves there without asking; the result says whether the file was saved.
    bool saveCsvFile(QWidget *dialogParent, int steps, const CsvLinesWriter &writeLines,
                     const QString &target = QString());
    // Saves the fall's time-series files into folder, warning on failure; true when saved.
    bool saveTimeSeriesInto(const QString &folder, int subjectId, int fallNumber);

    // The dialog of the export that is running; released when it ends.
    std::unique_ptr<ExportProgressDialog> progressDialog;

    // app/korvane_groups.cpp: the groups and scatter windows, and the CSV save of a window's
    // table lines.
private:
    using LinesSave = std::function<void(QWidget *, const QList<QStringList> &)>;
    // Saves the lines as CSV through saveCsvFile, the dialog's parent as given.
    LinesSave linesCsvSave();
    // The entries of the groups and scatter windows, below a separator.
    void addRelationActions(QMenu &menu, int kind);
    // The plot's menu: its picture's entries, a saved picture carrying the source, then those
    // that more adds.
    void addPlotImageMenu(QWidget *window, QCustomPlot *plot, const QString &title,
                          const std::function<PictureSource()> &source,
                          std::function<void(QMenu &)> more = {});
    void showGroups(int kind);
    void showScatter(int kind);
    // Makes the row of the listing's record the result table's current row and scrolls to it;
    // says so when the result table lists it no more.
    void showListingRow(const ListingView &listing, int row);

    // app/korvane_database.cpp: another database opened while the program runs, and the end of
    // the window's other windows with it.
public:
    // Opens a database file (in the working folder) in a new main window, which replaces this
    // one, and applies the recipe, if any; false, after its warning, when it could not be opened.
    using DatabaseOpener =
        std::function<bool(const QString &databaseFile, const std::optional<Recipe> &recipe)>;
    // Ctrl+O and openDatabaseButton ask for a database and hand it to opener; without one they
    // do nothing.
    void setDatabaseOpener(DatabaseOpener opener);

protected:
    // Closing the window closes the program's other windows too, so that the program ends.
    void closeEvent(QCloseEvent *event) override;

private:
    void openOtherDatabase();
    void closeOtherWindows();
    // Releases the default connection for a window of another database.
    void closeDatabase();

    DatabaseOpener databaseOpener;

    // app/korvane_video.cpp: the result table's menu and the video player.
public slots:
    void displayVideo(int row, int column);
    void loop(int);
    void contextMenuEvent1(const QPoint &pos);
    void setVideoRowColumn();

private:
    std::unique_ptr<VideoPlayer> videoPlayer;

    // app/korvane_recordings.cpp: the window of a fall's recordings.
public slots:
    void showRecordings();

private:
    void showRecordingsOfRow(int row);
    // One window of the falls overlaid, refused for more than maxShownFalls.
    void showRecordingsOfRows(const std::vector<int> &rows);
    // The row's fall, informing the user when its identifiers are no integers.
    std::optional<FallIdentifier> identifiedFall(int row);
    // The row's fall read, "S-N" and its table texts; nothing, after the message, when a table
    // could not be read.
    std::optional<ShownFall> readShownFall(int row, const FallIdentifier &fall);
    // The window's menu: its picture and the file of the range in view.
    void connectRecordingsMenu(RecordingsWindow *window);
    // The open windows by subject ID and fall number; each deletes itself when closed.
    std::map<std::pair<int, int>, QPointer<RecordingsWindow>> recordingsWindows;
};
