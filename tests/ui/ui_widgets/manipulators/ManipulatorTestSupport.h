#pragma once

#include "Widget3DTestSupport.h"

#include <Hwx/vec3.h>

#include <QMouseEvent>
#include <QPoint>

#include <cmath>
#include <ostream>

namespace ManipulatorTest {

inline Hwx::vec3<float> unit(const Hwx::vec3<float>& v)
{
    return v / v.length();
}

inline float distance(const Hwx::vec3<float>& a, const Hwx::vec3<float>& b)
{
    return (a - b).length();
}

inline bool finite(const Hwx::vec3<float>& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

inline QPoint lerp(const QPoint& from, const QPoint& to, int step, int steps)
{
    const double t = double(step) / steps;
    return QPoint(int(std::lround(from.x() + (to.x() - from.x()) * t)),
                  int(std::lround(from.y() + (to.y() - from.y()) * t)));
}

// Drags with the left button from the press pixel to the end pixel in even
// moves, ending with the release; false when the press was not taken.
inline bool leftDrag(Widget3DTest::Stage& stage, const QPoint& from, const QPoint& to, int steps)
{
    if (!stage.press(from))
        return false;
    for (int step = 1; step <= steps; ++step)
        stage.move(lerp(from, to, step, steps));
    stage.release(to);
    return true;
}

// A press of another button than the left one at the pixel.
inline bool pressWith(Widget3DTest::Stage& stage, const QPoint& at, Qt::MouseButton button)
{
    QMouseEvent event(QEvent::MouseButtonPress, QPointF(at), button, button, Qt::NoModifier);
    return stage.handler->mousePress(&event);
}

} // namespace ManipulatorTest

namespace Hwx {
inline std::ostream& operator<<(std::ostream& out, const vec3<float>& v)
{
    return out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
} // namespace Hwx
