/*
 * Keeps the model and support volumes in the internal unit and shows them, with their sum, as
 * whole numbers in the display unit. Each volume setter stores its value, recomputes the sum and
 * rewrites its own label and the combined one. SetUnit stores the unit first and then runs both
 * setters with the kept volumes, so a new unit reaches the numbers as well as the unit labels.
 * Conversion happens only on the way out, to a label or a getter, so repeated unit changes add no
 * rounding error.
 */
#include "ui_PrintMaterialInfoPanelForm.h"

#include <Ostrel/Veridane/Common/Math.h>
#include <Ostrel/Veridane/Common/QVUnitService.h>
#include <common_res/String.h>
#include <ui_base/panel/PrintMaterialInfoPanel.h>
#include <ui_base/panel/PrintMaterialInfoPanelPrivate.h>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace Kvl {
namespace UiToolkit {

namespace Common = Ostrel::Veridane::Common;

namespace {

// Compared with the volume in the internal unit, before conversion, so the display unit has no say
// in what counts as zero.
constexpr double kZeroTolerance = 1e-5;

double toDisplayUnit(double volume, int unit)
{
    return Common::QVUnitService::convertUnits(
        volume, static_cast<Common::UnitType>(PrintMaterialInfoPanel::INTERNAL_UNIT),
        static_cast<Common::UnitType>(unit), PrintMaterialInfoPanel::VOLUME_DIMENSION);
}

QString volumeText(double volume, int unit)
{
    if (Common::Math::zero(volume, kZeroTolerance))
        return Resource::String::NOT_APPLICABLE_LABEL_TEXT;
    // Rounded to no decimals: 12.6 in the display unit reads 13, and a small volume above the
    // tolerance can still read 0.
    return QLocale::system().toString(toDisplayUnit(volume, unit), 'f', 0);
}

} // namespace

PrintMaterialInfoPanelPrivate::PrintMaterialInfoPanelPrivate()
    : busyMovie(QStringLiteral(":/resources/images/sys_loader-16x16.gif")), unit(PrintMaterialInfoPanel::DEFAULT_UNIT)
{}

void PrintMaterialInfoPanelPrivate::SetupUi(QWidget* panel)
{
    // The form object may end with this function, as it holds just pointers to the widgets it
    // creates.
    Ui::PrintMaterialInfoPanelForm form;
    form.setupUi(panel);
    titleLabel = form.title_label;
    busyLabel = form.busy_label;
    modelValueLabel = form.model_volume_value_label;
    supportValueLabel = form.support_volume_value_label;
    combinedValueLabel = form.combined_volume_value_label;
    modelUnitLabel = form.model_volume_unit_label;
    supportUnitLabel = form.support_volume_unit_label;
    combinedUnitLabel = form.combined_volume_unit_label;
}

PrintMaterialInfoPanel::PrintMaterialInfoPanel(QWidget* parent)
    : QWidget(parent), d_ptr(new PrintMaterialInfoPanelPrivate)
{
    Q_D(PrintMaterialInfoPanel);
    d->SetupUi(this);
    d->busyLabel->setMovie(&d->busyMovie);
    d->busyMovie.start();
    // Not the virtual Reset: a subclass is not built yet.
    PrintMaterialInfoPanel::Reset();
}

PrintMaterialInfoPanel::~PrintMaterialInfoPanel()
{
    Q_D(PrintMaterialInfoPanel);
    // The label is destroyed after the record; it must not keep the movie.
    d->busyMovie.stop();
    d->busyLabel->setMovie(nullptr);
}

void PrintMaterialInfoPanel::Reset()
{
    Q_D(PrintMaterialInfoPanel);
    // Cleared before SetUnit, which redraws the labels from these fields and would otherwise show
    // the old volumes again.
    d->modelVolume = 0.0;
    d->supportVolume = 0.0;
    d->combinedVolume = 0.0;
    d->unit = DEFAULT_UNIT;
    PrintMaterialInfoPanel::SetUnit(DEFAULT_UNIT);
    PrintMaterialInfoPanel::HideBusy();
}

void PrintMaterialInfoPanel::SetUnit(int unit)
{
    Q_D(PrintMaterialInfoPanel);
    d->unit = unit;
    const Common::QVString description =
        Common::QVUnitService::getUnitDescription(static_cast<Common::UnitType>(unit), VOLUME_DIMENSION);
    const QString unitText = QString::fromStdWString(description);
    d->modelUnitLabel->setText(unitText);
    d->supportUnitLabel->setText(unitText);
    d->combinedUnitLabel->setText(unitText);
    // Both calls are virtual, so a subclass's overrides also run on a change of unit and on Reset.
    SetModelVolume(d->modelVolume);
    SetSupportVolume(d->supportVolume);
}

int PrintMaterialInfoPanel::Unit() const
{
    Q_D(const PrintMaterialInfoPanel);
    return d->unit;
}

void PrintMaterialInfoPanel::SetModelVolume(double volume)
{
    Q_D(PrintMaterialInfoPanel);
    d->modelVolume = volume;
    d->combinedVolume = d->modelVolume + d->supportVolume;
    d->modelValueLabel->setText(volumeText(d->modelVolume, d->unit));
    d->combinedValueLabel->setText(volumeText(d->combinedVolume, d->unit));
}

double PrintMaterialInfoPanel::ModelVolume() const
{
    Q_D(const PrintMaterialInfoPanel);
    // Unlike the label, this is not rounded, and a zero volume comes back as a number.
    return toDisplayUnit(d->modelVolume, d->unit);
}

void PrintMaterialInfoPanel::SetSupportVolume(double volume)
{
    Q_D(PrintMaterialInfoPanel);
    d->supportVolume = volume;
    d->combinedVolume = d->modelVolume + d->supportVolume;
    d->supportValueLabel->setText(volumeText(d->supportVolume, d->unit));
    d->combinedValueLabel->setText(volumeText(d->combinedVolume, d->unit));
}

double PrintMaterialInfoPanel::SupportVolume() const
{
    Q_D(const PrintMaterialInfoPanel);
    return toDisplayUnit(d->supportVolume, d->unit);
}

void PrintMaterialInfoPanel::ShowBusy()
{
    Q_D(PrintMaterialInfoPanel);
    // The movie runs from construction on; showing and hiding the label is all that changes.
    d->busyLabel->show();
}

void PrintMaterialInfoPanel::HideBusy()
{
    Q_D(PrintMaterialInfoPanel);
    d->busyLabel->hide();
}

void PrintMaterialInfoPanel::showEvent(QShowEvent*)
{
    emit Show();
}

void PrintMaterialInfoPanel::hideEvent(QHideEvent*)
{
    emit Hide();
}

} // namespace UiToolkit
} // namespace Kvl
