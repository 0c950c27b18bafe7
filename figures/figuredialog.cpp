/*
 * Lets the user set a figure's size, font, language, series and format beside a preview that is
 * redrawn on each change. The controls themselves hold the state: settings() reads them into a
 * FigureSettings and showSettings() writes one back. A change of preset or of a number passes
 * through showSettings() so that the size list and the spin boxes agree, while the other controls
 * go straight to updatePreview(). The showing flag silences the signals that showSettings() sets
 * off itself.
 */
#include "figures/figuredialog.h"

#include "figures/figureplot.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <array>

namespace {

// An index here is also the index in sizeCombo, whose custom entry follows at presets.size().
constexpr std::array<FigureSizePreset, 2> presets{oneColumnFigure, twoColumnFigure};

// The preview's longest side in pixels.
constexpr int previewExtent = 560;

// The spin box has no parent yet; the dialog's layout takes ownership of it.
QDoubleSpinBox *spinBox(double low, double high, double step, const QString &suffix)
{
    auto *spin = new QDoubleSpinBox;
    spin->setRange(low, high);
    spin->setSingleStep(step);
    // Values are rounded to one decimal, so 8.46 is held as 8.5.
    spin->setDecimals(1);
    spin->setSuffix(suffix);
    return spin;
}

} // namespace

// The model function is called from within the constructor, for the first preview, and again at
// every redraw, so what it refers to must outlive the dialog.
FigureDialog::FigureDialog(const FigureChoices &choices, Model model, const FigureSettings &initial,
                           QWidget *parent)
    : QDialog(parent), figureModel(std::move(model)), sizeCombo(new QComboBox),
      widthSpin(spinBox(figureMinimumCm, figureMaximumCm, 0.5, QStringLiteral(" cm"))),
      heightSpin(spinBox(figureMinimumCm, figureMaximumCm, 0.5, QStringLiteral(" cm"))),
      fontSpin(spinBox(figureMinimumPoints, figureMaximumPoints, 0.5, QStringLiteral(" pt"))),
      languageCombo(new QComboBox),
      firstCheck(new QCheckBox(choices.firstSeries.isEmpty() ? QStringLiteral("系列")
                                                             : choices.firstSeries)),
      secondCheck(new QCheckBox(choices.secondSeries)),
      pinnedCheck(new QCheckBox(QStringLiteral("固定した一覧"))),
      gridCheck(new QCheckBox(QStringLiteral("目盛線を表示"))),
      greyCheck(new QCheckBox(QStringLiteral("グレースケール"))), formatCombo(new QComboBox),
      previewLabel(new QLabel)
{
    setWindowTitle(QStringLiteral("論文用の図として保存"));
    const std::array<std::pair<QWidget *, const char *>, 12> named{{
        {sizeCombo, "sizeCombo"},
        {widthSpin, "widthSpin"},
        {heightSpin, "heightSpin"},
        {fontSpin, "fontSpin"},
        {languageCombo, "languageCombo"},
        {firstCheck, "firstCheck"},
        {secondCheck, "secondCheck"},
        {pinnedCheck, "pinnedCheck"},
        {gridCheck, "gridCheck"},
        {greyCheck, "greyCheck"},
        {formatCombo, "formatCombo"},
        {previewLabel, "previewLabel"},
    }};
    // Object names let findChild() reach the private controls.
    for (const auto &[widget, name] : named)
        widget->setObjectName(QLatin1String(name));
    for (const FigureSizePreset &preset : presets)
        sizeCombo->addItem(QString::fromUtf8(preset.name));
    sizeCombo->addItem(QStringLiteral("カスタム"));
    languageCombo->addItems({QStringLiteral("日本語"), QStringLiteral("English")});
    // The format is kept as item data because the list holds just the available formats, so a
    // position in it need not match the enum's value.
    for (FigureFormat format : availableFigureFormats())
        formatCombo->addItem(figureFormatName(format), int(format));
    // The enabled states must be set before showSettings(), which reads them to decide the checks.
    firstCheck->setEnabled(choices.seriesChoosable);
    secondCheck->setEnabled(choices.seriesChoosable);
    secondCheck->setVisible(!choices.secondSeries.isEmpty());
    firstCheck->setVisible(!choices.firstSeries.isEmpty());
    pinnedCheck->setEnabled(choices.pinned);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("大きさ"), sizeCombo);
    form->addRow(QStringLiteral("幅"), widthSpin);
    form->addRow(QStringLiteral("高さ"), heightSpin);
    form->addRow(QStringLiteral("文字の大きさ"), fontSpin);
    form->addRow(QStringLiteral("言語"), languageCombo);
    auto *series = new QVBoxLayout;
    for (QCheckBox *check : {firstCheck, secondCheck, pinnedCheck})
        series->addWidget(check);
    form->addRow(QStringLiteral("表示する系列"), series);
    form->addRow(QString(), gridCheck);
    form->addRow(QString(), greyCheck);
    form->addRow(QStringLiteral("ファイル形式"), formatCombo);

    auto *buttons = new QDialogButtonBox;
    // Saving only accepts the dialog; the caller then reads settings() and writes the file.
    buttons->addButton(QStringLiteral("保存..."), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    previewLabel->setMinimumSize(previewExtent, previewExtent * 3 / 4);
    previewLabel->setAlignment(Qt::AlignCenter);
    previewLabel->setStyleSheet(QStringLiteral("background: #808080"));
    auto *side = new QVBoxLayout;
    side->addLayout(form);
    side->addStretch();
    side->addWidget(buttons);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(previewLabel, 1);
    layout->addLayout(side);

    // Runs before the signals are connected and draws the first preview itself.
    showSettings(initial);
    connect(sizeCombo, &QComboBox::currentIndexChanged, this, &FigureDialog::presetChosen);
    for (QDoubleSpinBox *spin : {widthSpin, heightSpin, fontSpin})
        connect(spin, &QDoubleSpinBox::valueChanged, this, [this] {
            // Without this test, setting the width in showSettings() would start a nested
            // showSettings() with the old height still in its box, and that would clear the flag
            // too early.
            if (!showing)
                showSettings(settings());
        });
    for (QComboBox *combo : {languageCombo, formatCombo})
        connect(combo, &QComboBox::currentIndexChanged, this, &FigureDialog::updatePreview);
    for (QCheckBox *check : {firstCheck, secondCheck, pinnedCheck, gridCheck, greyCheck})
        connect(check, &QCheckBox::toggled, this, &FigureDialog::updatePreview);
}

