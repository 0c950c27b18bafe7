/*
 * Builds the database a test window runs on, and converts and reads the files that exports leave
 * behind. WindowFixture::open() rewrites the database, makes its folder the working directory and
 * then constructs the window, in that order. The text helpers pass between "\n" lines and bytes in
 * the system encoding.
 */
#include "exportfixture.h"

#include "modaldriver.h"

#include <QDir>
#include <QFile>
#include <QStringConverter>
#include <QtTest>
#ifdef Q_OS_WIN
#include <windows.h>
#endif

QString createFixtureDatabase(const QString &folder, const QList<FallRecord> &records,
                              const QStringList &statements)
{
    const QString path = folder + QStringLiteral("/Korvane.db");
    if (!writeFallDatabase(path, records) || !runOnDatabase(path, statements))
        return QStringLiteral("fixture database %1 not written").arg(path);
    return {};
}

QString WindowFixture::open(const QList<FallRecord> &records, const QStringList &statements)
{
    // The old window goes first, so that it is not alive while its database file is written again.
    window.reset();
    QString error = createFixtureDatabase(folder.path(), records, statements);
    if (!error.isEmpty())
        return error;
    // The constructor below is given no path, so the folder has to be current by then. The change
    // is process-wide and is not undone here.
    QDir::setCurrent(folder.path());
    window = std::make_unique<Korvane>();
    return window->isDatabaseOpen() ? QString() : QStringLiteral("database not opened");
}

QByteArray systemFileBytes(QString text)
{
#ifdef Q_OS_WIN
    // "a\nb" becomes "a\r\nb". Text that already holds "\r\n" would end up with "\r\r\n", so
    // callers pass plain "\n".
    text.replace(u'\n', QStringLiteral("\r\n"));
#endif
    QStringEncoder encoder(QStringConverter::System);
    return encoder.encode(text);
}

QString systemFileText(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringConverter::System);
    QString text = decoder.decode(bytes);
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QStringEncoder shiftJisEncoder()
{
#ifdef Q_OS_WIN
    return GetACP() == 932 ? QStringEncoder(QStringConverter::System) : QStringEncoder();
#else
    return QStringEncoder("Shift_JIS");
#endif
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // WriteOnly empties an existing file; a write shorter than bytes counts as a failure.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

void verifyUnwritableCsvTargetIsReported(const std::function<void()> &runExport)
{
    QTemporaryDir target;
    const QString blocker = target.filePath(QStringLiteral("blocker"));
    QVERIFY(writeFile(blocker, "kept"));
    // Must exist before runExport(), whose modal dialogs block until the driver's timer answers
    // them.
    ModalDriver driver({blocker + QStringLiteral("/export.csv")});
    runExport();
    QCOMPARE(driver.messages(), QStringList{QStringLiteral("エラー|CSVファイルを作成できません")});
    // The check above returns from the function when it fails, so the list has an entry by the
    // time last() is called.
    QVERIFY(!driver.seen().last().progressDialogExists);
    QCOMPARE(fileBytes(blocker), QByteArray("kept"));
    QCOMPARE(QDir(target.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{"blocker"});
}
