/*
 * Drives a Korvane window on a small database of four records and checks how its search
 * conditions, graph settings and choices answer the Return key, the Tab key and the mouse wheel.
 * Qt Test calls initTestCase first, which writes the database into a temporary folder and makes
 * that the working folder before a window is built. Each test function then builds its own window,
 * so text typed in one does not reach the next. Results are judged from outside, by the row count
 * of the table's model and by chart pictures compared before and after an action, with a
 * KorvaneAccess wait between a key press or click and its check.
 */
#include "app/korvane.h"
#include "fixturedatabase.h"
#include "korvaneaccess.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpontaneKeyEvent>
#include <QTableView>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QtTest>
#include <memory>

namespace {

// The search conditions group of the window.
QGroupBox *searchGroup(const QWidget &window)
{
    // Found by the exact title on screen, with nullptr when no group bears it. The tests use the
    // result directly, so a change of the title in the window has to be made here too.
    for (QGroupBox *group : window.findChildren<QGroupBox *>()) {
        if (group->title() == QStringLiteral("検索条件"))
            return group;
    }
    return nullptr;
}

// Pictures of the three distribution charts.
QList<QImage> chartPictures(const QWidget &window)
{
    QList<QImage> pictures;
    for (QWidget *widget : window.findChildren<QWidget *>()) {
        // The class name comes from the meta-object and must match exactly, so a subclass with its
        // own Q_OBJECT would be passed over. grab() renders a widget even if its window was never
        // shown, which the two Return tests rely on.
        if (QLatin1String(widget->metaObject()->className()) == QLatin1String("Painter"))
            pictures.append(widget->grab().toImage());
    }
    return pictures;
}

// One notch of the mouse wheel over the middle of a widget, as the window system delivers it.
void turnWheel(QWidget *widget, int angle)
{
    const QPointF centre = QRectF(widget->rect()).center();
    // The angle is in eighths of a degree: 120 is one notch of 15 degrees, and a negative value
    // turns the wheel towards the user, which scrolls down. The pixel delta stays empty, as with
    // an ordinary wheel.
    QWheelEvent event(centre, widget->mapToGlobal(centre), QPoint(), QPoint(0, angle), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // Sent through notify() itself, since sendEvent() would mark it as not spontaneous.
    QSpontaneKeyEvent::setSpontaneous(&event);
    // notify() also offers the event to the parents when the widget ignores it. That is how a turn
    // over a combo box can reach the scroll area around it.
    qApp->notify(widget, &event);
}

} // namespace

class tst_ConditionPanel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void returnSearchesLikeTheButton_data();
    void returnSearchesLikeTheButton();
    void returnInGraphSettingsRedraws_data();
    void returnInGraphSettingsRedraws();
    void tabFollowsTheLayout();
    void wheelScrollsThePanelPastUnfocusedChoices();
    void wheelChangesTheFocusedChoice();

private:
    // Lives as long as the test object, so the database stays in place for all tests and is
    // removed at the end.
    QTemporaryDir dir;
};

void tst_ConditionPanel::initTestCase()
{
    QVERIFY(dir.isValid());
    QVERIFY(QDir::setCurrent(dir.path()));
    QList<FallRecord> records(4);
    // The values rise in even steps: ages 12, 24, 36 and 48 months, heights 80 to 110, weights 10
    // to 16. A bound set between two steps therefore splits the records in a known way, and the
    // spread of velocities, accelerations and angles makes the charts depend on which records are
    // listed.
    for (int i = 0; i < records.size(); ++i) {
        records[i].fallId = i + 1;
        records[i].ageInMonths = 12 * (i + 1);
        records[i].height = 80.0 + 10 * i;
        records[i].weight = 10.0 + 2 * i;
        records[i].verticalVelocity = -0.5 - 0.7 * i;
        records[i].resultantVelocity = 0.8 + 0.9 * i;
        records[i].verticalAcceleration = -40.0 - 60 * i;
        records[i].resultantAcceleration = 50.0 + 70 * i;
        records[i].bodyAxisAngle = 20.0 + 40 * i;
        records[i].headAngle = 30.0 + 35 * i;
    }
    QVERIFY(writeFallDatabase("Korvane.db", records));
}

