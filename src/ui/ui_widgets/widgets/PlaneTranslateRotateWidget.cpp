#include "PlaneTranslateRotateWidget.h"

#include "AxisTranslateWidget.h"
#include "CompositePalette.h"
#include "PlaneRotateParts.h"
#include "PlaneRotateWidget.h"

#include <Mavix/Graphics/QvmCircleNode.h>
#include <Mavix/Graphics/QvmCylinderNode.h>
#include <Mavix/Graphics/QvmGraphicsNodeWithProxy.h>
#include <Mavix/Graphics/QvmGroupNode.h>
#include <Mavix/Graphics/QvmSphereNode.h>
#include <ui_widgets/nodes/NodeColors.h>
#include <ui_widgets/nodes/QvmArrowNode.h>

namespace Kvl::UiWidget {

using namespace Mavix::Graphics;

namespace {

constexpr float kArrowScale = 0.25f;
constexpr float kProxyRadius = 0.03125f;
constexpr float kProxyHeight = 1.1f;
constexpr float kCentreDiscRadius = 0.05f;
constexpr float kCentreSphereRadius = 0.02f;

// One head of the double arrow, picked through a thin cylinder along it.
QvmGraphicsNodeWithProxy* createArrowHead(const Hwx::vec3<float>& direction)
{
    QvmArrowNode* arrow = QvmArrowNode::createGraphicsNode();
    QvmCylinderNode* proxy = QvmCylinderNode::createGraphicsNode();
    proxy->setRadius(kProxyRadius);
    proxy->setHeight(kProxyHeight);
    for (QvmGraphicsNode* node : {static_cast<QvmGraphicsNode*>(arrow), static_cast<QvmGraphicsNode*>(proxy)}) {
        node->setZDirection(direction);
        node->setScale(kArrowScale);
    }
    QvmGraphicsNodeWithProxy* head = QvmGraphicsNodeWithProxy::createGraphicsNodeWithProxy(arrow, proxy);
    head->getProxyNode()->setColor(NodeColors::FromStyle(QStringLiteral("rgba(112, 173, 193, 100%)")));
    arrow->ReleaseRef();
    proxy->ReleaseRef();
    return head;
}

QvmGroupNode* createMoveHandle()
{
    QvmGroupNode* handle = QvmGroupNode::createGraphicsNode();
    // The heads are the handle: they are picked through their proxies.
    for (const Hwx::vec3<float>& direction : {Hwx::vec3<float>(0, 0, 1), Hwx::vec3<float>(0, 0, -1)}) {
        QvmGraphicsNodeWithProxy* head = createArrowHead(direction);
        handle->addChildNode(head, true);
        head->ReleaseRef();
    }
    QvmCircleNode* disc = QvmCircleNode::createGraphicsNode();
    disc->setRadius(kCentreDiscRadius);
    disc->setFillable(true);
    disc->setColor(NodeColors::FromStyle(QStringLiteral("rgba(196, 196, 196, 100%)")));
    disc->participateInLighting(false);
    handle->addChildNode(disc, true);
    disc->ReleaseRef();

    QvmSphereNode* sphere = QvmSphereNode::createGraphicsNode();
    sphere->setRadius(kCentreSphereRadius);
    sphere->setColor(
        NodeColors::FromStyle(QStringLiteral("rgba(") + QStringLiteral("102,174,195") + QStringLiteral(",60%)")));
    handle->addChildNode(sphere, true);
    sphere->ReleaseRef();
    return handle;
}

} // namespace

PlaneTranslateRotateWidget* PlaneTranslateRotateWidget::createWidget3D(Widget3DEventHandler* handler,
                                                                       Mavix::Graphics::SceneItemType sceneItemType)
{
    return createInitialised(new PlaneTranslateRotateWidget(handler, sceneItemType));
}

PlaneTranslateRotateWidget::PlaneTranslateRotateWidget(Widget3DEventHandler* handler,
                                                       Mavix::Graphics::SceneItemType sceneItemType)
    : Widget3DGroup(handler, sceneItemType)
{}

PlaneTranslateRotateWidget::~PlaneTranslateRotateWidget() = default;

void PlaneTranslateRotateWidget::init()
{
    // The mover keeps the axis drag along its direction with the double arrow as its shape.
    AxisTranslateWidget* mover =
        AxisTranslateWidget::createWidget3D(getWidgetEventHandler(), Mavix::Graphics::eSceneItemManipulator);
    CompositePalette::PaintAxis(mover, 0);
    mover->clearGraphicsNodes();
    QvmGroupNode* handle = createMoveHandle();
    mover->addGraphicsNode(handle);
    handle->ReleaseRef();
    connect(mover, &AxisTranslateWidget::widgetSingleAxisTranslate, this,
            &PlaneTranslateRotateWidget::widgetAxisTranslate);
    addWidget(mover);

    PlaneRotateWidget* ring = PlaneRotateParts::AddRing(this);
    connect(ring, &PlaneRotateWidget::widgetPlaneRotate, this, &PlaneTranslateRotateWidget::widgetAxisRotate);
    PlaneRotateParts::AddFillDiscAndColors(this);
}

void PlaneTranslateRotateWidget::show(bool on)
{
    Widget3DGroup::show(on);
    PlaneRotateParts::ShowFill(this, m_fillable);
}

void PlaneTranslateRotateWidget::setVisible(bool visible)
{
    Widget3DGroup::setVisible(visible);
    PlaneRotateParts::ShowFill(this, m_fillable);
}

void PlaneTranslateRotateWidget::setInteractive(bool interactive)
{
    Widget3DGroup::setInteractive(interactive);
    PlaneRotateParts::ShowFill(this, m_fillable);
}

void PlaneTranslateRotateWidget::setFillable(bool fillable)
{
    m_fillable = fillable;
    PlaneRotateParts::ShowFill(this, m_fillable);
}

bool PlaneTranslateRotateWidget::isFillable() const
{
    return m_fillable;
}

} // namespace Kvl::UiWidget
