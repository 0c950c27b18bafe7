#pragma once

#include "charts/chartimage.h"
#include "recordings/fallrecordings.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <array>
#include <vector>

class MediaControl;
class QCheckBox;
class QMediaPlayer;
class QComboBox;
class QPushButton;
class QLabel;
class QVBoxLayout;
class RecordingStrip;
class SkeletonView;

// A fall the window shows: its legend name "S-N", its recordings, the main table's texts of each
// strip's value for it, and its video file (empty where it has none).
struct ShownFall
{
    QString label;
    FallRecordings recordings;
    std::array<QString, 6> tableTexts;
    QString videoPath;
};

// The speeds "再生" offers, the last (1x) chosen at the start.
constexpr std::array<double, 4> playSpeeds{0.1, 0.25, 0.5, 1};

// The most falls one window overlays.
constexpr std::size_t maxShownFalls = 20;

// Falls seen whole: their six strips on one time axis, several falls overlaid, the cursor and its
// read-out, the skeleton of the chosen fall at the cursor, and that fall's video in step with the
// cursor. Reads nothing itself: it shows the recordings it is given.
class RecordingsWindow : public QWidget
{
    Q_OBJECT

public:
    RecordingsWindow(const QString &title, std::vector<ShownFall> falls, QWidget *parent = nullptr);

    const std::vector<RecordingStrip *> &strips() const { return shownStrips; }
    SkeletonView *skeleton() const { return skeletonView; }
    QLabel *readOut() const { return readOutLabel; }
    // "再生" (while playing "停止") and the speed it plays at.
    QPushButton *playButton() const { return playToggle; }
    QComboBox *speedChoice() const { return speedBox; }
    bool isPlaying() const;
    // The player of the chosen fall's video; nullptr when no fall shown has a video.
    MediaControl *video() const { return videoControl; }
    // "衝撃時刻で揃える", shown for several falls only.
    QCheckBox *alignment() const { return alignBox; }
    double cursorTime() const { return cursor; }
    // The fall whose skeleton and read-out are shown.
    std::size_t chosenFall() const { return chosen; }

    // The strips and the skeleton as the window shows them, drawn by their own paint code.
    ChartPicture picture() const;
    // The recordings shown, the shift of each (its fall's), and the time range in view, for the
    // range's file.
    std::vector<const Recording *> shownRecordings() const;
    std::vector<double> shownShifts() const;
    double viewLower() const { return shownLower; }
    double viewUpper() const { return shownUpper; }

    void setCursorTime(double time);
    void setTimeRange(double lower, double upper);
    void showWholeRecording();
    void chooseFall(int fall);
    // Draws each fall with its largest resultant acceleration at time 0, or at its own times.
    void alignAtImpact(bool align);
    // Plays the chosen fall's video at the chosen speed, the cursor following its position; without
    // a video that plays, moves the cursor in time from where it is to the last sample.
    void play();
    void stop();

signals:
    // A right click in the window that did not pan: its menu is asked for there.
    void menuRequested(const QPoint &globalPos);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showCursor();
    void showPlayState();
    void showChosenVideo();
    // The player while it can play the chosen fall's video; nullptr otherwise.
    QMediaPlayer *videoInStep() const;
    void seekVideo();
    void followVideo(qint64 position);
    void changeSpeed();
    double speed() const;
    void playOn();
    void restartClock();
    void findWholeRange();
    const Recording &reference() const;

    std::vector<ShownFall> falls;
    std::vector<double> shifts; // added to each fall's times
    std::size_t chosen = 0;
    std::vector<RecordingStrip *> shownStrips;
    SkeletonView *skeletonView = nullptr;
    QVBoxLayout *sideLayout = nullptr;
    QLabel *readOutLabel = nullptr;
    QCheckBox *alignBox = nullptr;
    QPushButton *playToggle = nullptr;
    QComboBox *speedBox = nullptr;
    MediaControl *videoControl = nullptr;
    bool followingVideo = false; // the cursor is being moved to the video's position
    bool videoFailed = false;    // the chosen fall's video could not be played
    QTimer playTimer;
    QElapsedTimer playClock;
    double playStart = 0; // the cursor's time when the clock started
    std::size_t cursorSample = 0;
    double cursor = 0;
    double wholeLower = 0;
    double wholeUpper = 1;
    double shownLower = 0;
    double shownUpper = 1;
    QWidget *body = nullptr; // what the picture shows
};
