/*
 * Plays a video file in a widget whose features are reached by name. setControl() builds the
 * player, its settings object and the child widgets, and has to come before SetURL(), which then
 * checks the path and either hands it to the player or shows a message. Playback state, duration
 * and position flow back from the player by signals to the button and slider. Stretch, mode and
 * auto-start are kept as fields, so they may be set before the player exists.
 */
#include "video/mediacontrol.h"

#include "video/mediasettings.h"

#include <QAudioOutput>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMediaPlayer>
#include <QMetaMethod>
#include <QSlider>
#include <QStyle>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QVideoWidget>
#include <climits>

MediaControl::MediaControl(QWidget *parent, Qt::WindowFlags flags) : QWidget(parent, flags)
{
}

bool MediaControl::setControl(const QString &control)
{
    if (control.compare(QLatin1String(mediaPlayerId), Qt::CaseInsensitive) != 0)
        return false;
    // A second call keeps the existing player, so the widgets and connections are not made twice.
    if (player)
        return true;

    player = new QMediaPlayer(this);
    player->setAudioOutput(new QAudioOutput(player));
    settings = new MediaSettings(player);
    createWidgets();
    connectControls();
    // The signals report only later changes, so the icon, stretch and mode set so far are applied
    // once here.
    showPlaybackState();
    applyStretch();
    applyUiMode();
    return true;
}

void MediaControl::createWidgets()
{
    videoWidget = new QVideoWidget(this);
    player->setVideoOutput(videoWidget);
    messageLabel = new QLabel(this);
    messageLabel->setAlignment(Qt::AlignCenter);
    messageLabel->setWordWrap(true);
    messageLabel->hide();

    controlBar = new QWidget(this);
    playButton = new QToolButton(controlBar);
    positionSlider = new QSlider(Qt::Horizontal, controlBar);
    auto *barLayout = new QHBoxLayout(controlBar);
    barLayout->setContentsMargins(4, 2, 4, 2);
    barLayout->addWidget(playButton);
    barLayout->addWidget(positionSlider, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(videoWidget, 1);
    layout->addWidget(messageLabel, 1);
    layout->addWidget(controlBar);
}

void MediaControl::connectControls()
{
    connect(playButton, &QToolButton::clicked, player, [this] {
        if (player->playbackState() == QMediaPlayer::PlayingState)
            player->pause();
        else
            player->play();
    });
    connect(player, &QMediaPlayer::playbackStateChanged, this, &MediaControl::showPlaybackState);
    // The slider counts in int, so a duration of 3000000000 ms is capped at 2147483647.
    connect(player, &QMediaPlayer::durationChanged, positionSlider, [this](qint64 duration) {
        positionSlider->setRange(0, int(qMin<qint64>(duration, INT_MAX)));
    });
    // Playback does not pull the handle away while the user is dragging it.
    connect(player, &QMediaPlayer::positionChanged, positionSlider, [this](qint64 position) {
        if (!positionSlider->isSliderDown())
            positionSlider->setValue(int(qMin<qint64>(position, INT_MAX)));
    });
    // sliderMoved comes from dragging alone, so the setValue() above causes no seek.
    connect(positionSlider, &QSlider::sliderMoved, player, &QMediaPlayer::setPosition);
    connect(player, &QMediaPlayer::errorOccurred, this,
            [this](QMediaPlayer::Error, const QString &errorText) {
                showMessage(QStringLiteral("動画を再生できません") + u'\n' + errorText + u'\n' +
                            url);
            });
}

// The result is an empty QVariant whether the function ran or not.
QVariant MediaControl::dynamicCall(const char *function, const QVariant &argument)
{
    const int index = metaObject()->indexOfMethod(QMetaObject::normalizedSignature(function));
    // An unknown signature gives -1 and inherited methods lie below the offset, so both are
    // refused here.
    if (index < staticMetaObject.methodOffset())
        return QVariant();
    const QMetaMethod method = metaObject()->method(index);
    if (method.methodType() != QMetaMethod::Method || method.parameterCount() != 1)
        return QVariant();
    // invoke() gets a raw pointer to the data, so the value must first be converted to exactly the
    // parameter's type.
    QVariant value = argument;
    if (!value.convert(method.parameterMetaType(0)))
        return QVariant();
    method.invoke(this, Qt::DirectConnection,
                  QGenericArgument(method.parameterTypeName(0).constData(), value.constData()));
    return QVariant();
}

QObject *MediaControl::querySubObject(const char *name) const
{
    return qstrcmp(name, "settings") == 0 ? settings : nullptr;
}

void MediaControl::setStretchToFit(bool on)
{
    stretch = on;
    applyStretch();
}

// Also starts a video given earlier, so AutoStart and SetURL() work in either order.
void MediaControl::setAutoStart(bool on)
{
    autoStarts = on;
    startIfAutomatic();
}

void MediaControl::setUiMode(const QString &value)
{
    mode = value;
    applyUiMode();
}

void MediaControl::SetURL(const QString &path)
{
    url = path;
    if (!player)
        return;
    const QFileInfo file(path);
    if (!file.isFile()) {
        player->setSource(QUrl());
        showMessage(QStringLiteral("動画ファイルが見つかりません") + u'\n' + path);
        return;
    }
    // Done before setSource(), so that an error it reports can still replace the video with its
    // message.
    messageLabel->hide();
    videoWidget->show();
    controlBar->setEnabled(true);
    applyUiMode();
    player->setSource(QUrl::fromLocalFile(file.absoluteFilePath()));
    startIfAutomatic();
}

void MediaControl::applyStretch()
{
    if (videoWidget)
        videoWidget->setAspectRatioMode(stretch ? Qt::IgnoreAspectRatio : Qt::KeepAspectRatio);
}

// isHidden() reads the label's own flag, so this also works before the window is shown.
void MediaControl::applyUiMode()
{
    // A message in place of the video has no controls beside it.
    if (controlBar)
        controlBar->setVisible(mode != QLatin1String("none") &&
                               mode != QLatin1String("invisible") && messageLabel->isHidden());
}

void MediaControl::startIfAutomatic()
{
    if (player && autoStarts && !player->source().isEmpty())
        player->play();
}

void MediaControl::showMessage(const QString &text)
{
    player->stop();
    messageLabel->setText(text);
    videoWidget->hide();
    controlBar->setEnabled(false);
    messageLabel->show();
    // Comes after show(), because the bar is hidden only once the label no longer is.
    applyUiMode();
}

void MediaControl::showPlaybackState()
{
    const bool playing = player->playbackState() == QMediaPlayer::PlayingState;
    playButton->setIcon(
        style()->standardIcon(playing ? QStyle::SP_MediaPause : QStyle::SP_MediaPlay));
}
