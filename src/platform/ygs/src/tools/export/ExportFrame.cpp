/*
 * Builds the matrix that carries a model into world or UCS coordinates and bakes it into the
 * geometry. worldToUCS derives a rigid frame from the model's UCS vectors and world bounds,
 * modelToTarget combines it with the model transform, and bake applies the product and clears that
 * transform. The product must be computed before bake, since it reads the transform bake resets.
 * The maths runs in double; points and normals are rounded to float only when stored.
 */
#include "ExportFrame.h"

#include <algorithm>
#include <limits>

namespace Mavix::Graphics::ExportFrame {

namespace {

using Vec3d = Objects::Vector3<double>;
using Mat4d = Objects::Matrix4<double>;

Vec3d toVec3d(const OpenMesh::Vec3f& p)
{
    return Vec3d(double(p[0]), double(p[1]), double(p[2]));
}

Vec3d worldBoundsCentre(const IO::ModelData& data)
{
    const double inf = std::numeric_limits<double>::infinity();
    Vec3d lo(inf, inf, inf);
    Vec3d hi(-inf, -inf, -inf);
    for (auto v : data.mesh.vertices()) {
        const Vec3d p = data.transform.TransformPoint(toVec3d(data.mesh.point(v)));
        lo = Vec3d(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
        hi = Vec3d(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
    }
    // With no vertices the bounds are still inverted (+inf above -inf), and their midpoint would
    // be NaN.
    if (lo.x > hi.x)
        return Vec3d();
    return (lo + hi) * 0.5;
}

// An orthonormal up and front, degenerate input mended as the scene does.
void orthonormalFrame(const IO::ModelData& data, Vec3d& up, Vec3d& front)
{
    up = data.ucsUp.toDouble();
    if (up.lengthSquared() == 0.0)
        up = Vec3d(0, 0, 1);
    up.normalize();
    front = data.ucsFront.toDouble();
    // Removes the part of front along up, leaving it perpendicular; a front parallel to up shrinks
    // to about zero and is replaced below.
    front = front - up * front.dot(up);
    if (front.lengthSquared() < 1e-12)
        front = up.getPerpendicularVector();
    front.normalize();
}

// The inverse transpose of the linear part carries normals.
Mat4d normalMatrix(const Mat4d& m)
{
    // Under a scale of 2 in x, the normal (1, 1, 0) must become (0.5, 1, 0) before normalising to
    // stay perpendicular to its surface.
    Mat4d linear = m;
    linear.overrideTranslation(Vec3d());
    const Mat4d inverse = linear.inverted();
    Mat4d result;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col)
            result(row, col) = inverse(col, row);
    }
    return result;
}

OpenMesh::Vec3f toVec3f(const Vec3d& v)
{
    return OpenMesh::Vec3f(float(v.x), float(v.y), float(v.z));
}

} // namespace

Mat4d worldToUCS(const IO::ModelData& data)
{
    Vec3d up;
    Vec3d front;
    orthonormalFrame(data, up, front);
    // Right-handed: the default UCS (up +z, front -y) is the world itself.
    const Vec3d axes[3] = {up.cross(front), -front, up};
    const Vec3d origin = worldBoundsCentre(data);
    Mat4d result;
    for (int row = 0; row < 3; ++row) {
        result(row, 0) = axes[row].x;
        result(row, 1) = axes[row].y;
        result(row, 2) = axes[row].z;
        // Moves the origin to zero: with default axes and a centre at (10, 0, 0), row 0 ends in
        // -10, so x = 10 maps to 0.
        result(row, 3) = -axes[row].dot(origin);
    }
    return result;
}

Mat4d modelToTarget(const IO::ModelData& data, int coordSysType, const Mat4d& worldToUcs)
{
    // The right-hand factor acts first: model to world, then world to UCS.
    return coordSysType == 1 ? worldToUcs * data.transform : data.transform;
}

bool isIdentity(const Mat4d& matrix)
{
    const Mat4d identity;
    return std::equal(matrix.data(), matrix.data() + 16, identity.data());
}

void bake(IO::ModelData& data, const Mat4d& matrix, bool targetIsUCS)
{
    // Most models are exported in the frame they are held in: nothing moves.
    if (!isIdentity(matrix)) {
        auto& mesh = data.mesh;
        for (auto v : mesh.vertices())
            mesh.set_point(v, toVec3f(matrix.TransformPoint(toVec3d(mesh.point(v)))));
        if (data.hasNormals) {
            const Mat4d normals = normalMatrix(matrix);
            for (auto v : mesh.vertices())
                mesh.set_normal(v, toVec3f(normals.TransformVector(toVec3d(mesh.normal(v))).normalized()));
        }
        for (auto& point : data.surveyPoints) {
            // Only the model-side coordinate moves; label and reference coordinate are carried
            // over as they are.
            const auto moved = matrix.TransformPoint(point.getUnitlessCoordinate().toDouble()).toFloat();
            point = Objects::SurveyPoint(point.getLabel(), moved, point.getReferenceCoordinate());
        }
    }
    // UCS vectors are world directions: only the UCS frame changes them.
    if (targetIsUCS) {
        data.ucsUp = Objects::Vector3<float>(0, 0, 1);
        data.ucsFront = Objects::Vector3<float>(0, -1, 0);
    }
    // The matrix already contained the old transform, so keeping it would apply it twice.
    data.transform = Mat4d();
}

} // namespace Mavix::Graphics::ExportFrame
