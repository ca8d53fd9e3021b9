#pragma once

#include "EngineRun.h"
#include "StitchFile.h"

#include <QString>
#include <QStringList>

#include <map>

namespace Kvl::Engine {

// The colmap program: $KVL_COLMAP, else "colmap" on PATH; empty when neither is there.
QString FindColmap();

// Runs "colmap <command> <arguments...>" as a child (an argument list, never a
// shell) on the CPU, off-screen, and waits for it. Its output goes to ours.
// False with a reason when it cannot start, crashes or exits non-zero.
bool RunColmap(const EngineRun& run, const QString& colmap, const QString& command, const QStringList& arguments,
               QString& error);

// A colmap text model (cameras.txt, images.txt, points3D.txt) in stitch terms,
// with colmap's own ids. Images keep their colmap name in `path`, and points
// the colmap ids of the images that see them.
struct ColmapModel {
    StitchScene scene;
    std::map<long long, size_t> pointIndex; // colmap point id -> index in scene.points
    // Per image (same order as scene.images): the observations as x y point id.
    std::vector<std::vector<std::array<double, 3>>> observations;
};

// False with the file and reason for anything malformed, non-finite, beyond
// the budgets or of a camera model other than SIMPLE_RADIAL / SIMPLE_PINHOLE.
bool ReadColmapModel(const QString& folder, ColmapModel& out, QString& error);
// Writes cameras.txt, images.txt and points3D.txt into `folder`. The
// registered images of `scene` that are observed go in, each with the observations in
// `observations` (same order as scene.images); the point ids are the indexes
// of scene.points plus one.
bool WriteColmapModel(const QString& folder, const StitchScene& scene,
                      const std::vector<std::vector<std::array<double, 3>>>& observations, QString& error);

} // namespace Kvl::Engine
