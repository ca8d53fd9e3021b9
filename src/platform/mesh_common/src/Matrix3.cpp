/*
 * Carries out 3x3 matrix arithmetic through Eigen. ToEigen and FromEigen copy element by element
 * by (row, col), so neither side depends on how the other stores its values. Vectors count as
 * columns, and a default-constructed matrix is the identity.
 */
#include <Mavix/Objects/Matrix3.h>
#include <Mavix/Objects/Matrix4.h>

#include <Eigen/Geometry>

namespace Mavix::Objects {

namespace {

template<class T>
using EigenMatrix3 = Eigen::Matrix<T, 3, 3, Eigen::RowMajor>;

template<class T>
EigenMatrix3<T> ToEigen(const Matrix3<T>& m)
{
    EigenMatrix3<T> result;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            result(row, col) = m(row, col);
    return result;
}

template<class T>
Matrix3<T> FromEigen(const EigenMatrix3<T>& m)
{
    Matrix3<T> result;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            result(row, col) = m(row, col);
    return result;
}

} // namespace

template<class T>
Matrix3<T>::Matrix3() : m_values{1, 0, 0, 0, 1, 0, 0, 0, 1}
{}

template<class T>
Matrix3<T> Matrix3<T>::Identity()
{
    return Matrix3();
}

template<class T>
Matrix3<T> Matrix3<T>::FromEulerXYZ(T a, T b, T c)
{
    using Axis = Eigen::AngleAxis<T>;
    // The rightmost factor acts first: a about X, then b about the fixed Y, then c about the fixed
    // Z, in radians. With a = c = pi/2 and b = 0, (0, 1, 0) goes to (0, 0, 1); the reverse order
    // would give (-1, 0, 0).
    const Eigen::Matrix<T, 3, 3> rotation =
        (Axis(c, Eigen::Matrix<T, 3, 1>::UnitZ()) * Axis(b, Eigen::Matrix<T, 3, 1>::UnitY())
         * Axis(a, Eigen::Matrix<T, 3, 1>::UnitX()))
            .toRotationMatrix();
    return FromEigen<T>(rotation);
}

template<class T>
Matrix3<T> Matrix3<T>::Transpose() const
{
    return FromEigen<T>(ToEigen(*this).transpose());
}

template<class T>
Quaternion<T> Matrix3<T>::ToQuaternion() const
{
    // Expects a pure rotation: normalizing removes rounding drift, not scale or shear.
    Eigen::Quaternion<T> q(Eigen::Matrix<T, 3, 3>(ToEigen(*this)));
    q.normalize();
    // One of the two equal quaternions, the one with w >= 0, so that results compare.
    if (q.w() < T(0))
        q.coeffs() = -q.coeffs();
    return Quaternion<T>(q.w(), q.x(), q.y(), q.z());
}

template<class T>
Matrix4<T> Matrix3<T>::ToMatrix4() const
{
    // Starts as the identity, so the last row and column keep 0, 0, 0, 1.
    Matrix4<T> result;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            result(row, col) = (*this)(row, col);
    return result;
}

// In C++ ^ binds looser than +, so m ^ a + b means m ^ (a + b).
template<class T>
Vector3<T> Matrix3<T>::operator^(const Vector3<T>& v) const
{
    const Matrix3& m = *this;
    return Vector3<T>(m(0, 0) * v.x + m(0, 1) * v.y + m(0, 2) * v.z, m(1, 0) * v.x + m(1, 1) * v.y + m(1, 2) * v.z,
                      m(2, 0) * v.x + m(2, 1) * v.y + m(2, 2) * v.z);
}

template<class T>
Matrix3<T> Matrix3<T>::operator*(const Matrix3& other) const
{
    return FromEigen<T>(ToEigen(*this) * ToEigen(other));
}

template class Matrix3<float>;
template class Matrix3<double>;

} // namespace Mavix::Objects
