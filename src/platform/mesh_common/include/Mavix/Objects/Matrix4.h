#pragma once

#include <Hwx/Objects/ADevMatrix.h>
#include <Hwx/Objects/XLine.h>
#include <Hwx/mat4.h>
#include <Mavix/Objects/Matrix3.h>
#include <Mavix/Objects/Quaternion.h>
#include <Mavix/Objects/TemplateExport.h>
#include <Mavix/Objects/Vector3.h>

#include <algorithm>
#include <type_traits>

namespace Mavix::Objects {

// 4x4 matrix for column vectors: p' = M . p, and A * B applies B first, then A.
// Storage is column-major: data()[k] is row k % 4, column k / 4, so the
// translation sits in entries 12, 13, 14. These are the same 16 numbers in the
// same memory order as the row-vector Hwx::Objects::ADevMatrix, so converting
// between the two is a plain copy. Instantiated for float and double.
template<class T>
class Matrix4 {
public:
    Matrix4(); // identity

    void SetIdentity();
    // Writes the rotation of the (normalised) quaternion into the upper-left
    // block and keeps the rest; a zero quaternion writes no rotation.
    void FromQuaternion(const Quaternion<T>& q);
    Matrix3<T> ToMatrix3() const;
    void overrideTranslation(const Vector3<T>& t);

    // In place; a singular matrix returns false and stays unchanged.
    bool Invert();
    // The inverse, or the matrix itself when it is singular.
    Matrix4 inverted() const;

    Vector3<T> TransformPoint(const Vector3<T>& p) const;  // w = 1, divided by the result's w
    Vector3<T> TransformVector(const Vector3<T>& v) const; // w = 0: no translation

    // Right-handed rotation about an axis through the origin; a zero axis gives the identity.
    static Matrix4 Rotation(const Vector3<T>& axis, T angle);
    // Rotation about the line: through line.Point, along line.Direction.
    static Matrix4 Rotation(const Hwx::Objects::XLine<T>& line, T angle);
    static Matrix4 Rotation(T angle, const Hwx::Objects::XLine<T>& line);
    // Scaling that keeps centre in place.
    static Matrix4 Scale(const Vector3<T>& factors, const Vector3<T>& centre);
    static Matrix4 Translation(const Vector3<T>& t);

    Vector3<T> extractScale() const; // lengths of the first three columns
    bool IsEqual(const Matrix4& other, T tolerance) const;

    Matrix4 operator*(const Matrix4& other) const;

    T& operator()(int row, int col) { return m_values[col * 4 + row]; }
    T operator()(int row, int col) const { return m_values[col * 4 + row]; }
    const T* data() const { return m_values; }
    T* data() { return m_values; }

    template<class U = T, std::enable_if_t<std::is_same_v<U, float>, int> = 0>
    Matrix4(const Hwx::Objects::ADevMatrix& m)
    {
        std::copy(m.data(), m.data() + 16, m_values);
    }

    template<class U = T, std::enable_if_t<std::is_same_v<U, float>, int> = 0>
    operator Hwx::Objects::ADevMatrix() const
    {
        Hwx::Objects::ADevMatrix result;
        std::copy(m_values, m_values + 16, result.data());
        return result;
    }

    operator Hwx::mat4<T>() const
    {
        Hwx::mat4<T> result;
        std::copy(m_values, m_values + 16, result.m);
        return result;
    }

private:
    T m_values[16]; // column-major
};

extern template class MVX_MESH_COMMON_TEMPLATE_EXPORT Matrix4<float>;
extern template class MVX_MESH_COMMON_TEMPLATE_EXPORT Matrix4<double>;

} // namespace Mavix::Objects
