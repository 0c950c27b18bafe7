#pragma once

#include <QVariant>
#include <QWidget>

class MediaSettings;
class QLabel;
class QMediaPlayer;
class QSlider;
class QToolButton;
class QVideoWidget;

// A media player widget driven by name, through properties and calls: the video stretched to
// the widget, a play/pause button and a position bar under it. Properties and calls it does not
// know are ignored.
class MediaControl : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool stretchToFit READ stretchToFit WRITE setStretchToFit)
    // Whether a video starts once it is given.
    Q_PROPERTY(bool AutoStart READ autoStart WRITE setAutoStart)
    // "none" and "invisible" hide the button and the position bar.
    Q_PROPERTY(QString uiMode READ uiMode WRITE setUiMode)

public:
    // The one control this widget hosts: the media player.
    static constexpr char mediaPlayerId[] = "{6bf52a52-394a-11d3-b153-00c04f79faa6}";

    explicit MediaControl(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

    // Loads the control named by its class identifier; false for any other name.
    bool setControl(const QString &control);
    bool isNull() const { return player == nullptr; }
    // The player under the widget, for a window that drives it in step with something else;
    // nullptr before setControl().
    QMediaPlayer *mediaPlayer() const { return player; }

    // Runs one of the invokable functions below by its signature, e.g. "SetURL(QString)".
    QVariant dynamicCall(const char *function, const QVariant &argument = QVariant());
    // "settings", once the control is loaded; nullptr otherwise.
    QObject *querySubObject(const char *name) const;

    bool stretchToFit() const { return stretch; }
    Q_INVOKABLE void setStretchToFit(bool on);
    bool autoStart() const { return autoStarts; }
    void setAutoStart(bool on);
    QString uiMode() const { return mode; }
    void setUiMode(const QString &value);
    // The video file, relative to the working directory or absolute (the control's call name).
    Q_INVOKABLE void SetURL(const QString &path);

private:
    void createWidgets();
    void connectControls();
    void applyStretch();
    void applyUiMode();
    void startIfAutomatic();
    void showMessage(const QString &text);
    void showPlaybackState();

    bool stretch = false;
    bool autoStarts = false;
    QString mode;
    QString url;

    QMediaPlayer *player = nullptr;
    MediaSettings *settings = nullptr;
    QVideoWidget *videoWidget = nullptr;
    QLabel *messageLabel = nullptr;
    QWidget *controlBar = nullptr;
    QToolButton *playButton = nullptr;
    QSlider *positionSlider = nullptr;
};
