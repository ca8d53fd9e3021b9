#pragma once

#include <Hwx/vec3.h>

#include <QMetaType>

namespace Hwx::Objects {

// An infinite line through Point along Direction (not necessarily unit length).
template<class T>
struct XLine {
    vec3<T> Point;
    vec3<T> Direction;

    XLine() = default;
    XLine(const vec3<T>& point, const vec3<T>& direction) : Point(point), Direction(direction) {}
};

template<class T>
bool operator==(const XLine<T>& a, const XLine<T>& b)
{
    return a.Point == b.Point && a.Direction == b.Direction;
}

template<class T>
bool operator!=(const XLine<T>& a, const XLine<T>& b)
{
    return !(a == b);
}

} // namespace Hwx::Objects

Q_DECLARE_METATYPE(Hwx::Objects::XLine<float>)
