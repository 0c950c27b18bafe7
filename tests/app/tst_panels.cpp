/*
 * Builds the search panel and the graph settings panel on their own and checks how their line
 * edits are wired to their buttons and what state they open in. The Return test is driven by a
 * table of field names, and each row gets freshly built panels. The two other tests only read a
 * panel that has just been constructed without a parent.
 */
#include "app/graphsettingspanel.h"
#include "app/searchpanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>
#include <map>

// The main window's panels built alone, without a window or a database: what they open with and
// their own wiring.
class tst_Panels : public QObject
{
    Q_OBJECT

private slots:
    void returnClicksThePanelsButton_data();
    void returnClicksThePanelsButton();
    void graphSettingsOpenOnTheCumulativeKind();
    void situationCombosOpenUnspecified();
};

void tst_Panels::returnClicksThePanelsButton_data()
{
    QTest::addColumn<QString>("field");
    // Tells which button has to answer Return: true for the search button, false for the redraw
    // button.
    QTest::addColumn<bool>("search");
    for (const char *field : {"ageMinEdit", "ageMaxEdit", "heightMinEdit", "heightMaxEdit",
                              "weightMinEdit", "weightMaxEdit"})
        QTest::newRow(field) << QString::fromLatin1(field) << true;
    for (const char *field : {"velocityStepEdit", "velocityPercentileEdit", "accelerationStepEdit",
                              "accelerationPercentileEdit", "angleStepEdit", "anglePercentileEdit"})
        QTest::newRow(field) << QString::fromLatin1(field) << false;
}

void tst_Panels::returnClicksThePanelsButton()
{
    QFETCH(QString, field);
    QFETCH(bool, search);
    // Parent of both panels, which are therefore deleted with it at the end of each row.
    QWidget window;
    auto *searchPanel = new SearchPanel(&window);
    auto *graphSettings = new GraphSettingsPanel(&window);
    // The rows are made before there are any panels, so they carry names that are turned into
    // widgets here. A new row needs an entry here too, since at() throws for a name that is not in
    // the map.
    const std::map<QString, QLineEdit *> fields{
        {"ageMinEdit", searchPanel->ageMinEdit},
        {"ageMaxEdit", searchPanel->ageMaxEdit},
        {"heightMinEdit", searchPanel->heightMinEdit},
        {"heightMaxEdit", searchPanel->heightMaxEdit},
        {"weightMinEdit", searchPanel->weightMinEdit},
        {"weightMaxEdit", searchPanel->weightMaxEdit},
        {"velocityStepEdit", graphSettings->velocityStepEdit},
        {"velocityPercentileEdit", graphSettings->velocityPercentileEdit},
        {"accelerationStepEdit", graphSettings->accelerationStepEdit},
        {"accelerationPercentileEdit", graphSettings->accelerationPercentileEdit},
        {"angleStepEdit", graphSettings->angleStepEdit},
        {"anglePercentileEdit", graphSettings->anglePercentileEdit},
    };
    // Both spies have to be connected before the key is pressed, or the click would go uncounted.
    QSignalSpy searches(searchPanel->searchButton, &QPushButton::clicked);
    QSignalSpy redraws(graphSettings->redrawButton, &QPushButton::clicked);
    QTest::keyClick(fields.at(field), Qt::Key_Return);
    // For ageMinEdit the counts must be 1 and 0, for angleStepEdit 0 and 1. Checking both also
    // catches a Return that reaches the other panel's button.
    QCOMPARE(searches.count(), search ? 1 : 0);
    QCOMPARE(redraws.count(), search ? 0 : 1);
}

void tst_Panels::graphSettingsOpenOnTheCumulativeKind()
{
    GraphSettingsPanel panel(nullptr);
    QCOMPARE(panel.title(), QStringLiteral("グラフ表示設定"));
    QVERIFY(panel.cumulativeCheck->isChecked());
    QVERIFY(!panel.histogramCheck->isChecked());
    for (QCheckBox *axis : {panel.verticalOrBodyAxisCheck, panel.resultantOrHeadCheck}) {
        QVERIFY(!axis->isEnabled());
        QVERIFY(!axis->isChecked());
    }
    for (QLineEdit *step :
         {panel.velocityStepEdit, panel.accelerationStepEdit, panel.angleStepEdit})
        QCOMPARE(step->text(), QStringLiteral("0.1"));
    for (QLineEdit *percentile : {panel.velocityPercentileEdit, panel.accelerationPercentileEdit,
                                  panel.anglePercentileEdit})
        QCOMPARE(percentile->text(), QStringLiteral("95"));
}

void tst_Panels::situationCombosOpenUnspecified()
{
    SearchPanel panel(nullptr);
    QCOMPARE(panel.title(), QStringLiteral("検索条件"));
    for (QComboBox *combo :
         {panel.landingPartCombo, panel.precedingActionCombo, panel.causeCombo}) {
        // Without a database the unspecified entry is the only one.
        QCOMPARE(combo->count(), 1);
        QCOMPARE(combo->currentText(), QStringLiteral("指定なし"));
    }
    QCOMPARE(panel.listedCountLabel->objectName(), QStringLiteral("listedCountLabel"));
}

QTEST_MAIN(tst_Panels)
#include "tst_panels.moc"