void tst_ConditionPanel::returnSearchesLikeTheButton_data()
{
    QTest::addColumn<int>("field"); // age, height and weight, lower bound first
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("rows");
    // Ages are compared in months: from 30 keeps 36 and 48, up to 30 keeps 12 and 24. Likewise a
    // height up to 85 keeps only 80, and a weight from 13 keeps 14 and 16. No bound equals a
    // record's value, so these rows do not settle whether bounds are inclusive.
    QTest::newRow("age from") << 0 << "30" << 2;
    QTest::newRow("age to") << 1 << "30" << 2;
    QTest::newRow("height from") << 2 << "95" << 2;
    QTest::newRow("height to") << 3 << "85" << 1;
    QTest::newRow("weight from") << 4 << "13" << 2;
    QTest::newRow("weight to") << 5 << "11" << 1;
}

void tst_ConditionPanel::returnSearchesLikeTheButton()
{
    QFETCH(int, field);
    QFETCH(QString, text);
    QFETCH(int, rows);

    Korvane window;
    // The field numbers of the data rows index this list, so they depend on the order in which
    // findChildren returns the edits. The count check stops the test if an edit is added or
    // removed, but would not notice two that changed places.
    const QList<QLineEdit *> fields = searchGroup(window)->findChildren<QLineEdit *>();
    QCOMPARE(fields.size(), 6);
    // The model is fetched once and read after both searches, so a search has to refill this model
    // rather than give the table a new one.
    const QAbstractItemModel *table = window.findChild<QTableView *>()->model();
    QCOMPARE(table->rowCount(), 4);
    const QList<QImage> allRecords = chartPictures(window);

    fields[field]->setText(text);
    QTest::keyClick(fields[field], Qt::Key_Return);
    QVERIFY(KorvaneAccess(window).waitForSearch());
    QCOMPARE(table->rowCount(), rows);
    // The charts were redrawn after the table was refilled, as by the search button.
    const QList<QImage> afterReturn = chartPictures(window);
    QCOMPARE(afterReturn.size(), 3);
    QVERIFY(afterReturn != allRecords);
    // The condition is still in its field, so the button has to repeat the same search and leave
    // the rows and chart pictures exactly as Return did.
    for (QPushButton *button : window.findChildren<QPushButton *>()) {
        if (button->text() == QStringLiteral("検索開始"))
            button->click();
    }
    QVERIFY(KorvaneAccess(window).waitForSearch());
    QCOMPARE(table->rowCount(), rows);
    QVERIFY(chartPictures(window) == afterReturn);
}

void tst_ConditionPanel::returnInGraphSettingsRedraws_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    // Each text has to differ enough from the window's starting value to alter at least one chart,
    // or the comparison after Return fails.
    QTest::newRow("velocity bin width") << "velocityStepEdit"
                                        << "0.5";
    QTest::newRow("velocity percentile") << "velocityPercentileEdit"
                                         << "40";
    QTest::newRow("acceleration bin width") << "accelerationStepEdit"
                                            << "30";
    QTest::newRow("acceleration percentile") << "accelerationPercentileEdit"
                                             << "40";
    QTest::newRow("angle bin width") << "angleStepEdit"
                                     << "25";
    QTest::newRow("angle percentile") << "anglePercentileEdit"
                                      << "40";
}

void tst_ConditionPanel::returnInGraphSettingsRedraws()
{
    QFETCH(QString, field);
    QFETCH(QString, text);

    Korvane window;
    auto *edit = window.findChild<QLineEdit *>(field);
    QVERIFY(edit);
    const QList<QImage> before = chartPictures(window);
    edit->setText(text);
    // setText() emits neither returnPressed nor editingFinished. Equal pictures here show that a
    // changed setting waits for Return, so the difference found later comes from the key.
    QVERIFY(chartPictures(window) == before);
    QTest::keyClick(edit, Qt::Key_Return);
    QVERIFY(KorvaneAccess(window).waitForRedraw());
    const QList<QImage> afterReturn = chartPictures(window);
    QCOMPARE(afterReturn.size(), 3);
    QVERIFY(afterReturn != before);
    // The same charts as the redraw button draws.
    QVERIFY(KorvaneAccess(window).redraw());
    QVERIFY(chartPictures(window) == afterReturn);
}

