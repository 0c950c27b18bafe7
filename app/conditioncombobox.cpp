#include "app/conditioncombobox.h"

#include <QWheelEvent>

ConditionComboBox::ConditionComboBox(QWidget *parent) : QComboBox(parent)
{
    // Not WheelFocus: passing over it with the wheel must not give it the focus.
    setFocusPolicy(Qt::StrongFocus);
}

void ConditionComboBox::wheelEvent(QWheelEvent *event)
{
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    QComboBox::wheelEvent(event);
}
