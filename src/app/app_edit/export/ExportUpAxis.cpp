/*
 * Keeps the view's grid and camera in step with the chosen coordinate system and up axis. The
 * radio handlers both update the grid first and then move the camera, to the world or onto the
 * model. Showing the panel replays the handler of the checked button, which catches up on changes
 * made while it was hidden.
 */
#include "ui_ExportUpAxis.h"

#include <Mavix/Graphics/CameraController.h>
#include <app_edit/export/ExportPanelSupport.h>
#include <app_edit/export/ExportUpAxis.h>
#include <ui_toolkit/meshview/MeshViewController.h>

namespace Kvl::AppEdit {

ExportUpAxis::ExportUpAxis(Kvl::UiToolkit::MeshViewController* controller, QWidget* parent)
    : QWidget(parent), m_form(std::make_unique<Ui::ExportYUp>()), m_controller(controller)
{
    m_form->setupUi(this);
    // clicked is not raised by setChecked, so choosing a system from code moves nothing until the
    // next showing. stateChanged also reports changes made from code.
    connect(m_form->worldcoord_button, &QRadioButton::clicked, this, &ExportUpAxis::OnWorldClicked);
    connect(m_form->scenecoord_button, &QRadioButton::clicked, this, &ExportUpAxis::OnSceneClicked);
    connect(m_form->yUp, &QCheckBox::stateChanged, this, &ExportUpAxis::OnYUpChanged);
}

ExportUpAxis::~ExportUpAxis() = default;

QRadioButton* ExportUpAxis::worldButton() const
{
    return m_form->worldcoord_button;
}

QRadioButton* ExportUpAxis::sceneButton() const
{
    return m_form->scenecoord_button;
}

QCheckBox* ExportUpAxis::yUpCheckBox() const
{
    return m_form->yUp;
}

int ExportUpAxis::coordSysType() const
{
    // With neither button checked the answer is 1, and showEvent takes the scene branch to match.
    return m_form->worldcoord_button->isChecked() ? 0 : 1;
}

bool ExportUpAxis::isYUp() const
{
    return m_form->yUp->isChecked();
}

// A change while hidden waits for the next showing.
void ExportUpAxis::OnYUpChanged()
{
    if (isVisible())
        SyncCoordinateGrid(m_controller, coordSysType(), isYUp());
}

void ExportUpAxis::OnWorldClicked(bool checked)
{
    if (!checked)
        return;
    OnYUpChanged();
    if (m_controller != nullptr && m_controller->getCameraController() != nullptr)
        m_controller->getCameraController()->updateToWorld();
}

void ExportUpAxis::OnSceneClicked(bool checked)
{
    if (!checked)
        return;
    OnYUpChanged();
    FitModelIntoView(m_controller);
}

void ExportUpAxis::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_form->worldcoord_button->isChecked())
        OnWorldClicked(true);
    else
        OnSceneClicked(true);
}

} // namespace Kvl::AppEdit
