// A probe preloaded into the unmodified korvane program (LD_PRELOAD) for tests and screenshots.
// With KORVANE_PROBE_OUTPUT set to a folder it waits for the main window, writes report.txt
// (window title, listed rows, working folder, the window icon's size at 64 pixels or "none", Qt's
// own text of the Yes button), then, unless KORVANE_PROBE_REPORT_ONLY is set, saves pictures of the
// window, of the velocity histogram and of the situation window (with KORVANE_PROBE_COMPARISON set,
// then of the velocity chart comparing two listings and of its statistics window, and of the
// groups and scatter windows of every listed record and the first fall's recordings window, on the
// demo database), then closes every window so that the program ends. A message box shown instead of
// the window is written to the report with its icon and accepted. A file dialog is written to the
// report (its title, folder and icon) and answered with the path in KORVANE_PROBE_ANSWER, typed as
// a user would, or cancelled when that is empty.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPixmap>
#include <QRect>
#include <QTableView>
#include <QTimer>
#include <QWindow>
#include <functional>

namespace {

constexpr int pollInterval = 50;

// How long a new window must keep its geometry before it is pictured, so that a window
// manager has finished placing and sizing it: KORVANE_PROBE_QUIET milliseconds, default 300.
int quietTime()
{
    bool ok = false;
    const int time = qEnvironmentVariableIntValue("KORVANE_PROBE_QUIET", &ok);
    return ok ? time : 300;
}

QString outputFolder()
{
    return qEnvironmentVariable("KORVANE_PROBE_OUTPUT");
}

// Adds the lines to the report, after those of the dialogs answered before.
void writeReport(const QStringList &lines)
{
    QFile file(QDir(outputFolder()).filePath(QStringLiteral("report.txt")));
    if (file.open(QIODevice::WriteOnly | QIODevice::Append))
        file.write(lines.join(QLatin1Char('\n')).toUtf8() + '\n');
}

// Pictures the widget; a text cursor in it shows steadily, as it does half of the time, so that
// the same window gives the same picture.
void savePicture(QWidget *widget, const QString &name)
{
    QApplication::setCursorFlashTime(0);
    widget->grab().save(QDir(outputFolder()).filePath(name));
}

QWidget *visibleTopLevel(const std::function<bool(QWidget *)> &matches)
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->windowHandle() && widget->windowHandle()->isExposed() &&
            matches(widget))
            return widget;
    }
    return nullptr;
}

QWidget *mainWindow()
{
    return visibleTopLevel(
        [](QWidget *widget) { return widget->objectName() == QLatin1String("KorvaneClass"); });
}

// Clicks the button of the main window that shows the text, as a user would.
void clickButton(QWidget *window, const QString &text)
{
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        if (button->text() == text) {
            button->click();
            return;
        }
    }
}

// Calls `then` with the widget once its geometry has kept still for the quiet time.
void whenSettled(QWidget *widget, const std::function<void(QWidget *)> &then, QRect geometry,
                 int stillFor)
{
    if (widget->geometry() != geometry)
        stillFor = 0;
    if (stillFor >= quietTime()) {
        then(widget);
        return;
    }
    QTimer::singleShot(pollInterval, widget, [widget, then, stillFor] {
        whenSettled(widget, then, widget->geometry(), stillFor + pollInterval);
    });
}

// Calls `then` with the widget once `find` returns one and it has settled.
void whenFound(const std::function<QWidget *()> &find, const std::function<void(QWidget *)> &then)
{
    if (QWidget *widget = find()) {
        whenSettled(widget, then, widget->geometry(), 0);
        return;
    }
    QTimer::singleShot(pollInterval, qApp, [find, then] { whenFound(find, then); });
}

// Chooses the entry of the menu that a right-click on the chart area opens, as a user would.
void chooseChartMenuEntry(QWidget *area, const QString &entry)
{
    QTimer::singleShot(0, qApp, [entry] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        menu->close();
        for (QAction *action : menu->actions()) {
            if (action->text() == entry) {
                action->trigger();
                return;
            }
        }
    });
    QMetaObject::invokeMethod(area, "customContextMenuRequested", Q_ARG(QPoint, QPoint(100, 100)));
}

void search(QWidget *window, const QString &ageMin, const QString &ageMax)
{
    for (const auto &[name, text] :
         {std::pair{"ageMinEdit", ageMin}, std::pair{"ageMaxEdit", ageMax}})
        if (auto *edit = window->findChild<QLineEdit *>(QLatin1String(name)))
            edit->setText(text);
    clickButton(window, QStringLiteral("検索開始"));
}

