#pragma once

#include "figures/figuredialog.h"
#include "figures/figuresettings.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <functional>

// Answers the figure dialog by setting it as a user would, then the file dialog with path;
// message boxes are noted and closed.
class FigureDriver : public QObject
{
public:
    FigureDriver(std::function<void(FigureDialog &)> set, QString path);

    QStringList messages;
    QStringList fileFilters;
    QImage preview;
    bool dialogSeen = false;

private:
    void poll();

    std::function<void(FigureDialog &)> setDialog;
    QString target;
    QTimer timer;
    QPointer<QWidget> last;
};

// The dialog's child of that object name.
template <typename T> T *child(FigureDialog &dialog, const char *name)
{
    return dialog.findChild<T *>(QLatin1String(name));
}

void chooseFormat(FigureDialog &dialog, FigureFormat format);
