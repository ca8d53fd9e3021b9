#pragma once

#include <Wm5/Line3.h>
#include <Wm5/Ray3.h>
#include <Wm5/Vector3.h>

#include <cmath>

namespace Wm5 {

// The closest points of a line and a ray, in closed form. Directions need not
// have unit length. The points are computed by the constructor; the
// parameters are distances along the normalised directions from the origins.
//  - Parallel (|d0 x d1| <= 1e-6 |d0||d1|): the ray's origin and its projection
//    onto the line, the closest pair nearest the ray's start.
//  - A ray whose nearest point lies behind its origin: the origin and its projection.
//  - A zero line direction: the line is its origin. A zero ray direction: the ray is its origin.
template<class T>
class DistLine3Ray3 {
public:
    DistLine3Ray3(const Line3<T>& line, const Ray3<T>& ray) : m_closestPoint0(line.Origin), m_closestPoint1(ray.Origin)
    {
        Compute(line, ray);
    }

    T Get() { return std::sqrt(GetSquared()); }
    T GetSquared()
    {
        const Vector3<T> gap = m_closestPoint1 - m_closestPoint0;
        return gap.Dot(gap);
    }

    const Vector3<T>& GetClosestPoint0() const { return m_closestPoint0; } // on the line
    const Vector3<T>& GetClosestPoint1() const { return m_closestPoint1; } // on the ray
    T GetLineParameter() const { return m_lineParameter; }
    T GetRayParameter() const { return m_rayParameter; }

private:
    void Compute(const Line3<T>& line, const Ray3<T>& ray)
    {
        const Vector3<T> d0 = line.Direction.Normalized();
        const Vector3<T> d1 = ray.Direction.Normalized();
        const Vector3<T> diff = line.Origin - ray.Origin;
        const T b0 = diff.Dot(d0);
        const bool lineIsPoint = d0.Dot(d0) == T(0);
        const bool rayIsPoint = d1.Dot(d1) == T(0);
        const bool parallel = lineIsPoint || rayIsPoint || d0.Cross(d1).Length() <= T(1e-6);

        T s0 = T(0);
        T s1 = T(0);
        if (lineIsPoint) {
            s1 = std::fmax(T(0), diff.Dot(d1)); // the ray's point nearest the line's origin
        } else if (!parallel) {
            const T a01 = -d0.Dot(d1);
            const T b1 = -diff.Dot(d1);
            const T det = T(1) - a01 * a01;
            s1 = a01 * b0 - b1;
            if (s1 >= T(0)) {
                s0 = (a01 * b1 - b0) / det;
                s1 /= det;
            } else {
                s0 = -b0;
                s1 = T(0);
            }
        } else {
            s0 = -b0;
        }
        m_lineParameter = s0;
        m_rayParameter = s1;
        m_closestPoint0 = line.Origin + d0 * s0;
        m_closestPoint1 = ray.Origin + d1 * s1;
    }

    Vector3<T> m_closestPoint0;
    Vector3<T> m_closestPoint1;
    T m_lineParameter = T(0);
    T m_rayParameter = T(0);
};

} // namespace Wm5
