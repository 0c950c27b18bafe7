#pragma once

#include "recordings/fallrecordings.h"

#include <QWidget>
#include <array>
#include <vector>

class QLabel;
class RecordingStrip;
class SkeletonView;

// One fall seen whole: its six strips on one time axis, the cursor and its read-out, the
// skeleton at the cursor. Reads nothing itself: it shows the recordings it is given.
class RecordingsWindow : public QWidget
{
    Q_OBJECT

public:
    // tableTexts: the main table's texts of each strip's value for this fall.
    RecordingsWindow(const QString &title, FallRecordings recordings,
                     const std::array<QString, 6> &tableTexts, QWidget *parent = nullptr);

    const std::vector<RecordingStrip *> &strips() const { return shownStrips; }
    SkeletonView *skeleton() const { return skeletonView; }
    QLabel *readOut() const { return readOutLabel; }
    double cursorTime() const { return cursor; }

    void setCursorTime(double time);
    void setTimeRange(double lower, double upper);
    void showWholeRecording();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showCursor();
    const Recording &reference() const;

    FallRecordings fall;
    std::vector<RecordingStrip *> shownStrips;
    SkeletonView *skeletonView = nullptr;
    QLabel *readOutLabel = nullptr;
    std::size_t cursorSample = 0;
    double cursor = 0;
    double wholeLower = 0;
    double wholeUpper = 1;
};
