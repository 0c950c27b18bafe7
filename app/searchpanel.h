#pragma once

#include <QGroupBox>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// The search conditions, the search button and the count of the listed records below it. Return
// in a range field clicks the button; the situation combos hold "指定なし" until the window adds
// the database's categories.
class SearchPanel : public QGroupBox
{
    Q_OBJECT

public:
    explicit SearchPanel(QWidget *parent);

    QLabel *const ageTildeLabel;
    QLabel *const heightTildeLabel;
    QLabel *const weightTildeLabel;
    QLabel *const ageLabel;
    QLabel *const sexLabel;
    QLabel *const heightLabel;
    QLabel *const weightLabel;
    QLabel *const handLabel;
    QLabel *const footLabel;
    QLabel *const landingPartLabel;
    QLabel *const precedingActionLabel;
    QLabel *const causeLabel;
    QLineEdit *const ageMinEdit;
    QLineEdit *const ageMaxEdit;
    QComboBox *const sexCombo;
    QLineEdit *const heightMinEdit;
    QLineEdit *const heightMaxEdit;
    QLineEdit *const weightMinEdit;
    QLineEdit *const weightMaxEdit;
    QComboBox *const handCombo;
    QComboBox *const footCombo;
    QComboBox *const landingPartCombo;
    QComboBox *const precedingActionCombo;
    QComboBox *const causeCombo;
    QHBoxLayout *const ageRow;
    QHBoxLayout *const heightRow;
    QHBoxLayout *const weightRow;
    QHBoxLayout *const sexRow;
    QHBoxLayout *const handRow;
    QHBoxLayout *const footRow;
    QHBoxLayout *const landingPartRow;
    QHBoxLayout *const precedingActionRow;
    QHBoxLayout *const causeRow;
    QVBoxLayout *const searchLayout;
    QPushButton *const searchButton;
    QLabel *const listedCountLabel;
};
