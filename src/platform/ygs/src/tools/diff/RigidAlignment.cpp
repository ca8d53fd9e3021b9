/*
 * Finds the rotation and shift that bring one set of points onto another, or onto a surface. Known
 * point pairs are solved in one go by FitRigidMotion. AlignToSurface has no pairs, so it repeats a
 * cycle: pair each moved point with the nearest place on the surface, drop the pairs that are far
 * off, solve for a small motion and put it on top of the motion so far. Rotations are stored row
 * by row and act on column vectors, with the translation added afterwards.
 */
#include "tools/diff/RigidAlignment.h"

#include "pick/Parallel.h"
#include "tools/diff/SignedDistance.h"

#include <Eigen/Dense>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Mavix::Graphics {
namespace {

RigidMotion FromEigen(const Eigen::Matrix3d& r, const Eigen::Vector3d& t)
{
    // Copied element by element because Eigen stores matrices by column unless told otherwise,
    // while RigidMotion keeps rows.
    RigidMotion motion;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            motion.rotation[3 * i + j] = r(i, j);
        motion.translation[i] = t(i);
    }
    return motion;
}

// The rotation by |w| about w.
Eigen::Matrix3d Rotation(const Eigen::Vector3d& w)
{
    const double angle = w.norm();
    // A zero vector has no direction, and dividing by its length would give a NaN axis.
    if (angle == 0.0)
        return Eigen::Matrix3d::Identity();
    return Eigen::AngleAxisd(angle, w / angle).toRotationMatrix();
}

// Pairs between the moved points and the surface.
struct Pairs {
    std::vector<double> point, nearest, normal; // 3 per point each
    // Distances are without sign, one per point; KeepLimit and the sums in AlignToSurface rely on
    // that.
    std::vector<double> distance;
    // The triangle found for each point in the previous step, where the next search begins. It
    // outlives the single steps, so the caller sizes and fills it once, before the first PairUp.
    std::vector<uint32_t> seed;
};

void PairUp(const ReferenceSurface& surface, const std::vector<double>& points, const RigidMotion& motion, Pairs& pairs)
{
    const size_t count = points.size() / 3;
    pairs.point.resize(points.size());
    pairs.nearest.resize(points.size());
    pairs.normal.resize(points.size());
    pairs.distance.resize(count);
    // Each block writes to the entries of its own points alone, so the threads need no lock.
    ParallelFor(count, 256, [&](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i) {
            double* p = &pairs.point[3 * i];
            motion.apply(&points[3 * i], p);
            // A neighbour's answer is a good start, the previous step's better.
            const ReferenceSurface::Closest closest = surface.closest(p, pairs.seed[i]);
            pairs.seed[i] = closest.triangle;
            surface.nearestOn(closest.triangle, p, &pairs.nearest[3 * i], &pairs.normal[3 * i]);
            pairs.distance[i] = std::abs(closest.distance);
        }
    });
}

// Pairs far beyond the typical distance join parts that one mesh lacks.
// Pairs within a hundredth of the size always count: once most pairs agree,
// the few still off (two opposite faces of a box, say) are what fixes the
// last free move, not strays.
double KeepLimit(const Pairs& pairs, double diagonal)
{
    // Works on a copy because nth_element reorders its input, and the distances must stay in line
    // with their points.
    std::vector<double> sorted = pairs.distance;
    const auto middle = sorted.begin() + std::ptrdiff_t(sorted.size() / 2);
    std::nth_element(sorted.begin(), middle, sorted.end());
    // With a diagonal of 100, a median of 0.2 gives max(0.6, 1) = 1 and a median of 2 gives 6.
    // There must be at least one pair, or the middle element does not exist.
    return std::max(3.0 * *middle, diagonal * 0.01);
}

} // namespace

void RigidMotion::apply(const double* p, double* out) const
{
    // The temporary allows out and p to be the same array.
    double q[3];
    for (int i = 0; i < 3; ++i)
        q[i] = rotation[3 * i] * p[0] + rotation[3 * i + 1] * p[1] + rotation[3 * i + 2] * p[2] + translation[i];
    std::copy(q, q + 3, out);
}

