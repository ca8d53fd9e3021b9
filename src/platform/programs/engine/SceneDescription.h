#pragma once

#include "StitchFile.h"

#include <QString>

namespace Kvl::Engine {

// stitch.pxi and a package's cameras.pxi: the scene-description document the
// application reads back to tell stitched photos from the others and to place
// the cameras. The project root "PELX" holds one "SHOT" per image in the
// scene's order (i, its camera ci, the photo's w and h), each with its image
// plane "IPLN" (img = the photo's path) and, for a registered photo, a camera
// frame "CFRM" with cf="1": the horizontal field of view fovx in degrees, the
// principal point ppx, ppy as fractions of the photo's width and height, the
// radial distortion rd, the camera's centre "T" and its orientation "R" (XYZ
// Euler angles in degrees whose view rotation, built as the format defines
// it, maps camera axes to world axes). Written in place: the caller picks a
// temporary path.
bool WriteSceneDescription(const QString& path, const StitchScene& scene, QString& error);

// The cameras and photos of such a document, without points: one camera per
// "ci", poses from the camera frames. False with the reason for anything
// malformed, non-finite or beyond the budgets; a shot without a camera frame
// is an unregistered photo.
bool ReadSceneDescription(const QString& path, StitchScene& out, QString& error);

} // namespace Kvl::Engine
