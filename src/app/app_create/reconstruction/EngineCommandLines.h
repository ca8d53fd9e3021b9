#pragma once

#include "LocalReconstructProject.h"
#include "kvl_app_create_export.h"

#include <QFileInfo>
#include <QList>
#include <QString>
#include <QStringList>

namespace Kvl::AppCreate {

// Index of the simplification step, the one step retried on coarser levels.
constexpr int kSimplificationStep = 7;
// Photos below this count may take the smart-texturing run.
constexpr int kExtendedRunPhotoLimit = 50;

// The one place that says where the engine lies, for the machine check, the
// availability check and the run alike. The program folder is the folder of
// the helper programs, which holds the package writer and the converter: the
// running program's own folder in a build tree, <prefix>/libexec/kelvra when
// installed. Its "Reconstruction" folder holds the other engine programs; the
// program folder itself stands in when that folder is missing.
KVL_APP_CREATE_EXPORT QString ProgramFolder();
KVL_APP_CREATE_EXPORT QString EngineFolder();
// The same for a program that runs from `runningFolder` (a build tree's
// output folder, or the "bin" folder of an installed tree).
KVL_APP_CREATE_EXPORT QString ProgramFolderFor(const QString& runningFolder);
KVL_APP_CREATE_EXPORT QString EngineFolderFor(const QString& runningFolder);

// The engine programs of the standard (10) or the extended (13) run, in the
// order they run.
KVL_APP_CREATE_EXPORT QList<QFileInfo> EngineExecutables(bool extended);
KVL_APP_CREATE_EXPORT QList<QFileInfo> EngineExecutablesFor(const QString& runningFolder, bool extended);

// One argument list per program of EngineExecutables(extended). The template
// of each step is split into arguments before the values are put in, so a
// value holding '*' or a blank stays one argument and adds none.
KVL_APP_CREATE_EXPORT QList<QStringList> BuildStepArguments(const LocalReconstructProject& project,
                                                            const QString& workingFolder, bool extended);

// The three coarser inputs the simplification is retried on, in order.
KVL_APP_CREATE_EXPORT QList<QStringList> SimplificationRetryArguments(const QString& workingFolder);

// The two steps of texture reprojection (index 1 and 9 of the standard run):
// the decimation of the stitch.pxi written from the package's cameras, and
// the package writer from the project's package onto its resultPath.
KVL_APP_CREATE_EXPORT QList<QStringList> ReprojectionArguments(const LocalReconstructProject& project,
                                                               const QString& workingFolder);

// Splits `pattern` at '*' (empty parts dropped) and replaces %1, %2, ... in
// each part with values[0], values[1], ...; put-in text is never scanned again.
KVL_APP_CREATE_EXPORT QStringList FillTemplate(const QString& pattern, const QStringList& values);

// Whether the run's programs are present and executable; with `firstOnly`
// only the first. The first missing one is logged and, when `report` is
// given, appended to it as "<path> is missing!\n".
KVL_APP_CREATE_EXPORT bool ValidateBinaries(bool firstOnly, QString* report, bool extended);

// The step's name as the statistics and analytics know it: the program's
// file name up to its first dot ("Z10A1" for Z10A1.exe).
KVL_APP_CREATE_EXPORT QString StepBaseName(const QFileInfo& program);

} // namespace Kvl::AppCreate
