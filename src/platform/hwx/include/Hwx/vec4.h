#pragma once

namespace Hwx {

// Four-component vector; as a colour it holds red, green, blue and alpha in 0..1.
template<class T>
struct vec4 {
    T x = 0, y = 0, z = 0, w = 0;
};

template<class T>
bool operator==(const vec4<T>& a, const vec4<T>& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

template<class T>
bool operator!=(const vec4<T>& a, const vec4<T>& b)
{
    return !(a == b);
}

} // namespace Hwx
