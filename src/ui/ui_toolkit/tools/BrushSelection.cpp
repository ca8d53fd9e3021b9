/*
 * Drives a face selection brush from mouse, wheel and keyboard input and draws a circle at the
 * cursor to show its reach. activate acquires the graphics tool and applies the stored size and
 * type; deactivate gives back the tool, the circle and the hit arrow. A press paints and, if no
 * mode is on, triggers the add command for that stroke; moves hover or paint, and the release
 * restores the modes. Size changes go through SetBrushSize, which limits the value, passes it to
 * the brush and redraws the circle. A single-shot timer repeats the hover for a few rounds after a
 * size change.
 */
#include "BrushSelection.h"

#include <Mavix/Graphics/IRenderSettingController.h>
#include <Mavix/Graphics/ISuspendResumeTool.h>
#include <Mavix/Graphics/IToolsController.h>
#include <Mavix/Graphics/IWrapAroundFaceSelectionTool.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/Graphics/QvmSelectionManager.h>
#include <Mavix/Objects/IQVMNode.h>
#include <Mavix/Objects/Matrix4.h>
#include <common_res/Styles.h>
#include <common_util/Conversion.h>
#include <ui_base/command/CommandBase.h>
#include <ui_toolkit/meshview/MeshView.h>
#include <ui_widgets/nodes/QvmArrowNode.h>
#include <ui_widgets/nodes/QvmPolygonSelectionNode.h>

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Kvl::UiToolkit {

namespace {

using Brush = Mavix::Graphics::IWrapAroundFaceSelectionTool;

constexpr int kArrowScreenSize = 75;
// One segment covers 360 / 48 = 7.5 degrees.
constexpr int kFootprintSegments = 48;
constexpr float kFootprintDepth = 0.01f;
constexpr double kPi = 3.14159265358979323846;

Mavix::Objects::Color4 StyleColor(const char* text)
{
    return Kvl::Utilities::Conversion::ToColor4(Kvl::Resource::Styles::ColorFromString(QString::fromLatin1(text)));
}

QVector3D ToQt(const Mavix::Objects::Vector3<float>& v)
{
    return QVector3D(v.x, v.y, v.z);
}

} // namespace

BrushSelection::BrushSelection(MeshView* view) : SelectionTool(view)
{
    m_cursors[0] = loadCursorFromPath(QStringLiteral(":/resources/images/Cursors/XjwBrush.png"), QPoint(15, 15));
    setOperatingCursor(m_cursors[0]);
    // Starting it again while it runs restarts the interval, so a burst of size changes ends in
    // one OnUpdate.
    m_timer.setSingleShot(true);
    m_timer.setInterval(REFRESH_INTERVAL_MS);
    connect(&m_timer, &QTimer::timeout, this, &BrushSelection::OnUpdate);
}

BrushSelection::~BrushSelection()
{
    ResetWidget();
    releaseFootprint();
}

// The tool is acquired only if there is none yet, so a second call just reaches the base class.
// Size and type set earlier are applied here, because the setters store them even without a brush.
void BrushSelection::activate()
{
    if (m_selectionTool == nullptr && getView() != nullptr) {
        m_selectionTool = GetToolsController().acquireWrapAroundFaceSelectionTool(getView()->getViewport());
        UpdateBrushSize();
        SetBrushType(Mavix::Graphics::EQvmBrushType(m_type));
        if (m_selectionTool != nullptr)
            m_selectionTool->StartOperation();
        // Passes the flag its own value to get the arrow back, which deactivate released.
        ShowHitPointNormal(m_showHitNormal);
    }
    Kvl::UiBase::InteractiveTool::activate();
}

void BrushSelection::deactivate()
{
    // Has to come before releaseSelectionTool, while the tool may still be called.
    if (m_selectionTool != nullptr)
        m_selectionTool->setSelectionColor(StyleColor("rgba(102,174,195,60%)"));
    // Stopped before the tool goes, so no OnUpdate is left to fire on an inactive tool.
    m_timer.stop();
    ResetWidget();
    releaseFootprint();
    cancelOperation();
    releaseSelectionTool();
    Kvl::UiBase::InteractiveTool::deactivate();
}

void BrushSelection::suspend()
{
    // The cast gives null for a tool that cannot be paused, and for no tool at all; either is then
    // left alone.
    if (auto* pausable = dynamic_cast<Mavix::Graphics::ISuspendResumeTool*>(m_selectionTool))
        pausable->suspend();
    // The arrow only leaves the scene and is kept for later, while the footprint is given up
    // entirely.
    if (m_showHitNormal && m_arrow != nullptr)
        m_arrow->removeFromScene();
    releaseFootprint();
    m_timer.stop();
    Kvl::UiBase::InteractiveTool::suspend();
}

// Neither the arrow nor the footprint is restored here; the next mouse move brings them back.
void BrushSelection::resume()
{
    if (auto* pausable = dynamic_cast<Mavix::Graphics::ISuspendResumeTool*>(m_selectionTool))
        pausable->resume();
    Kvl::UiBase::InteractiveTool::resume();
}

bool BrushSelection::ShowHitPointNormal() const
{
    return m_showHitNormal;
}

// Switching it on only creates the arrow. It enters the scene when a later mouse move hits the
// model.
void BrushSelection::ShowHitPointNormal(bool show)
{
    m_showHitNormal = show;
    if (show)
        CreateWidget();
    else
        ResetWidget();
}

bool BrushSelection::EnableSelection() const
{
    return m_selectionEnabled;
}

// Gates new strokes only: mousePress is the one place that tests it, so hovering, resizing and the
// footprint go on as before.
void BrushSelection::EnableSelection(bool enable)
{
    m_selectionEnabled = enable;
}

void BrushSelection::SetBrushType(Mavix::Graphics::EQvmBrushType type)
{
    // Stored before the brush is looked for, so a type chosen while inactive is applied by
    // activate.
    m_type = type;
    auto* brush = dynamic_cast<Brush*>(m_selectionTool);
    if (brush == nullptr)
        return;
    brush->setBrushType(type);
    if (type == Mavix::Graphics::eBrushBoundary) {
        m_cursors[0] =
            loadCursorFromPath(QStringLiteral(":/resources/images/Cursors/XjwEdgeSelecting.png"), QPoint(1, 1));
        m_cursors[1] =
            loadCursorFromPath(QStringLiteral(":/resources/images/Cursors/XjwEdgeSelected.png"), QPoint(1, 1));
        m_cursors[2] = m_cursors[1];
    }
}

Mavix::Graphics::EQvmBrushType BrushSelection::GetBrushType() const
{
    const auto* brush = dynamic_cast<const Brush*>(m_selectionTool);
    // Answers from the brush, not from m_type; without a brush the result is eBrushFaces whatever
    // was stored.
    return brush != nullptr ? brush->brushType() : Mavix::Graphics::eBrushFaces;
}

void BrushSelection::SetBrushSize(double size)
{
    // Zero, negative or non-finite sizes never reach the graphics brush.
    if (std::isnan(size))
        return;
    // An infinite size ends at one of the limits. NaN would come through clamp unchanged, because
    // comparisons with it are false, hence the return above.
    m_size = std::clamp(size, double(Brush::kMinBrushSize), double(Brush::kMaxBrushSize));
    UpdateBrushSize();
    // Redrawn around the last centre, so the circle grows or shrinks without a mouse move.
    if (m_footprint != nullptr)
        drawFootprint(m_footprintCentre);
}

double BrushSelection::GetBrushSize() const
{
    return m_size;
}

void BrushSelection::UpdateBrushSize()
{
    const QPoint cursor = cursorInView();
    auto* brush = dynamic_cast<Brush*>(m_selectionTool);
    if (brush == nullptr)
        return;
    brush->setBrushSize(float(m_size));
    // Each timer round ends in SetBrushSize and so comes back here; the counter is what ends that
    // chain. If the limit were 2, the first two calls would start the timer, and the third would
    // reset the counter to 0, hover once and start nothing.
    if (++m_refreshCount <= REFRESHES_BEFORE_MOVE) {
        m_timer.start();
        return;
    }
    m_refreshCount = 0;
    brush->hoverAt(float(cursor.x()), float(cursor.y()));
}

// Unlike size and type, the threshold is not stored in this class, so activate has nothing to
// reapply.
void BrushSelection::UpdateCreaseThreshold(float delta)
{
    if (auto* brush = dynamic_cast<Brush*>(m_selectionTool))
        brush->adjustCreaseThreshold(delta);
}

void BrushSelection::OnUpdate()
{
    if (m_selectionTool != nullptr) {
        // No mouse event is at hand in a timer call, so the position comes from the global cursor.
        const QPoint cursor = cursorInView();
        m_selectionTool->hoverAt(float(cursor.x()), float(cursor.y()));
        // Reads the size back from the brush, so that m_size and the footprint follow the value
        // the brush really uses.
        if (auto* brush = dynamic_cast<Brush*>(m_selectionTool))
            SetBrushSize(brush->brushSize());
    }
    SelectionTool::OnUpdate();
}

bool BrushSelection::GetLastHitPoint(QVector3D& point, QVector3D& normal, bool sceneCoordinates) const
{
    // Two zero vectors stand for no hit. The values are written in mouseMove, and only while the
    // hit normal is shown.
    if (m_hitPoint.isNull() && m_hitNormal.isNull())
        return false;
    point = m_hitPoint;
    normal = m_hitNormal;
    if (sceneCoordinates)
        return true;
    const Mavix::Graphics::QvmScene* scene = getScene3D();
    const Mavix::Objects::IQVMNode* model = scene != nullptr ? scene->getMainModel() : nullptr;
    // The result is still true without a model or with a matrix that cannot be inverted, and the
    // values then stay in scene coordinates.
    if (model == nullptr)
        return true;
    // Inverted to go from scene to model: with a model moved by (10, 0, 0), a scene point (12, 0,
    // 0) becomes (2, 0, 0).
    Mavix::Objects::Matrix4<float> toModel(model->worldMatrix());
    if (!toModel.Invert())
        return true;
    const auto p = toModel.TransformPoint(Mavix::Objects::Vector3<float>(point.x(), point.y(), point.z()));
    // A normal is a direction, so it goes through TransformVector and not TransformPoint.
    const auto n = toModel.TransformVector(Mavix::Objects::Vector3<float>(normal.x(), normal.y(), normal.z()));
    point = ToQt(p);
    normal = ToQt(n);
    return true;
}

void BrushSelection::CreateWidget()
{
    if (m_arrow == nullptr)
        m_arrow = Kvl::UiWidget::QvmArrowNode::createGraphicsNode();
}

// Gives back the reference held since CreateWidget. The null test makes repeated calls harmless,
// as when the destructor follows deactivate.
void BrushSelection::ResetWidget()
{
    if (m_arrow == nullptr)
        return;
    m_arrow->ReleaseRef();
    m_arrow = nullptr;
}

void BrushSelection::drawFootprint(const QPointF& at)
{
    Mavix::Graphics::QvmScene* scene = getScene3D();
    if (m_footprint != nullptr && m_footprint->getScene() != scene)
        releaseFootprint(); // the view shows another scene now
    if (scene == nullptr)
        return;
    if (m_footprint == nullptr) {
        m_footprint = Kvl::UiWidget::QvmPolygonSelectionNode::createAndAddGraphicsNode(
            scene, Mavix::Graphics::eSceneItemManipulator);
        if (m_footprint == nullptr)
            return;
        m_footprint->showEndPoints(false);
        // Set once per node, whereas the fill colour is renewed on every draw because it depends
        // on the mode.
        m_footprint->setColor(borderColorSetting());
    }
    // Kept for redraws that have no mouse position, such as those after a key press or a size
    // change.
    m_footprintCentre = at;
    m_footprint->setFillableColor(modeColor());
    std::vector<Hwx::vec3<float>> circle;
    circle.reserve(kFootprintSegments);
    for (int i = 0; i < kFootprintSegments; ++i) {
        // m_size is the radius. With the centre at (100, 50) and a size of 20, i = 0 gives (120,
        // 50) and i = 12, a quarter turn, gives (100, 70). The last point lies at 352.5 degrees;
        // the first is not repeated.
        const double angle = 2.0 * kPi * i / kFootprintSegments;
        circle.emplace_back(float(at.x() + m_size * std::cos(angle)), float(at.y() + m_size * std::sin(angle)),
                            kFootprintDepth);
    }
    m_footprint->setPoints(circle);
}

void BrushSelection::releaseFootprint()
{
    if (m_footprint == nullptr)
        return;
    m_footprint->ReleaseRef(); // the last reference: it leaves the scene
    // Null makes the next drawFootprint build a new node.
    m_footprint = nullptr;
}

QPoint BrushSelection::cursorInView() const
{
    MeshView* view = getView();
    return view != nullptr ? view->mapFromGlobal(QCursor::pos()) : QPoint();
}

bool BrushSelection::mousePress(QMouseEvent* event)
{
    // With selection disabled the base class does not see the press at all.
    if (!m_selectionEnabled || !SelectionTool::mousePress(event))
        return false;
    if (m_selectionTool != nullptr) {
        m_selectionTool->paintAt(float(event->localPos().x()), float(event->localPos().y()));
        UpdateSelection();
    }
    const Mavix::Graphics::QvmSelectionManager* manager = getSelectionManager();
    // Read before the add command is triggered below, so that mouseRelease can tell a mode the
    // user had on from the one the stroke switched on.
    m_pressAdditive = manager != nullptr && manager->isAdditiveMode();
    m_pressSubtractive = manager != nullptr && manager->isSubtractiveMode();
    // Holds the modes as they were before the add command, so the next move notices the change and
    // sets the new colour.
    m_seenAdditive = m_pressAdditive;
    m_seenSubtractive = m_pressSubtractive;
    if (m_pressAdditive || m_pressSubtractive)
        return true;
    if (Kvl::UiBase::CommandBase* add = findCommand(ADD_MODE_COMMAND_ID))
        add->trigger();
    return true;
}

bool BrushSelection::mouseMove(QMouseEvent* event)
{
    if (event == nullptr)
        return false;
    // Comes first, so that the modes read from the manager below already reflect the keys held
    // now.
    followModeModifiers(event->modifiers());
    const Mavix::Graphics::QvmSelectionManager* manager = getSelectionManager();
    const bool additive = manager != nullptr && manager->isAdditiveMode();
    const bool subtractive = manager != nullptr && manager->isSubtractiveMode();
    if (additive != m_seenAdditive || subtractive != m_seenSubtractive) {
        m_seenAdditive = additive;
        m_seenSubtractive = subtractive;
        if (m_selectionTool != nullptr)
            m_selectionTool->setSelectionColor(modeColor());
    }
    const float x = float(event->localPos().x());
    const float y = float(event->localPos().y());
    // Without a tool this is false, and an arrow still in the scene is taken out below.
    const bool hit = m_selectionTool != nullptr && m_selectionTool->hoverAt(x, y);
    if (m_showHitNormal) {
        Mavix::Objects::Vector3<float> point(0, 0, 0), normal(0, 0, 0);
        if (auto* brush = dynamic_cast<Brush*>(m_selectionTool))
            brush->lastHit(point, normal);
        m_hitPoint = ToQt(point);
        m_hitNormal = ToQt(normal);
        // Makes sure there is an arrow before either branch below uses it.
        CreateWidget();
        if (hit) {
            m_arrow->addToScene(getScene3D(), Mavix::Graphics::eSceneItemDisplayAid);
            m_arrow->setConstantScreenSize(kArrowScreenSize, 1.0f);
            m_arrow->setColor(StyleColor("rgba(112, 173, 193, 100%)"));
            m_arrow->setPosition(Hwx::vec3<float>(point.x, point.y, point.z));
            m_arrow->setZDirection(Hwx::vec3<float>(normal.x, normal.y, normal.z));
        } else {
            m_arrow->removeFromScene();
        }
    }
    // Every move hovers, but it paints only if the base class accepts the event.
    if (Kvl::UiBase::InteractiveTool::mouseMove(event) && m_selectionTool != nullptr) {
        m_selectionTool->paintAt(x, y);
        UpdateSelection();
    }
    // Drawn after the mode handling above, so the circle gets the colour of the current mode.
    drawFootprint(event->localPos());
    requestRedraw();
    return true;
}

void BrushSelection::triggerCheckedModeCommands()
{
    // Only checked commands are triggered, so a mode that is off is not switched on by accident.
    for (const QString& id : {ADD_MODE_COMMAND_ID, REMOVE_MODE_COMMAND_ID})
        if (Kvl::UiBase::CommandBase* command = findCommand(id); command != nullptr && command->isChecked())
            command->trigger();
}

bool BrushSelection::mouseRelease(QMouseEvent* event)
{
    const bool ends = SelectionTool::mouseRelease(event);
    // The add mode the press switched on lasts for the stroke only; the modes
    // as they were before it are what the release goes back to.
    if (ends && !m_pressAdditive && !m_pressSubtractive)
        triggerCheckedModeCommands();
    // Runs after the commands above, so keys still held at the release have the last word on the
    // mode.
    if (ends)
        followModeModifiers(event->modifiers());
    if (m_footprint != nullptr)
        drawFootprint(m_footprintCentre); // the stroke's own add mode is over
    return ends;
}

bool BrushSelection::mouseWheel(QWheelEvent* event)
{
    // The comparison is exact: Ctrl together with Shift is not taken and the event is left to
    // others.
    if (event == nullptr || event->modifiers() != Qt::ControlModifier)
        return false;
    // One unit per event however far the wheel turned: a delta of 120 and one of 360 both add 1.
    SetBrushSize(GetBrushSize() + (event->angleDelta().y() > 0 ? 1.0 : -1.0));
    return true;
}

bool BrushSelection::keyPress(QKeyEvent* event)
{
    if (event == nullptr)
        return false;
    // The base class handles the mode keys first, so the redraw below already finds the new mode
    // colour.
    const bool modeKey = SelectionTool::keyPress(event);
    if (modeKey && m_footprint != nullptr)
        drawFootprint(m_footprintCentre); // Shift or Alt recolours it at once
    switch (event->key()) {
    case Qt::Key_BracketLeft:
        SetBrushSize(GetBrushSize() - 1.0);
        UpdateBrushSize();
        return true;
    case Qt::Key_BracketRight:
        SetBrushSize(GetBrushSize() + 1.0);
        UpdateBrushSize();
        return true;
    // Ten presses add up to 0.1; no limit is applied on this side.
    case Qt::Key_Up: UpdateCreaseThreshold(0.01f); return true;
    case Qt::Key_Down: UpdateCreaseThreshold(-0.01f); return true;
    default: return false;
    }
}

bool BrushSelection::keyRelease(QKeyEvent* event)
{
    const bool modeKey = SelectionTool::keyRelease(event);
    // Letting go of a mode key recolours the circle at once, without waiting for a mouse move.
    if (modeKey && m_footprint != nullptr)
        drawFootprint(m_footprintCentre);
    return modeKey;
}

} // namespace Kvl::UiToolkit
