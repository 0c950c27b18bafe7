// The figure from the user's side: the chart menus' entry, the dialog and the files it writes.
#include "app/korvane.h"
#include "charts/painter2.h"
#include "exportfixture.h"
#include "figuredriver.h"
#include "figures/figuredialog.h"
#include "figures/figuresettings.h"
#include "korvaneaccess.h"
#include "popupmenu.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QXmlStreamReader>
#include <QtTest>
#include <functional>

namespace {

// Four infants (up to 12 months) and eight older children, who fall faster.
QList<FallRecord> records()
{
    struct Fall
    {
        int age;
        double vertical;
        double resultant;
    };
    // The ages leave a gap between 12 and 24 months, so the searches up to 12 and from 24 split
    // the list into exactly 4 and 8 falls. All twelve velocities differ within a series, which the
    // SVG test needs for counting the steps of a curve.
    const QList<Fall> falls{{6, -1.0, 1.2},  {8, -1.1, 1.3},  {10, -1.2, 1.4}, {12, -1.3, 1.5},
                            {24, -2.0, 2.4}, {25, -2.1, 2.5}, {26, -2.2, 2.6}, {27, -2.3, 2.7},
                            {28, -2.4, 2.8}, {29, -2.5, 2.9}, {30, -2.6, 3.0}, {31, -2.7, 3.1}};
    QList<FallRecord> list;
    for (const Fall &fall : falls) {
        FallRecord record;
        // The size is read before the record is appended, so the ids run from 1 to 12.
        record.fallId = record.subjectId = int(list.size()) + 1;
        record.ageInMonths = fall.age;
        record.verticalVelocity = fall.vertical;
        record.resultantVelocity = fall.resultant;
        list.append(record);
    }
    return list;
}

// The entries of the menu that a right-click on area opens; the entry named choose is chosen.
QStringList menuEntries(QWidget &owner, QWidget *area, const QString &choose = {})
{
    QStringList entries;
    // Set up before the signal below is emitted, because the menu opens and is dealt with during
    // that signal. The lambda fills entries by reference, and the list is complete when the emit
    // returns.
    actOnNextPopupMenu(owner, [&](QMenu &menu) {
        const QList<QAction *> actions = menu.actions();
        // A separator has no text and goes into the list as "", so the expected lists contain
        // empty strings in those places.
        for (QAction *action : actions)
            entries.append(action->text());
        // The check for an empty name is needed because separators have empty texts too: without
        // it a call that only wants the list would trigger the first separator.
        const auto chosen = std::find_if(actions.begin(), actions.end(), [&](QAction *action) {
            return !choose.isEmpty() && action->text() == choose;
        });
        // A name that is not in the menu triggers nothing and raises no failure here. The caller
        // notices it by what did not happen, such as a missing file.
        if (chosen != actions.end())
            (*chosen)->trigger();
    });
    emit area->customContextMenuRequested(QPoint(30, 30));
    return entries;
}

// Returns what the program printed, read as UTF-8. If it cannot start, runs over 60 seconds or
// ends with an error, the result is a text in angle brackets instead, which then appears in the
// output of the caller's failed check.
QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>").arg(program, process.readAllStandardError());
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Only spaces between words, as pdftotext may break lines anywhere.
QString flattened(QString text)
{
    return text.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
}

} // namespace

// Drives the figure dialog through the charts' context menus. init() opens a shown window on the
// twelve falls with no remembered figure settings. saveVelocityFigure() then puts a FigureDriver
// in place and chooses the menu entry, and the test examines the saved file and what the driver
// noted.
class tst_FigureDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void chartMenusEndWithTheFigureEntry();
    void pdfHasTheChosenSizeEmbeddedFontsAndItsTexts_data();
    void pdfHasTheChosenSizeEmbeddedFontsAndItsTexts();
    void svgDrawsCurvesAsPathsAtTheChosenSize();
    void pngHasTheChosenCentimetresAtItsResolution_data();
    void pngHasTheChosenCentimetresAtItsResolution();
    void settingsAreRememberedAndPresetsSetTheSize();
    void figureFilesNameTheirSource_data();
    void figureFilesNameTheirSource();
    void situationChartsSaveTheirFigure();

