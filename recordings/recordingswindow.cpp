/*
 * Builds the window around a set of falls, moves a shared cursor through them and plays them.
 * Times seen in the window are a fall's own times plus its entry in shifts; code that indexes a
 * recording or seeks the video subtracts that shift again. A click, a played video position or a
 * timer tick ends in setCursorTime, which snaps to a sample of the chosen fall, and showCursor
 * then passes the result to strips, skeleton, video and read-out. Playback is led by the video's
 * position where videoInStep finds a player, otherwise by a clock and timer. cursorSample counts
 * in reference(), so it must be found again when the chosen fall changes.
 */
#include "recordings/recordingswindow.h"

#include "recordings/recordingstrip.h"
#include "recordings/samplecursor.h"
#include "recordings/skeletonview.h"
#include "recordings/videotime.h"
#include "video/mediacontrol.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMediaPlayer>
#include <QPicture>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

// Six significant digits: 12.3456789 reads 12.3457 and 1234567 reads 1.23457e+06. NaN, a value
// that is not there, reads "-".
QString valueText(double value)
{
    return std::isnan(value) ? QStringLiteral("-") : QString::number(value, 'g', 6);
}

} // namespace

// Builds the widgets, connects them, then shows the first fall at its first sample. shifts is
// sized from falls, not from the moved-from parameter, which relies on falls being declared first
// in the class.
RecordingsWindow::RecordingsWindow(const QString &title, std::vector<ShownFall> shown,
                                   QWidget *parent)
    : QWidget(parent), falls(std::move(shown)), shifts(falls.size(), 0.0)
{
    setWindowTitle(title);
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::StrongFocus);
    auto *layout = new QVBoxLayout(this);
    // Leaving here keeps body, skeletonView, readOutLabel and playToggle null and shownStrips
    // empty, which is why picture, setTimeRange, showCursor and showPlayState test for them.
    if (std::none_of(falls.begin(), falls.end(),
                     [](const ShownFall &fall) { return fall.recordings.any(); })) {
        layout->addWidget(new QLabel(QStringLiteral("この転倒の記録はありません"), this));
        resize(400, 120);
        return;
    }

    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { emit menuRequested(mapToGlobal(pos)); });
    auto *splitter = new QSplitter(Qt::Horizontal, this);
    body = splitter;
    auto *stripColumn = new QWidget(splitter);
    auto *stripLayout = new QVBoxLayout(stripColumn);
    stripLayout->setContentsMargins(0, 0, 0, 0);
    stripLayout->setSpacing(0);
    const bool several = falls.size() > 1;
    const std::array<StripKind, 6> kinds = stripKinds();
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        // The sources point into falls, so falls must not grow, shrink or be reassigned while the
        // strips live. tableTexts follows the order of stripKinds(), whereas the recording is
        // picked by the kind's own index.
        std::vector<StripSource> sources;
        for (const ShownFall &fall : falls)
            sources.push_back({&fall.recordings.recordings[std::size_t(kinds[i].recording)],
                               several ? fall.label : QString(), fall.tableTexts[i]});
        auto *strip = new RecordingStrip(kinds[i], std::move(sources), stripColumn);
        connect(strip, &RecordingStrip::cursorRequested, this, &RecordingsWindow::setCursorTime);
        connect(strip, &RecordingStrip::rangeRequested, this, &RecordingsWindow::setTimeRange);
        connect(strip, &RecordingStrip::menuRequested, this, &RecordingsWindow::menuRequested);
        connect(strip, &RecordingStrip::sourceChosen, this, &RecordingsWindow::chooseFall);
        stripLayout->addWidget(strip, 1);
        shownStrips.push_back(strip);
    }
    auto *side = new QWidget(splitter);
    sideLayout = new QVBoxLayout(side);
    // One player serves the whole window and is given the chosen fall's file by showChosenVideo,
    // so a single fall with a video is enough to create it.
    if (std::any_of(falls.begin(), falls.end(),
                    [](const ShownFall &fall) { return !fall.videoPath.isEmpty(); })) {
        videoControl = new MediaControl(side);
        videoControl->setControl(QString::fromLatin1(MediaControl::mediaPlayerId));
        // "再生" and the cursor drive it: no controls of its own.
        videoControl->setUiMode(QStringLiteral("none"));
        const QMediaPlayer *player = videoControl->mediaPlayer();
        connect(player, &QMediaPlayer::positionChanged, this, &RecordingsWindow::followVideo);
        connect(player, &QMediaPlayer::playbackStateChanged, this,
                &RecordingsWindow::showPlayState);
        // Loading ends after the cursor was placed, so the cursor's position is sought again once
        // the file can take it.
        connect(player, &QMediaPlayer::mediaStatusChanged, this,
                [this](QMediaPlayer::MediaStatus status) {
                    if (status == QMediaPlayer::LoadedMedia)
                        seekVideo();
                });
        // From here videoInStep gives nullptr for this fall, and the next play() runs on the timer
        // instead.
        connect(player, &QMediaPlayer::errorOccurred, this, [this] {
            videoFailed = true;
            showPlayState();
        });
        sideLayout->addWidget(videoControl, 1);
    }
    skeletonView = new SkeletonView(falls[0].recordings.recordings[motionRecording], side);
    sideLayout->addWidget(skeletonView, 1);
    if (several) {
        alignBox = new QCheckBox(QStringLiteral("衝撃時刻で揃える"), side);
        // The controls of this column refuse the focus so that arrows, Home, End and 0 keep
        // reaching keyPressEvent instead of moving a selection in them.
        alignBox->setFocusPolicy(Qt::NoFocus);
        connect(alignBox, &QCheckBox::toggled, this, &RecordingsWindow::alignAtImpact);
        sideLayout->addWidget(alignBox);
    }
    auto *playRow = new QHBoxLayout;
    playToggle = new QPushButton(QStringLiteral("再生"), side);
    playToggle->setFocusPolicy(Qt::NoFocus);
    connect(playToggle, &QPushButton::clicked, this, [this] { isPlaying() ? stop() : play(); });
    speedBox = new QComboBox(side);
    speedBox->setFocusPolicy(Qt::NoFocus);
    for (double speed : playSpeeds)
        speedBox->addItem(QString::number(speed) + QLatin1Char('x'), speed);
    // Chosen before the signal is connected, so that changeSpeed does not run while the window is
    // still being built.
    speedBox->setCurrentIndex(int(playSpeeds.size()) - 1);
    connect(speedBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &RecordingsWindow::changeSpeed);
    playRow->addWidget(playToggle);
    playRow->addWidget(speedBox);
    sideLayout->addLayout(playRow);
    playTimer.setInterval(30);
    connect(&playTimer, &QTimer::timeout, this, &RecordingsWindow::playOn);
    auto *whole = new QPushButton(QStringLiteral("全体表示"), side);
    whole->setFocusPolicy(Qt::NoFocus);
    connect(whole, &QPushButton::clicked, this, &RecordingsWindow::showWholeRecording);
    sideLayout->addWidget(whole);
    readOutLabel = new QLabel(side);
    readOutLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    readOutLabel->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    sideLayout->addWidget(readOutLabel);
    splitter->addWidget(stripColumn);
    splitter->addWidget(side);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 1);
    layout->addWidget(splitter);

    // The order matters: the range must be known before it is shown, and the video given its
    // source before showCursor seeks in it. The cursor can be set directly because cursorSample is
    // still 0 and the shifts are still 0.
    findWholeRange();
    resize(1100, 900);
    showWholeRecording();
    cursor = reference().samples() ? reference().time[0] : 0;
    showChosenVideo();
    showCursor();
}

