#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <QSize>
#include <QWidget>

// Sets up a designer form that holds no child widgets: names the widget after the form class
// unless it has a name, sizes it, titles it in the form class's translation context and
// connects its slots by name.
inline void setupDesignerForm(QWidget *form, const char *formClass, QSize size, const char *title)
{
    if (form->objectName().isEmpty())
        form->setObjectName(formClass);
    form->resize(size);
    form->setWindowTitle(QCoreApplication::translate(formClass, title));
    QMetaObject::connectSlotsByName(form);
}
