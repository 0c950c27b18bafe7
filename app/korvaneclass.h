#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <QSize>
#include <QWidget>

// Designer form of the main window; it holds no child widgets.
struct KorvaneClass
{
    // The window's size before it is shown maximized.
    static constexpr QSize size{600, 400};

    void setupUi(QWidget *korvaneClass)
    {
        if (korvaneClass->objectName().isEmpty())
            korvaneClass->setObjectName("KorvaneClass");
        korvaneClass->resize(size);
        korvaneClass->setWindowTitle(QCoreApplication::translate("KorvaneClass", "Korvane"));
        QMetaObject::connectSlotsByName(korvaneClass);
    }
};
