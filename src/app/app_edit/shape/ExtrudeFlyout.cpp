/*
 * Gives the extrude command its input form: widget states become plain answers, and edits and
 * boundary button clicks go out as signals. Distances are shown through formatDistance and
 * setDistanceText and read back through typedDistance, with the validator's locale used both ways.
 * Each showing starts afresh with an empty, disabled field and plane mode chosen.
 */
#include "ExtrudeFlyout.h"

#include "ui_ExtrudeFlyout.h"

#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/Objects/IQVMNode.h>
#include <Ostrel/Veridane/Common/QVUnitService.h>
#include <app_edit/commands/ButtonShadow.h>
#include <app_edit/workspace/EditableMeshVC.h>
#include <common_res/String.h>

#include <QButtonGroup>
#include <QDoubleValidator>

#include <cmath>

namespace Kvl::AppEdit {

namespace {

constexpr int kDecimals = 2;

} // namespace

ExtrudeFlyout::ExtrudeFlyout(EditableMeshVC* controller, QWidget* parent)
    : QWidget(parent), m_form(std::make_unique<Ui::ExtrudeFlyout>()), m_controller(controller)
{
    m_form->setupUi(this);
    m_form->unitsLabel->setText(QString(Kvl::Resource::String::UNIT_MILLIMETER_SHORT_TEXT));
    // The group is exclusive, so checking plane_button in showEvent also unchecks offset_button
    // and offsetChosen turns false.
    m_modes = new QButtonGroup(this);
    m_modes->setExclusive(true);
    m_modes->addButton(m_form->offset_button);
    m_modes->addButton(m_form->plane_button);
    AddButtonShadow(m_form->boundary_select_button);
    m_validator = new QDoubleValidator(m_form->offsetValue);
    m_form->offsetValue->setValidator(m_validator);
    connect(m_form->offsetValue, &QLineEdit::editingFinished, this, &ExtrudeFlyout::offsetValue_editingFinished);
    connect(m_form->boundary_select_button, &QPushButton::clicked, this,
            &ExtrudeFlyout::boundary_select_button_clicked);
}

ExtrudeFlyout::~ExtrudeFlyout() = default;

void ExtrudeFlyout::setDistanceText(const QString& text)
{
    m_form->offsetValue->setText(text);
    m_form->offsetValue->setEnabled(!text.isEmpty());
}

QString ExtrudeFlyout::distanceText() const
{
    return m_form->offsetValue->text();
}

void ExtrudeFlyout::releaseBoundaryButton()
{
    m_form->boundary_select_button->setChecked(false);
}

bool ExtrudeFlyout::boundaryButtonChecked() const
{
    return m_form->boundary_select_button->isChecked();
}

bool ExtrudeFlyout::fillChosen() const
{
    return m_form->fill_checkbox->isChecked();
}

bool ExtrudeFlyout::offsetChosen() const
{
    return m_form->offset_button->isChecked();
}

std::optional<double> ExtrudeFlyout::typedDistance() const
{
    // validate takes its text by non-const reference, so it works on a copy and the field stays as
    // typed. Empty or half-typed input, such as a lone minus sign, is not Acceptable and gives no
    // value.
    QString text = m_form->offsetValue->text();
    int position = 0;
    if (m_validator->validate(text, position) != QValidator::Acceptable)
        return std::nullopt;
    bool ok = false;
    const double value = m_validator->locale().toDouble(text, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString ExtrudeFlyout::formatDistance(double value) const
{
    return m_validator->locale().toString(value, 'f', kDecimals);
}

void ExtrudeFlyout::offsetValue_editingFinished()
{
    // editingFinished follows Return or a loss of focus, not setText, so a text written by
    // setDistanceText does not come back as a user's edit.
    emit offsetValue_textChanged(m_form->offsetValue->text());
}

void ExtrudeFlyout::showEvent(QShowEvent* event)
{
    setDistanceText(QString());
    m_form->plane_button->setChecked(true);
    Mavix::Graphics::QvmScene* scene = m_controller != nullptr ? m_controller->getScene3D() : nullptr;
    // Without a controller, scene or main model the label keeps its last text, at first the
    // millimetre text from the constructor.
    if (Mavix::Objects::IQVMNode* model = scene != nullptr ? scene->getMainModel() : nullptr) {
        const std::wstring unit = Ostrel::Veridane::Common::QVUnitService::getUnitDescription(model->getUnit(), 1);
        m_form->unitsLabel->setText(QString::fromStdWString(unit));
    }
    QWidget::showEvent(event);
}

} // namespace Kvl::AppEdit
