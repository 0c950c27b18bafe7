#include "app/korvane.h"

#include "app/actionguard.h"
#include "app/conditioncombobox.h"
#include "app/longpaths.h"
#include "app/messages.h"
#include "app/paintthreads.h"
#include "app/windowcover.h"
#include "app/windowlayout.h"
#include "charts/paintergeometry.h"
#include "distributions/binwidth.h"
#include "distributions/startuplisting.h"
#include "export/exportprogress.h"
#include "records/conditionwords.h"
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
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSplitter>
#include <QSqlError>
#include <QTableView>
#include <QVBoxLayout>

namespace L = MainWindowLayout;

namespace {

QLabel *sizedLabel(const QString &text, int minimumWidth, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setMinimumWidth(minimumWidth);
    return label;
}

QLineEdit *narrowEdit(const QString &text, QWidget *parent)
{
    auto *edit = new QLineEdit(text, parent);
    edit->setMaximumWidth(L::narrowEditWidth);
    return edit;
}

QComboBox *choiceCombo(const QStringList &items, QWidget *parent)
{
    auto *combo = new ConditionComboBox(parent);
    combo->addItems(items);
    return combo;
}

// A row of widgets packed to the left.
QHBoxLayout *packedRow(std::initializer_list<QWidget *> widgets)
{
    auto *row = new QHBoxLayout;
    for (QWidget *widget : widgets)
        row->addWidget(widget);
    row->addStretch(0);
    return row;
}

} // namespace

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
    if (!databaseOpen)
        warnDatabaseUnreadable(db.lastError().databaseText());
}

