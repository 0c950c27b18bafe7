#pragma once

#include "figures/figuremodel.h"
#include "figures/figuresettings.h"

#include <QDialog>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;

// What the dialog offers to show: the chart's two series (named), when they can be chosen, and
// the pinned listing, when there is one.
struct FigureChoices
{
    QString firstSeries;
    QString secondSeries;
    bool seriesChoosable = false;
    bool pinned = false;
};

// "論文用の図として保存": the figure's settings beside a live preview of it.
class FigureDialog : public QDialog
{
    Q_OBJECT

public:
    using Model = std::function<std::optional<FigureModel>(const FigureSettings &)>;

    FigureDialog(const FigureChoices &choices, Model model, const FigureSettings &initial,
                 QWidget *parent = nullptr);

    FigureSettings settings() const;
    // The preview as last drawn.
    const QImage &preview() const { return previewImage; }

private:
    void showSettings(const FigureSettings &settings);
    void presetChosen(int index);
    void updatePreview();

    Model figureModel;
    QComboBox *sizeCombo;
    QDoubleSpinBox *widthSpin;
    QDoubleSpinBox *heightSpin;
    QDoubleSpinBox *fontSpin;
    QComboBox *languageCombo;
    QCheckBox *firstCheck;
    QCheckBox *secondCheck;
    QCheckBox *pinnedCheck;
    QCheckBox *gridCheck;
    QCheckBox *greyCheck;
    QComboBox *formatCombo;
    QLabel *previewLabel;
    QImage previewImage;
    bool showing = false;
};
