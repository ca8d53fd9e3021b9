#include "RingAxisTranslateWidget.h"

#include <Mavix/Graphics/QvmCircleNode.h>
#include <Mavix/Graphics/QvmGraphicsNodeWithProxy.h>
#include <Mavix/Graphics/QvmTorusNode.h>

namespace Kvl::UiWidget {

using namespace Mavix::Graphics;

namespace {

constexpr float kRingRadius = 4.0f / 3.0f;
constexpr float kRingTube = 1.0f / 24.0f;

Hwx::vec4<float> Transparent(const Hwx::vec4<float>& color)
{
    return Hwx::vec4<float>{color.x, color.y, color.z, 0.0f};
}

} // namespace

RingAxisTranslateWidget* RingAxisTranslateWidget::createWidget3D(Widget3DEventHandler* handler,
                                                                 Mavix::Graphics::SceneItemType sceneItemType)
{
    return createInitialised(new RingAxisTranslateWidget(handler, sceneItemType));
}

RingAxisTranslateWidget::RingAxisTranslateWidget(Widget3DEventHandler* handler,
                                                 Mavix::Graphics::SceneItemType sceneItemType)
    : AxisTranslateWidget(handler, sceneItemType)
{}

RingAxisTranslateWidget::~RingAxisTranslateWidget() = default;

void RingAxisTranslateWidget::init()
{
    QvmCircleNode* ring = QvmCircleNode::createGraphicsNode();
    ring->setRadius(kRingRadius);
    QvmTorusNode* proxy = QvmTorusNode::createGraphicsNode();
    proxy->setMajorRadius(kRingRadius);
    proxy->setMinorRadius(kRingTube);
    QvmGraphicsNodeWithProxy* handle = QvmGraphicsNodeWithProxy::createGraphicsNodeWithProxy(ring, proxy);
    ring->ReleaseRef();
    proxy->ReleaseRef();
    addGraphicsNode(handle);
    handle->ReleaseRef();

    m_fillDisc = QvmCircleNode::createGraphicsNode();
    m_fillDisc->setRadius(kRingRadius);
    m_fillDisc->participateInLighting(false);
    m_fillDisc->setFillable(true);
    m_fillDisc->setColor(Transparent(m_inactiveColor));
    addGraphicsNode(m_fillDisc);
    m_fillDisc->ReleaseRef();
    setTranslateCursors();
}

void RingAxisTranslateWidget::setColor(const Hwx::vec4<float>& color)
{
    IWidget3D::setColor(color);
    if (m_fillDisc)
        m_fillDisc->setColor(Transparent(color));
}

QvmCircleNode* RingAxisTranslateWidget::fillDisc() const
{
    return m_fillDisc;
}

} // namespace Kvl::UiWidget
