#include "app/korvane.h"

#include "app/longpaths.h"
#include "app/messages.h"
#include "app/paintthreads.h"
#include "app/windowcover.h"
#include "app/windowlayout.h"
#include "distributions/binwidth.h"
#include "distributions/startuplisting.h"
#include "export/exportprogress.h"
#include "records/conditionwords.h"
#include "records/filedigest.h"
#include "records/maintable.h"
#include "records/pagecheck.h"
#include "records/quantity.h"
#include "records/recordcolumns.h"
#include "records/recordtablemodel.h"
#include "records/searchrun.h"
#include "records/sqlitestatement.h"
#include "records/sqlnumber.h"
#include "records/tableread.h"
#include "video/videoplayer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QSqlError>
#include <QTableView>

namespace L = MainWindowLayout;

Korvane::Korvane(QWidget *parent, Qt::WindowFlags flags, const QString &databaseFile)
    : QWidget(parent, flags)
{
    keepPaintThreadsRunning();
    ui.setupUi(this);
    openDatabase(databaseFile);
    if (!databaseOpen)
        return;
    // One pass over the main table lists every record and, from the same rows, the situation
    // categories in the order of their first appearance. It runs, with the charts' first
    // distributions, while the widgets are built. The searches filter it while the file stays as
    // it was before the read.
    const std::optional<FileStamp> readStamp = readFileStamp(sqliteConnection(db));
    std::optional<TableTraits> traits;
    if (readStamp)
        traits = readTableTraits(sqliteConnection(db));
    StartupListingRead startupListing(sqliteConnection(db),
                                      QStringLiteral("SELECT * FROM ") + mainTableName(),
                                      binWidthFromText(cumulativeBinWidth));
    headerLabels = recordHeaderLabels();
    createWidgets(startupListing);
    if (databaseOpen && readStamp)
        searchBase = std::make_unique<SearchBase>(
            SearchBase{recordModel->listing().table(), *readStamp, std::move(traits)});
}

Korvane::~Korvane()
{
    closeDatabase();
}

void Korvane::closeDatabase()
{
    // A running search reads on the connection until it has stopped.
    runningSearch.reset();
    // A window that released its connection leaves the default one to the next window.
    if (!db.isValid())
        return;
    databaseOpen = false;
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QLatin1String(QSqlDatabase::defaultConnection));
}

void Korvane::openDatabase(const QString &fileName)
{
    openedFile = fileName;
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE"))) {
        warnDriverMissing();
        return;
    }
    // Anything but a regular file (a folder, a FIFO that would block the open) is no database.
    if (!QFileInfo(fileName).isFile()) {
        warnDatabaseNotFound();
        return;
    }
    if (QFile file(fileName); !file.open(QIODevice::ReadOnly)) {
        warnDatabaseUnreadable(file.errorString());
        return;
    }
    openLongDatabasePaths();
    db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    db.setDatabaseName(fileName);
    // Read-only: nothing is ever written beside the file. A lock held by another program is
    // waited for once, up to five seconds, by the statement that meets it.
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"));
    // The search reads cells as numbers through the charts' own reading; a damaged page fails
    // the statement that meets it.
    databaseOpen = db.open() && registerSqlCellNumber(db) && checkPagesAsRead(sqliteConnection(db));
    // The file is there and readable: SQLite's reason, not "not found".
    if (!databaseOpen) {
        warnDatabaseUnreadable(db.lastError().databaseText());
        return;
    }
    // The saved pictures name the file's SHA-256, worked out from the first search or save on,
    // so that its reading never competes with the start-up's.
    databaseDigest = std::make_unique<FileDigest>(fileName);
}

void Korvane::createWidgets(StartupListingRead &startupListing)
{
    addSearchPanel();
    addGraphSettingsPanel();
    addOutputPanel();
    addDatabasePanel();
    addChartArea();
    arrangePanels();

    // The listing is the connection's again from here on.
    StartupListing listing = startupListing.take();
    recordModel = new RecordTableModel(this);
    const RecordRead read = recordModel->setRecords(std::move(listing.records));
    if (const QString failure = tableReadFailure(read.error, mainTableName()); !failure.isEmpty()) {
        warnDatabaseUnreadable(failure);
        databaseOpen = false;
        return;
    }
    recordCount = read.rows;
    readyDistributions = std::move(listing.distributions);
    // Each item keeps the values its cells hold, which the search compares the cells with.
    const auto addCategories = [this](QComboBox *combo, int column) {
        const CategoryColumn &categories = recordModel->categories(column);
        for (qsizetype index = 0; index < categories.texts().size(); ++index) {
            const QString &text = categories.texts()[index];
            if (text != unspecifiedChoice) // the combo holds it already
                combo->addItem(text, QVariant::fromValue(categories.storedValues(index)));
        }
    };
    addCategories(landingPartCombo, RecordColumn::LandingPart);
    addCategories(precedingActionCombo, RecordColumn::PrecedingAction);
    addCategories(causeCombo, RecordColumn::Cause);

    createTable();
    orderKeyboardFocus();
    widenPanelArea();
}

