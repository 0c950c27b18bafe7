/*
 * Tests how the recordings window and a fall's video drive each other: playback moves the cursor,
 * cursor keys seek the video, and a legend click changes which fall's video is loaded. One main
 * window over four falls is shared by the tests, and cleanup closes the recordings windows between
 * them. The falls differ in their video: two have a playable one, one has none and one has a file
 * that cannot be decoded. Tests that need real decoding skip themselves where it is unavailable,
 * after the checks that do without it.
 */
#include "app/korvane.h"
#include "app/startup.h"
#include "fixturedatabase.h"
#include "korvaneaccess.h"
#include "recordingfixture.h"
#include "recordings/recordingstrip.h"
#include "recordings/recordingswindow.h"
#include "recordingswindows.h"
#include "tablecells.h"
#include "testavi.h"
#include "video/fallvideopath.h"
#include "video/mediacontrol.h"
#include "videodecoding.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMediaPlayer>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <memory>

namespace {

// Samples lie 10 ms apart from time 0, so the last one, index 39, is at 0.39 s.
constexpr int lastSample = fixtureSamples - 1;
constexpr double sampleStep = 0.01;

// Clicks the legend entry of the fall in the head angle's strip.
void clickLegendEntry(RecordingsWindow &window, int fall)
{
    // The legend's entries get their rectangles during a replot; without it the click could land
    // on an outdated position.
    RecordingStrip &strip = *window.strips()[5];
    strip.replot();
    QTest::mouseClick(&strip, Qt::LeftButton, {}, strip.legend->item(fall)->outerRect().center());
}

} // namespace

class tst_RecordingsVideo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void playingMovesTheCursor();
    void cursorKeysSeekThePausedVideo_data();
    void cursorKeysSeekThePausedVideo();
    void withoutVideoTheRecordingPlays();
    void brokenVideoShowsTheMessage();
    void legendChoosesTheVideosFall();

private:
    RecordingsWindow *openRows(const QList<int> &rows);
    // The player of a window opened on the fall with a video, once it has loaded it.
    QMediaPlayer *loadedVideo(RecordingsWindow &window);

    // Declared before the window so that it is destroyed after it: the program lets go of the
    // database before the directory is deleted.
    QTemporaryDir dir;
    std::unique_ptr<Korvane> window;
};

void tst_RecordingsVideo::initTestCase()
{
    // The program's own plug-in set: only what the build put beside the executables.
    restrictPluginPathToExecutableFolder(*QCoreApplication::instance());
    QVERIFY(dir.isValid());
    const QString database = dir.filePath(QStringLiteral("Korvane.db"));
    QVERIFY(writeFallDatabase(database, {blankFallRecord(1, 1, 1), blankFallRecord(2, 2, 1),
                                         blankFallRecord(3, 3, 1), blankFallRecord(4, 4, 1)}));
    // The rows 0 to 3 of the table are the falls 1-1, 2-1, 3-1 and 4-1, all with the same
    // recordings.
    QStringList statements;
    for (int subject = 1; subject <= 4; ++subject)
        statements += recordingTables(subject, 1, 0);
    QVERIFY(runOnDatabase(database, statements));
    // Two seconds of video beside the recordings' 0.39 s; fall 2-1 has none, 3-1 a broken one.
    QList<QColor> frames;
    // Hues from 0 to 342 in steps of 18, so no two frames look the same.
    for (int i = 0; i < 20; ++i)
        frames.append(QColor::fromHsv(i * 18, 255, 255));
    QVERIFY(writeUncompressedAvi(dir.filePath(fallVideoPath(1, 1)), frames));
    QVERIFY(writeUncompressedAvi(dir.filePath(fallVideoPath(4, 1)), frames.mid(0, 10)));
    // QFile does not create missing folders, so the one for the broken video is made first.
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("Data/3/1"))));
    QFile garbage(dir.filePath(fallVideoPath(3, 1)));
    QVERIFY(garbage.open(QIODevice::WriteOnly));
    garbage.write("this is no video\n");
    garbage.close();

    // Korvane is given no path and finds its database through the current directory, which
    // therefore has to be set before it is constructed.
    QVERIFY(QDir::setCurrent(dir.path()));
    window = std::make_unique<Korvane>();
    QVERIFY(window->isDatabaseOpen());
    window->resize(1200, 800);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

void tst_RecordingsVideo::cleanup()
{
    closeRecordingsWindows(*window);
}

RecordingsWindow *tst_RecordingsVideo::openRows(const QList<int> &rows)
{
    return openRecordingsOfRows(*window, rows);
}

