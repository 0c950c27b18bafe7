/*
 * Looks through the top-level windows on each timer tick until it can click Cancel in a visible
 * progress dialog, which it does once.
 */
#include "progresscanceller.h"

#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QThread>
#include <QtTest>

ProgressCanceller::ProgressCanceller(std::function<bool(const QProgressDialog &)> ready)
    : readyToPress(std::move(ready))
{
    connect(&timer, &QTimer::timeout, this, &ProgressCanceller::poll);
    // An interval of zero fires on each pass of the event loop, so polls happen only while the
    // running work lets events through.
    timer.start(0);
}

void ProgressCanceller::poll()
{
    if (wasPressed)
        return;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        auto *dialog = qobject_cast<QProgressDialog *>(window);
        if (!dialog)
            continue;
        if (!dialog->isVisible()) {
            QThread::msleep(1500);
            return;
        }
        if (!readyToPress(*dialog))
            return;
        const QList<QPushButton *> buttons = dialog->findChildren<QPushButton *>();
        for (QPushButton *button : buttons) {
            if (button->text() == QStringLiteral("Cancel")) {
                // Set before the click, which can run events and so enter poll again.
                wasPressed = true;
                QTest::mouseClick(button, Qt::LeftButton);
                return;
            }
        }
    }
}
