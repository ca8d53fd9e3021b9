#pragma once

#include "kvl_app_service_export.h"

#include <QMatrix4x4>

namespace Kvl::Data {

// Where a photo's image is shown in the 3D view: a rectangle at distance
// `distance` in front of the photo's camera, with its placement.
struct KVL_APP_SERVICE_EXPORT ImagePlane {
    // As after Init: nothing computed yet.
    ImagePlane();

    // The six reals to -1 ("not computed"), the matrix to identity.
    void Init();

    double fovY = -1.0;  // vertical field of view, radians
    double width = -1.0; // at `distance`
    double height = -1.0;
    double left = -1.0;     // -width / 2
    double bottom = -1.0;   // -height / 2
    double distance = -1.0; // from the camera to the plane
    QMatrix4x4 transform;
};

} // namespace Kvl::Data
