/*
 * Builds, combines, inverts and applies 4x4 transforms over sixteen values stored column by
 * column, which Eigen reads and writes in place through maps. Vectors are columns, so the right
 * factor of a product acts first; rotation about a line and scaling about a centre rely on that
 * order. The factories start from the identity and fill in only their own part.
 */
#include <Mavix/Objects/Matrix4.h>

#include <Eigen/Geometry>
#include <Eigen/LU>

#include <algorithm>
#include <cmath>

namespace Mavix::Objects {

namespace {

template<class T>
using EigenMap = Eigen::Map<Eigen::Matrix<T, 4, 4, Eigen::ColMajor>>;
template<class T>
using ConstEigenMap = Eigen::Map<const Eigen::Matrix<T, 4, 4, Eigen::ColMajor>>;

// |det| never exceeds the product of the row lengths, nor that of the column
// lengths (Hadamard); the ratio is near 1 for well-formed transforms and
// vanishes for singular ones, whatever their scale or translation. So a small
// but regular matrix (millimetres to metres far from the origin) still inverts.
bool IsSingular(const Eigen::Matrix4d& m, double determinant)
{
    if (!std::isfinite(determinant))
        return true;
    // Taking the smaller bound matters: a scale of 0.001 with a translation of 1000 on each axis
    // has determinant 1e-9. Its row lengths multiply to about 1e9 but its column lengths to about
    // 1.7e-6, so the ratio is near 6e-4 and passes. The negated test below also counts a zero or
    // NaN bound as singular.
    const double bound = std::min(m.rowwise().norm().prod(), m.colwise().norm().prod());
    return !(bound > 0.0 && std::abs(determinant) / bound > 1e-10);
}

} // namespace

template<class T>
Matrix4<T>::Matrix4() : m_values{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}
{}

template<class T>
void Matrix4<T>::SetIdentity()
{
    *this = Matrix4();
}

template<class T>
void Matrix4<T>::FromQuaternion(const Quaternion<T>& q)
{
    // Replaces the upper-left 3x3 block alone, so translation and last row survive. A zero
    // quaternion cannot be normalized and is taken as no rotation.
    Eigen::Quaternion<T> rotation(q.w, q.x, q.y, q.z);
    if (rotation.squaredNorm() == T(0))
        rotation = Eigen::Quaternion<T>::Identity();
    rotation.normalize();
    EigenMap<T>(m_values).template topLeftCorner<3, 3>() = rotation.toRotationMatrix();
}

template<class T>
Matrix3<T> Matrix4<T>::ToMatrix3() const
{
    Matrix3<T> result;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            result(row, col) = (*this)(row, col);
    return result;
}

template<class T>
void Matrix4<T>::overrideTranslation(const Vector3<T>& t)
{
    // The fourth column starts at index 3 * 4 = 12; the rest of the matrix stays as it was.
    m_values[12] = t.x;
    m_values[13] = t.y;
    m_values[14] = t.z;
}

template<class T>
bool Matrix4<T>::Invert()
{
    // The double copy keeps more digits for a float matrix and lets the result overwrite m_values.
    // Whenever false is returned, the matrix is unchanged.
    const Eigen::Matrix4d m = ConstEigenMap<T>(m_values).template cast<double>();
    if (!m.allFinite())
        return false;
    const double determinant = m.determinant();
    if (IsSingular(m, determinant))
        return false;
    EigenMap<T> target(m_values);
    target = m.inverse().template cast<T>();
    return true;
}

// Returns an unchanged copy when there is no inverse; only Invert reports which case it was.
template<class T>
Matrix4<T> Matrix4<T>::inverted() const
{
    Matrix4 result(*this);
    result.Invert();
    return result;
}

template<class T>
Vector3<T> Matrix4<T>::TransformPoint(const Vector3<T>& p) const
{
    const Eigen::Matrix<T, 4, 1> result = ConstEigenMap<T>(m_values) * Eigen::Matrix<T, 4, 1>(p.x, p.y, p.z, T(1));
    const T w = result.w();
    // A w of 0 cannot be divided by, so the coordinates are returned as they stand; (4, 6, 8) with
    // w = 2 gives (2, 3, 4).
    if (w == T(0) || w == T(1))
        return Vector3<T>(result.x(), result.y(), result.z());
    return Vector3<T>(result.x() / w, result.y() / w, result.z() / w);
}

template<class T>
Vector3<T> Matrix4<T>::TransformVector(const Vector3<T>& v) const
{
    const Eigen::Matrix<T, 3, 1> result =
        ConstEigenMap<T>(m_values).template topLeftCorner<3, 3>() * Eigen::Matrix<T, 3, 1>(v.x, v.y, v.z);
    return Vector3<T>(result.x(), result.y(), result.z());
}

template<class T>
Matrix4<T> Matrix4<T>::Rotation(const Vector3<T>& axis, T angle)
{
    Matrix4 result;
    if (axis.lengthSquared() == T(0))
        return result;
    const Vector3<T> unit = axis.normalized();
    const Eigen::AngleAxis<T> rotation(angle, Eigen::Matrix<T, 3, 1>(unit.x, unit.y, unit.z));
    EigenMap<T>(result.m_values).template topLeftCorner<3, 3>() = rotation.toRotationMatrix();
    return result;
}

template<class T>
Matrix4<T> Matrix4<T>::Rotation(const Hwx::Objects::XLine<T>& line, T angle)
{
    const Vector3<T> point(line.Point);
    // Moves the line to the origin, turns, and moves back. For a line through (1, 0, 0) along Z
    // and pi/2, (2, 0, 0) goes to (1, 0, 0), (0, 1, 0) and then (1, 1, 0).
    return Translation(point) * Rotation(Vector3<T>(line.Direction), angle) * Translation(-point);
}

template<class T>
Matrix4<T> Matrix4<T>::Rotation(T angle, const Hwx::Objects::XLine<T>& line)
{
    return Rotation(line, angle);
}

template<class T>
Matrix4<T> Matrix4<T>::Scale(const Vector3<T>& factors, const Vector3<T>& centre)
{
    Matrix4 scaling;
    scaling(0, 0) = factors.x;
    scaling(1, 1) = factors.y;
    scaling(2, 2) = factors.z;
    return Translation(centre) * scaling * Translation(-centre);
}

template<class T>
Matrix4<T> Matrix4<T>::Translation(const Vector3<T>& t)
{
    Matrix4 result;
    result.overrideTranslation(t);
    return result;
}

template<class T>
Vector3<T> Matrix4<T>::extractScale() const
{
    // Column lengths are never negative, so a mirroring loses its sign: factors (-2, 1, 1) come
    // back as (2, 1, 1).
    const ConstEigenMap<T> m(m_values);
    return Vector3<T>(m.col(0).template head<3>().norm(), m.col(1).template head<3>().norm(),
                      m.col(2).template head<3>().norm());
}

template<class T>
bool Matrix4<T>::IsEqual(const Matrix4& other, T tolerance) const
{
    for (int k = 0; k < 16; ++k) {
        // Written as a negated <= so that a NaN difference makes the matrices unequal.
        if (!(std::abs(m_values[k] - other.m_values[k]) <= tolerance))
            return false;
    }
    return true;
}

template<class T>
Matrix4<T> Matrix4<T>::operator*(const Matrix4& other) const
{
    Matrix4 result;
    EigenMap<T>(result.m_values) = ConstEigenMap<T>(m_values) * ConstEigenMap<T>(other.m_values);
    return result;
}

template class Matrix4<float>;
template class Matrix4<double>;

} // namespace Mavix::Objects
