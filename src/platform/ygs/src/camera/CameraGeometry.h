#pragma once

#include <Hwx/Objects/SBox3.h>
#include <Mavix/Objects/Vector3.h>
#include <Vistrel/CameraParameters.h>

// Pose arithmetic of the camera controller, in double precision on the
// parameters it broadcasts.
namespace Mavix::Graphics::CameraGeometry {

using Vec3d = Objects::Vector3<double>;

Vec3d ToVec(const Vistrel::Vector3& v);
Vistrel::Vector3 ToVistrel(const Vec3d& v);

bool IsFinite(const Vec3d& v);
bool IsFinite(const Vistrel::CameraParameters& parameters);

// Right-handed rotation of v about a unit axis through the origin.
Vec3d Rotate(const Vec3d& v, const Vec3d& unitAxis, double angle);
// v without its component along unitDirection, normalised; zero when v is (nearly) parallel to it.
Vec3d Orthogonalised(const Vec3d& v, const Vec3d& unitDirection);
// A unit vector at right angles to unitDirection: up made so, else the axis least parallel to it.
Vec3d UpFor(const Vec3d& unitDirection, const Vec3d& up);
// Spherical interpolation between unit vectors, t in 0..1.
Vec3d Slerp(const Vec3d& from, const Vec3d& to, double t);

// The camera's unit axes: view (eye -> target), right and true up, as LookAt builds them.
struct Frame {
    Vec3d view;
    Vec3d right;
    Vec3d up;
};
Frame FrameOf(const Vistrel::CameraParameters& parameters);

// Turns eye, target and up rigidly about the line through centre along unitAxis.
Vistrel::CameraParameters RotatedAbout(const Vistrel::CameraParameters& parameters, const Vec3d& centre,
                                       const Vec3d& unitAxis, double angle);
// Moves eye, target and pivot by offset.
Vistrel::CameraParameters Translated(const Vistrel::CameraParameters& parameters, const Vec3d& offset);

// The bounding sphere of a box; an empty box gives the unit box's.
struct Sphere {
    Vec3d centre;
    double radius = 0;
};
Sphere SphereOf(const Hwx::Objects::SBox3& box);

// Clip planes that hold the whole sphere: far = distance to the centre +
// radius; near = distance - radius, kept in front of the eye in perspective.
// Planes the parameters give (non-zero) are kept.
void ClipPlanes(const Vistrel::CameraParameters& parameters, const Sphere& scene, float& nearPlane, float& farPlane);

// The visible height at the target distance.
double VisibleHeight(const Vistrel::CameraParameters& parameters);

// Where the ray meets the plane through planePoint at right angles to unitNormal; false when parallel.
bool IntersectPlane(const Vec3d& origin, const Vec3d& direction, const Vec3d& planePoint, const Vec3d& unitNormal,
                    Vec3d& point);

} // namespace Mavix::Graphics::CameraGeometry
