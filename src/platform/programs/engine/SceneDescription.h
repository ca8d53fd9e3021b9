#pragma once

#include "StitchFile.h"

#include <QString>

namespace Kvl::Engine {

// stitch.pxi: the scene-description document the application reads back to
// tell stitched photos from the others. The project root "PELX" holds one
// "SHOT" per image in the scene's order, each with its image plane "IPLN"
// (img = the photo's path) and, for a registered photo, a camera frame "CFRM"
// with cf="1". Written in place: the caller picks a temporary path.
bool WriteSceneDescription(const QString& path, const StitchScene& scene, QString& error);

} // namespace Kvl::Engine