void Korvane::createWidgets(StartupListingRead &startupListing)
{
    ageTildeLabel = new QLabel(QStringLiteral("～"), this);
    heightTildeLabel = new QLabel(QStringLiteral("～"), this);
    weightTildeLabel = new QLabel(QStringLiteral("～"), this);
    ageLabel = sizedLabel(ageLabelText.toString(), L::conditionLabelWidth, this);
    sexLabel = sizedLabel(QStringLiteral("性別"), L::conditionLabelWidth, this);
    heightLabel = sizedLabel(heightLabelText.toString(), L::conditionLabelWidth, this);
    weightLabel = sizedLabel(weightLabelText.toString(), L::conditionLabelWidth, this);
    handLabel = sizedLabel(QStringLiteral("利き手"), L::conditionLabelWidth, this);
    footLabel = sizedLabel(QStringLiteral("利き足"), L::footLabelWidth, this);
    landingPartLabel = sizedLabel(QStringLiteral("着地部位"), L::conditionLabelWidth, this);
    precedingActionLabel = sizedLabel(QStringLiteral("直前行動"), L::conditionLabelWidth, this);
    causeLabel = sizedLabel(QStringLiteral("転倒原因"), L::conditionLabelWidth, this);

    ageMinEdit = narrowEdit(QString(), this);
    ageMaxEdit = narrowEdit(QString(), this);
    sexCombo = choiceCombo(choiceItems(sexChoices), this);

    heightMinEdit = narrowEdit(QString(), this);
    heightMaxEdit = narrowEdit(QString(), this);
    weightMinEdit = narrowEdit(QString(), this);
    weightMaxEdit = narrowEdit(QString(), this);
    handCombo = choiceCombo(choiceItems(sideChoices), this);
    footCombo = choiceCombo(choiceItems(sideChoices), this);
    const QStringList unspecified{unspecifiedChoice.toString()};
    landingPartCombo = choiceCombo(unspecified, this);
    precedingActionCombo = choiceCombo(unspecified, this);
    causeCombo = choiceCombo(unspecified, this);

    for (QComboBox *combo : {landingPartCombo, precedingActionCombo, causeCombo})
        combo->setFixedWidth(L::categoryComboWidth);

    ageRow = packedRow({ageLabel, ageMinEdit, ageTildeLabel, ageMaxEdit});
    heightRow = packedRow({heightLabel, heightMinEdit, heightTildeLabel, heightMaxEdit});
    weightRow = packedRow({weightLabel, weightMinEdit, weightTildeLabel, weightMaxEdit});
    sexRow = packedRow({sexLabel, sexCombo});
    handRow = packedRow({handLabel, handCombo});
    footRow = packedRow({footLabel, footCombo});
    handRow->addLayout(footRow);
    landingPartRow = packedRow({landingPartLabel, landingPartCombo});
    precedingActionRow = packedRow({precedingActionLabel, precedingActionCombo});
    causeRow = packedRow({causeLabel, causeCombo});
    searchLayout = new QVBoxLayout;
    for (QHBoxLayout *row : {ageRow, heightRow, weightRow, sexRow, handRow, landingPartRow,
                             precedingActionRow, causeRow})
        searchLayout->addLayout(row);
    searchButton = new QPushButton(QStringLiteral("検索開始"), this);
    searchLayout->addWidget(searchButton);
    listedCountLabel = new QLabel(this);
    listedCountLabel->setObjectName(QStringLiteral("listedCountLabel"));
    searchLayout->addWidget(listedCountLabel);
    connectGuarded(searchButton, this, [this] { setSELECT(); });
    connectGuarded(searchButton, this, [this] { updateGraph(); });
    // Return in a range field searches as the button does.
    for (QLineEdit *edit :
         {ageMinEdit, ageMaxEdit, heightMinEdit, heightMaxEdit, weightMinEdit, weightMaxEdit})
        connect(edit, &QLineEdit::returnPressed, searchButton, &QPushButton::click);
    searchGroup = new QGroupBox(QStringLiteral("検索条件"), this);
    searchGroup->setLayout(searchLayout);

    tableOutputButton = new QPushButton(QStringLiteral("テーブルデータを出力"), this);
    situationButton = new QPushButton(QStringLiteral("転倒状況確率分布を表示"), this);
    outputLayout = new QVBoxLayout;
    outputLayout->addWidget(tableOutputButton);
    outputLayout->addWidget(situationButton);
    outputGroup = new QGroupBox(QStringLiteral("データ出力"), this);
    outputGroup->setLayout(outputLayout);
    connectGuarded(tableOutputButton, this, [this] { outputData(); });
    connectGuarded(situationButton, this, [this] { outputSitu(); });

    openDatabaseButton = new QPushButton(QStringLiteral("別のデータベースを開く..."), this);
    openDatabaseButton->setToolTip(
        QKeySequence(QKeySequence::Open).toString(QKeySequence::NativeText));
    auto *databaseLayout = new QVBoxLayout;
    databaseLayout->addWidget(openDatabaseButton);
    databaseGroup = new QGroupBox(QStringLiteral("データベース"), this);
    databaseGroup->setLayout(databaseLayout);
    connectGuarded(openDatabaseButton, this, [this] { openOtherDatabase(); });
    auto *openShortcut = new QShortcut(QKeySequence::Open, this);
    connect(openShortcut, &QShortcut::activated, this,
            guardedAction(this, openDatabaseButton->text(), [this] { openOtherDatabase(); }));

    accelerationStepEdit = narrowEdit(cumulativeBinWidth.toString(), this);
    velocityStepEdit = narrowEdit(cumulativeBinWidth.toString(), this);
    angleStepEdit = narrowEdit(cumulativeBinWidth.toString(), this);
    accelerationStepLabel = new QLabel(QStringLiteral("加速度：刻み幅"), this);
    accelerationPercentileLabel = new QLabel(QStringLiteral("パーセンタイル"), this);
    velocityStepLabel = new QLabel(QStringLiteral("速度：　 刻み幅"), this);
    velocityPercentileLabel = new QLabel(QStringLiteral("パーセンタイル"), this);
    angleStepLabel = new QLabel(QStringLiteral("角度：　 刻み幅"), this);
    anglePercentileLabel = new QLabel(QStringLiteral("パーセンタイル"), this);
    cumulativeCheck = new QCheckBox(QStringLiteral("累積相対度数分布"), this);
    histogramCheck = new QCheckBox(QStringLiteral("ヒストグラム"), this);
    verticalOrBodyAxisCheck = new QCheckBox(QStringLiteral("鉛直軸方向 or 体軸"), this);
    resultantOrHeadCheck = new QCheckBox(QStringLiteral("合成 or 頭部"), this);
    graphKindRow = new QHBoxLayout;
    graphKindRow->addWidget(cumulativeCheck);
    graphKindRow->addWidget(histogramCheck);
    axisChoiceRow = new QHBoxLayout;
    axisChoiceRow->addWidget(verticalOrBodyAxisCheck);
    axisChoiceRow->addWidget(resultantOrHeadCheck);
    verticalOrBodyAxisCheck->setEnabled(false);
    resultantOrHeadCheck->setEnabled(false);
    connectGuarded(verticalOrBodyAxisCheck, this, [this] { zzikuselect(); });
    connectGuarded(resultantOrHeadCheck, this, [this] { gouseiselect(); });
    connectGuarded(cumulativeCheck, this, [this] { checkBoxControl1(); });
    connectGuarded(histogramCheck, this, [this] { checkBoxControl2(); });
    cumulativeCheck->setChecked(true);
    for (QLabel *label : {accelerationStepLabel, velocityStepLabel, angleStepLabel})
        label->setMinimumWidth(L::stepLabelWidth);
    for (QLabel *label :
         {accelerationPercentileLabel, velocityPercentileLabel, anglePercentileLabel})
        label->setMinimumWidth(L::percentileLabelWidth);
    accelerationPercentileEdit = narrowEdit(QString::number(defaultPercentile), this);
    velocityPercentileEdit = narrowEdit(QString::number(defaultPercentile), this);
    anglePercentileEdit = narrowEdit(QString::number(defaultPercentile), this);
    velocityRow = packedRow(
        {velocityStepLabel, velocityStepEdit, velocityPercentileLabel, velocityPercentileEdit});
    accelerationRow = packedRow({accelerationStepLabel, accelerationStepEdit,
                                 accelerationPercentileLabel, accelerationPercentileEdit});
    angleRow =
        packedRow({angleStepLabel, angleStepEdit, anglePercentileLabel, anglePercentileEdit});
    redrawButton = new QPushButton(QStringLiteral("再描画"), this);
    connectGuarded(redrawButton, this, [this] { updateGraph(); });
    // Return in a bin width or percentile field redraws as the button does.
    for (QLineEdit *edit : {velocityStepEdit, velocityPercentileEdit, accelerationStepEdit,
                            accelerationPercentileEdit, angleStepEdit, anglePercentileEdit})
        connect(edit, &QLineEdit::returnPressed, redrawButton, &QPushButton::click);
    graphSettingsLayout = new QVBoxLayout;
    graphSettingsLayout->addLayout(graphKindRow);
    graphSettingsLayout->addLayout(axisChoiceRow);
    graphSettingsLayout->addLayout(velocityRow);
    graphSettingsLayout->addLayout(accelerationRow);
    graphSettingsLayout->addLayout(angleRow);
    graphSettingsLayout->addWidget(redrawButton);
    graphSettingsGroup = new QGroupBox(QStringLiteral("グラフ表示設定"), this);
    graphSettingsGroup->setLayout(graphSettingsLayout);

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
    graphSplitter = new QSplitter(Qt::Horizontal, this);
    mainSplitter->addWidget(graphSplitter);
    mainSplitter->resize(L::initialSplitterSize);
    // resizeEvent alone can be left with an older size than the window's.
    new WindowCover(mainSplitter);
    mainSplitter->setStretchFactor(0, 1);
    mainSplitter->setStretchFactor(1, 1);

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
    if (mainSplitter)
        mainSplitter->resize(event->size());
}
