#include <Hwx/Objects/SBox3.h>
#include <Mavix/Graphics/GraphicsUtils.h>
#include <Mavix/Graphics/QvmScene.h>
#include <common_res/String.h>
#include <ui_base/toolkit/QtUiToolkit.h>
#include <ui_toolkit/commands/navigation/NavGimbalCommand.h>
#include <ui_toolkit/meshview/MeshView.h>
#include <ui_toolkit/meshview/MeshViewController.h>
#include <ui_toolkit/tools/NavGimbalWidget.h>

#include <QKeySequence>

#include <algorithm>
#include <cmath>

namespace Kvl::UiToolkit {

namespace {

constexpr float kShareOfSmallerSide = 0.25f;

bool IsFinite(const Hwx::vec3<double>& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace

NavGimbalCommand::NavGimbalCommand(MeshViewController* controller) : NavCommand(controller)
{
    setObjectName(commandId());
    setIcon(Kvl::UiBase::QtUiToolkit::Instance().CreateIcon(QStringLiteral("tp_orbit")));
    setText(Kvl::Resource::String::NAVIGATION_GIMBAL_BUTTON_TEXT);
    setToolTip(Kvl::Resource::String::NAVIGATION_GIMBAL_TOOLTIP);
    setShortcut(QKeySequence(Qt::Key_G));
    setCheckable(true);
}

NavGimbalCommand::~NavGimbalCommand()
{
    hideGimbal();
}

NavGimbalWidget* NavGimbalCommand::gimbal() const
{
    return m_gimbal;
}

bool NavGimbalCommand::onExecuteAsync(bool checked)
{
    Kvl::UiWidget::Widget3DEventHandler* handler = currentHandler();
    if (!checked || handler == nullptr)
        hideGimbal();
    else
        showGimbal(handler);
    return true;
}

// A gimbal shown before is replaced, never kept beside the new one; it goes
// once the new one is made. Its screen size is measured where it stands, so
// it is placed first.
void NavGimbalCommand::showGimbal(Kvl::UiWidget::Widget3DEventHandler* handler)
{
    NavGimbalWidget* old = m_gimbal;
    m_gimbal = NavGimbalWidget::createWidget3D(handler, Mavix::Graphics::eSceneItemManipulator);
    delete old;
    m_gimbal->setCamera(getCameraController());
    placeGimbal();
    sizeGimbal();
}

void NavGimbalCommand::hideGimbal()
{
    NavGimbalWidget* shown = m_gimbal;
    m_gimbal = nullptr;
    delete shown;
}

// A quarter of the smaller side (the width when they are equal), truncated.
void NavGimbalCommand::sizeGimbal()
{
    const QWidget* view = getView();
    if (m_gimbal == nullptr || view == nullptr)
        return;
    const int smaller = std::min(view->height(), view->width());
    m_gimbal->setScreenSize(int(float(smaller) * kShareOfSmallerSide), 1.0f);
}

void NavGimbalCommand::placeGimbal()
{
    const Mavix::Graphics::QvmScene* scene = getScene3D();
    if (m_gimbal == nullptr || scene == nullptr)
        return;
    const Hwx::vec3<double> centre = scene->getBounds().Center();
    if (!IsFinite(centre))
        return;
    m_gimbal->setPosition(Mavix::Graphics::Utils::Double3ToVector3d(centre).toFloat());
}

Kvl::UiWidget::Widget3DEventHandler* NavGimbalCommand::currentHandler() const
{
    const MeshViewController* controller = getViewController();
    return controller != nullptr ? controller->getWidget3DHandler() : nullptr;
}

// The controller makes its 3D widget handler anew with each document and
// view; a gimbal of the one before would stay behind in the old scene, no
// longer reached by the mouse, while the button still shows it checked.
void NavGimbalCommand::cameraParametersChanged(const Vistrel::CameraParameters&, const Vistrel::CameraParameters&)
{
    if (m_gimbal == nullptr)
        return;
    Kvl::UiWidget::Widget3DEventHandler* handler = currentHandler();
    Kvl::UiWidget::Widget3DEventHandler* own = m_gimbal->getWidgetEventHandler();
    if (own == nullptr || own != handler) {
        if (handler != nullptr && isChecked())
            showGimbal(handler);
        else
            hideGimbal();
        return;
    }
    m_gimbal->updateCamera(getCameraController());
}

} // namespace Kvl::UiToolkit
