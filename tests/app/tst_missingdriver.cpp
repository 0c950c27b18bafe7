/*
 * Points Qt's plug-in search at an empty folder, so that no SQLite driver can be found, then
 * builds the window beside a file named as the database and checks the single warning that
 * results.
 */
#include "app/korvane.h"
#include "app/startup.h"
#include "modaldriver.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QTemporaryDir>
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
    // An empty file is enough. It keeps the warning for a missing database file, which has another
    // text, out of this test.
    QFile database("Korvane.db");
    QVERIFY(database.open(QIODevice::WriteOnly));
    database.close();

    // Made before the window, since the warning already comes up while the window is being
    // constructed.
    ModalDriver driver;
    Korvane window;
    QCOMPARE(driver.seen().size(), 1);
    QCOMPARE(driver.seen().first().kind, SeenDialog::Message);
    QCOMPARE(driver.seen().first().title, QStringLiteral("Warning!"));
    QCOMPARE(driver.messages(), QStringList{QStringLiteral(
                                    "Warning!|データベースのドライバ(QSQLITE)が見つかりません。\n"
                                    "ソフトウェアと同じフォルダのsqldriversに"
                                    "SQLiteのドライバを置いて下さい。")});
    QCOMPARE(driver.seen().first().buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QVERIFY(!showMainWindow(window));
}

QTEST_MAIN(tst_MissingDriver)
#include "tst_missingdriver.moc"
