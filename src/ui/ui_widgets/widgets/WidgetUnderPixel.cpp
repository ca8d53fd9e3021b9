#include "WidgetUnderPixel.h"

#include <Mavix/Graphics/IGraphicsSystem.h>
#include <Mavix/Graphics/IPointSelectionTool.h>
#include <Mavix/Graphics/IToolsController.h>
#include <Mavix/Graphics/QvmGraphicsNode.h>
#include <Mavix/Graphics/QvmGraphicsNodeWithProxy.h>
#include <ui_widgets/widget3d/IWidget3D.h>
#include <ui_widgets/widget3d/Widget3DEventHandler.h>

#include <algorithm>

namespace Kvl::UiWidget {

using Mavix::Graphics::IPointSelectionTool;
using Mavix::Graphics::QvmGraphicsNode;

namespace {

// The node hit under the pixel among one scene-item type, proxies standing for their owners.
QvmGraphicsNode* pickOfType(Mavix::Graphics::IToolsController& tools, Mavix::Graphics::Viewport* viewport,
                            Mavix::Graphics::SceneItemType type, const QPoint& pixel)
{
    IPointSelectionTool* tool = tools.acquirePickTool(viewport, type);
    if (!tool)
        return nullptr;
    tool->setPickProxies(true);
    tool->setIncludeNonPickable(false);
    Mavix::Objects::Vector3<float> point;
    Hwx::Graphics::ARenderNode* hit = tool->pickNode(float(pixel.x()), float(pixel.y()), point);
    QvmGraphicsNode* node = hit ? QvmGraphicsNode::getGraphicsNodeFromZODNode(hit) : nullptr;
    tools.releaseTool(tool);
    if (!node)
        return nullptr;
    if (auto* withProxy = Mavix::Graphics::QvmGraphicsNodeWithProxy::getGraphicsNodeWithProxy(node))
        node = withProxy;
    return node;
}

} // namespace

bool IsWidgetUnderPixel(const IWidget3D& widget, Widget3DEventHandler* handler, const QPoint& pixel)
{
    Mavix::Graphics::IGraphicsSystem* system = Mavix::Graphics::GetYgsCtrl();
    Mavix::Graphics::IToolsController* tools = system ? system->toolsController() : nullptr;
    if (!tools || !handler || !handler->GetViewport())
        return false;
    QvmGraphicsNode* node = pickOfType(*tools, handler->GetViewport(), Mavix::Graphics::eSceneItemManipulator, pixel);
    if (!node)
        node = pickOfType(*tools, handler->GetViewport(), Mavix::Graphics::eSceneItemDisplayAid, pixel);
    if (!node)
        return false;
    const QvmGraphicsNode* root = IWidget3D::getRootParentOrSelf(node);
    const auto& nodes = widget.getGraphicsNodes();
    return std::find(nodes.begin(), nodes.end(), root) != nodes.end()
           || std::find(nodes.begin(), nodes.end(), node) != nodes.end();
}

} // namespace Kvl::UiWidget
