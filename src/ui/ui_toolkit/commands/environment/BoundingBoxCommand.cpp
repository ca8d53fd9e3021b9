/*
 * Shows the main model's bounds as a box with labelled edges. A check runs makeBox, which leaves a
 * styled but hidden box, then shows it and calls fitBox to give it its size and unit. Everything
 * hangs on m_box: while it is null, fill changes and model events do nothing.
 */
#include "BoundingBoxCommand.h"

#include "EnvironmentColors.h"

#include <Hwx/Graphics/QVMRenderNode.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/Objects/Box.h>
#include <Mavix/Objects/IQVMNode.h>
#include <common_res/String.h>
#include <ui_base/toolkit/QtUiToolkit.h>
#include <ui_toolkit/meshview/MeshViewController.h>
#include <ui_widgets/widgets/DimensionBoundingBoxWidget.h>

namespace Kvl::UiToolkit {

using Kvl::UiWidget::DimensionBoundingBoxWidget;

namespace {

// Each label centred along its edge.
constexpr double kLabelsCentred = 0.5;

// The box and text colours are set as Color4, the inactive and highlight colours as vec4, so one
// colour is needed in both forms.
Mavix::Objects::Color4 ToColor4(const Hwx::vec4<float>& c)
{
    return Mavix::Objects::Color4{c.x, c.y, c.z, c.w};
}

} // namespace

BoundingBoxCommand::BoundingBoxCommand(MeshViewController* controller) : EnvironmentCommand(controller)
{
    setObjectName(commandId());
    setIcon(Kvl::UiBase::QtUiToolkit::Instance().CreateIcon(QStringLiteral("tp_space_boundingbox")));
    setText(Kvl::Resource::String::BOUNDING_BOX_BUTTON_TEXT);
    setToolTip(Kvl::Resource::String::BOUNDING_BOX_TOOLTIP);
    setCheckable(true);
}

BoundingBoxCommand::~BoundingBoxCommand()
{
    m_box.reset();
}

DimensionBoundingBoxWidget* BoundingBoxCommand::boxWidget() const
{
    return m_box.data();
}

bool BoundingBoxCommand::onExecuteAsync(bool checked)
{
    (void)EnvironmentCommand::onExecuteAsync(checked);
    Mavix::Graphics::QvmScene* scene = getScene3D();
    const MeshViewController* controller = getViewController();
    // makeBox uses the controller and its handler without testing them, so this test has to come
    // first.
    if (scene == nullptr || scene->getMainModel() == nullptr || controller == nullptr
        || controller->getWidget3DHandler() == nullptr)
        return false;
    // Checking replaces the box, while unchecking just hides it, so bounds from an earlier check
    // are not shown again.
    if (checked)
        makeBox();
    if (m_box)
        m_box->setVisible(checked);
    if (checked && m_box)
        fitBox(scene);
    return true;
}

// A fresh box each time; the one before goes with the pointer's last holder.
void BoundingBoxCommand::makeBox()
{
    m_box.reset(DimensionBoundingBoxWidget::createWidget3D(getViewController()->getWidget3DHandler(),
                                                           Mavix::Graphics::eSceneItemDisplayAid));
    const Hwx::vec4<float> boxColor = EnvironmentColors::Faint();
    m_box->setBoxColor(ToColor4(boxColor));
    // Has to be set before setBoxFill, which reads the inactive colour back as the colour of the
    // face.
    m_box->setInactiveColor(boxColor);
    m_box->setHighlightColor(boxColor);
    setBoxFill(true);
    m_box->setTextColor(ToColor4(EnvironmentColors::Strong()));
    m_box->setInteractive(false);
    m_box->setVisible(false);
}

void BoundingBoxCommand::fitBox(Mavix::Graphics::QvmScene* scene)
{
    // The main model is needed in two forms: the render node gives the bounds, the IQVMNode the
    // unit for the labels. If either is missing the box keeps its last size.
    const Hwx::Objects::AutoPtr<Hwx::Graphics::QVMRenderNode> model = scene->getMainModelInternal();
    const Mavix::Objects::IQVMNode* node = scene->getMainModel();
    if (!model || node == nullptr)
        return;
    m_box->updateToBox(Mavix::Objects::Box<double>(model->modelBounds()), node->getUnit(), kLabelsCentred);
}

void BoundingBoxCommand::setBoxFill(bool fill)
{
    if (!m_box)
        return;
    m_box->setFillWithColor(Kvl::UiWidget::QvmBoxNode::MinusZ, fill, m_box->getInactiveColor());
    redraw();
}

// A hidden box is refitted when it is next checked.
void BoundingBoxCommand::modelModified(Mavix::Graphics::QvmScene* scene, Hwx::Graphics::QVMRenderNode*)
{
    // The changed node is not looked at: whichever node it was, the box is fitted to the scene's
    // main model.
    if (!m_box || !m_box->isVisible() || scene == nullptr || !scene->getMainModelInternal())
        return;
    fitBox(scene);
}

// The box is fitted to the model's bounds and takes nothing from the user coordinate system, so
// there is nothing to update.
void BoundingBoxCommand::sceneUCSChanged(Mavix::Objects::Vector3<float>&, Mavix::Objects::Vector3<float>&,
                                         Mavix::Objects::Vector3<float>&, Mavix::Objects::Vector3<float>&)
{}

// The box's nodes belong to the old scene; the check state stays.
void BoundingBoxCommand::sceneWillChange(Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene>,
                                         Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene>)
{
    // From here boxWidget() is null until the next successful check builds a box for the new
    // scene.
    m_box.reset();
}

} // namespace Kvl::UiToolkit
