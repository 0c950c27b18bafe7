#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <QSize>
#include <QWidget>

// Designer form shared by the chart widgets; it holds no child widgets.
struct PainterClass
{
    // The size of both chart widgets, whose layouts are fixed in these pixels.
    static constexpr QSize size{600, 400};

    void setupUi(QWidget *painterClass)
    {
        if (painterClass->objectName().isEmpty())
            painterClass->setObjectName("PainterClass");
        painterClass->resize(size);
        painterClass->setWindowTitle(QCoreApplication::translate("PainterClass", "Painter"));
        QMetaObject::connectSlotsByName(painterClass);
    }
};
