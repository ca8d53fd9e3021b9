#pragma once

#include <Mavix/Objects/Matrix4.h>

namespace Mavix::Objects {

// A camera shot: the camera matrix, its distance to the target, the field of
// view and how long the move to it takes (seconds).
struct ShotParameters {
    Matrix4<float> matrix;
    float distance = 0;
    float fov = 0;
    float duration = 0.2f;
};

} // namespace Mavix::Objects
