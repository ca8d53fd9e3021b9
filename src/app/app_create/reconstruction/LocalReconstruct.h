#pragma once

#include "LocalReconstructProject.h"
#include "ReconLogStats.h"
#include "kvl_app_create_export.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>

namespace Kvl::AppCreate {

class LocalReconstructPrivate;

// Turns a project's photos into a mesh package on this workstation by running
// the engine's programs one after another in a working folder inside the
// project's output folder (beside the photos when it names none), and moves
// the finished package there; the statistics and a failure log go there too,
// so the photos' own folder is only read. Also runs the stitching alone, to
// tell which photos fit together.
//
// One object serves one run. Build it on the GUI thread, connect
// ProgressUpdated (it is emitted on the worker, so the connection is queued),
// run Reconstruct, Stitch or ReprojectTexturesToQvmOnly through QtConcurrent::run, and read getProject()
// (resultPath) and FailureReason() when the future has finished.
class KVL_APP_CREATE_EXPORT LocalReconstruct : public QObject {
    Q_OBJECT
public:
    struct ReconMemoryStats {
        quint64 peakMemoryMB = 0;
        quint64 peakPageFaults = 0; // the child's page faults, counted one by one
    };

    explicit LocalReconstruct(const LocalReconstructProject& project);
    ~LocalReconstruct() override;

    const LocalReconstructProject& getProject() const;

    // The whole run (false) or only the stitching (true). Blocks the calling
    // thread until the run ends; true when it succeeded.
    bool Reconstruct(bool stitchOnly);
    bool Stitch();
    // A new package beside the project's packagePath, its textures projected
    // anew from photoDir through the cameras the package keeps; resultPath
    // (in: the package's folder) becomes the new package's path. Blocks like
    // Reconstruct; false, with FailureReason, when any step fails or no sound
    // package came out, and then no new package is left.
    bool ReprojectTexturesToQvmOnly();

    // Whether the engine's programs of both runs are here; see ValidateBinaries.
    static bool IsAvailable(bool firstOnly, QString* report);

    // Set by the caller to stop every running reconstruction of the process;
    // clear it before starting a run.
    static std::atomic<bool> sCancel;
    // How many run objects the process holds. Their owners keep them until
    // the run has ended; since every run shares sCancel, a new one starts
    // only while there is none, or a cancel of one would stop both.
    static int RunObjects();

    // Why the last run failed, in the user's language, naming the engine step
    // and its exit code where a step failed; empty after success or a cancel.
    QString FailureReason() const;
    // After a stitching run, and after the stitching step of a whole run: the
    // project's photos (absolute paths) that the stitching placed, and those
    // it could not place.
    const QStringList& StitchedPhotos() const;
    const QStringList& UnstitchedPhotos() const;
    // After the stitching: the groups it placed the photos in, the one a
    // model is made of first; photos of the others are left out of a model.
    // Empty when the stitching named no groups.
    const QList<QStringList>& StitchGroups() const;
    // The statistics file a full run left in its folder; empty if none.
    QString StatisticsPath() const;
    // The failure log a run left in its folder; empty if none.
    QString LogPath() const;

    // The run log encoded for the failure log file (the encoder's marker
    // appended, UTF-8, then encoded in place).
    static QByteArray EncodeLogText(const QString& text);

signals:
    void ProgressUpdated(int percent);

protected:
    // Links the photos into `folder` and lists the links in images.txt; the
    // byte total of the listed photos, 0 when the list cannot be made.
    qint64 CreateImgList(const QDir& folder);
    // Reads the stitching's result in `folder` into the stitched and
    // unstitched photos; false when cancelled or when there is no readable result.
    bool ParseStitchResult(const QString& folder);

    ReconLogStats LogFileExport(const QString& folder, const QString& name) const;
    void LogSystemSpecs(ReconLogStats& stats) const;

private:
    static std::atomic<int> sRunObjects;
    std::unique_ptr<LocalReconstructPrivate> d;
    friend class LocalReconstructPrivate;
};

} // namespace Kvl::AppCreate
