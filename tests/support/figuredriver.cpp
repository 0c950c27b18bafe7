/*
 * Polls for the active modal window from a timer and answers each by its type, so a test can start
 * a dialog that blocks and still have it driven. The figure dialog is set first and its preview
 * taken after that.
 */
#include "figuredriver.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

FigureDriver::FigureDriver(std::function<void(FigureDialog &)> set, QString path)
    : setDialog(std::move(set)), target(std::move(path))
{
    connect(&timer, &QTimer::timeout, this, &FigureDriver::poll);
    timer.start(20);
}

void FigureDriver::poll()
{
    QWidget *modal = QApplication::activeModalWidget();
    // One answer per window; last turns null when its window is destroyed, so a later dialog at
    // the same address still counts as new.
    if (!modal || !modal->isVisible() || modal == last)
        return;
    last = modal;
    if (auto *dialog = qobject_cast<FigureDialog *>(modal)) {
        dialogSeen = true;
        setDialog(*dialog);
        preview = dialog->preview();
        // Queued, so poll() returns before the click runs and a later tick can meet the dialog it
        // opens.
        for (QPushButton *button : dialog->findChildren<QPushButton *>())
            if (button->text() == QStringLiteral("保存..."))
                QMetaObject::invokeMethod(button, &QPushButton::click, Qt::QueuedConnection);
    } else if (auto *files = qobject_cast<QFileDialog *>(modal)) {
        fileFilters = files->nameFilters();
        if (auto *edit = files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
            edit->setText(target);
        QMetaObject::invokeMethod(files, &QDialog::accept, Qt::QueuedConnection);
    } else {
        if (auto *box = qobject_cast<QMessageBox *>(modal))
            messages.append(box->text());
        QMetaObject::invokeMethod(modal, &QWidget::close, Qt::QueuedConnection);
    }
}

void chooseFormat(FigureDialog &dialog, FigureFormat format)
{
    auto *combo = child<QComboBox>(dialog, "formatCombo");
    combo->setCurrentIndex(combo->findText(figureFormatName(format)));
}