// The motion that does first and then this one. If first shifts by 1 along x and this is a quarter
// turn about z, the combined translation is (0, 1, 0), because the shift is turned as well.
RigidMotion RigidMotion::after(const RigidMotion& first) const
{
    RigidMotion both;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            double sum = 0.0;
            for (int k = 0; k < 3; ++k)
                sum += rotation[3 * i + k] * first.rotation[3 * k + j];
            both.rotation[3 * i + j] = sum;
        }
        both.translation[i] = rotation[3 * i] * first.translation[0] + rotation[3 * i + 1] * first.translation[1]
                              + rotation[3 * i + 2] * first.translation[2] + translation[i];
    }
    return both;
}

// Gives the motion with the least sum of squared distances between from, once moved, and to. The
// motion is written only on success.
bool FitRigidMotion(const std::vector<double>& from, const std::vector<double>& to, RigidMotion& motion,
                    std::string* why)
{
    const auto fail = [why](const char* text) {
        if (why != nullptr)
            *why = text;
        return false;
    };
    if (from.size() != to.size() || from.size() % 3 != 0)
        return fail("the point pairs do not match up");
    const size_t count = from.size() / 3;
    if (count < 3)
        return fail("fewer than three point pairs");
    for (size_t i = 0; i < from.size(); ++i)
        if (!std::isfinite(from[i]) || !std::isfinite(to[i]))
            return fail("a point is not finite");
    // Taking both centres out leaves a pure rotation to find; the translation follows from the
    // centres at the end.
    Eigen::Vector3d centreFrom = Eigen::Vector3d::Zero(), centreTo = Eigen::Vector3d::Zero();
    for (size_t i = 0; i < count; ++i) {
        centreFrom += Eigen::Vector3d(from[3 * i], from[3 * i + 1], from[3 * i + 2]);
        centreTo += Eigen::Vector3d(to[3 * i], to[3 * i + 1], to[3 * i + 2]);
    }
    centreFrom /= double(count);
    centreTo /= double(count);
    Eigen::Matrix3d cross = Eigen::Matrix3d::Zero(), spread = Eigen::Matrix3d::Zero();
    for (size_t i = 0; i < count; ++i) {
        const Eigen::Vector3d a = Eigen::Vector3d(from[3 * i], from[3 * i + 1], from[3 * i + 2]) - centreFrom;
        const Eigen::Vector3d b = Eigen::Vector3d(to[3 * i], to[3 * i + 1], to[3 * i + 2]) - centreTo;
        cross += a * b.transpose();
        spread += a * a.transpose();
    }
    // Points on one line leave the turn about that line open.
    const Eigen::Vector3d extent = Eigen::SelfAdjointEigenSolver<Eigen::Matrix3d>(spread).eigenvalues();
    // The eigenvalues come in ascending order, so a middle one that vanishes beside the largest
    // means spread in one direction only. Points that all coincide give 0 > 0 and are refused too.
    if (!(extent(1) > 1e-12 * extent(2)))
        return fail("the points lie on one line");
    const Eigen::JacobiSVD<Eigen::Matrix3d> svd(cross, Eigen::ComputeFullU | Eigen::ComputeFullV);
    Eigen::Matrix3d turn = Eigen::Matrix3d::Identity();
    // A negative determinant means the best fit would be a reflection. Flipping the third axis,
    // the one with the smallest singular value, turns it into a rotation at the least cost.
    turn(2, 2) = (svd.matrixV() * svd.matrixU().transpose()).determinant() < 0.0 ? -1.0 : 1.0; // no mirror
    const Eigen::Matrix3d r = svd.matrixV() * turn * svd.matrixU().transpose();
    // The translation is chosen so that the turned centre of from lands on the centre of to.
    motion = FromEigen(r, centreTo - r * centreFrom);
    return true;
}