void tst_ConditionPanel::tabFollowsTheLayout()
{
    Korvane window;
    window.show();
    window.activateWindow();
    // A widget reports focus only while its window is active, so being exposed would not be enough
    // here.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto *first = window.findChild<QLineEdit *>("ageMinEdit");
    QVERIFY(first);
    first->setFocus();
    QTRY_VERIFY(first->hasFocus());

    // Tab moves between the cells inside the table, so the path is followed up to the table and
    // again from the first chart on, round to the start.
    const auto tabPath = [](QWidget *from, QWidget *to) {
        QStringList visited{from->objectName()};
        // The limit ends the walk if Tab never reaches the target, and the comparison then shows
        // the path taken. The longest expected path has 26 names, that is 25 Tabs, well below 40.
        for (int step = 0; step < 40 && QApplication::focusWidget() != to; ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited.append(QApplication::focusWidget()->objectName());
        }
        return visited;
    };
    // The axis boxes are skipped while disabled (the cumulative state).
    QCOMPARE(tabPath(first, window.findChild<QTableView *>()),
             QStringList({"ageMinEdit",
                          "ageMaxEdit",
                          "heightMinEdit",
                          "heightMaxEdit",
                          "weightMinEdit",
                          "weightMaxEdit",
                          "sexCombo",
                          "handCombo",
                          "footCombo",
                          "landingPartCombo",
                          "precedingActionCombo",
                          "causeCombo",
                          "searchButton",
                          "cumulativeCheck",
                          "histogramCheck",
                          "velocityStepEdit",
                          "velocityPercentileEdit",
                          "accelerationStepEdit",
                          "accelerationPercentileEdit",
                          "angleStepEdit",
                          "anglePercentileEdit",
                          "redrawButton",
                          "tableOutputButton",
                          "situationButton",
                          "openDatabaseButton",
                          "tableWidget"}));
    auto *charts = window.findChild<QScrollArea *>("velocityChartArea");
    QVERIFY(charts);
    charts->setFocus();
    QTRY_VERIFY(charts->hasFocus());
    // Three Tabs: through the other two chart areas and then back to the first field, which closes
    // the ring.
    QCOMPARE(tabPath(charts, first), QStringList({"velocityChartArea", "accelerationChartArea",
                                                  "angleChartArea", "ageMinEdit"}));
}

void tst_ConditionPanel::wheelScrollsThePanelPastUnfocusedChoices()
{
    Korvane window;
    // Small enough that the panel does not fit and its scroll bar has a range; the check on
    // maximum() below confirms it.
    window.resize(900, 500);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QWidget *panel = searchGroup(window)->parentWidget();
    // A QScrollArea places its widget inside a viewport, so the area is two parents above the
    // panel.
    auto *area = qobject_cast<QScrollArea *>(panel->parentWidget()->parentWidget());
    QVERIFY(area);
    QScrollBar *scrollBar = area->verticalScrollBar();
    QVERIFY(scrollBar->maximum() > 0);
    QCOMPARE(scrollBar->value(), 0);

    const QList<QComboBox *> choices = searchGroup(window)->findChildren<QComboBox *>();
    QCOMPARE(choices.size(), 6);
    for (QComboBox *choice : choices) {
        QCOMPARE(choice->currentIndex(), 0);
        const int before = scrollBar->value();
        // Every box is at its first entry, so a downward notch that it accepted would show as
        // index 1.
        turnWheel(choice, -120);
        QCOMPARE(choice->currentIndex(), 0);
        // A combo box can take focus from a wheel turn through its focus policy. It would then
        // react to the next notch, so this has to hold after each turn.
        QVERIFY(!choice->hasFocus());
        // Each notch has to move the panel further until the end of its range; from there the
        // value can only stay.
        QVERIFY(scrollBar->value() > before || scrollBar->value() == scrollBar->maximum());
    }
    QVERIFY(scrollBar->value() > 0);
}

void tst_ConditionPanel::wheelChangesTheFocusedChoice()
{
    Korvane window;
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // The first combo box found is taken as the one for sex, and the text of its second entry
    // confirms that before the wheel is turned.
    auto *sex = searchGroup(window)->findChild<QComboBox *>();
    QCOMPARE(sex->itemText(1), QStringLiteral("男"));
    sex->setFocus();
    QTRY_VERIFY(sex->hasFocus());
    // The same notch as in the scrolling test, but with focus it moves the choice one entry on,
    // from 0 to 1.
    turnWheel(sex, -120);
    QCOMPARE(sex->currentIndex(), 1);
}

QTEST_MAIN(tst_ConditionPanel)
#include "tst_conditionpanel.moc"
