/*
 * Supplies the sampling density for a point cloud export and, when shown, switches the view to
 * world coordinates. The grid and the camera are changed together, so that what the user sees
 * matches the system of the written points.
 */
#include "ui_ExportPointCloudFlyout.h"

#include <Mavix/Graphics/CameraController.h>
#include <app_edit/export/ExportPanelSupport.h>
#include <app_edit/export/ExportPointCloudFlyout.h>
#include <app_service/service/documents/ExportParameters.h>
#include <ui_toolkit/meshview/MeshViewController.h>

namespace Kvl::AppEdit {

ExportPointCloudFlyout::ExportPointCloudFlyout(Kvl::UiToolkit::MeshViewController* controller, QWidget* parent)
    : QWidget(parent), m_form(std::make_unique<Ui::ExportPointCloudFlyout>()), m_controller(controller)
{
    m_form->setupUi(this);
}

ExportPointCloudFlyout::~ExportPointCloudFlyout() = default;

QSpinBox* ExportPointCloudFlyout::densitySpinBox() const
{
    return m_form->densitySpinBox;
}

void ExportPointCloudFlyout::fillParameters(Kvl::Services::PointCloudExportParameters& parameters) const
{
    parameters.sampling = double(m_form->densitySpinBox->value());
}

void ExportPointCloudFlyout::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The guarded pointer turns null once the controller is destroyed, so the panel may outlive
    // it.
    if (m_controller == nullptr || !isVisible())
        return;
    // System 0 is the world; the camera is then updated to the same system.
    SyncCoordinateGrid(m_controller, 0, false);
    if (Mavix::Graphics::CameraController* camera = m_controller->getCameraController())
        camera->updateToWorld();
}

} // namespace Kvl::AppEdit
