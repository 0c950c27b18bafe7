#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <QWidget>

// Designer form shared by the chart widgets; it holds no child widgets.
struct PainterClass
{
    void setupUi(QWidget *painterClass)
    {
        if (painterClass->objectName().isEmpty())
            painterClass->setObjectName("PainterClass");
        painterClass->resize(600, 400);
        painterClass->setWindowTitle(QCoreApplication::translate("PainterClass", "Painter"));
        QMetaObject::connectSlotsByName(painterClass);
    }
};
