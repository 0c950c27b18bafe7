#pragma once

#include <QGroupBox>

class QPushButton;
class QVBoxLayout;

// The outputs: the table export's button and the situation window's.
class OutputPanel : public QGroupBox
{
    Q_OBJECT

public:
    explicit OutputPanel(QWidget *parent);

    QPushButton *const tableOutputButton;
    QPushButton *const situationButton;
    QVBoxLayout *const outputLayout;
};
