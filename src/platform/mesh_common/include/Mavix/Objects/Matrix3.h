#pragma once

#include <Mavix/Objects/Quaternion.h>
#include <Mavix/Objects/TemplateExport.h>
#include <Mavix/Objects/Vector3.h>

namespace Mavix::Objects {

template<class T>
class Matrix4;

// 3x3 matrix accessed by (row, column); its product with a vector is M . v.
// Instantiated for float and double.
template<class T>
class Matrix3 {
public:
    Matrix3(); // identity

    static Matrix3 Identity();
    // Angles in radians; R = Rz(c) . Ry(b) . Rx(a): X is applied first, then Y, then Z.
    static Matrix3 FromEulerXYZ(T a, T b, T c);

    Matrix3 Transpose() const;
    // Unit quaternion of the rotation part (the matrix should be a rotation).
    Quaternion<T> ToQuaternion() const;
    // The upper-left block of an otherwise identity 4x4 matrix.
    Matrix4<T> ToMatrix4() const;

    Vector3<T> operator^(const Vector3<T>& v) const; // M . v
    Matrix3 operator*(const Matrix3& other) const;   // this . other

    T& operator()(int row, int col) { return m_values[row * 3 + col]; }
    T operator()(int row, int col) const { return m_values[row * 3 + col]; }

private:
    T m_values[9]; // row-major
};

extern template class MVX_MESH_COMMON_TEMPLATE_EXPORT Matrix3<float>;
extern template class MVX_MESH_COMMON_TEMPLATE_EXPORT Matrix3<double>;

} // namespace Mavix::Objects