// Spans the finite times of the falls after their shifts: times 0 to 10 shifted by -4 and 0 to 8
// shifted by -3 give -4 to 6. Must run again whenever shifts change.
void RecordingsWindow::findWholeRange()
{
    bool any = false;
    for (std::size_t f = 0; f < falls.size(); ++f)
        for (const Recording &recording : falls[f].recordings.recordings)
            for (double stored : recording.time)
                if (std::isfinite(stored)) {
                    const double t = stored + shifts[f];
                    wholeLower = any ? std::min(wholeLower, t) : t;
                    wholeUpper = any ? std::max(wholeUpper, t) : t;
                    any = true;
                }
    // A range without width could not be shown, as setTimeRange refuses it: if the sole time is 2,
    // the range becomes 2 to 3.
    if (!(wholeUpper > wholeLower))
        wholeUpper = wholeLower + 1;
}

// An impact at 3.2 s gives the shift -3.2, which puts that sample at 0. A fall without an impact
// time keeps its own times.
void RecordingsWindow::alignAtImpact(bool align)
{
    for (std::size_t f = 0; f < falls.size(); ++f)
        shifts[f] = align ? -impactTime(falls[f].recordings).value_or(0) : 0;
    // The strips need the new shifts before the range, since they fit their value axis to the data
    // in view.
    for (RecordingStrip *strip : shownStrips)
        strip->setShifts(shifts);
    findWholeRange();
    showWholeRecording();
    // The cursor keeps its place on the shared axis, not its sample: at 1 with a new shift of -3.2
    // it now stands for the fall's own time 4.2, so the sample is looked up anew.
    setCursorTime(cursor);
}

