#pragma once

#include <QComboBox>

class QWheelEvent;

// A combo box of the condition panel: the mouse wheel changes its choice only while it has the
// focus; otherwise the wheel goes on to the panel, which scrolls.
class ConditionComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit ConditionComboBox(QWidget *parent = nullptr);

protected:
    void wheelEvent(QWheelEvent *event) override;
};