private:
    QString saveVelocityFigure(const std::function<void(FigureDialog &)> &set, const QString &name,
                               FigureDriver **seen = nullptr);

    std::unique_ptr<WindowFixture> fixtureHolder;
    // Receives the saved figures. It is not emptied by cleanup(); the next init() replaces it with
    // a new folder, which deletes the old one.
    std::unique_ptr<QTemporaryDir> target;
    // A member and not a local variable, so that its notes can still be read after
    // saveVelocityFigure() has returned. A pointer obtained through seen is valid until the next
    // save or cleanup().
    std::unique_ptr<FigureDriver> driver;
};

void tst_FigureDialog::init()
{
    // The dialog remembers its settings between runs. Without this, the choices of an earlier test
    // would be the starting point of the next, and tests that rely on the default size would
    // depend on their order.
    QSettings(QStringLiteral("Meridel"), QStringLiteral("Meridel"))
        .remove(QStringLiteral("figures"));
    target = std::make_unique<QTemporaryDir>();
    fixtureHolder = std::make_unique<WindowFixture>();
    QCOMPARE(fixtureHolder->open(records()), QString());
    fixtureHolder->window->show();
    QVERIFY(QTest::qWaitForWindowExposed(fixtureHolder->window.get()));
}

void tst_FigureDialog::cleanup()
{
    // The driver goes before the window whose dialogs it handles.
    driver.reset();
    fixtureHolder.reset();
}

// Saves the velocity chart's figure under name in the target folder, with set making the choices
// in the dialog. The returned path is the name as asked for: where it has no suffix, the file
// itself has one more, so "figure" is saved as "figure.pdf" in the PDF test.
QString tst_FigureDialog::saveVelocityFigure(const std::function<void(FigureDialog &)> &set,
                                             const QString &name, FigureDriver **seen)
{
    const QString path = target->filePath(name);
    // Has to be in place before the menu entry is chosen, since the dialog opens from there.
    driver = std::make_unique<FigureDriver>(set, path);
    const KorvaneAccess internals(*fixtureHolder->window);
    menuEntries(*fixtureHolder->window, internals.velocityChartArea(),
                QStringLiteral("論文用の図として保存..."));
    if (seen)
        *seen = driver.get();
    return path;
}

void tst_FigureDialog::chartMenusEndWithTheFigureEntry()
{
    const KorvaneAccess internals(*fixtureHolder->window);
    for (QScrollArea *area : {internals.velocityChartArea(), internals.accelerationChartArea(),
                              internals.angleChartArea()}) {
        // Called without a name to choose, so the menu is only read and no dialog opens.
        const QStringList entries = menuEntries(*fixtureHolder->window, area);
        // The groups and scatter windows' entries, then the recipe's, below separators of their
        // own.
        QCOMPARE(
            entries.mid(entries.size() - 8),
            QStringList({"固定を解除", "", "論文用の図として保存...", "", "グループ別に比較...",
                         "散布図を表示...", "", "レシピとして保存..."}));
    }
}

// The texts are a selection and not all that the figure shows. The English rows still expect the
// Japanese age condition: the language changes the axis titles and the names of the series, not
// the label of the listing.
void tst_FigureDialog::pdfHasTheChosenSizeEmbeddedFontsAndItsTexts_data()
{
    QTest::addColumn<bool>("english");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("日本語") << false
                            << QStringList{"頭部速度 [m/s]", "累積相対度数 [%]",
                                           "鉛直方向, 月齢 24～ (n = 8)",
                                           "鉛直方向, 月齢 ～12 (n = 4)",
                                           "合成, 月齢 24～ (n = 8)"};
    QTest::newRow("English") << true
                             << QStringList{
                                    "Head velocity [m/s]", "Cumulative relative frequency [%]",
                                    "Vertical, 月齢 24～ (n = 8)", "Resultant, 月齢 ～12 (n = 4)"};
}