// Starts either the player or the timer, not both. With the player, the cursor is moved by
// followVideo as positions are reported.
void RecordingsWindow::play()
{
    const Recording &shown = reference();
    QMediaPlayer *player = videoInStep();
    if (shown.samples() == 0 && !player)
        return;
    // At the last sample there is nothing left to play, so it begins again from the first; moving
    // the cursor also rewinds the video through seekVideo.
    if (shown.samples() && cursorSample + 1 >= shown.samples())
        setCursorTime(shown.time[0] + shifts[chosen]);
    if (player) {
        player->setPlaybackRate(speed());
        player->play();
    } else {
        restartClock();
        playTimer.start();
    }
    showPlayState();
}

// Halts whichever of the two is running. The video is paused rather than stopped because a stopped
// player shows no frame.
void RecordingsWindow::stop()
{
    playTimer.stop();
    if (QMediaPlayer *player = videoInStep();
        player && player->playbackState() == QMediaPlayer::PlayingState)
        player->pause();
    showPlayState();
}

bool RecordingsWindow::isPlaying() const
{
    const QMediaPlayer *player = videoInStep();
    return playTimer.isActive() ||
           (player && player->playbackState() == QMediaPlayer::PlayingState);
}

// Works from isPlaying() rather than a flag of its own, so a video that ends or fails by itself
// also puts the button back.
void RecordingsWindow::showPlayState()
{
    if (playToggle)
        playToggle->setText(isPlaying() ? QStringLiteral("停止") : QStringLiteral("再生"));
}

double RecordingsWindow::speed() const
{
    return speedBox->currentData().toDouble();
}

// The clock restarts so that the new speed applies from the cursor onwards. Otherwise, 4 s played
// from 0 at 1x and then switched to 0.5x would give a target of 2, and the cursor would stand
// still until the clock caught up.
void RecordingsWindow::changeSpeed()
{
    restartClock();
    if (QMediaPlayer *player = videoInStep())
        player->setPlaybackRate(speed());
}

// The one place that decides whether the video or the timer leads; callers take nullptr as "no
// video to play, pause or seek".
QMediaPlayer *RecordingsWindow::videoInStep() const
{
    if (!videoControl || videoFailed || falls[chosen].videoPath.isEmpty())
        return nullptr;
    QMediaPlayer *player = videoControl->mediaPlayer();
    // Empty when the file was gone by the time it was opened.
    return player->source().isEmpty() ? nullptr : player;
}

void RecordingsWindow::showChosenVideo()
{
    if (!videoControl)
        return;
    const QString &path = falls[chosen].videoPath;
    // Cleared before the file is opened, so that a failure of the previous fall's video does not
    // count against this one and an error raised while opening is kept.
    videoFailed = false;
    videoControl->setVisible(!path.isEmpty());
    if (path.isEmpty())
        videoControl->mediaPlayer()->setSource(QUrl());
    else
        videoControl->SetURL(path);
}

// Puts the video at the cursor, in the chosen fall's own time.
void RecordingsWindow::seekVideo()
{
    QMediaPlayer *player = videoInStep();
    // While the cursor follows the video, seeking would throw the running video to the time of the
    // nearest sample on each reported position.
    if (followingVideo || !player)
        return;
    // A stopped player shows no frame: paused, it shows the one at the cursor.
    if (player->playbackState() == QMediaPlayer::StoppedState)
        player->pause();
    const qint64 target = videoPosition(cursor - shifts[chosen], player->duration());
    if (target != player->position())
        player->setPosition(target);
}

// Positions reported while paused come from seeking to the cursor, so they must not move it in
// turn. While playing, a recording time of 5 with the shift -3.2 puts the cursor near 1.8.
void RecordingsWindow::followVideo(qint64 position)
{
    const QMediaPlayer *player = videoInStep();
    if (!player || player->playbackState() != QMediaPlayer::PlayingState)
        return;
    followingVideo = true;
    setCursorTime(recordingTime(position) + shifts[chosen]);
    followingVideo = false;
}

