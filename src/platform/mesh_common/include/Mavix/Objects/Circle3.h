/*
 * A circle in space whose constructor stores centre, normal and radius unchanged, without
 * normalising the normal.
 */
#pragma once

#include <Mavix/Objects/Vector3.h>

namespace Mavix::Objects {

template<class T>
struct Circle3 {
    Vector3<T> centre;
    Vector3<T> normal;
    T radius;

    Circle3(const Vector3<T>& c, const Vector3<T>& n, T r) : centre(c), normal(n), radius(r) {}
};

} // namespace Mavix::Objects
