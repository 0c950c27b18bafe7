/*
 * Tests the video windows that open for a fall, from the path built out of its identifiers to
 * playback, controls, error messages and release. initTestCase writes six falls, three real clips
 * and one unreadable file, and the tests ask the shared main window for a video by row or through
 * the current cell. Each request opens a MediaControl window, which the tests find among the
 * top-level widgets or through KorvaneAccess. cleanup closes these windows after each test, so a
 * test can count them from zero. Checks that need decoded frames come after a skip for machines
 * that cannot decode, so the rest still runs there.
 */
#include "app/korvane.h"
#include "app/startup.h"
#include "fixturedatabase.h"
#include "korvaneaccess.h"
#include "tablecells.h"
#include "testavi.h"
#include "video/fallvideopath.h"
#include "video/mediacontrol.h"
#include "video/videoplayer.h"
#include "videodecoding.h"

#include <QApplication>
#include <QLabel>
#include <QMediaPlayer>
#include <QSlider>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QVideoWidget>
#include <QtTest>
#include <climits>
#include <memory>

namespace {

const QString missingMessage = QStringLiteral("動画ファイルが見つかりません");

// Takes QVariant so that a fall can also hold text where a number belongs, as row 3 does. The
// other fields keep their defaults.
FallRecord fall(const QVariant &subjectId, const QVariant &fallNumber)
{
    FallRecord record;
    record.subjectId = subjectId;
    record.fallNumber = fallNumber;
    return record;
}

// Counts windows that still exist, shown or not. A closed window stays in the list until its
// deferred deletion has run, so checks after a close have to wait.
QList<MediaControl *> playerWindows()
{
    QList<MediaControl *> windows;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *control = qobject_cast<MediaControl *>(widget))
            windows.append(control);
    return windows;
}

// Searches all descendants and gives nullptr if there is no media player. The window itself must
// not be null.
QMediaPlayer *playerOf(const QWidget *window)
{
    return window->findChild<QMediaPlayer *>();
}

} // namespace

class tst_VideoPlayback : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();

    void videoPath_data();
    void videoPath();
    void displayVideo_data();
    void displayVideo();
    void videoPlays();
    void controlsDrivePlayback();
    void twoRequestsGiveTwoWindows();
    void missingFileShowsMessage();
    void unplayableFileShowsError();
    void currentCellChoosesVideo();
    void noCurrentCellDoesNothing();
    void rowOutOfRange_data();
    void rowOutOfRange();
    void closingReleasesWindow();
    void quittingReleasesOpenWindows();
    void unknownPropertiesAndCallsAreIgnored();
    void uiMode_data();
    void uiMode();
    void unknownControl();

private:
    QString absolute(const QString &path) const { return dir.filePath(path); }

    // Declared before window and so destroyed after it, which keeps the folder in place for as
    // long as the window uses the database in it.
    QTemporaryDir dir;
    std::unique_ptr<Korvane> window;
};

void tst_VideoPlayback::initTestCase()
{
    // The program's own plug-in set: only what the build put beside the executables.
    restrictPluginPathToExecutableFolder(*QCoreApplication::instance());

    QVERIFY(dir.isValid());
    // Rows 0, 1 and 5 get a playable clip below, row 2 (subject 7, fall 1) has no file, and the
    // texts in row 3 lead to Data/0/0, where the unreadable file lies.
    QVERIFY(writeFallDatabase(absolute(QStringLiteral("Korvane.db")),
                              {fall(12, 3), fall(12, 4), fall(7, 1),
                               fall(QStringLiteral("abc"), QStringLiteral("2x")), fall(3, 2),
                               fall(5, 6)}));
    // Few frames keep the clip short, so that videoPlays sees it start over well within its time
    // limit.
    const QList<QColor> frames{Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan};
    for (const QString &path : {fallVideoPath(12, 3), fallVideoPath(12, 4), fallVideoPath(5, 6)})
        QVERIFY(writeUncompressedAvi(absolute(path), frames));
    QVERIFY(QDir().mkpath(absolute(QStringLiteral("Data/0/0"))));
    QFile garbage(absolute(fallVideoPath(0, 0)));
    QVERIFY(garbage.open(QIODevice::WriteOnly));
    garbage.write("this is no video\n");
    garbage.close();

    QVERIFY(QDir::setCurrent(dir.path()));
    window = std::make_unique<Korvane>();
    QVERIFY(window->isDatabaseOpen());
    // Makes 6 the first row past the end, which rowOutOfRange relies on.
    QCOMPARE(tableRows(*KorvaneAccess(*window).tableWidget()), 6);
}