void Korvane::arrangePanels()
{
    tableSplitter = new QSplitter(Qt::Horizontal, this);
    panelSplitter = new QSplitter(Qt::Vertical, this);
    panelScrollArea = new QScrollArea(this);
    panelSplitter->addWidget(searchGroup);
    panelSplitter->addWidget(graphSettingsGroup);
    panelSplitter->addWidget(outputGroup);
    panelSplitter->addWidget(databaseGroup);
    panelScrollArea->setWidget(panelSplitter);
    tableSplitter->addWidget(panelScrollArea);

    mainSplitter = new QSplitter(Qt::Vertical, this);
    mainSplitter->addWidget(tableSplitter);
    mainSplitter->addWidget(graphSplitter);
    mainSplitter->resize(L::initialSplitterSize);
    // resizeEvent alone can be left with an older size than the window's.
    new WindowCover(mainSplitter);
    mainSplitter->setStretchFactor(0, 1);
    mainSplitter->setStretchFactor(1, 1);
}

void Korvane::widenPanelArea()
{
    // The panel as its filled lists need it, and room beside it for the vertical scroll bar, so
    // that every control shows whole and the panel never scrolls sideways.
    panelSplitter->adjustSize();
    panelScrollArea->setMinimumWidth(panelSplitter->width() + 2 * panelScrollArea->frameWidth() +
                                     panelScrollArea->verticalScrollBar()->sizeHint().width());
}

void Korvane::orderKeyboardFocus()
{
    const std::pair<QWidget *, const char *> path[] = {
        {ageMinEdit, "ageMinEdit"},
        {ageMaxEdit, "ageMaxEdit"},
        {heightMinEdit, "heightMinEdit"},
        {heightMaxEdit, "heightMaxEdit"},
        {weightMinEdit, "weightMinEdit"},
        {weightMaxEdit, "weightMaxEdit"},
        {sexCombo, "sexCombo"},
        {handCombo, "handCombo"},
        {footCombo, "footCombo"},
        {landingPartCombo, "landingPartCombo"},
        {precedingActionCombo, "precedingActionCombo"},
        {causeCombo, "causeCombo"},
        {searchButton, "searchButton"},
        {cumulativeCheck, "cumulativeCheck"},
        {histogramCheck, "histogramCheck"},
        {verticalOrBodyAxisCheck, "verticalOrBodyAxisCheck"},
        {resultantOrHeadCheck, "resultantOrHeadCheck"},
        {velocityStepEdit, "velocityStepEdit"},
        {velocityPercentileEdit, "velocityPercentileEdit"},
        {accelerationStepEdit, "accelerationStepEdit"},
        {accelerationPercentileEdit, "accelerationPercentileEdit"},
        {angleStepEdit, "angleStepEdit"},
        {anglePercentileEdit, "anglePercentileEdit"},
        {redrawButton, "redrawButton"},
        {tableOutputButton, "tableOutputButton"},
        {situationButton, "situationButton"},
        {openDatabaseButton, "openDatabaseButton"},
        {tableWidget, "tableWidget"},
        {velocityChartArea, "velocityChartArea"},
        {accelerationChartArea, "accelerationChartArea"},
        {angleChartArea, "angleChartArea"},
    };
    // The panel's frame is no stop of its own: its fields are, and it scrolls to them.
    panelScrollArea->setFocusPolicy(Qt::NoFocus);
    for (const auto &[widget, name] : path)
        widget->setObjectName(QLatin1String(name));
    for (std::size_t i = 1; i < std::size(path); ++i)
        QWidget::setTabOrder(path[i - 1].first, path[i].first);
}

void Korvane::resizeEvent(QResizeEvent *event)
{
    // Null until createWidgets() has made it, and for good when the database could not be opened;
    // a resize can arrive in either state.
    if (mainSplitter)
        mainSplitter->resize(event->size());
}
