#pragma once

#include <Wm5/Vector3.h>

namespace Wm5 {

// The half-line from Origin along Direction (any length).
template<class T>
struct Ray3 {
    Vector3<T> Origin, Direction;

    Ray3(const Vector3<T>& origin, const Vector3<T>& direction) : Origin(origin), Direction(direction) {}
};

} // namespace Wm5