void tst_VideoPlayback::cleanup()
{
    for (MediaControl *control : playerWindows())
        control->close();
    // Closing only schedules the deletion. The wait runs the event loop so that the windows are
    // really gone before the next test counts them.
    QTRY_VERIFY(playerWindows().isEmpty());
}

void tst_VideoPlayback::cleanupTestCase()
{
    // One window is left playing: the process must still end cleanly with it open.
    window->displayVideo(0, 0);
    // QSKIP leaves the function at once, so the main window is destroyed before it here as well.
    if (videoDecodingUnavailable()) {
        window.reset();
        QSKIP(videoDecodingSkipped);
    }
    // Waits for a picture, so that the main window is destroyed while a video is really running
    // and not still loading.
    QTRY_VERIFY_WITH_TIMEOUT(playerOf(KorvaneAccess(*window).videoPlayer()->axWidget)->hasVideo(),
                             10000);
    window.reset();
}

void tst_VideoPlayback::videoPath_data()
{
    QTest::addColumn<int>("subjectId");
    QTest::addColumn<int>("fallNumber");
    QTest::addColumn<QString>("path");
    QTest::newRow("subject 12, fall 3") << 12 << 3 << "Data/12/3/skelton_movie_1.0.avi";
    QTest::newRow("zeros") << 0 << 0 << "Data/0/0/skelton_movie_1.0.avi";
    // The minus sign stays in the folder name.
    QTest::newRow("negative") << -4 << 10 << "Data/-4/10/skelton_movie_1.0.avi";
}

void tst_VideoPlayback::videoPath()
{
    QFETCH(int, subjectId);
    QFETCH(int, fallNumber);
    QFETCH(QString, path);
    QCOMPARE(fallVideoPath(subjectId, fallNumber), path);
}

// The column must make no difference: columns 0 and 9 of row 5 give the same path. In row 3
// neither "abc" nor "2x" is a whole number, and both count as 0; "2x" is not cut down to 2.
void tst_VideoPlayback::displayVideo_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("path");
    QTest::newRow("row 5, column 0") << 5 << 0 << "Data/5/6/skelton_movie_1.0.avi";
    QTest::newRow("row 5, column 9") << 5 << 9 << "Data/5/6/skelton_movie_1.0.avi";
    QTest::newRow("row 0, column 17") << 0 << 17 << "Data/12/3/skelton_movie_1.0.avi";
    QTest::newRow("texts that are no integers") << 3 << 1 << "Data/0/0/skelton_movie_1.0.avi";
    QTest::newRow("missing video") << 2 << 4 << "Data/7/1/skelton_movie_1.0.avi";
}

void tst_VideoPlayback::displayVideo()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, path);

    window->displayVideo(row, column);

    const QList<MediaControl *> windows = playerWindows();
    // Exactly one, since cleanup has removed the windows of the test before.
    QCOMPARE(windows.size(), 1);
    MediaControl *player = windows.first();
    QCOMPARE(KorvaneAccess(*window).videoPlayer()->axWidget.data(), player);
    QCOMPARE(player->windowTitle(), path);
    QCOMPARE(player->size(), QSize(500, 400));
    QVERIFY(player->isVisible());
    QVERIFY(!player->isModal());
    // Without a parent the player is a window of its own, so it has to free itself when closed,
    // which the attribute checked below arranges.
    QCOMPARE(player->parentWidget(), nullptr);
    QCOMPARE(player->objectName(), QStringLiteral("axWidget"));
    QVERIFY(player->testAttribute(Qt::WA_DeleteOnClose));

    QObject *settings = player->querySubObject("settings");
    QVERIFY(settings);
    // The count is checked in the settings object and in the media player, because the setting has
    // an effect only if it is passed on.
    QCOMPARE(settings->property("playCount").toInt(), 100000);
    QCOMPARE(playerOf(player)->loops(), 100000);
    QVERIFY(player->autoStart());
    // The picture is stretched to the window's shape; unknownPropertiesAndCallsAreIgnored shows
    // the property that switches this.
    QCOMPARE(player->findChild<QVideoWidget *>()->aspectRatioMode(), Qt::IgnoreAspectRatio);
}

