#pragma once

#include "charts/designerform.h"

#include <QSize>

// Designer form of the main window; it holds no child widgets.
struct KorvaneClass
{
    // The window's size before it is shown maximized.
    static constexpr QSize size{600, 400};

    void setupUi(QWidget *korvaneClass)
    {
        setupDesignerForm(korvaneClass, "KorvaneClass", size, "Korvane");
    }
};
