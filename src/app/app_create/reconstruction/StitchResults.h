#pragma once

#include "kvl_app_create_export.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

namespace Kvl::AppCreate {

// The project's photos as the engine sees them in the working folder.
struct KVL_APP_CREATE_EXPORT PhotoLinks {
    QStringList listed;                // link paths, in the project's order, as images.txt lists them
    QHash<QString, QString> originals; // link file name -> the photo's absolute path
    QStringList skipped;               // photos that could be neither linked nor copied
    qint64 bytes = 0;                  // size of the listed photos

    QStringList Originals() const;
};

// Places every photo in `folder` under a name of its own (a second photo
// named like an earlier one gets a numbered name), as a hard link, or as a
// copy where no link can be made (another file system), and writes the list
// "images.txt" (UTF-8, one native path and "\n" per photo). Nothing is listed
// when the list cannot be written.
KVL_APP_CREATE_EXPORT PhotoLinks LinkPhotos(const QList<QFileInfo>& photos, const QDir& folder);

struct StitchVerdict {
    bool readable = false;
    bool cancelled = false;
    QStringList stitched, unstitched; // the photos' absolute paths
    // The groups the stitching placed photos in, the one the model is made
    // of first; the others were placed only among themselves and are left
    // out. Empty when the stitching named no groups.
    QList<QStringList> groups;
};

// Reads stitch.pxi: a photo is stitched when one of its shots has a camera
// frame with a non-zero "cf". Photos come back under their own paths through
// the links; a photo named by stitched and unstitched shots counts as
// stitched. `onProgress` hears 80 + 19 * (found photos / shots).
KVL_APP_CREATE_EXPORT StitchVerdict ReadStitchVerdict(const QString& path, const PhotoLinks& links,
                                                      const std::atomic<bool>& cancel,
                                                      const std::function<void(double)>& onProgress);

// Reads the stitch groups file ("KGROUPS 1", then "group <n> <image ids>"
// lines, ids being list positions plus one) into `verdict.groups`, the
// photos under their own paths through the links; a group's photos that are
// in no earlier group. False, leaving the groups empty, for a missing or
// malformed file.
KVL_APP_CREATE_EXPORT bool ReadStitchGroups(const QString& path, const PhotoLinks& links, StitchVerdict& verdict);

} // namespace Kvl::AppCreate