// playStart and playClock belong together: playOn adds the time elapsed to the start, so both must
// be set at once.
void RecordingsWindow::restartClock()
{
    playStart = cursor;
    playClock.start();
}

// The target comes from the clock, not from counted ticks, so late ticks do not slow the playback:
// a start at 2 and 1500 ms at 0.5x give 2.75. Adding steps to the cursor instead could stall, as
// it snaps to samples.
void RecordingsWindow::playOn()
{
    const Recording &shown = reference();
    const double target = playStart + playClock.elapsed() / 1000.0 * speed();
    // Never back: a sample's time may lie just beyond the clock's.
    if (target > cursor)
        setCursorTime(target);
    // The first test is also true for a recording without samples, which keeps back() from being
    // called on an empty vector.
    if (cursorSample + 1 >= shown.samples() || target > shown.time.back() + shifts[chosen])
        stop();
}

// A number out of range, or that of the fall already chosen, changes nothing and leaves playback
// running.
void RecordingsWindow::chooseFall(int fall)
{
    if (fall < 0 || std::size_t(fall) >= falls.size() || std::size_t(fall) == chosen)
        return;
    // Must come before chosen changes, because stop() finds the player through the chosen fall.
    stop();
    chosen = std::size_t(fall);
    showChosenVideo();
    auto *next = new SkeletonView(falls[chosen].recordings.recordings[motionRecording],
                                  skeletonView->parentWidget());
    // The skeleton works in its fall's own times, so the shared range is shifted back: -1 to 2
    // with the shift -3.2 becomes 2.2 to 5.2.
    next->setTraceRange(shownLower - shifts[chosen], shownUpper - shifts[chosen]);
    // replaceWidget hands back the old layout item for the caller to delete, but leaves the old
    // widget alive, hence the second delete.
    delete sideLayout->replaceWidget(skeletonView, next);
    delete skeletonView;
    skeletonView = next;
    // Finds cursorSample again in the new fall's reference recording; the cursor may move slightly
    // to its nearest sample.
    setCursorTime(cursor);
}

// The chosen fall's first recording with samples, whose times the cursor snaps to. When none has
// samples the first is returned empty, so callers check samples() before indexing.
const Recording &RecordingsWindow::reference() const
{
    const FallRecordings &fall = falls[chosen].recordings;
    for (const Recording &recording : fall.recordings)
        if (recording.samples() > 0)
            return recording;
    return fall.recordings[0];
}

void RecordingsWindow::showWholeRecording()
{
    setTimeRange(wholeLower, wholeUpper);
}

void RecordingsWindow::setTimeRange(double lower, double upper)
{
    // Written as a negated comparison so that NaN is refused along with empty and reversed ranges;
    // the view then stays as it was.
    if (!(upper > lower) || !std::isfinite(lower) || !std::isfinite(upper))
        return;
    shownLower = lower;
    shownUpper = upper;
    for (RecordingStrip *strip : shownStrips)
        strip->setTimeRange(lower, upper);
    if (skeletonView)
        skeletonView->setTraceRange(lower - shifts[chosen], upper - shifts[chosen]);
}

// The pointers lead into this window's falls and end with it. Order and filter must stay the same
// as in shownShifts, whose entries are matched by position.
std::vector<const Recording *> RecordingsWindow::shownRecordings() const
{
    std::vector<const Recording *> shown;
    for (const ShownFall &fall : falls)
        for (const Recording &recording : fall.recordings.recordings)
            if (recording.exists)
                shown.push_back(&recording);
    return shown;
}

// Repeats a fall's shift for each of its existing recordings: with three in the first fall and two
// in the second, the first shift comes three times, then the second twice.
std::vector<double> RecordingsWindow::shownShifts() const
{
    std::vector<double> shown;
    for (std::size_t f = 0; f < falls.size(); ++f)
        for (const Recording &recording : falls[f].recordings.recordings)
            if (recording.exists)
                shown.push_back(shifts[f]);
    return shown;
}

