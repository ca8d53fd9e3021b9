/*
 * Axis-aligned box whose default state is empty, marked by a minimum above its maximum. Every
 * measure asks isEmpty() first and answers zero for such a box.
 */
#include <Mavix/Objects/Box.h>

#include <limits>

namespace Mavix::Objects {

// Starts inverted, so that taking the componentwise min and max with a first point yields exactly
// that point.
template<class T>
Box<T>::Box()
    : min(std::numeric_limits<T>::max(), std::numeric_limits<T>::max(), std::numeric_limits<T>::max()),
      max(std::numeric_limits<T>::lowest(), std::numeric_limits<T>::lowest(), std::numeric_limits<T>::lowest())
{}

template<class T>
Box<T>::Box(const Vector3<T>& minimum, const Vector3<T>& maximum) : min(minimum), max(maximum)
{}

template<class T>
Box<T>::Box(const Hwx::Objects::SBox3& box)
    : min(T(box.Min.x), T(box.Min.y), T(box.Min.z)), max(T(box.Max.x), T(box.Max.y), T(box.Max.z))
{}

template<class T>
T Box<T>::xLength() const
{
    return isEmpty() ? T(0) : max.x - min.x;
}

template<class T>
T Box<T>::yLength() const
{
    return isEmpty() ? T(0) : max.y - min.y;
}

template<class T>
T Box<T>::zLength() const
{
    return isEmpty() ? T(0) : max.z - min.z;
}

template<class T>
Vector3<T> Box<T>::center() const
{
    return isEmpty() ? Vector3<T>() : (min + max) * T(0.5);
}

// Half the diagonal, the radius of the sphere about center() through the corners: a 2 x 3 x 6 box
// has diagonal 7 and radius 3.5.
template<class T>
T Box<T>::radius() const
{
    return isEmpty() ? T(0) : (max - min).length() * T(0.5);
}

// One inverted axis is enough. A box with min equal to max is a single point and not empty, though
// its lengths are 0.
template<class T>
bool Box<T>::isEmpty() const
{
    return min.x > max.x || min.y > max.y || min.z > max.z;
}

template struct Box<float>;
template struct Box<double>;

} // namespace Mavix::Objects
