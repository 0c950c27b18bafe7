#include "app/panelwidgets.h"

#include "app/conditioncombobox.h"
#include "app/windowlayout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace PanelWidgets {

QLabel *sizedLabel(const QString &text, int minimumWidth, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setMinimumWidth(minimumWidth);
    return label;
}

QLineEdit *narrowEdit(const QString &text, QWidget *parent)
{
    auto *edit = new QLineEdit(text, parent);
    edit->setMaximumWidth(MainWindowLayout::narrowEditWidth);
    return edit;
}

QComboBox *choiceCombo(const QStringList &items, QWidget *parent)
{
    auto *combo = new ConditionComboBox(parent);
    combo->addItems(items);
    return combo;
}

QHBoxLayout *packedRow(std::initializer_list<QWidget *> widgets)
{
    auto *row = new QHBoxLayout;
    for (QWidget *widget : widgets)
        row->addWidget(widget);
    row->addStretch(0);
    return row;
}

} // namespace PanelWidgets