bool AlignToSurface(const ReferenceSurface& surface, const std::vector<float>& points, SurfaceAlignment& result,
                    const AlignmentRun& run, std::string* why)
{
    const auto fail = [why](const std::string& text) {
        if (why != nullptr)
            *why = text;
        return false;
    };
    const size_t count = points.size() / 3;
    // Takes points evenly through the list: 1000 points with mostPoints 250 give every fourth. The
    // inner bound prevents a division by zero, the outer one a stride of zero, which would loop
    // for ever.
    const size_t stride = std::max<size_t>(1, count / std::max<size_t>(run.mostPoints, 1));
    std::vector<double> kept;
    for (size_t i = 0; i < count; i += stride) {
        const float* p = &points[3 * i];
        if (std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]))
            kept.insert(kept.end(), {double(p[0]), double(p[1]), double(p[2])});
    }
    // Three turns and three shifts are unknown, and each point gives one equation, so six points
    // are the minimum.
    if (kept.size() < 3 * 6)
        return fail("the mesh has too few points to align");
    const double diagonal = surface.diagonal();
    Pairs pairs;
    // No triangle is known before the first step, so the seeds start at the highest index.
    pairs.seed.assign(kept.size() / 3, std::numeric_limits<uint32_t>::max());
    result = SurfaceAlignment();
    // The rms distance of the pairs kept, and the step the pairs ask for.
    const auto measure = [&](Eigen::Matrix<double, 6, 1>* step) {
        PairUp(surface, kept, result.motion, pairs);
        const double limit = KeepLimit(pairs, diagonal);
        Eigen::Matrix<double, 6, 6> a = Eigen::Matrix<double, 6, 6>::Zero();
        Eigen::Matrix<double, 6, 1> b = Eigen::Matrix<double, 6, 1>::Zero();
        double squares = 0.0;
        result.pairs = 0;
        for (size_t i = 0; i < pairs.distance.size(); ++i) {
            // Written as a negated test so that a NaN distance is dropped as well.
            if (!(pairs.distance[i] <= limit))
                continue;
            const Eigen::Vector3d p(&pairs.point[3 * i]), q(&pairs.nearest[3 * i]), n(&pairs.normal[3 * i]);
            Eigen::Matrix<double, 6, 1> row;
            // A small turn w and shift t move p along the normal n by w.(p x n) + t.n, which
            // should equal (q - p).n. Measuring along the normal lets points slide over the
            // surface, so flat regions do not hold the motion back.
            row << p.cross(n), n;
            a += row * row.transpose();
            b += row * (q - p).dot(n);
            squares += pairs.distance[i] * pairs.distance[i];
            ++result.pairs;
        }
        // With fewer than six pairs the step is left as the caller set it, and the caller then
        // gives up on the pair count.
        if (step != nullptr && result.pairs >= 6) {
            // A flat or round surface leaves some motions free; they stay still.
            a += Eigen::Matrix<double, 6, 6>::Identity() * (1e-12 * a.trace() + 1e-300);
            *step = a.ldlt().solve(b);
        }
        return result.pairs > 0 ? std::sqrt(squares / double(result.pairs)) : 0.0;
    };
    bool settled = false;
    for (; result.iterations < run.mostIterations; ++result.iterations) {
        if (run.cancelled && run.cancelled())
            return fail("the alignment was cancelled");
        Eigen::Matrix<double, 6, 1> step = Eigen::Matrix<double, 6, 1>::Zero();
        const double rms = measure(&step);
        if (result.pairs < 6)
            return fail("the two meshes do not overlap enough to align");
        // The first measure runs before any step is applied, so it gives the distance at the
        // starting placement.
        if (result.iterations == 0)
            result.rmsBefore = rms;
        if (!step.allFinite())
            return fail("the alignment ran away");
        const Eigen::Vector3d w = step.head<3>(), t = step.tail<3>();
        // The step was solved for points already moved, so it goes after the motion so far.
        // Rotation makes a true rotation of w; adding up the linear steps would slowly distort the
        // shape.
        result.motion = FromEigen(Rotation(w), t).after(result.motion);
        // The turn is in radians and the shift is judged against the surface's size: for a
        // diagonal of 100 it must be below 1e-8.
        if (w.norm() < 1e-10 && t.norm() < 1e-10 * diagonal) {
            settled = true;
            break;
        }
    }
    // Measured again because the last step moved the points after their distances were taken; this
    // also renews the pair count.
    result.rmsAfter = measure(nullptr);
    // Running out of iterations is accepted as long as the distance did not grow. The negated test
    // also refuses a NaN distance.
    if (!settled && !(result.rmsAfter <= result.rmsBefore))
        return fail("the alignment did not settle");
    return true;
}

} // namespace Mavix::Graphics