QMediaPlayer *tst_RecordingsVideo::loadedVideo(RecordingsWindow &shown)
{
    // Returns null when there is no visible video or it does not load in time, which the callers
    // check. A duration above 0 is taken as the sign that loading is done.
    if (!shown.video() || !shown.video()->isVisible())
        return nullptr;
    QMediaPlayer *player = shown.video()->mediaPlayer();
    if (!QTest::qWaitFor([&] { return player->duration() > 0; }, 10000))
        return nullptr;
    return player;
}

void tst_RecordingsVideo::playingMovesTheCursor()
{
    RecordingsWindow *shown = openRows({0});
    QVERIFY(shown);
    QVERIFY(shown->video());
    // Checked before the skip, so the choice of file is tested even where nothing can be decoded.
    QCOMPARE(shown->video()->mediaPlayer()->source(),
             QUrl::fromLocalFile(dir.filePath(fallVideoPath(1, 1))));
    if (videoDecodingUnavailable())
        QSKIP(videoDecodingSkipped);
    QMediaPlayer *player = loadedVideo(*shown);
    QVERIFY(player);
    QCOMPARE(shown->cursorTime(), 0.0);
    // At a quarter of the speed the 0.39 s of recording last about 1.56 s, long enough for several
    // position changes to arrive.
    shown->speedChoice()->setCurrentIndex(1);
    QCOMPARE(shown->speedChoice()->currentText(), QStringLiteral("0.25x"));

    // At each position the video reaches, the cursor is at the sample of that time.
    int followed = 0;
    QStringList astray;
    // Declared after the variables the lambda captures, so it is destroyed before them and takes
    // the connection with it. The player outlives this function and could otherwise call into dead
    // locals.
    QObject watch;
    connect(player, &QMediaPlayer::positionChanged, &watch, [&](qint64 position) {
        if (player->playbackState() != QMediaPlayer::PlayingState)
            return;
        ++followed;
        // At 127 ms the cursor belongs on 0.13 s, 0.003 s away and within half a sample. Beyond
        // 390 ms the video goes on but the cursor stays at 0.39 s.
        const double expected = std::min(position / 1000.0, lastSample * sampleStep);
        if (std::abs(shown->cursorTime() - expected) > sampleStep / 2 + 1e-9)
            astray.append(QStringLiteral("%1 ms: %2 s").arg(position).arg(shown->cursorTime()));
    });
    QTest::mouseClick(shown->playButton(), Qt::LeftButton);
    QCOMPARE(player->playbackState(), QMediaPlayer::PlayingState);
    QCOMPARE(player->playbackRate(), 0.25);
    QVERIFY(shown->isPlaying());
    QCOMPARE(shown->playButton()->text(), QStringLiteral("停止"));
    // Requires at least three followed positions, since an empty astray list would also result if
    // none had arrived.
    QTRY_VERIFY_WITH_TIMEOUT(followed >= 3 && shown->cursorTime() > 0.1, 20000);
    QVERIFY2(astray.isEmpty(), qPrintable(astray.join(QStringLiteral(", "))));

    // A key moves the playing video back to the cursor, which goes on following it.
    QTest::keyClick(shown, Qt::Key_Home);
    // Falling below 100 ms shows the seek, and rising past 150 ms afterwards shows that playback
    // went on from there.
    QTRY_VERIFY_WITH_TIMEOUT(player->position() < 100, 10000);
    QCOMPARE(player->playbackState(), QMediaPlayer::PlayingState);
    QTRY_VERIFY_WITH_TIMEOUT(player->position() > 150, 20000);
    QVERIFY2(astray.isEmpty(), qPrintable(astray.join(QStringLiteral(", "))));

    QTest::mouseClick(shown->playButton(), Qt::LeftButton);
    QCOMPARE(player->playbackState(), QMediaPlayer::PausedState);
    QVERIFY(!shown->isPlaying());
    QCOMPARE(shown->playButton()->text(), QStringLiteral("再生"));
}

void tst_RecordingsVideo::cursorKeysSeekThePausedVideo_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("sample");
    QTest::newRow("End") << QList<int>{Qt::Key_End} << lastSample;
    QTest::newRow("three Right") << QList<int>{Qt::Key_Right, Qt::Key_Right, Qt::Key_Right} << 3;
    // Page Down moves ten samples, so the cursor goes from 0 to 10 and Left brings it to 9, which
    // is 90 ms in the video.
    QTest::newRow("Page Down, Left") << QList<int>{Qt::Key_PageDown, Qt::Key_Left} << 9;
    QTest::newRow("End, Page Up, Home")
        << QList<int>{Qt::Key_End, Qt::Key_PageUp, Qt::Key_Home} << 0;
}

