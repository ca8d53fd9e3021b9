#pragma once

// An active first-person tool on a shown mesh view framing the bunny, the
// camera's frame and the scene's size to state expected moves in, and the
// tool's cursor images.
#include "../CameraToolTestSupport.h"

#include <Mavix/Graphics/QvmPolyline2dNode.h>
#include <ui_toolkit/tools/Move.h>

#include <QCursor>
#include <QImage>
#include <QKeyEvent>
#include <QPixmap>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace MoveToolTest {

using namespace CameraToolTest;
using MoveTool = Kvl::UiToolkit::Move;

// Over the bunny and over the empty background of the framed view.
const QPoint kOnBunny(300, 250);
const QPoint kBackground(20, 20);

inline QImage CursorImage(const char* name)
{
    return QPixmap(QStringLiteral(":/resources/images/Cursors/%1.png").arg(QLatin1String(name))).toImage();
}

inline QImage ImageOf(const QCursor& cursor)
{
    return cursor.pixmap().toImage();
}

// v turned by `radians` about the unit axis (right-handed).
inline Vec3d Turned(const Vec3d& v, const Vec3d& axis, double radians)
{
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    return v * c + axis.cross(v) * s + axis * (axis.dot(v) * (1.0 - c));
}

inline double Degrees(double radians)
{
    return radians * 180.0 / M_PI;
}

class MoveFixture : public BunnyViewFixture {
public:
    void setUpMove(bool perspective = true)
    {
        setUpView(perspective);
        tool = std::make_unique<MoveTool>(view.get());
        states = std::make_shared<StateRecorder>();
        tool->setDelegate(states, false);
        tool->activate();
    }

    void tearDownMove()
    {
        tool.reset();
        tearDownView();
    }

    Vec3d eye() const { return camera()->getEyePosition().toDouble(); }
    Vec3d target() const { return camera()->getTargetPoint().toDouble(); }
    Vec3d viewDirection() const { return camera()->getViewDirection().toDouble(); }
    Vec3d right() const { return camera()->getHorizontalAxis().toDouble(); }
    Vec3d ucsUp() const { return scene->getUCSUp().toDouble().normalized(); }
    Vec3d pivot() const { return camera()->getPivotPoint().toDouble(); }
    double distance() const { return (target() - eye()).length(); }
    // The radius of the sphere round the scene's bounds: the unit of the walking steps.
    double radius() const
    {
        const Hwx::Objects::SBox3 box = scene->getBounds();
        return (Vec3d(box.Max) - Vec3d(box.Min)).length() / 2.0;
    }
    int mode() const { return camera()->navigationMode(); }

    bool press(const QPoint& at, Qt::MouseButton button, Qt::MouseButtons held,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QMouseEvent event = Mouse(QEvent::MouseButtonPress, at.x(), at.y(), button, held | button, modifiers);
        return tool->mousePress(&event);
    }
    bool moveTo(const QPoint& at, Qt::MouseButtons held, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QMouseEvent event = CameraToolTest::Move(at.x(), at.y(), held, modifiers);
        return tool->mouseMove(&event);
    }
    // Moves in steps of at most 5 pixels.
    void moveAlong(const QPoint& from, const QPoint& to, Qt::MouseButtons held,
                   Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const QPoint delta = to - from;
        const int steps = std::max(1, (std::max(std::abs(delta.x()), std::abs(delta.y())) + 4) / 5);
        for (int i = 1; i <= steps; ++i)
            (void)moveTo(from + delta * i / steps, held, modifiers);
    }
    // The release of `button`; `stillHeld` are the buttons held afterwards.
    bool release(const QPoint& at, Qt::MouseButton button, Qt::MouseButtons stillHeld = Qt::NoButton,
                 Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QMouseEvent event = Mouse(QEvent::MouseButtonRelease, at.x(), at.y(), button, stillHeld, modifiers);
        return tool->mouseRelease(&event);
    }
    bool drag(const QPoint& from, const QPoint& to, Qt::MouseButtons held = Qt::LeftButton,
              Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        if (!press(from, Qt::LeftButton, held, modifiers))
            return false;
        moveAlong(from, to, held, modifiers);
        return release(to, Qt::LeftButton, held & ~Qt::MouseButtons(Qt::LeftButton), modifiers);
    }
    bool wheel(int delta, Qt::KeyboardModifiers modifiers, const QPoint& at = kOnBunny)
    {
        QWheelEvent event = Wheel(at.x(), at.y(), QPoint(0, delta), modifiers);
        return tool->mouseWheel(&event);
    }
    bool key(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent event(QEvent::KeyPress, qtKey, modifiers);
        return tool->keyPress(&event);
    }
    bool doubleClick(const QPoint& at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QMouseEvent event =
            Mouse(QEvent::MouseButtonDblClick, at.x(), at.y(), Qt::LeftButton, Qt::LeftButton, modifiers);
        return tool->mouseDoubleClick(&event);
    }

    // The corners of the screen polylines among the scene's display aids, one
    // list per node (a node may show through more than one scene item).
    std::vector<std::vector<Hwx::vec3<float>>> rectangles() const
    {
        std::vector<const Mavix::Graphics::QvmPolyline2dNode*> seen;
        std::vector<std::vector<Hwx::vec3<float>>> found;
        for (const auto& item : scene->items(Mavix::Graphics::eSceneItemDisplayAid)) {
            auto* node = Mavix::Graphics::QvmGraphicsNode::getGraphicsNodeFromZODNode(item.get());
            if (node == nullptr)
                continue;
            auto* line = static_cast<Mavix::Graphics::QvmPolyline2dNode*>(
                node->GetInterface(Mavix::Graphics::QvmPolyline2dNode::InterfaceID()));
            if (line == nullptr || std::find(seen.begin(), seen.end(), line) != seen.end())
                continue;
            seen.push_back(line);
            found.push_back(line->getMathModel());
        }
        return found;
    }

    std::unique_ptr<MoveTool> tool;
    std::shared_ptr<StateRecorder> states;
};

// The same view: eye, target, up and field of view (a press may move the pivot).
inline bool SameView(const Vistrel::CameraParameters& a, const Vistrel::CameraParameters& b)
{
    Vistrel::CameraParameters pivotless = b;
    pivotless.pivot = a.pivot;
    return a == pivotless;
}

inline void ExpectNear(const Vec3d& actual, const Vec3d& expected, double tolerance)
{
    EXPECT_LT((actual - expected).length(), tolerance)
        << "actual (" << actual.x << ", " << actual.y << ", " << actual.z << "), expected (" << expected.x << ", "
        << expected.y << ", " << expected.z << ")";
}

} // namespace MoveToolTest