FigureSettings FigureDialog::settings() const
{
    FigureSettings s;
    s.sizeCm = QSizeF(widthSpin->value(), heightSpin->value());
    s.fontPoints = fontSpin->value();
    // Index 1 is English, by the order in which the constructor added the items.
    s.language =
        languageCombo->currentIndex() == 1 ? FigureLanguage::English : FigureLanguage::Japanese;
    s.firstSeries = firstCheck->isChecked();
    s.secondSeries = secondCheck->isChecked();
    s.pinnedListing = pinnedCheck->isChecked();
    s.grid = gridCheck->isChecked();
    s.greyscale = greyCheck->isChecked();
    s.format = FigureFormat(formatCombo->currentData().toInt());
    return s;
}

void FigureDialog::showSettings(const FigureSettings &settings)
{
    showing = true;
    widthSpin->setValue(settings.sizeCm.width());
    heightSpin->setValue(settings.sizeCm.height());
    fontSpin->setValue(settings.fontPoints);
    // Starts at the custom entry, which stays selected when no preset matches. With two presets
    // that is index 2.
    int preset = int(presets.size());
    for (std::size_t i = 0; i < presets.size(); ++i)
        if (presets[i].sizeCm == settings.sizeCm)
            preset = int(i);
    sizeCombo->setCurrentIndex(preset);
    languageCombo->setCurrentIndex(settings.language == FigureLanguage::English ? 1 : 0);
    // A series box that cannot be changed is shown checked, so settings() reports the series as
    // drawn. The pinned box is the opposite: disabled means there is no such listing, so it is
    // unchecked.
    firstCheck->setChecked(settings.firstSeries || !firstCheck->isEnabled());
    secondCheck->setChecked(settings.secondSeries || !secondCheck->isEnabled());
    pinnedCheck->setChecked(settings.pinnedListing && pinnedCheck->isEnabled());
    gridCheck->setChecked(settings.grid);
    greyCheck->setChecked(settings.greyscale);
    // findData() gives -1 for a format that is not offered here; the first entry is taken instead.
    formatCombo->setCurrentIndex(std::max(0, formatCombo->findData(int(settings.format))));
    // Cleared before the redraw, since updatePreview() does nothing while it is set. The many
    // changes above thus cost a single drawing.
    showing = false;
    updatePreview();
}

void FigureDialog::presetChosen(int index)
{
    // The custom entry lies past the presets and keeps the current size; -1 means no entry is
    // selected.
    if (showing || index < 0 || index >= int(presets.size()))
        return;
    FigureSettings s = settings();
    s.sizeCm = presets[std::size_t(index)].sizeCm;
    showSettings(s);
}

void FigureDialog::updatePreview()
{
    if (showing)
        return;
    const FigureSettings s = settings();
    const std::optional<FigureModel> model = figureModel(s);
    if (!model) {
        // Emptied so that preview() does not go on returning a figure for earlier settings.
        previewImage = QImage();
        previewLabel->setText(QStringLiteral("この設定では図を描けません"));
        return;
    }
    // The figure at the resolution that fits it into the preview.
    const double inches = std::max(s.sizeCm.width(), s.sizeCm.height()) / 2.54;
    // A longest side of 25.4 cm is 10 inches and gives 56 dpi, so 560 pixels. Rounding down keeps
    // the image within the extent; the minimum of 20 takes over beyond 28 inches, where the image
    // grows larger than the extent.
    const int dpi = std::max(20, int(previewExtent / inches));
    previewImage = figureImage(*model, s, dpi);
    previewLabel->setPixmap(QPixmap::fromImage(previewImage));
}