void tst_FigureDialog::pdfHasTheChosenSizeEmbeddedFontsAndItsTexts()
{
    QFETCH(bool, english);
    QFETCH(QStringList, texts);
#ifdef Q_OS_WIN
    QSKIP("pdfinfo, pdffonts and pdftotext, Linux programs, read the PDF in the Linux tests");
#endif
    // The pinned listing of the infants against the older children.
    const KorvaneAccess internals(*fixtureHolder->window);
    // The infants are listed first and pinned, so they stay in the chart as the 4 falls to compare
    // with when the next search replaces the listing.
    internals.ageMaxEdit()->setText(QStringLiteral("12"));
    QVERIFY(internals.search());
    menuEntries(*fixtureHolder->window, internals.velocityChartArea(),
                QStringLiteral("比較用に固定"));
    // The upper limit is cleared before the second search, as from 24 up to 12 months there would
    // be no falls.
    internals.ageMaxEdit()->clear();
    internals.ageMinEdit()->setText(QStringLiteral("24"));
    QVERIFY(internals.search());
    QCOMPARE(internals.rowCount(), 8);

    FigureDriver *seen = nullptr;
    const QString path = saveVelocityFigure(
        [english](FigureDialog &dialog) {
            // The size list comes before the two spin boxes because an entry of it can set the
            // size by itself, as index 1 does with 17.5 x 8 cm.
            child<QComboBox>(dialog, "sizeCombo")->setCurrentIndex(2);
            child<QDoubleSpinBox>(dialog, "widthSpin")->setValue(12.0);
            child<QDoubleSpinBox>(dialog, "heightSpin")->setValue(7.5);
            child<QComboBox>(dialog, "languageCombo")->setCurrentIndex(english ? 1 : 0);
            chooseFormat(dialog, FigureFormat::Pdf);
        },
        QStringLiteral("figure"), &seen);
    QVERIFY(seen->dialogSeen);
    QCOMPARE(seen->messages, QStringList());
    // Only the chosen format is offered as a file filter. The name was given without a suffix, so
    // the file found below also shows that .pdf was added.
    QCOMPARE(seen->fileFilters, QStringList{"PDF (*.pdf)"});
    const QString pdf = path + QStringLiteral(".pdf");
    QVERIFY(QFile::exists(pdf));

    // 12 x 7.5 cm in points, which Qt's writer rounds to whole points.
    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts")).match(info);
    QVERIFY2(size.hasMatch(), qPrintable(info));
    // 12 cm are 340.16 points and 7.5 cm are 212.60, so whole points of 340 and 213 are off by
    // 0.16 and 0.40. Half a point is the most that rounding can cost.
    QVERIFY2(qAbs(size.captured(1).toDouble() - 12.0 / 2.54 * 72) <= 0.5, qPrintable(info));
    QVERIFY2(qAbs(size.captured(2).toDouble() - 7.5 / 2.54 * 72) <= 0.5, qPrintable(info));
    QVERIFY(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\n"))));

    // Every font embedded, in the family the language takes.
    const QStringList fonts = run(QStringLiteral("pdffonts"), {pdf}).split(u'\n').mid(2);
    // The two heading lines of pdffonts have been cut off above. Without this check a PDF with no
    // fonts at all would pass, as the loop would have nothing to look at.
    QVERIFY(!fonts.filter(QRegularExpression(QStringLiteral("\\S"))).isEmpty());
    for (const QString &line : fonts) {
        if (line.trimmed().isEmpty())
            continue;
        const QStringList fields = line.split(u' ', Qt::SkipEmptyParts);
        QVERIFY2(fields.size() >= 5, qPrintable(line));
        // Counted from the end because a font's type, such as "CID TrueType", may contain spaces.
        // The last five fields are embedded, subset, Unicode and the two numbers of the object ID.
        QVERIFY2(fields[fields.size() - 5] == QStringLiteral("yes"), qPrintable(line));
    }
    const QString fontNames = fonts.join(u'\n');
    QVERIFY2(fontNames.contains(english ? QStringLiteral("DejaVu") : QStringLiteral("NotoSansCJK")),
             qPrintable(fontNames));

    // The "-" makes pdftotext print the text instead of writing it to a file.
    const QString text = flattened(run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}));
    for (const QString &expected : texts)
        QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" in ") + text));
}

