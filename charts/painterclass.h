#pragma once

#include "charts/designerform.h"

#include <QSize>

// Designer form shared by the chart widgets; it holds no child widgets.
struct PainterClass
{
    // The size of both chart widgets, whose layouts are fixed in these pixels.
    static constexpr QSize size{600, 400};

    void setupUi(QWidget *painterClass)
    {
        setupDesignerForm(painterClass, "PainterClass", size, "Painter");
    }
};
