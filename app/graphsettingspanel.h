#pragma once

#include <QGroupBox>

class QCheckBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// The graph settings: the graph kind and axis boxes, each quantity's bin width and percentile,
// and the redraw button, which Return in any of those fields clicks. It opens on the cumulative
// kind, the axis boxes disabled.
class GraphSettingsPanel : public QGroupBox
{
    Q_OBJECT

public:
    explicit GraphSettingsPanel(QWidget *parent);

    QLineEdit *const accelerationStepEdit;
    QLineEdit *const velocityStepEdit;
    QLineEdit *const angleStepEdit;
    QLabel *const accelerationStepLabel;
    QLabel *const accelerationPercentileLabel;
    QLabel *const velocityStepLabel;
    QLabel *const velocityPercentileLabel;
    QLabel *const angleStepLabel;
    QLabel *const anglePercentileLabel;
    QCheckBox *const cumulativeCheck;
    QCheckBox *const histogramCheck;
    QCheckBox *const verticalOrBodyAxisCheck;
    QCheckBox *const resultantOrHeadCheck;
    QHBoxLayout *const graphKindRow;
    QHBoxLayout *const axisChoiceRow;
    QLineEdit *const accelerationPercentileEdit;
    QLineEdit *const velocityPercentileEdit;
    QLineEdit *const anglePercentileEdit;
    QHBoxLayout *const velocityRow;
    QHBoxLayout *const accelerationRow;
    QHBoxLayout *const angleRow;
    QPushButton *const redrawButton;
    QVBoxLayout *const graphSettingsLayout;
};
