#pragma once

#include <vistrel_export.h>

#include <Vistrel/Vector3.h>

#include <QMetaType>

namespace Vistrel {

// A camera pose and projection. The member order is part of the interface:
// eye, target, up, then the pivot that orbits and turns go about.
struct VISTREL_EXPORT CameraParameters {
    Vector3 eye;
    Vector3 target; // front = eye - target
    Vector3 up;
    Vector3 pivot;
    double fieldOfView = 0.6981317; // vertical, radians (40 degrees)
    bool perspective = true;
    double orthoHeight = 0;             // visible height in mm when not perspective
    double nearPlane = 0, farPlane = 0; // 0: chosen from the scene bounds

    // Exact comparison: a change is broadcast only when something differs.
    bool operator==(const CameraParameters& o) const;
    bool operator!=(const CameraParameters& o) const { return !(*this == o); }
};

} // namespace Vistrel

Q_DECLARE_METATYPE(Vistrel::CameraParameters)
