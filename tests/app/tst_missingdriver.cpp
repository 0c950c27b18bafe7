#include "app/korvane.h"
#include "app/startup.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

// Without the SQLite driver plug-in beside the program, start-up warns and ends.
class tst_MissingDriver : public QObject
{
    Q_OBJECT

private slots:
    void warnsWhenTheDriverIsMissing();
};

void tst_MissingDriver::warnsWhenTheDriverIsMissing()
{
    QTemporaryDir pluginFolder;
    QTemporaryDir workFolder;
    QCoreApplication::setLibraryPaths({pluginFolder.path()});
    QVERIFY(!QSqlDatabase::drivers().contains("QSQLITE"));
    QVERIFY(QDir::setCurrent(workFolder.path()));
    QFile database("Korvane.db");
    QVERIFY(database.open(QIODevice::WriteOnly));
    database.close();

    QString title;
    QTimer::singleShot(0, [&title] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            title = box->windowTitle();
            box->accept();
        }
    });
    Korvane window;
    QCOMPARE(title, QStringLiteral("Warning!"));
    QVERIFY(!showMainWindow(window));
}

QTEST_MAIN(tst_MissingDriver)
#include "tst_missingdriver.moc"
