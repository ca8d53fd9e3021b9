#pragma once

#include <mvx_ygs_export.h>

#include <Mavix/Objects/Vector3.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Mavix::Graphics {

class QvmModel;

// Where a shadow falls and what casts it, in world coordinates.
struct GroundShadowSetup {
    Objects::Vector3<float> origin;                   // a point of the ground plane
    Objects::Vector3<float> xAxis{1, 0, 0};           // in the plane
    Objects::Vector3<float> yAxis{0, 1, 0};           // in the plane; the plane's up is xAxis x yAxis
    Objects::Vector3<float> lightDirection{0, 0, -1}; // the way the light travels, down onto the plane
    int resolution = 256;                             // texels along the image's longer side, 16 .. 4096
    float softness = 0.04f;                           // blur radius, a share of the shadow's longer extent, 0 .. 0.5
    float darkness = 0.6f;                            // opacity of ground wholly in shadow, 0 .. 1
};

// The shadow as an image lying in the plane: black, its opacity in alpha.
// Texel (column i, row j) covers plane coordinates u = minU + (i + 0.5) * texel,
// v = minV + (j + 0.5) * texel along the setup's axes from its origin; row 0
// is at minV.
struct GroundShadowImage {
    int width = 0;
    int height = 0;
    float texel = 0.0f;
    float minU = 0.0f, minV = 0.0f;
    std::shared_ptr<const std::vector<uint8_t>> rgba; // width x height x 4
    float maxU() const { return minU + texel * float(width); }
    float maxV() const { return minV + texel * float(height); }
    // The opacity at a texel; 0 outside the image.
    uint8_t alphaAt(int column, int row) const;
};

// Projects every face of the model (as placed in the world) along the light
// onto the plane, fills the outline it covers and blurs it. False, with the
// reason and the image left empty, for a model without faces, a light that
// does not come down onto the plane (within 3 degrees of grazing it), axes
// that are zero, parallel or not finite, or a setting out of its range.
// Takes the model's read lock; any thread.
MVX_YGS_EXPORT bool CastGroundShadow(const QvmModel& model, const GroundShadowSetup& setup, GroundShadowImage& image,
                                     std::string* reason = nullptr);

} // namespace Mavix::Graphics
