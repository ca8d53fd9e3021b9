/*
 * Lets the user drag a rectangle over the view and selects what lies inside it. A press starts the
 * operation, which puts an outline node into the scene; moves reshape that node, and the release
 * hands the press and release positions to the window selection tool acquired in activate(). The
 * outline does not outlive the operation: endOperation(), deactivate() and the destructor drop it
 * through ResetWidget().
 */
#include "WindowSelection.h"

#include <Mavix/Graphics/IToolsController.h>
#include <Mavix/Graphics/IWindowSelectionTool.h>
#include <ui_toolkit/meshview/MeshView.h>
#include <ui_widgets/nodes/QvmPolygonSelectionNode.h>

#include <QMouseEvent>

namespace Kvl::UiToolkit {

namespace {
constexpr float kOutlineDepth = 0.01f;
}

WindowSelection::WindowSelection(MeshView* view) : SelectionTool(view)
{
    for (QCursor& cursor : m_cursors)
        cursor = loadCursorFromPath(QStringLiteral(":/resources/images/Cursors/XjwMarquee.png"), QPoint(1, 1));
    setOperatingCursor(m_cursors[0]);
}

WindowSelection::~WindowSelection()
{
    ResetWidget();
}

void WindowSelection::ResetWidget()
{
    if (m_outline == nullptr)
        return;
    // Clearing the pointer after giving the reference back makes repeated calls harmless, as when
    // deactivate() resets and the operation then ends.
    m_outline->ReleaseRef();
    m_outline = nullptr;
}

void WindowSelection::activate()
{
    // Pushed again while still active (a re-checked command): keep the tool it has.
    if (m_selectionTool == nullptr && getView() != nullptr) {
        m_selectionTool = GetToolsController().acquireWindowSelectionTool(getView()->getViewport(), 0);
        if (m_selectionTool != nullptr)
            m_selectionTool->setSelectionType(visibleOnlySetting());
    }
    Kvl::UiBase::InteractiveTool::activate();
}

void WindowSelection::deactivate()
{
    ResetWidget();
    // Ending the drag before deactivating: an operating tool would stay active.
    cancelOperation();
    releaseSelectionTool();
    Kvl::UiBase::InteractiveTool::deactivate();
}

bool WindowSelection::mousePress(QMouseEvent* event)
{
    if (!SelectionTool::mousePress(event))
        return false;
    startOperation();
    return true;
}

void WindowSelection::startOperation()
{
    Kvl::UiBase::InteractiveTool::startOperation();
    // A second start during the same drag keeps its node; creating another would overwrite the
    // pointer and lose the reference to the first.
    if (m_outline != nullptr)
        return;
    m_outline = Kvl::UiWidget::QvmPolygonSelectionNode::createGraphicsNode();
    m_outline->setFillableColor(modeColor());
    m_outline->setColor(borderColorSetting());
    m_outline->addToScene(getScene3D(), Mavix::Graphics::eSceneItemManipulator);
}

bool WindowSelection::mouseMove(QMouseEvent* event)
{
    if (!SelectionTool::mouseMove(event) || m_outline == nullptr)
        return false;
    const QPointF from = getPressEvent().localPos();
    const QPointF to = event->localPos();
    // The corners run round the rectangle so that no edges cross: a drag from (10, 20) to (50, 80)
    // gives (10, 20), (10, 80), (50, 80), (50, 20).
    m_outline->setPoints({Hwx::vec3<float>(float(from.x()), float(from.y()), kOutlineDepth),
                          Hwx::vec3<float>(float(from.x()), float(to.y()), kOutlineDepth),
                          Hwx::vec3<float>(float(to.x()), float(to.y()), kOutlineDepth),
                          Hwx::vec3<float>(float(to.x()), float(from.y()), kOutlineDepth)});
    requestRedraw();
    return true;
}

bool WindowSelection::mouseRelease(QMouseEvent* event)
{
    // Copied before the base handles the release, so the start corner does not depend on what the
    // base does with its press event.
    const QPointF from = getPressEvent().localPos();
    if (!SelectionTool::mouseRelease(event))
        return false;
    // A null tool also gives null here; then nothing is selected, but the release still counts as
    // handled.
    if (auto* window = dynamic_cast<Mavix::Graphics::IWindowSelectionTool*>(m_selectionTool)) {
        const QPointF to = event->localPos();
        window->selectInsideWindow(Mavix::Objects::Vector2<float>(float(from.x()), float(from.y())),
                                   Mavix::Objects::Vector2<float>(float(to.x()), float(to.y())));
        UpdateSelection();
    }
    followModeModifiers(event->modifiers());
    return true;
}

void WindowSelection::endOperation()
{
    Kvl::UiBase::InteractiveTool::endOperation();
    ResetWidget();
}

} // namespace Kvl::UiToolkit
