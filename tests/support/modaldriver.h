#pragma once

#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

class QWidget;

// What a modal dialog showed when it was answered.
struct SeenDialog
{
    enum Kind
    {
        SaveFile,
        Folder,
        OtherFile,
        Message,
        Other
    } kind = Other;
    QString title;
    QString text;
    QString directory;
    QStringList nameFilters;
    bool showsDirsOnly = false;
    QWidget *parent = nullptr;
    bool progressDialogExists = false; // a progress dialog was alive beside it
    // Message boxes only.
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
};

// Answers modal dialogs from a timer, as a user would: each file or folder dialog with the next
// queued answer (a path to choose, or an empty string to cancel), each message box with Yes or
// OK. Runs while it lives.
class ModalDriver : public QObject
{
public:
    explicit ModalDriver(QStringList queuedAnswers = {});

    const QList<SeenDialog> &seen() const { return seenDialogs; }
    // "title|text" of each message box, in order.
    QStringList messages() const;

private:
    void poll();

    QTimer timer;
    QStringList answers;
    QList<QPointer<QWidget>> handled;
    QList<SeenDialog> seenDialogs;
    int pollsSinceAnswer = 0;
};