void tst_RecordingsVideo::cursorKeysSeekThePausedVideo()
{
    QFETCH(QList<int>, keys);
    QFETCH(int, sample);
    RecordingsWindow *shown = openRows({0});
    QVERIFY(shown);
    if (videoDecodingUnavailable())
        QSKIP(videoDecodingSkipped);
    QMediaPlayer *player = loadedVideo(*shown);
    QVERIFY(player);
    // Waits for the player after every key, so that a seek is finished before the next one is
    // asked for.
    for (int key : keys) {
        QTest::keyClick(shown, Qt::Key(key));
        // Recording time 0 is video time 0: each sample's time in milliseconds.
        QTRY_COMPARE_WITH_TIMEOUT(player->position(),
                                  qint64(std::llround(shown->cursorTime() * 1000)), 10000);
    }
    // Compares with the expected sample directly, independent of cursorTime: End gives 39 and so
    // 390 ms.
    QCOMPARE(player->position(), qint64(sample * 10));
    QVERIFY(player->playbackState() != QMediaPlayer::PlayingState);
    QVERIFY(!shown->isPlaying());
}

void tst_RecordingsVideo::withoutVideoTheRecordingPlays()
{
    RecordingsWindow *shown = openRows({1});
    QVERIFY(shown);
    QCOMPARE(shown->video(), nullptr);
    QCOMPARE(shown->findChild<MediaControl *>(), nullptr);
    QTest::mouseClick(shown->playButton(), Qt::LeftButton);
    QVERIFY(shown->isPlaying());
    // At normal speed the recording ends by itself after 0.39 s, well within the default waiting
    // time of QTRY_VERIFY.
    QTRY_VERIFY(!shown->isPlaying());
    QCOMPARE(shown->cursorTime(), lastSample * sampleStep);
}

void tst_RecordingsVideo::brokenVideoShowsTheMessage()
{
    RecordingsWindow *shown = openRows({2});
    QVERIFY(shown);
    QVERIFY(shown->video());
    const QLabel *message = shown->video()->findChild<QLabel *>();
    // The player reports a file it cannot decode only some time after loading starts, so the
    // message has to be waited for.
    QTRY_VERIFY_WITH_TIMEOUT(message->isVisible(), 10000);
    QVERIFY(message->text().contains(QStringLiteral("動画を再生できません")));
    QVERIFY(message->text().contains(fallVideoPath(3, 1)));
    // The rest works: "再生" plays the recording itself.
    QTest::mouseClick(shown->playButton(), Qt::LeftButton);
    QVERIFY(shown->isPlaying());
    QCOMPARE(shown->playButton()->text(), QStringLiteral("停止"));
    QTRY_VERIFY(!shown->isPlaying());
    QCOMPARE(shown->cursorTime(), lastSample * sampleStep);
    // The cursor reached the end without the player having run, so the window's own playback moved
    // it.
    QCOMPARE(shown->video()->mediaPlayer()->playbackState(), QMediaPlayer::StoppedState);
}

void tst_RecordingsVideo::legendChoosesTheVideosFall()
{
    // Falls are counted within the window: rows 0, 1 and 3 become falls 0, 1 and 2, so legend
    // entry 2 is fall 4-1.
    RecordingsWindow *shown = openRows({0, 1, 3});
    QVERIFY(shown);
    QVERIFY(QTest::qWaitForWindowExposed(shown));
    QVERIFY(shown->video());
    // The same pointer is used after both legend clicks: the player stays and only its source
    // changes.
    const QMediaPlayer *player = shown->video()->mediaPlayer();
    QCOMPARE(player->source(), QUrl::fromLocalFile(dir.filePath(fallVideoPath(1, 1))));
    QVERIFY(shown->video()->isVisible());
    clickLegendEntry(*shown, 2);
    QCOMPARE(shown->chosenFall(), std::size_t(2));
    QCOMPARE(player->source(), QUrl::fromLocalFile(dir.filePath(fallVideoPath(4, 1))));
    QVERIFY(shown->video()->isVisible());
    // The fall without a video: no player, and "再生" plays its recording.
    clickLegendEntry(*shown, 1);
    QCOMPARE(shown->chosenFall(), std::size_t(1));
    QVERIFY(!shown->video()->isVisible());
    QVERIFY(player->source().isEmpty());
    QTest::mouseClick(shown->playButton(), Qt::LeftButton);
    QTRY_VERIFY(!shown->isPlaying());
    QCOMPARE(shown->cursorTime(), lastSample * sampleStep);
}

QTEST_MAIN(tst_RecordingsVideo)
#include "tst_recordingsvideo.moc"
