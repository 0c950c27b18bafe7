#pragma once

#include "charts/chartimage.h"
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

    // The strips and the skeleton as the window shows them, drawn by their own paint code.
    ChartPicture picture() const;
    // The recordings shown and the time range in view, for the range's file.
    std::vector<const Recording *> shownRecordings() const;
    double viewLower() const { return shownLower; }
    double viewUpper() const { return shownUpper; }

    void setCursorTime(double time);
    void setTimeRange(double lower, double upper);
    void showWholeRecording();

signals:
    // A right click in the window that did not pan: its menu is asked for there.
    void menuRequested(const QPoint &globalPos);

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
    double shownLower = 0;
    double shownUpper = 1;
    QWidget *body = nullptr; // what the picture shows
};
