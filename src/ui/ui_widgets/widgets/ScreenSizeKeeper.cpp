#include "ScreenSizeKeeper.h"

#include <Mavix/Graphics/CameraController.h>
#include <Mavix/Graphics/Viewport.h>
#include <ui_widgets/widget3d/IWidget3D.h>
#include <ui_widgets/widget3d/Widget3DEventHandler.h>

#include <cmath>

namespace Kvl::UiWidget {

namespace {

Mavix::Graphics::CameraController* cameraOf(const IWidget3D* widget)
{
    Widget3DEventHandler* handler = widget ? widget->getWidgetEventHandler() : nullptr;
    Mavix::Graphics::Viewport* viewport = handler ? handler->GetViewport() : nullptr;
    return viewport ? viewport->cameraController() : nullptr;
}

} // namespace

std::shared_ptr<ScreenSizeKeeper> ScreenSizeKeeper::Keep(IWidget3D* widget, float pixelsPerUnit)
{
    Mavix::Graphics::CameraController* camera = cameraOf(widget);
    if (!camera || !std::isfinite(pixelsPerUnit) || !(pixelsPerUnit > 0.0f))
        return nullptr;
    auto keeper = std::make_shared<ScreenSizeKeeper>(widget, pixelsPerUnit);
    // Synchronous, so the widget is re-fitted before the next frame is drawn.
    camera->addObserver(keeper, false);
    keeper->fit();
    return keeper;
}

ScreenSizeKeeper::ScreenSizeKeeper(IWidget3D* widget, float pixelsPerUnit)
    : m_widget(widget), m_pixelsPerUnit(pixelsPerUnit)
{}

ScreenSizeKeeper::~ScreenSizeKeeper() = default;

bool ScreenSizeKeeper::fit()
{
    Mavix::Graphics::CameraController* camera = cameraOf(m_widget);
    if (!camera)
        return false;
    const Mavix::Objects::Vector3<double> at = Mavix::Objects::Vector3<float>(m_widget->getPosition()).toDouble();
    const Mavix::Objects::Vector3<double> up = camera->getVerticalAxis().normalized().toDouble();
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    camera->projectToScreen(at, x0, y0);
    camera->projectToScreen(at + up, x1, y1);
    const double pixelsPerWorldUnit = std::hypot(x1 - x0, y1 - y0);
    if (!std::isfinite(pixelsPerWorldUnit) || !(pixelsPerWorldUnit > 0.0))
        return false;
    m_widget->setScale(float(m_pixelsPerUnit / pixelsPerWorldUnit));
    return true;
}

void ScreenSizeKeeper::cameraParametersChanged(const Vistrel::CameraParameters&, const Vistrel::CameraParameters&)
{
    fit();
}

} // namespace Kvl::UiWidget
