/*
 * Checks fileSha256 and FileDigest on files written to a temporary folder. A direct read is
 * compared with QCryptographicHash over the same bytes and, on Unix, with the sha256sum program.
 * The kept digest is tested by rewriting one file and setting its modification time by hand, so
 * that content, time and size change separately. Contents come from a seeded generator, so a
 * failing case repeats with the same bytes.
 */
#include "records/filedigest.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <random>

namespace {

QByteArray randomBytes(qsizetype size, unsigned seed)
{
    std::mt19937 random(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char &byte : bytes)
        byte = char(random() & 0xFF);
    return bytes;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // WriteOnly truncates, so a rewrite leaves exactly the new bytes. The destructor closes the
    // file, which flushes it before the caller reads it or sets its time.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

bool setModified(const QString &path, const QDateTime &time)
{
    QFile file(path);
    // ReadWrite keeps the content; opening with WriteOnly here would empty the file.
    return file.open(QIODevice::ReadWrite) &&
           file.setFileTime(time, QFileDevice::FileModificationTime);
}

QDateTime modifiedOf(const QString &path)
{
    return QFileInfo(path).lastModified();
}

QByteArray hex(const std::optional<QByteArray> &digest)
{
    // The placeholder is not hex, so an absent digest fails a comparison and shows up readably in
    // the message.
    return digest ? digest->toHex() : QByteArray("<none>");
}

} // namespace

class tst_FileDigest : public QObject
{
    Q_OBJECT

private slots:
    void digestIsTheFilesSha256_data();
    void digestIsTheFilesSha256();
    void stoppedReadGivesNoDigest();
    void digestIsKeptWhileTheFileStaysAndRedoneWhenItChanged();
    void missingFileHasNoDigest();
};

void tst_FileDigest::digestIsTheFilesSha256_data()
{
    QTest::addColumn<qsizetype>("size");
    // 4 << 20 is 4194304 bytes; the rows lie just below, at and above it, and the last is 8388608
    // + 4093 = 8392701.
    constexpr qsizetype block = qsizetype(4) << 20;
    QTest::newRow("empty") << qsizetype(0);
    QTest::newRow("one byte") << qsizetype(1);
    QTest::newRow("a byte short of a block") << block - 1;
    QTest::newRow("one block") << block;
    QTest::newRow("a byte over a block") << block + 1;
    QTest::newRow("two blocks and some") << 2 * block + 4093;
}

void tst_FileDigest::digestIsTheFilesSha256()
{
    QFETCH(qsizetype, size);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Korvane.db"));
    const QByteArray bytes = randomBytes(size, unsigned(size));
    QVERIFY(writeFile(path, bytes));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const std::atomic<bool> stop{false};
    const QByteArray digest = hex(fileSha256(file, stop));
    QCOMPARE(digest, QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
#ifdef Q_OS_UNIX
    QProcess sha256sum;
    sha256sum.start(QStringLiteral("sha256sum"), {path});
    // This also fails when the program cannot be started, so the test needs sha256sum on Unix.
    QVERIFY(sha256sum.waitForFinished(60000));
    QCOMPARE(sha256sum.exitCode(), 0);
    // A SHA-256 digest is 32 bytes, so 64 hex digits; the file name follows them.
    QCOMPARE(digest, sha256sum.readAllStandardOutput().left(64));
#endif
}

void tst_FileDigest::stoppedReadGivesNoDigest()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Korvane.db"));
    QVERIFY(writeFile(path, randomBytes(1000, 1)));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const std::atomic<bool> stop{true};
    QVERIFY(!fileSha256(file, stop));
}

void tst_FileDigest::digestIsKeptWhileTheFileStaysAndRedoneWhenItChanged()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Korvane.db"));
    const QByteArray first = randomBytes(5000, 1);
    const QByteArray second = randomBytes(5000, 2);
    const QByteArray longer = randomBytes(6000, 3);
    const auto sha = [](const QByteArray &bytes) {
        return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
    };
    QVERIFY(writeFile(path, first));
    const QDateTime written = modifiedOf(path);
    FileDigest digest(path);
    FileDigest::Result result = digest.current();
    QCOMPARE(hex(result.sha256), sha(first));
    QCOMPARE(result.stamp.size, qint64(5000));

    // The same size and time: the stamp says unchanged, so the digest is not read again.
    QVERIFY(writeFile(path, second));
    // Writing moved the modification time, so it is put back before current() looks at the file.
    QVERIFY(setModified(path, written));
    QCOMPARE(hex(digest.current().sha256), sha(first));

    // A new time: read again.
    QVERIFY(setModified(path, written.addSecs(5)));
    QCOMPARE(hex(digest.current().sha256), sha(second));

    // A new size at the former time.
    QVERIFY(writeFile(path, longer));
    // The time equals that of the previous read, so only the size, 5000 against 6000, reveals the
    // change.
    QVERIFY(setModified(path, written.addSecs(5)));
    result = digest.current();
    QCOMPARE(hex(result.sha256), sha(longer));
    QCOMPARE(result.stamp.size, qint64(6000));
}

void tst_FileDigest::missingFileHasNoDigest()
{
    QTemporaryDir folder;
    FileDigest digest(folder.filePath(QStringLiteral("gone.db")));
    const FileDigest::Result result = digest.current();
    QVERIFY(!result.sha256);
    // An empty file has size 0, so -1 keeps a missing one distinct.
    QCOMPARE(result.stamp.size, qint64(-1));
}

QTEST_GUILESS_MAIN(tst_FileDigest)
#include "tst_filedigest.moc"
