#pragma once

namespace Hwx {

// Two-component vector of the graphics system (texture coordinates, screen points).
template<class T>
struct vec2 {
    T x = 0, y = 0;
};

template<class T>
bool operator==(const vec2<T>& a, const vec2<T>& b)
{
    return a.x == b.x && a.y == b.y;
}

template<class T>
bool operator!=(const vec2<T>& a, const vec2<T>& b)
{
    return !(a == b);
}

} // namespace Hwx
