#pragma once

#include <Hwx/vec3.h>

namespace Hwx::Graphics {

// Placement of a node that is drawn facing the camera (labels, handles).
struct Billboard {
    vec3<float> AnchorPosition;     // world anchor; the node is drawn there, facing the camera
    vec3<float> ScreenPosition;     // pixels x, y and depth 0..1, used when UseScreenPosition is set
    bool UseScreenPosition = false; // fixed screen position instead of the anchor
    float FixedScaleFactor = 1.0f;  // 1.0 labels, 3.0 handles
    bool FaceCamera = true;         // turn to face the camera
    bool ConstantScreenSize = true; // size in pixels x FixedScaleFactor, not in scene units
};

inline bool operator==(const Billboard& a, const Billboard& b)
{
    return a.AnchorPosition == b.AnchorPosition && a.ScreenPosition == b.ScreenPosition
           && a.UseScreenPosition == b.UseScreenPosition && a.FixedScaleFactor == b.FixedScaleFactor
           && a.FaceCamera == b.FaceCamera && a.ConstantScreenSize == b.ConstantScreenSize;
}

} // namespace Hwx::Graphics
