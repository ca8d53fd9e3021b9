#pragma once

#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QString>

namespace Kvl::AppCreate {

// The settings and the result of one local reconstruction run; a plain value,
// copied into the run and read back from it.
struct LocalReconstructProject {
    // Names the working folder, the package and the log files; spaces are
    // removed by whoever builds the project. A name with a path separator or
    // ".." is refused by the run.
    QString name;
    // The photos, in the order in which they are listed to the engine.
    QList<QFileInfo> images;
    // 7 draft, 9 full quality; 8 is taken as 7.
    int quality = 7;
    // Where the run writes its working folder, package, statistics and
    // failure log; empty (".") means beside the photos.
    QDir outputDir{QString()};
    // The package writer's size argument.
    int packageSize = 4096;
    bool smartCrop = false;
    // Asks for the smart-texturing run (used with fewer than 50 photos).
    bool smartTexture = false;
    // Surface smoothness and subdivision of the refinement at full quality.
    int surface = 5;
    int resolution = 8;
    // False: the package carries vertex colours instead of textures.
    bool generateTextures = true;
    // Out: the finished package's full path; cleared when a run starts.
    QString resultPath;
    // Folder of the photos for the package writer; empty means the run's
    // working folder, where the photos are linked.
    QString photoDir;
    // An existing package, for texture reprojection only.
    QString packagePath;
};

} // namespace Kvl::AppCreate