// The figure for print of the chart whose area is given, in Japanese and in English as its
// dialog previews it, and the dialog; then `then`.
void pictureFigures(QWidget *area, const std::function<void()> &then)
{
    // Looked for first: the modal dialog holds the menu's call until it closes.
    whenFound(
        [] {
            return visibleTopLevel([](QWidget *widget) {
                return widget->windowTitle() == QStringLiteral("論文用の図として保存");
            });
        },
        [then](QWidget *dialog) {
            auto *language = dialog->findChild<QComboBox *>(QStringLiteral("languageCombo"));
            auto *preview = dialog->findChild<QLabel *>(QStringLiteral("previewLabel"));
            if (language && preview) {
                savePicture(dialog, QStringLiteral("figure-dialog.png"));
                language->setCurrentIndex(0);
                preview->pixmap().save(QDir(outputFolder()).filePath("figure-ja.png"));
                language->setCurrentIndex(1);
                preview->pixmap().save(QDir(outputFolder()).filePath("figure-en.png"));
            }
            QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
            QTimer::singleShot(pollInterval, qApp, then);
        });
    chooseChartMenuEntry(area, QStringLiteral("論文用の図として保存..."));
}

// The top-level window of that title whose tables are worked out: none of its labels says it
// is still working.
QWidget *settledWindow(const QString &title)
{
    return visibleTopLevel([title](QWidget *widget) {
        if (widget->windowTitle() != title)
            return false;
        for (const QLabel *label : widget->findChildren<QLabel *>())
            if (label->isVisible() && label->text().endsWith(QStringLiteral("計算しています...")))
                return false;
        return true;
    });
}

// Calls `then` once the result table lists another number of rows than listed.
void whenRelisted(QWidget *window, int listed, const std::function<void()> &then)
{
    const auto *table = window->findChild<QTableView *>();
    if (!table || table->model()->rowCount() != listed) {
        then();
        return;
    }
    QTimer::singleShot(pollInterval, window,
                       [window, listed, then] { whenRelisted(window, listed, then); });
}

// The recordings window of the first listed fall, opened by a double-click on its row; then the
// program ends.
void pictureRecordings(QWidget *window)
{
    auto *table = window->findChild<QTableView *>();
    if (!table || table->model()->rowCount() == 0) {
        QApplication::closeAllWindows();
        return;
    }
    whenFound(
        [] {
            return visibleTopLevel([](QWidget *widget) {
                return widget->windowTitle().startsWith(QStringLiteral("転倒の記録 - "));
            });
        },
        [](QWidget *recordings) {
            savePicture(recordings, QStringLiteral("recordings-window.png"));
            QApplication::closeAllWindows();
        });
    const QModelIndex first = table->model()->index(0, 0);
    table->setCurrentIndex(first);
    emit table->doubleClicked(first);
}

// The groups window of every listed record by the age bands, then the scatter window, then the
// recordings window.
void pictureRelations(QWidget *area)
{
    const QString groups = QStringLiteral("グループ比較");
    whenFound([groups] { return settledWindow(groups); },
              [area, groups](QWidget *opened) {
                  if (auto *grouping = opened->findChild<QComboBox *>())
                      grouping->setCurrentText(QStringLiteral("月齢"));
                  whenFound([groups] { return settledWindow(groups); },
                            [area](QWidget *grouped) {
                                savePicture(grouped, QStringLiteral("groups-window.png"));
                                grouped->close();
                                const QString scatter = QStringLiteral("散布図");
                                whenFound([scatter] { return settledWindow(scatter); },
                                          [area](QWidget *plotted) {
                                              savePicture(plotted,
                                                          QStringLiteral("scatter-window.png"));
                                              plotted->close();
                                              pictureRecordings(area->window());
                                          });
                                chooseChartMenuEntry(area, QStringLiteral("散布図を表示..."));
                            });
              });
    chooseChartMenuEntry(area, QStringLiteral("グループ別に比較..."));
}

// The cumulative velocities of the children from 48 months on, against those of the children up
// to 24 months pinned before, its figure for print and the statistics window of that chart.
void pictureComparison(QWidget *window)
{
    clickButton(window, QStringLiteral("累積相対度数分布"));
    QWidget *area = window->findChild<QWidget *>(QStringLiteral("velocityChartArea"));
    if (!area) {
        QApplication::closeAllWindows();
        return;
    }
    search(window, QString(), QStringLiteral("24"));
    chooseChartMenuEntry(area, QStringLiteral("比較用に固定"));
    search(window, QStringLiteral("48"), QString());
    for (QWidget *chart : area->findChildren<QWidget *>())
        if (QLatin1String(chart->metaObject()->className()) == QLatin1String("Painter"))
            savePicture(chart, QStringLiteral("comparison.png"));
    pictureFigures(area, [window, area] {
        chooseChartMenuEntry(area, QStringLiteral("統計量を表示"));
        whenFound(
            [] {
                return visibleTopLevel([](QWidget *widget) {
                    return widget->windowTitle().startsWith(QStringLiteral("統計量 - "));
                });
            },
            [window, area](QWidget *statistics) {
                savePicture(statistics, QStringLiteral("statistics-window.png"));
                statistics->close();
                const auto *table = window->findChild<QTableView *>();
                const int listed = table ? table->model()->rowCount() : -1;
                search(window, QString(), QString());
                whenRelisted(window, listed, [area] { pictureRelations(area); });
            });
    });
}