void tst_VideoPlayback::videoPlays()
{
    window->displayVideo(0, 0);
    const KorvaneAccess internals(*window);
    QMediaPlayer *player = playerOf(internals.videoPlayer()->axWidget);
    QVERIFY2(player->isAvailable(), "no Qt Multimedia backend beside the executable");
    // The title shows the relative path, but the player gets an absolute file URL.
    QCOMPARE(player->source(),
             QUrl::fromLocalFile(absolute(QStringLiteral("Data/12/3/skelton_movie_1.0.avi"))));
    // Playback is requested by displayVideo itself, so this state is there before any frame is
    // decoded and can be checked without a decoder.
    QCOMPARE(player->playbackState(), QMediaPlayer::PlayingState);
    if (videoDecodingUnavailable())
        QSKIP(videoDecodingSkipped);
    QTRY_VERIFY_WITH_TIMEOUT(player->hasVideo(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(player->duration() > 0, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(player->position() > 0, 10000);

    // The half-second video starts over instead of ending.
    bool restarted = false;
    qint64 last = player->position();
    // A position lower than the one before means a new round: after 400, a report of 0 sets
    // restarted, and the flag then stays set while the position climbs again.
    connect(player, &QMediaPlayer::positionChanged, this, [&](qint64 position) {
        restarted = restarted || position < last;
        last = position;
    });
    QTRY_VERIFY_WITH_TIMEOUT(restarted, 10000);
    QCOMPARE(player->error(), QMediaPlayer::NoError);
    QCOMPARE(player->playbackState(), QMediaPlayer::PlayingState);
    // EndOfMedia would mean that the loops had run out after the first round.
    QVERIFY(player->mediaStatus() != QMediaPlayer::EndOfMedia);
    const QLabel *message = internals.videoPlayer()->axWidget->findChild<QLabel *>();
    // isVisibleTo asks whether the label would show along with its window, so the answer does not
    // depend on the window's own state.
    QVERIFY(!message->isVisibleTo(internals.videoPlayer()->axWidget));
}

void tst_VideoPlayback::controlsDrivePlayback()
{
    window->displayVideo(1, 0);
    MediaControl *control = KorvaneAccess(*window).videoPlayer()->axWidget;
    QMediaPlayer *player = playerOf(control);
    if (videoDecodingUnavailable())
        QSKIP(videoDecodingSkipped);
    // The slider's range comes from the duration, which is known only once the file is loaded.
    QTRY_VERIFY_WITH_TIMEOUT(player->duration() > 0, 10000);
    auto *button = control->findChild<QToolButton *>();
    auto *slider = control->findChild<QSlider *>();
    QVERIFY(button->isVisible() && slider->isVisible());
    QCOMPARE(slider->maximum(), int(player->duration()));

    // Paused first, so that the position stays where the slider puts it instead of running on.
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_COMPARE(player->playbackState(), QMediaPlayer::PausedState);
    // Pressing, moving and releasing imitates a drag by the user. The target is 300 ms, and
    // anything from 200 to 400 is accepted, since a seek can land on a nearby frame.
    slider->setSliderDown(true);
    slider->setSliderPosition(300);
    slider->setSliderDown(false);
    QTRY_VERIFY_WITH_TIMEOUT(qAbs(player->position() - 300) <= 100, 10000);
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_COMPARE(player->playbackState(), QMediaPlayer::PlayingState);
}

void tst_VideoPlayback::twoRequestsGiveTwoWindows()
{
    window->displayVideo(0, 3);
    const KorvaneAccess internals(*window);
    // Has to be kept before the second request, after which the main window refers to the newer
    // player.
    const QPointer<MediaControl> first = internals.videoPlayer()->axWidget;
    window->displayVideo(1, 3);
    const QPointer<MediaControl> second = internals.videoPlayer()->axWidget;

    QCOMPARE(playerWindows().size(), 2);
    QVERIFY(first && second && first != second);
    QCOMPARE(first->windowTitle(), QStringLiteral("Data/12/3/skelton_movie_1.0.avi"));
    QCOMPARE(second->windowTitle(), QStringLiteral("Data/12/4/skelton_movie_1.0.avi"));
    QVERIFY(first->isVisible() && second->isVisible());
    QCOMPARE(playerOf(first)->playbackState(), QMediaPlayer::PlayingState);
    QCOMPARE(playerOf(first)->loops(), 100000);
    if (videoDecodingUnavailable())
        QSKIP(videoDecodingSkipped);
    QTRY_VERIFY_WITH_TIMEOUT(playerOf(second)->hasVideo(), 10000);
    // Checked again once the second video has a picture: starting one must not stop the other.
    QCOMPARE(playerOf(first)->playbackState(), QMediaPlayer::PlayingState);
}

// A fall without a video still gets its window, with the usual title and size, and a message in
// place of the picture that names the path looked for.
void tst_VideoPlayback::missingFileShowsMessage()
{
    window->displayVideo(2, 0);
    MediaControl *player = KorvaneAccess(*window).videoPlayer()->axWidget;
    QCOMPARE(player->windowTitle(), QStringLiteral("Data/7/1/skelton_movie_1.0.avi"));
    QCOMPARE(player->size(), QSize(500, 400));
    QVERIFY(player->isVisible());

    const QLabel *message = player->findChild<QLabel *>();
    QVERIFY(message->isVisible());
    QVERIFY(message->text().contains(missingMessage));
    QVERIFY(message->text().contains(QStringLiteral("Data/7/1/skelton_movie_1.0.avi")));
    QVERIFY(!player->findChild<QVideoWidget *>()->isVisible());
    // The missing file is never handed to the media player, so the message comes from the check
    // for the file and not from a playback error.
    QVERIFY(playerOf(player)->source().isEmpty());
    QVERIFY(!player->findChild<QToolButton *>()->isEnabled());
    QVERIFY(!player->findChild<QToolButton *>()->isVisible());
}

void tst_VideoPlayback::unplayableFileShowsError()
{
    window->displayVideo(3, 0);
    MediaControl *player = KorvaneAccess(*window).videoPlayer()->axWidget;
    const QLabel *message = player->findChild<QLabel *>();
    // The file exists, so the failure shows only when the media player has tried to read it, some
    // time after displayVideo has returned.
    QTRY_VERIFY_WITH_TIMEOUT(message->isVisible(), 10000);
    QVERIFY(message->text().contains(QStringLiteral("動画を再生できません")));
    QVERIFY(message->text().contains(QStringLiteral("Data/0/0/skelton_movie_1.0.avi")));
    QVERIFY(playerOf(player)->error() != QMediaPlayer::NoError);
    QVERIFY(player->isVisible());
    // No play or pause button beside the message, and nothing left playing.
    QVERIFY(!player->findChild<QToolButton *>()->isVisible());
    QVERIFY(!player->findChild<QSlider *>()->isVisible());
    QCOMPARE(playerOf(player)->playbackState(), QMediaPlayer::StoppedState);
}

void tst_VideoPlayback::currentCellChoosesVideo()
{
    setCurrentCell(*KorvaneAccess(*window).tableWidget(), 1, 7);
    window->setVideoRowColumn();
    const QList<MediaControl *> windows = playerWindows();
    QCOMPARE(windows.size(), 1);
    QCOMPARE(windows.first()->windowTitle(), QStringLiteral("Data/12/4/skelton_movie_1.0.avi"));
}

void tst_VideoPlayback::noCurrentCellDoesNothing()
{
    window->displayVideo(0, 0);
    const KorvaneAccess internals(*window);
    // Used for comparing addresses, to show that the call without a current cell neither opened a
    // window nor replaced the player.
    const MediaControl *latest = internals.videoPlayer()->axWidget;
    internals.tableWidget()->setCurrentIndex(QModelIndex());
    // Makes sure that there really is no current cell; otherwise the test would open the video of
    // some row.
    QCOMPARE(currentRow(*internals.tableWidget()), -1);

    window->setVideoRowColumn();
    QCOMPARE(playerWindows().size(), 1);
    QCOMPARE(internals.videoPlayer()->axWidget.data(), latest);
}

// The valid rows are 0 to 5. The value -1 is also what a table without a current cell reports, and
// 6 is the first row past the end.
void tst_VideoPlayback::rowOutOfRange_data()
{
    QTest::addColumn<int>("row");
    QTest::newRow("-1") << -1;
    QTest::newRow("row count") << 6;
    QTest::newRow("far below") << 1000;
    QTest::newRow("smallest int") << INT_MIN;
}

void tst_VideoPlayback::rowOutOfRange()
{
    QFETCH(int, row);
    const KorvaneAccess internals(*window);
    // Closing a window leaves its holder behind with an empty pointer, so the holder is dropped
    // first. Otherwise the last check would see the one from an earlier test.
    internals.videoPlayer().reset();
    window->displayVideo(row, 0);
    QVERIFY(playerWindows().isEmpty());
    QVERIFY(!internals.videoPlayer());
}

void tst_VideoPlayback::closingReleasesWindow()
{
    window->displayVideo(0, 0);
    const KorvaneAccess internals(*window);
    const QPointer<MediaControl> player = internals.videoPlayer()->axWidget;
    const QPointer<QMediaPlayer> media = playerOf(player);
    QVERIFY(player->close());
    // The deletion is deferred to the event loop. The media player belongs to the window and must
    // be gone with it, or the sound and the open file could outlast the window.
    QTRY_VERIFY(player.isNull());
    QVERIFY(media.isNull());
    QVERIFY(internals.videoPlayer()->axWidget.isNull());

    // The holder now has an empty pointer from the closed window, and a new request has to cope
    // with that.
    window->displayVideo(1, 0);
    QCOMPARE(playerWindows().size(), 1);
}

void tst_VideoPlayback::quittingReleasesOpenWindows()
{
    window->displayVideo(0, 0);
    const KorvaneAccess internals(*window);
    const QPointer<MediaControl> first = internals.videoPlayer()->axWidget;
    // Row 2 has no video, so a window that shows the message is covered along with one that plays.
    window->displayVideo(2, 0);
    const QPointer<MediaControl> second = internals.videoPlayer()->axWidget;

    // quit has no effect before the event loop runs, so a timer delivers it from inside exec. Both
    // windows have to be deleted by the time exec returns.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
    QVERIFY(first.isNull());
    QVERIFY(second.isNull());
}

void tst_VideoPlayback::unknownPropertiesAndCallsAreIgnored()
{
    MediaControl control;
    QVERIFY(control.setControl(QString::fromLatin1(MediaControl::mediaPlayerId)));
    control.setProperty("stretchToFit", true);
    control.show();

    QVERIFY(!control.dynamicCall("noSuchCall(int)", 3).isValid());
    // close is a real slot of every widget, but a call by name must not reach it, so the window
    // has to stay visible.
    control.dynamicCall("close()");
    // The method name is known but the argument type is not the expected bool, so the call is
    // dropped and the property stays true.
    control.dynamicCall("setStretchToFit(QString)", QStringLiteral("false"));
    QVERIFY(control.isVisible());
    QVERIFY(control.stretchToFit());
    QCOMPARE(control.querySubObject("controls"), nullptr);

    // With the matching signature the same call takes effect, and the picture keeps its
    // proportions again.
    control.dynamicCall("setStretchToFit(bool)", false);
    QCOMPARE(control.findChild<QVideoWidget *>()->aspectRatioMode(), Qt::KeepAspectRatio);
}

// Among these modes "none" and "invisible" hide the controls; the text "true" leaves them shown
// just as "full" and "mini" do.
void tst_VideoPlayback::uiMode_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("controls");
    QTest::newRow("full") << "full" << true;
    QTest::newRow("mini") << "mini" << true;
    QTest::newRow("true") << "true" << true;
    QTest::newRow("none") << "none" << false;
    QTest::newRow("invisible") << "invisible" << false;
}

void tst_VideoPlayback::uiMode()
{
    QFETCH(QString, mode);
    QFETCH(bool, controls);
    MediaControl control;
    QVERIFY(control.setControl(QString::fromLatin1(MediaControl::mediaPlayerId)));
    control.setProperty("uiMode", mode);
    control.show();
    // A child counts as visible only when its window is shown, hence the show call before these
    // checks.
    QCOMPARE(control.findChild<QSlider *>()->isVisible(), controls);
    QCOMPARE(control.findChild<QToolButton *>()->isVisible(), controls);
}

// After a refused ID the control stays empty: it gives no settings object, ignores calls and
// creates no media player, so code that goes on using it does no harm.
void tst_VideoPlayback::unknownControl()
{
    MediaControl control;
    QVERIFY(!control.setControl(QStringLiteral("{00000000-0000-0000-0000-000000000000}")));
    QVERIFY(control.isNull());
    QCOMPARE(control.querySubObject("settings"), nullptr);
    control.dynamicCall("SetURL(QString)", fallVideoPath(12, 3));
    QCOMPARE(control.findChild<QMediaPlayer *>(), nullptr);
}

// As the test class is defined in this source file, its moc code is included after it.
QTEST_MAIN(tst_VideoPlayback)
#include "tst_videoplayback.moc"