void tst_FigureDialog::svgDrawsCurvesAsPathsAtTheChosenSize()
{
#ifndef KORVANE_HAS_SVG
    QSKIP("this Qt has no Qt SVG, so the dialog offers no SVG figure");
#endif
    const QString path = saveVelocityFigure(
        [](FigureDialog &dialog) {
            child<QComboBox>(dialog, "sizeCombo")->setCurrentIndex(1);
            child<QCheckBox>(dialog, "secondCheck")->setChecked(false);
            chooseFormat(dialog, FigureFormat::Svg);
        },
        QStringLiteral("figure.svg"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QXmlStreamReader svg(&file);
    // The most points found in a single path or polyline. One long line is the sign of a curve
    // kept as a vector, while a curve broken into short pieces would leave this small.
    int longest = 0;
    int images = 0;
    bool sized = false;
    bool namedFont = false;
    while (!svg.atEnd()) {
        if (svg.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes attributes = svg.attributes();
        if (svg.name() == u"svg") {
            // 17.5 x 8 cm.
            const double width = attributes.value(QLatin1String("width")).chopped(2).toDouble();
            // chopped(2) takes off the two letters of the unit, mm, and so the chosen 17.5 x 8 cm
            // are compared as 175 and 80.
            const double height = attributes.value(QLatin1String("height")).chopped(2).toDouble();
            QVERIFY2(qAbs(width - 175.0) < 0.05 && qAbs(height - 80.0) < 0.05,
                     qPrintable(QStringLiteral("%1 x %2 mm").arg(width).arg(height)));
            sized = true;
        } else if (svg.name() == u"path") {
            const QString d = attributes.value(QLatin1String("d")).toString();
            // Each M or L in the path data starts or extends the line by one point, so counting
            // them gives its number of points.
            longest = std::max(longest, int(d.count(QRegularExpression(QStringLiteral("[LM]")))));
        } else if (svg.name() == u"polyline") {
            const QString points = attributes.value(QLatin1String("points")).toString();
            longest = std::max(longest, int(points.split(u' ', Qt::SkipEmptyParts).size()));
        } else if (svg.name() == u"image") {
            ++images;
        } else if (svg.name() == u"rect") {
            // A rectangle of 1 x 1 would mean that something was drawn pixel by pixel.
            QVERIFY(attributes.value(QLatin1String("width")).toDouble() != 1.0 ||
                    attributes.value(QLatin1String("height")).toDouble() != 1.0);
        }
        namedFont = namedFont || attributes.hasAttribute(QLatin1String("font-family"));
    }
    // The reader also stops at a syntax error, so without this check a broken file would count as
    // read to its end.
    QVERIFY2(!svg.hasError(), qPrintable(svg.errorString()));
    // The size is compared only when an svg element is met; this makes sure that it was.
    QVERIFY(sized);
    // The curve of twelve distinct values is one path through its steps, not a raster.
    QVERIFY2(longest >= 2 * 12, qPrintable(QString::number(longest)));
    QCOMPARE(images, 0);
    QVERIFY(namedFont);
}

void tst_FigureDialog::pngHasTheChosenCentimetresAtItsResolution_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QSize>("pixels");
    // 8.5 x 6.5 cm.
    QTest::newRow("300 dpi") << int(FigureFormat::Png300) << QSize(1004, 768);
    // 8.5 cm at 600 dpi are 2007.87 pixels and 6.5 cm are 1535.43, giving 2008 x 1535. The height
    // is not twice the 768 of 300 dpi, because each size is rounded from the centimetres.
    QTest::newRow("600 dpi") << int(FigureFormat::Png600) << QSize(2008, 1535);
}

void tst_FigureDialog::pngHasTheChosenCentimetresAtItsResolution()
{
    QFETCH(int, format);
    QFETCH(QSize, pixels);
    FigureDriver *seen = nullptr;
    // No size is chosen, so the dialog's default applies. The suffix in capitals must be accepted
    // as it is: the image is loaded from exactly this path.
    const QString path = saveVelocityFigure(
        [format](FigureDialog &dialog) { chooseFormat(dialog, FigureFormat(format)); },
        QStringLiteral("figure.PNG"), &seen);
    QCOMPARE(seen->messages, QStringList());
    QImage image;
    QVERIFY(image.load(path));
    QCOMPARE(image.size(), pixels);
    // PNG stores whole dots per metre. 300 dpi are about 11811 of them, which come back as
    // 299.9994, hence the rounding.
    QCOMPARE(qRound(image.dotsPerMeterX() * 0.0254), figureFormatDpi(FigureFormat(format)));
    // The preview showed the figure.
    QVERIFY(!seen->preview.isNull());
}

void tst_FigureDialog::settingsAreRememberedAndPresetsSetTheSize()
{
    saveVelocityFigure(
        [](FigureDialog &dialog) {
            // Only the entry of the size list is chosen and no width or height is entered, so the
            // 17.5 x 8 cm found later come from the preset.
            child<QComboBox>(dialog, "sizeCombo")->setCurrentIndex(1);
            child<QDoubleSpinBox>(dialog, "fontSpin")->setValue(10.5);
            child<QComboBox>(dialog, "languageCombo")->setCurrentIndex(1);
            child<QCheckBox>(dialog, "gridCheck")->setChecked(true);
            child<QCheckBox>(dialog, "greyCheck")->setChecked(true);
            chooseFormat(dialog, FigureFormat::Png300);
        },
        QStringLiteral("first.png"));
    QVERIFY(QFile::exists(target->filePath(QStringLiteral("first.png"))));
    FigureSettings shown;
    // The second dialog changes nothing and only copies out the settings it opened with. The
    // lambda runs while the dialog is open, so shown is filled when the call returns.
    saveVelocityFigure([&shown](FigureDialog &dialog) { shown = dialog.settings(); },
                       QStringLiteral("second"));
    QCOMPARE(shown.sizeCm, QSizeF(17.5, 8.0));
    QCOMPARE(shown.fontPoints, 10.5);
    QCOMPARE(shown.language, FigureLanguage::English);
    QVERIFY(shown.grid && shown.greyscale);
    QCOMPARE(shown.format, FigureFormat::Png300);
    // The name had no suffix, so .png comes from the format remembered from the first figure.
    QVERIFY(QFile::exists(target->filePath(QStringLiteral("second.png"))));
}

void tst_FigureDialog::situationChartsSaveTheirFigure()
{
#ifdef Q_OS_WIN
    QSKIP("pdfinfo, pdffonts and pdftotext, Linux programs, read the PDF in the Linux tests");
#endif
    const KorvaneAccess internals(*fixtureHolder->window);
    fixtureHolder->window->outputSitu();
    // A QPointer turns null if the chart is destroyed, so the checks never use a dangling chart.
    QPointer<Painter2> chart = internals.landingPartChart();
    QVERIFY(chart);
    QVERIFY(QTest::qWaitForWindowExposed(chart->window()));
    const QString path = target->filePath(QStringLiteral("landing.pdf"));
    // Set up by hand because saveVelocityFigure() always uses the menu of the velocity chart. The
    // chart here belongs to a window of its own, which also owns the menu.
    driver = std::make_unique<FigureDriver>(
        [](FigureDialog &dialog) {
            child<QComboBox>(dialog, "languageCombo")->setCurrentIndex(1);
            chooseFormat(dialog, FigureFormat::Pdf);
        },
        path);
    const QStringList entries =
        menuEntries(*chart, chart, QStringLiteral("論文用の図として保存..."));
    QCOMPARE(entries, QStringList({"", "画像として保存...", "画像をコピー", "",
                                   "論文用の図として保存...", "", "レシピとして保存..."}));
    QCOMPARE(driver->messages, QStringList());
    const QString text = flattened(run(QStringLiteral("pdftotext"), {path, QStringLiteral("-")}));
    QVERIFY2(text.contains(QStringLiteral("Landing body part")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Count")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("12")), qPrintable(text));
}

void tst_FigureDialog::figureFilesNameTheirSource_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("name");
    QTest::newRow("png") << int(FigureFormat::Png300) << "figure.png";
    QTest::newRow("pdf") << int(FigureFormat::Pdf) << "figure.pdf";
#ifdef KORVANE_HAS_SVG
    // Added only where Qt SVG is built in, since the dialog offers no SVG figure otherwise.
    QTest::newRow("svg") << int(FigureFormat::Svg) << "figure.svg";
#endif
}

void tst_FigureDialog::figureFilesNameTheirSource()
{
    QFETCH(int, format);
    QFETCH(QString, name);
    const KorvaneAccess internals(*fixtureHolder->window);
    // The search leaves a condition behind that the saved file has to repeat as "月齢 6～12".
    internals.ageMinEdit()->setText(QStringLiteral("6"));
    internals.ageMaxEdit()->setText(QStringLiteral("12"));
    QVERIFY(internals.search());
    FigureDriver *seen = nullptr;
    const QString path = saveVelocityFigure(
        [format](FigureDialog &dialog) { chooseFormat(dialog, FigureFormat(format)); }, name,
        &seen);
    QCOMPARE(seen->messages, QStringList());
    // Size and hash are worked out here from the database file itself, so the text in the figure
    // must describe the very file the window has open.
    const QString database =
        QStringLiteral("Korvane.db, %1 バイト, SHA-256 %2")
            .arg(QFileInfo(fixtureHolder->folder.filePath("Korvane.db")).size())
            .arg(QString::fromLatin1(
                QCryptographicHash::hash(fileBytes(fixtureHolder->folder.filePath("Korvane.db")),
                                         QCryptographicHash::Sha256)
                    .toHex()));
    const QString conditions = QStringLiteral("検索条件: 月齢 6～12");
    QString carried;
    switch (FigureFormat(format)) {
    case FigureFormat::Pdf:
#ifdef Q_OS_WIN
        QSKIP("pdfinfo, a Linux program, reads the PDF in the Linux tests");
#endif
        // pdfinfo is told to print UTF-8, the encoding in which run() reads its output; the
        // expected text is partly Japanese.
        carried =
            run(QStringLiteral("pdfinfo"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path});
        break;
    case FigureFormat::Svg:
        carried = QString::fromUtf8(fileBytes(path));
        break;
    default: {
        const QImage image(path);
        // PNG keeps the two parts as separate texts. They are joined by a line break so that one
        // check serves all formats.
        carried = image.text(QStringLiteral("Source")) + u'\n' +
                  image.text(QStringLiteral("Description"));
        break;
    }
    }
    // The two lines must follow each other directly, the database first and then the search
    // conditions.
    QVERIFY2(carried.contains(database + u'\n' + conditions), qPrintable(carried));
}

QTEST_MAIN(tst_FigureDialog)
#include "tst_figuredialog.moc"
