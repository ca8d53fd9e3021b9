#pragma once

#include <hwx_objects_export.h>

#include <Hwx/Objects/HeapOperators.h>
#include <Hwx/vec3.h>

#include <QMetaType>

namespace Hwx::Objects {

// 4x4 float matrix for row vectors: p' = p x M. Storage is row-major
// M11 ... M44, the translation sits in M41, M42, M43.
class HWX_OBJECTS_EXPORT ADevMatrix : public HeapOperators {
public:
    float M11, M12, M13, M14;
    float M21, M22, M23, M24;
    float M31, M32, M33, M34;
    float M41, M42, M43, M44;

    ADevMatrix(); // identity
    ADevMatrix(float m11, float m12, float m13, float m14, float m21, float m22, float m23, float m24, float m31,
               float m32, float m33, float m34, float m41, float m42, float m43, float m44);

    static ADevMatrix Identity();
    static ADevMatrix Translation(const vec3<float>& t);
    static ADevMatrix Scale(const vec3<float>& s);
    // a x b: a point is transformed by a first, then by b.
    static ADevMatrix Multiply(const ADevMatrix& a, const ADevMatrix& b);

    bool IsIdentity(float tolerance = 1e-6f) const;
    // In place; a singular matrix returns false and stays unchanged.
    bool Invert();

    vec3<float> TransformPoint(const vec3<float>& p) const;  // w = 1, divided by the result's w
    vec3<float> TransformVector(const vec3<float>& v) const; // w = 0: no translation

    const float* data() const; // 16 floats, row-major
    float* data();

    bool operator==(const ADevMatrix& other) const;
    bool operator!=(const ADevMatrix& other) const { return !(*this == other); }
};

} // namespace Hwx::Objects

Q_DECLARE_METATYPE(Hwx::Objects::ADevMatrix)
