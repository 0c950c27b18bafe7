/*
 * Watches for modal dialogs, records what each one shows and queues the call that answers it. The
 * timer fires inside the event loop that the dialog itself runs, so a driver has to be constructed
 * before the code that opens the dialog. A dialog found in handled gets no second answer, but the
 * latest one is watched in case it stays open.
 */
#include "modaldriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QProgressDialog>
#include <algorithm>

ModalDriver::ModalDriver(QStringList queuedAnswers) : answers(std::move(queuedAnswers))
{
    connect(&timer, &QTimer::timeout, this, &ModalDriver::poll);
    timer.start(10);
}

QStringList ModalDriver::messages() const
{
    QStringList texts;
    for (const SeenDialog &dialog : seenDialogs) {
        if (dialog.kind == SeenDialog::Message)
            texts.append(dialog.title + u'|' + dialog.text);
    }
    return texts;
}

void ModalDriver::poll()
{
    QWidget *modal = QApplication::activeModalWidget();
    // The progress of an export asks nothing; the tests that cancel it press its button.
    if (!modal || !modal->isVisible() || qobject_cast<QProgressDialog *>(modal))
        return;
    if (handled.contains(modal)) {
        // A dialog that ignored its answer is closed, so that a failing test ends.
        if (modal == handled.last() && ++pollsSinceAnswer == 100) {
            // 100 polls at 10 ms make about one second. The test for exactly 100 lets this happen
            // once per dialog. The entry's kind stays Other, so it shows in seen() but not in
            // messages().
            SeenDialog stillOpen;
            stillOpen.title = QStringLiteral("still open: ") + modal->windowTitle();
            seenDialogs.append(stillOpen);
            QMetaObject::invokeMethod(modal, &QWidget::close, Qt::QueuedConnection);
        }
        return;
    }
    // Held as QPointer, which turns null when the dialog dies, so a new dialog at the same address
    // is not taken for one already answered.
    handled.append(modal);
    pollsSinceAnswer = 0;
    SeenDialog seen;
    seen.title = modal->windowTitle();
    seen.parent = modal->parentWidget();
    // Hidden top-level widgets are listed too, so a progress dialog that is hidden but not yet
    // destroyed still counts.
    const QWidgetList windows = QApplication::topLevelWidgets();
    seen.progressDialogExists = std::any_of(windows.begin(), windows.end(), [](QWidget *window) {
        return qobject_cast<QProgressDialog *>(window) != nullptr;
    });
    // Answers are queued so that a dialog opened by the answer is polled in its own loop.
    if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
        seen.kind = dialog->fileMode() == QFileDialog::Directory      ? SeenDialog::Folder
                    : dialog->acceptMode() == QFileDialog::AcceptSave ? SeenDialog::SaveFile
                                                                      : SeenDialog::OtherFile;
        seen.directory = dialog->directory().absolutePath();
        seen.nameFilters = dialog->nameFilters();
        seen.showsDirsOnly = dialog->testOption(QFileDialog::ShowDirsOnly);
        // Once the queue has run out, further file dialogs are cancelled, just as for an empty
        // answer.
        const QString answer = answers.isEmpty() ? QString() : answers.takeFirst();
        if (answer.isEmpty()) {
            QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
        } else {
            // Typed, as selectFile() leaves a focused line edit alone.
            if (auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                edit->setText(answer);
            QMetaObject::invokeMethod(dialog, &QDialog::accept, Qt::QueuedConnection);
        }
    } else if (auto *box = qobject_cast<QMessageBox *>(modal)) {
        seen.kind = SeenDialog::Message;
        seen.text = box->text();
        seen.icon = box->icon();
        seen.buttons = box->standardButtons();
        // Yes is preferred to OK; a box with neither is rejected.
        QAbstractButton *button = box->button(QMessageBox::Yes);
        if (!button)
            button = box->button(QMessageBox::Ok);
        if (button)
            QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
        else
            QMetaObject::invokeMethod(box, &QDialog::reject, Qt::QueuedConnection);
    } else {
        QMetaObject::invokeMethod(modal, &QWidget::close, Qt::QueuedConnection);
    }
    // Recorded before the queued answer runs, so the entry is there when the code that opened the
    // dialog continues.
    seenDialogs.append(seen);
}
