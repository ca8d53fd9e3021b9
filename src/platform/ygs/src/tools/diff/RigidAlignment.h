#pragma once

// Rigid alignment of one point set to another or to a surface: from matched
// point pairs (a least-squares fit) and by iterated closest points.

#include <mvx_ygs_export.h>

#include <functional>
#include <string>
#include <vector>

namespace Mavix::Graphics {

class ReferenceSurface;

// x -> rotation x + translation; rotation row-major.
struct RigidMotion {
    double rotation[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    double translation[3] = {0, 0, 0};

    void apply(const double* p, double* out) const;
    // First `first`, then this.
    RigidMotion after(const RigidMotion& first) const;
};

// The motion that takes the points `from` (3 doubles each) closest to their
// partners in `to`, in the least-squares sense. False, with the reason, for
// fewer than three pairs, pairs that lie on one line, or a non-finite point.
MVX_YGS_EXPORT bool FitRigidMotion(const std::vector<double>& from, const std::vector<double>& to, RigidMotion& motion,
                                   std::string* why);

struct SurfaceAlignment {
    RigidMotion motion;     // takes the points onto the surface
    double rmsBefore = 0.0; // of the kept pairs' distances at the start
    double rmsAfter = 0.0;  // and at the end
    int iterations = 0;
    size_t pairs = 0; // pairs kept in the last step
};

struct AlignmentRun {
    std::function<bool()> cancelled; // asked once per step; true stops the run
    int mostIterations = 80;
    size_t mostPoints = 20000; // the points are thinned to about this many
};

// Moves the points (3 floats each, with NaN for none) onto the surface from
// where they are: each step pairs every point with its closest surface
// point, drops pairs far beyond the typical distance (parts that the other
// mesh lacks), and takes the motion that brings the points onto the tangent
// planes there. It starts where the two already roughly agree. False, with
// the reason, when cancelled, when too few pairs remain or when the steps do
// not settle.
MVX_YGS_EXPORT bool AlignToSurface(const ReferenceSurface& surface, const std::vector<float>& points,
                                   SurfaceAlignment& result, const AlignmentRun& run, std::string* why);

} // namespace Mavix::Graphics
