/*
 * Turns the current view into image export parameters: the size comes from the combo box and the
 * view's proportions, the rest from the viewport's camera and render settings. The mode and
 * projection buttons only carry the actions handed in, so a click changes the live view, and the
 * export later reads the display mode back from there. The static filler does the reading and also
 * works without a panel.
 */
#include "ui_ExportPNGFlyout.h"

#include <Mavix/Graphics/CameraController.h>
#include <Mavix/Graphics/IRenderSettingController.h>
#include <Mavix/Graphics/Viewport.h>
#include <app_edit/export/ExportPNGFlyout.h>
#include <app_service/service/documents/ExportParameters.h>
#include <common_util/Conversion.h>
#include <ui_toolkit/meshview/MeshView.h>

#include <QActionGroup>

namespace Kvl::AppEdit {

ExportPNGFlyout::ExportPNGFlyout(Kvl::UiToolkit::MeshView* view, QActionGroup* displayModes, QAction* orthoAction,
                                 QWidget* parent)
    : QWidget(parent), m_form(std::make_unique<Ui::ExportPNGFlyout>()), m_view(view)
{
    m_form->setupUi(this);
    // Buttons and actions are paired by position, so the action group must list its modes in this
    // order. Buttons beyond the end of the group are hidden; with a null group all five are.
    const QList<QToolButton*> modeButtons{m_form->solid_button, m_form->solid_wireframe_button, m_form->texture_button,
                                          m_form->texture_wireframe_button, m_form->xray_button};
    const QList<QAction*> modes = displayModes != nullptr ? displayModes->actions() : QList<QAction*>();
    for (int k = 0; k < modeButtons.size(); ++k) {
        if (k < modes.size())
            modeButtons.at(k)->setDefaultAction(modes.at(k));
        else
            modeButtons.at(k)->hide();
    }
    if (orthoAction != nullptr)
        m_form->ortho_button->setDefaultAction(orthoAction);
    else
        m_form->ortho_button->hide();
    // The pixel sizes are attached to entries the form already holds, so their order must match
    // the form's. Index 2 preselects 2048.
    const int sizes[] = {8192, 4096, 2048, 1024};
    for (int k = 0; k < 4; ++k)
        m_form->image_size_combo->setItemData(k, sizes[k]);
    m_form->image_size_combo->setCurrentIndex(2);
}

ExportPNGFlyout::~ExportPNGFlyout() = default;

QComboBox* ExportPNGFlyout::sizeComboBox() const
{
    return m_form->image_size_combo;
}

// With side 2048, a 1600 x 800 view has aspect 2 and gives 2048 x 1024, while an 800 x 1600 view
// gives 1024 x 2048. A square view takes the second branch and gets the full side both ways.
QSize ExportPNGFlyout::imageSizeFor(const QSize& viewSize) const
{
    // This also keeps the division below from meeting a zero height.
    if (m_form->image_size_combo->currentIndex() < 0 || viewSize.height() <= 0 || viewSize.width() <= 0)
        return viewSize;
    const int side = m_form->image_size_combo->currentData().toInt();
    const float aspect = float(viewSize.width()) / float(viewSize.height());
    if (aspect > 1.0f)
        return QSize(side, int(float(side) / aspect));
    return QSize(int(float(side) * aspect), side);
}

void ExportPNGFlyout::fillParameters(Kvl::Services::PNGExportParameters& parameters) const
{
    if (m_view != nullptr)
        (void)FillViewParameters(m_view, imageSizeFor(m_view->size()), QColor(0, 0, 0, 0), parameters);
}

bool ExportPNGFlyout::FillViewParameters(Kvl::UiToolkit::MeshView* view, const QSize& size, const QColor& background,
                                         Kvl::Services::PNGExportParameters& parameters)
{
    Mavix::Graphics::Viewport* viewport = view != nullptr ? view->getViewport() : nullptr;
    Mavix::Graphics::CameraController* camera = viewport != nullptr ? viewport->cameraController() : nullptr;
    if (camera == nullptr || size.isEmpty())
        return false;
    // Works on a copy, so the export's size and aspect ratio do not disturb the camera of the live
    // view.
    Mavix::Objects::CameraInfo info = camera->cameraInfo();
    info.setImageWidth(float(size.width()));
    info.setImageHeight(float(size.height()));
    info.setAspectRatio(float(size.width()) / float(size.height()));
    parameters.camera = info;
    // Without a render controller the display fields keep the values the caller gave them, and the
    // call still succeeds.
    if (Mavix::Graphics::IRenderSettingController* render = viewport->renderSettingController()) {
        parameters.displayMode = int(render->displayMode());
        parameters.displayOption = render->isAmbientOcclusion();
    }
    parameters.backgroundColor = Kvl::Utilities::Conversion::ToColor3(background);
    return true;
}

} // namespace Kvl::AppEdit
