#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <QWidget>

// Designer form of the main window; it holds no child widgets.
struct KorvaneClass
{
    void setupUi(QWidget *korvaneClass)
    {
        if (korvaneClass->objectName().isEmpty())
            korvaneClass->setObjectName("KorvaneClass");
        korvaneClass->resize(600, 400);
        korvaneClass->setWindowTitle(QCoreApplication::translate("KorvaneClass", "Korvane"));
        QMetaObject::connectSlotsByName(korvaneClass);
    }
};
