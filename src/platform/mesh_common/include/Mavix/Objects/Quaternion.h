#pragma once

namespace Mavix::Objects {

// Hamilton quaternion w + xi + yj + zk; a rotation when of unit length.
template<class T>
struct Quaternion {
    T w = 1, x = 0, y = 0, z = 0;

    Quaternion() = default;
    Quaternion(T wValue, T xValue, T yValue, T zValue) : w(wValue), x(xValue), y(yValue), z(zValue) {}
};

} // namespace Mavix::Objects