ChartPicture RecordingsWindow::picture() const
{
    ChartPicture picture;
    picture.title = windowTitle();
    if (!body)
        return picture;
    picture.size = body->size();
    picture.dpi = logicalDpiY();
    // The drawing function may outlive the window, which is deleted on closing; the guarded
    // pointer then turns null and nothing is drawn. It draws the window's state at the time of the
    // call, not a copy taken here.
    const QPointer<const RecordingsWindow> window(this);
    picture.draw = [window](QPainter &painter, ChartSurface surface) {
        if (!window)
            return;
        painter.fillRect(QRect(QPoint(0, 0), window->body->size()), Qt::white);
        for (RecordingStrip *strip : window->shownStrips) {
            // The plot's own drawing, recorded as shapes and texts and played onto the painter.
            QPicture drawing;
            QCPPainter recorder(&drawing);
            if (surface == ChartSurface::Vector)
                recorder.setMode(QCPPainter::pmVectorized);
            strip->toPainter(&recorder, strip->width(), strip->height());
            // Recording must be ended before the picture is played back.
            recorder.end();
            painter.drawPicture(strip->mapTo(window->body, QPoint(0, 0)), drawing);
        }
        if (window->skeletonView) {
            // The offset, clip and font are undone afterwards; the clip keeps the skeleton from
            // painting over its neighbours.
            painter.save();
            painter.translate(window->skeletonView->mapTo(window->body, QPoint(0, 0)));
            painter.setClipRect(QRect(QPoint(0, 0), window->skeletonView->size()));
            painter.setFont(window->skeletonView->font());
            window->skeletonView->draw(painter, window->skeletonView->size());
            painter.restore();
        }
    };
    return picture;
}

// Takes a time on the shared axis and snaps it: 1.0 with the shift -2.5 is the fall's own 3.5, and
// if the nearest sample lies at 3.48 the cursor lands on 0.98. Without samples the time is kept as
// given.
void RecordingsWindow::setCursorTime(double time)
{
    const Recording &shown = reference();
    cursorSample = nearestSample(shown.time, time - shifts[chosen]);
    cursor = shown.samples() ? shown.time[cursorSample] + shifts[chosen] : time;
    showCursor();
}

// Brings everything shown in line with cursor, which must be set beforehand.
void RecordingsWindow::showCursor()
{
    for (RecordingStrip *strip : shownStrips)
        strip->setCursorTime(cursor);
    const FallRecordings &fall = falls[chosen].recordings;
    const double own = cursor - shifts[chosen]; // the chosen fall's time at the cursor
    const Recording &motion = fall.recordings[motionRecording];
    if (skeletonView && motion.samples())
        skeletonView->setSample(nearestSample(motion.time, own));
    seekVideo();
    if (!readOutLabel)
        return;
    QStringList lines{QStringLiteral("時刻 %1 s").arg(valueText(cursor))};
    if (falls.size() > 1)
        lines.append(
            QStringLiteral("転倒 %1 (時刻 %2 s)").arg(falls[chosen].label, valueText(own)));
    for (const StripKind &kind : stripKinds()) {
        const Recording &recording = fall.recordings[std::size_t(kind.recording)];
        if (recording.samples() == 0)
            continue;
        // Recordings may be sampled at different times, so the sample is looked up in each one;
        // cursorSample holds for reference() alone.
        const std::size_t sample = nearestSample(recording.time, own);
        QStringList values;
        for (int c = 0; c < recording.names.size(); ++c)
            values.append(seriesLabel(recording.names[c]) + QStringLiteral(" ") +
                          valueText(recording.columns[std::size_t(c)][sample]));
        lines.append(kind.title + QStringLiteral(": ") + values.join(QStringLiteral(", ")));
    }
    readOutLabel->setText(lines.join(QLatin1Char('\n')));
}

// Other keys go to the base class, so they can still reach a parent.
void RecordingsWindow::keyPressEvent(QKeyEvent *event)
{
    std::optional<CursorStep> step;
    switch (event->key()) {
    case Qt::Key_Left:
        step = CursorStep::Back;
        break;
    case Qt::Key_Right:
        step = CursorStep::Forward;
        break;
    case Qt::Key_PageUp:
        step = CursorStep::PageBack;
        break;
    case Qt::Key_PageDown:
        step = CursorStep::PageForward;
        break;
    case Qt::Key_Home:
        step = CursorStep::First;
        break;
    case Qt::Key_End:
        step = CursorStep::Last;
        break;
    case Qt::Key_0:
        showWholeRecording();
        return;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    const Recording &shown = reference();
    if (shown.samples() == 0)
        return;
    // Steps by index instead of going through setCursorTime, since looking up the nearest time
    // could fall back on the same sample where neighbours share a time.
    cursorSample = steppedSample(cursorSample, shown.samples(), *step);
    cursor = shown.time[cursorSample] + shifts[chosen];
    showCursor();
}
