#pragma once

#include <QStringList>
#include <initializer_list>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QString;
class QWidget;

// The widgets the main window's panels are made of, sized as the window lays them out.
namespace PanelWidgets {
QLabel *sizedLabel(const QString &text, int minimumWidth, QWidget *parent);
QLineEdit *narrowEdit(const QString &text, QWidget *parent);
// A condition combo box holding items.
QComboBox *choiceCombo(const QStringList &items, QWidget *parent);
// A row of widgets packed to the left.
QHBoxLayout *packedRow(std::initializer_list<QWidget *> widgets);
} // namespace PanelWidgets
