#pragma once

#include <Hwx/Objects/SBox3.h>
#include <Mavix/Objects/TemplateExport.h>
#include <Mavix/Objects/Vector3.h>

namespace Mavix::Objects {

// Axis-aligned box: min is the first corner, max the second. A default box is
// empty; the lengths, centre and radius of an empty box are zero.
// Instantiated for float and double.
template<class T>
struct Box {
    Vector3<T> min;
    Vector3<T> max;

    Box();
    Box(const Vector3<T>& minimum, const Vector3<T>& maximum);
    Box(const Hwx::Objects::SBox3& box);

    T xLength() const;
    T yLength() const;
    T zLength() const;
    Vector3<T> center() const;
    T radius() const;     // half the diagonal
    bool isEmpty() const; // min > max in any axis
};

extern template struct MVX_MESH_COMMON_TEMPLATE_EXPORT Box<float>;
extern template struct MVX_MESH_COMMON_TEMPLATE_EXPORT Box<double>;

} // namespace Mavix::Objects
