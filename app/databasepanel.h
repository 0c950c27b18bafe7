#pragma once

#include <QGroupBox>

class QPushButton;

// The button that opens another database, its shortcut named in its tool tip.
class DatabasePanel : public QGroupBox
{
    Q_OBJECT

public:
    explicit DatabasePanel(QWidget *parent);

    QPushButton *const openDatabaseButton;
};
