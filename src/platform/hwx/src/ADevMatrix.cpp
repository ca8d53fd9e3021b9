/*
 * Builds, multiplies, inverts and applies 4x4 float matrices for row vectors, with the translation
 * in M41, M42 and M43. The sixteen named members double as one float array through data(), which
 * the loops and the Eigen maps rely on. Products, inversion and point transforms are computed in
 * double and rounded to float at the end, which limits the error that builds up.
 */
#include <Hwx/Objects/ADevMatrix.h>

#include <Eigen/Dense>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <type_traits>

namespace Hwx::Objects {

// data() hands out the address of M11 and callers index up to 15 from it, so padding or a
// reordered member would break the loops and maps below.
static_assert(std::is_standard_layout_v<ADevMatrix>, "ADevMatrix must be 16 contiguous floats");
static_assert(sizeof(ADevMatrix) == 16 * sizeof(float), "ADevMatrix must be 16 contiguous floats");
static_assert(offsetof(ADevMatrix, M11) == 0 && offsetof(ADevMatrix, M44) == 15 * sizeof(float),
              "ADevMatrix must be 16 contiguous floats");

namespace {

// Row-major like the matrix itself, so the indices read the same.
using Matrix = Eigen::Matrix<double, 4, 4, Eigen::RowMajor>;

// |det| never exceeds the product of the row lengths, nor that of the column
// lengths (Hadamard); the ratio is near 1 for well-formed transforms and
// vanishes for singular ones, whatever their scale or translation. So a small
// but regular matrix (millimetres to metres far from the origin) still inverts.
double HadamardRatio(const Matrix& m, double determinant)
{
    const double bound = std::min(m.rowwise().norm().prod(), m.colwise().norm().prod());
    return bound > 0.0 ? std::abs(determinant) / bound : 0.0;
}

// A uniform scale of 0.001 has a determinant of only 1e-9, but its row lengths multiply to 1e-9
// too, so the ratio is 1 and it counts as regular.
bool IsSingular(const Matrix& m, double determinant)
{
    if (!std::isfinite(determinant))
        return true;
    // Written as a negated "greater than" so that a NaN ratio also counts as singular.
    return !(HadamardRatio(m, determinant) > 1e-10);
}

} // namespace

ADevMatrix::ADevMatrix() : ADevMatrix(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1) {}

ADevMatrix::ADevMatrix(float m11, float m12, float m13, float m14, float m21, float m22, float m23, float m24,
                       float m31, float m32, float m33, float m34, float m41, float m42, float m43, float m44)
    : M11(m11), M12(m12), M13(m13), M14(m14), M21(m21), M22(m22), M23(m23), M24(m24), M31(m31), M32(m32), M33(m33),
      M34(m34), M41(m41), M42(m42), M43(m43), M44(m44)
{}

ADevMatrix ADevMatrix::Identity()
{
    return ADevMatrix();
}

ADevMatrix ADevMatrix::Translation(const vec3<float>& t)
{
    ADevMatrix result;
    result.M41 = t.x;
    result.M42 = t.y;
    result.M43 = t.z;
    return result;
}

ADevMatrix ADevMatrix::Scale(const vec3<float>& s)
{
    ADevMatrix result;
    result.M11 = s.x;
    result.M22 = s.y;
    result.M33 = s.z;
    return result;
}

// With row vectors the product applies a first, then b: a scale by 2 times a translation by 5
// along x takes x = 1 to 1 * 2 + 5 = 7. The result is a separate object, so either operand may
// also be the target of the assignment.
ADevMatrix ADevMatrix::Multiply(const ADevMatrix& a, const ADevMatrix& b)
{
    const float* left = a.data();
    const float* right = b.data();
    ADevMatrix result;
    float* out = result.data();
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k)
                sum += double(left[row * 4 + k]) * double(right[k * 4 + col]);
            out[row * 4 + col] = float(sum);
        }
    }
    return result;
}

bool ADevMatrix::IsIdentity(float tolerance) const
{
    const float* m = data();
    for (int k = 0; k < 16; ++k) {
        // Indices 0, 5, 10 and 15 are the diagonal.
        const float expected = (k % 5 == 0) ? 1.0f : 0.0f;
        // The negated form rejects NaN elements, which "greater than tolerance" would let through.
        if (!(std::abs(m[k] - expected) <= tolerance))
            return false;
    }
    return true;
}

// Returns false and leaves the matrix unchanged when it is singular or its determinant is not
// finite.
bool ADevMatrix::Invert()
{
    using FloatMatrix = Eigen::Matrix<float, 4, 4, Eigen::RowMajor>;
    // A double copy, so writing the result through the map cannot disturb the input of the
    // inverse.
    const Matrix m = Eigen::Map<const FloatMatrix>(data()).cast<double>();
    if (IsSingular(m, m.determinant()))
        return false;
    Eigen::Map<FloatMatrix> out(data());
    out = m.inverse().cast<float>();
    return true;
}

vec3<float> ADevMatrix::TransformPoint(const vec3<float>& p) const
{
    const double x = double(p.x) * M11 + double(p.y) * M21 + double(p.z) * M31 + M41;
    const double y = double(p.x) * M12 + double(p.y) * M22 + double(p.z) * M32 + M42;
    const double z = double(p.x) * M13 + double(p.y) * M23 + double(p.z) * M33 + M43;
    const double w = double(p.x) * M14 + double(p.y) * M24 + double(p.z) * M34 + M44;
    // A w of 1 needs no division, and with a w of 0 the undivided coordinates are returned.
    if (w == 0.0 || w == 1.0)
        return vec3<float>(float(x), float(y), float(z));
    return vec3<float>(float(x / w), float(y / w), float(z / w));
}

// Uses only the upper 3x3 part, so directions ignore the translation; the result is not
// normalised.
vec3<float> ADevMatrix::TransformVector(const vec3<float>& v) const
{
    return vec3<float>(v.x * M11 + v.y * M21 + v.z * M31, v.x * M12 + v.y * M22 + v.z * M32,
                       v.x * M13 + v.y * M23 + v.z * M33);
}

const float* ADevMatrix::data() const
{
    return &M11;
}

float* ADevMatrix::data()
{
    return &M11;
}

bool ADevMatrix::operator==(const ADevMatrix& other) const
{
    return std::equal(data(), data() + 16, other.data());
}

} // namespace Hwx::Objects
