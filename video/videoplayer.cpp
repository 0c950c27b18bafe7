/*
 * Builds a player window on the heap, sets its options by name, then opens the video and shows the
 * window.
 */
#include "video/videoplayer.h"

#include <QCoreApplication>

void VideoPlayer::play(const QString &path)
{
    // A top-level window that owns itself: released when it is closed or the application quits.
    axWidget = new MediaControl;
    axWidget->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, axWidget, &QObject::deleteLater);

    // Must precede SetURL(), which opens nothing without a player.
    axWidget->setControl(QString::fromLatin1(MediaControl::mediaPlayerId));
    axWidget->setObjectName(QStringLiteral("axWidget"));
    axWidget->setProperty("enabled", true);
    axWidget->setProperty("stretchToFit", true);
    // MediaControl declares no such property, so this does not change playback.
    axWidget->setProperty("windowlessVideo", false);
    axWidget->dynamicCall("setStretchToFit(bool)", true);
    axWidget->dynamicCall("setWindowlessVideo(bool)", false);
    // The text is converted to the property's bool.
    axWidget->setProperty("AutoStart", QStringLiteral("true"));
    axWidget->setProperty("uiMode", QStringLiteral("full"));
    axWidget->dynamicCall("SetURL(QString)", path);
    axWidget->setWindowTitle(path);
    axWidget->resize(VideoWindow::size);
    axWidget->show();
}