void pictureSituationWindow(QWidget *window)
{
    clickButton(window, QStringLiteral("転倒状況確率分布を表示"));
    whenFound(
        [window] {
            return visibleTopLevel([window](QWidget *widget) { return widget != window; });
        },
        [window](QWidget *situation) {
            savePicture(situation, QStringLiteral("situation-window.png"));
            if (qEnvironmentVariableIsEmpty("KORVANE_PROBE_COMPARISON")) {
                QApplication::closeAllWindows();
                return;
            }
            situation->close();
            pictureComparison(window);
        });
}

// "icon 64x64", or "icon none", with the key given.
QString iconReport(const QWidget *window, const QString &key = QStringLiteral("icon"))
{
    const QPixmap icon = window->windowIcon().pixmap(64);
    return key + QLatin1Char(' ') +
           (icon.isNull() ? QStringLiteral("none")
                          : QStringLiteral("%1x%2").arg(icon.width()).arg(icon.height()));
}

void answerFileDialog(QFileDialog *dialog)
{
    writeReport({QStringLiteral("dialog ") + dialog->windowTitle() + QLatin1Char('|') +
                     dialog->directory().absolutePath(),
                 iconReport(dialog, QStringLiteral("dialog-icon"))});
    const QString answer = qEnvironmentVariable("KORVANE_PROBE_ANSWER");
    if (answer.isEmpty()) {
        dialog->reject();
        return;
    }
    if (auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
        edit->setText(answer);
    // QDialog::accept, public, reaches the dialog's own.
    static_cast<QDialog *>(dialog)->accept();
}

void probeMainWindow(QWidget *window)
{
    const auto *table = window->findChild<QTableView *>();
    writeReport(
        {QStringLiteral("title ") + window->windowTitle(),
         QStringLiteral("rows %1").arg(table ? table->model()->rowCount() : -1),
         QStringLiteral("folder ") + QDir::currentPath(), iconReport(window),
         QStringLiteral("yes-button ") + QCoreApplication::translate("QPlatformTheme", "&Yes")});
    if (!qEnvironmentVariableIsEmpty("KORVANE_PROBE_REPORT_ONLY")) {
        QApplication::closeAllWindows();
        return;
    }
    savePicture(window, QStringLiteral("main-window.png"));

    clickButton(window, QStringLiteral("ヒストグラム"));
    clickButton(window, QStringLiteral("再描画"));
    // The leftmost chart: the velocities.
    QWidget *velocityChart = nullptr;
    for (QWidget *chart : window->findChildren<QWidget *>()) {
        if (QLatin1String(chart->metaObject()->className()) == QLatin1String("Painter") &&
            (!velocityChart ||
             chart->mapTo(window, QPoint()).x() < velocityChart->mapTo(window, QPoint()).x()))
            velocityChart = chart;
    }
    if (velocityChart)
        savePicture(velocityChart, QStringLiteral("histogram.png"));
    pictureSituationWindow(window);
}

// Polls until the main window is up or a message box asks for an answer, answering the file
// dialogs on the way.
void poll()
{
    if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
        writeReport(
            {QStringLiteral("message ") + box->windowTitle() + QLatin1Char('|') + box->text(),
             iconReport(box, QStringLiteral("message-icon"))});
        box->accept();
        return;
    }
    if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        dialog && dialog->isVisible())
        answerFileDialog(dialog);
    if (mainWindow()) {
        whenFound(mainWindow, probeMainWindow);
        return;
    }
    QTimer::singleShot(pollInterval, qApp, poll);
}

// Runs for every application object; the program's first one only reads the command line and
// never runs an event loop, so the probe starts once a widget application is running.
void startProbe()
{
    if (outputFolder().isEmpty())
        return;
    QTimer::singleShot(0, QCoreApplication::instance(), [] {
        if (qobject_cast<QApplication *>(QCoreApplication::instance()))
            poll();
    });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startProbe)
