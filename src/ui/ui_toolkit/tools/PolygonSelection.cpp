/*
 * Collects pointer positions into a polygon, previews it as an outline node in the scene and, once
 * it is closed, hands the points to the polygon selection tool and applies the result through
 * UpdateSelection. The first press starts the operation, and the first move after it fixes the
 * drawing mode that releases and Return then go by. activate acquires the selection tool and
 * deactivate gives it back; without it a polygon can still be drawn but selects nothing.
 */
#include "PolygonSelection.h"

#include <Mavix/Graphics/IPolygonSelectionTool.h>
#include <Mavix/Graphics/IToolsController.h>
#include <ui_toolkit/meshview/MeshView.h>
#include <ui_widgets/nodes/QvmPolygonSelectionNode.h>

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>

#include <vector>

namespace Kvl::UiToolkit {

namespace {
constexpr float kOutlineDepth = 0.01f;
}

PolygonSelection::PolygonSelection(MeshView* view) : SelectionTool(view)
{
    for (QCursor& cursor : m_cursors)
        cursor = loadCursorFromPath(QStringLiteral(":/resources/images/Cursors/XjwLasso.png"), QPoint(1, 1));
    setOperatingCursor(m_cursors[0]);
}

PolygonSelection::~PolygonSelection()
{
    ResetWidget();
}

// Forgets the polygon and gives up the outline's reference, but does not end the operation: that
// is endOperation's part, which calls this in turn. Calling it twice is harmless, as the outline
// pointer is cleared.
void PolygonSelection::ResetWidget()
{
    m_vertices.clear();
    if (m_outline != nullptr) {
        m_outline->ReleaseRef();
        m_outline = nullptr;
    }
    m_mode = eUndecided;
}

void PolygonSelection::activate()
{
    // Acquires only when no tool is held, so a repeated activation does not take a second one that
    // nothing would release.
    if (m_selectionTool == nullptr && getView() != nullptr) {
        m_selectionTool = GetToolsController().acquirePolygonSelectionTool(getView()->getViewport(), 0);
        if (m_selectionTool != nullptr)
            m_selectionTool->setSelectionType(visibleOnlySetting());
    }
    Kvl::UiBase::InteractiveTool::activate();
}

void PolygonSelection::deactivate()
{
    ResetWidget();
    cancelOperation();
    releaseSelectionTool();
    Kvl::UiBase::InteractiveTool::deactivate();
}

void PolygonSelection::startOperation()
{
    Kvl::UiBase::InteractiveTool::startOperation();
    // A second press on the first vertex leaves one vertex and so comes here again; the outline
    // already made is kept.
    if (m_outline != nullptr)
        return;
    m_outline = Kvl::UiWidget::QvmPolygonSelectionNode::createAndAddGraphicsNode(
        getScene3D(), Mavix::Graphics::eSceneItemManipulator);
    if (m_outline == nullptr)
        return;
    m_outline->setFillableColor(modeColor());
    m_outline->setColor(borderColorSetting());
}

void PolygonSelection::endOperation()
{
    Kvl::UiBase::InteractiveTool::endOperation();
    ResetWidget();
}

void PolygonSelection::DrawPolygon()
{
    // Without an outline the vertices are still collected and can still select; only the preview
    // is missing.
    if (m_outline == nullptr)
        return;
    std::vector<Hwx::vec3<float>> points;
    points.reserve(size_t(m_vertices.size()));
    for (const QPoint& vertex : m_vertices)
        points.emplace_back(float(vertex.x()), float(vertex.y()), kOutlineDepth);
    m_outline->setPoints(points); // one triangulation of the fill per redraw
    requestRedraw();
}

void PolygonSelection::OperateSelection()
{
    // The cast also gives null when no selection tool is held. The polygon is then dropped without
    // selecting, since the reset below runs either way.
    auto* polygon = dynamic_cast<Mavix::Graphics::IPolygonSelectionTool*>(m_selectionTool);
    if (!m_vertices.isEmpty() && polygon != nullptr) {
        Mavix::Objects::Point2fList points;
        points.reserve(size_t(m_vertices.size()));
        for (const QPoint& vertex : m_vertices)
            points.emplace_back(float(vertex.x()), float(vertex.y()));
        polygon->selectInsidePolygon(points);
        UpdateSelection();
    }
    ResetWidget();
}

// Key events carry no pointer position, so the global one is mapped into the view.
QPoint PolygonSelection::cursorInView() const
{
    MeshView* view = getView();
    return view != nullptr ? view->mapFromGlobal(QCursor::pos()) : QPoint();
}

bool PolygonSelection::mousePress(QMouseEvent* event)
{
    if (event == nullptr)
        return false;
    // The base goes first: it may end a temporary mode whose key was let go, and startOperation
    // below takes the outline's fill colour from the mode in force.
    SelectionTool::mousePress(event);
    // A press on the last vertex adds nothing, so a double-click does not store the same corner
    // twice.
    if (m_vertices.isEmpty() || m_vertices.last() != event->pos())
        m_vertices.append(event->pos());
    if (m_vertices.size() == 1)
        startOperation();
    return true;
}

bool PolygonSelection::mouseMove(QMouseEvent* event)
{
    if (event == nullptr)
        return false;
    SelectionTool::mouseMove(event);
    if (m_vertices.isEmpty())
        return false;
    if (m_mode == eUndecided) {
        m_mode = event->buttons() != Qt::NoButton ? eFreehand : ePointByPoint;
        if (m_outline != nullptr)
            m_outline->showEndPoints(m_mode == ePointByPoint);
    }
    // Freehand keeps this point as a vertex. Point by point, two clicked vertices are drawn with
    // the pointer as a third and stored as two again.
    m_vertices.append(event->pos());
    DrawPolygon();
    if (m_mode == ePointByPoint)
        m_vertices.removeLast(); // the rubber band only previews the next vertex
    return true;
}

bool PolygonSelection::mouseRelease(QMouseEvent* event)
{
    if (event == nullptr)
        return false;
    // The base's mouseRelease is not called here, so the modifiers are followed directly.
    followModeModifiers(event->modifiers());
    const bool pressButton = event->button() == getPressEvent().button();
    if (m_mode == ePointByPoint) {
        if (pressButton)
            return false;
        OperateSelection();
        return true;
    }
    if (m_mode == eFreehand && pressButton) {
        // The order matters: the selection is applied while a temporary mode still holds, then the
        // operation ends, and only then can the second followModeModifiers end a mode whose key
        // was let go during the drag.
        OperateSelection();
        endOperation();
        followModeModifiers(event->modifiers());
        return true;
    }
    // A click without movement leaves the mode undecided and the polygon open, so that the next
    // move without a button can make it point by point.
    return false;
}

bool PolygonSelection::keyPress(QKeyEvent* event)
{
    if (event == nullptr)
        return false;
    SelectionTool::keyPress(event);
    if (m_vertices.isEmpty())
        return false;
    switch (event->key()) {
    case Qt::Key_Z:
        if ((event->modifiers() & Qt::ControlModifier) && m_mode == ePointByPoint) {
            m_vertices.removeLast();
            if (m_vertices.isEmpty()) {
                ResetWidget();
            } else {
                // Redraws at once instead of at the next move: from A, B, C there remain A and B,
                // drawn with the pointer as the third corner.
                m_vertices.append(cursorInView());
                DrawPolygon();
                m_vertices.removeLast();
            }
        }
        return true;
    case Qt::Key_Escape: endOperation(); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_mode == ePointByPoint) {
            m_vertices.append(cursorInView());
            OperateSelection();
            endOperation();
            followModeModifiers(event->modifiers());
        }
        return true;
    // While a polygon is open, other keys are taken too and do nothing more here.
    default: return true;
    }
}

} // namespace Kvl::UiToolkit
