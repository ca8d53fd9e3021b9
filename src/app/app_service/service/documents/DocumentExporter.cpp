/*
 * Writes a scene to a file as a mesh, quad mesh, point cloud, image, video or scan project.
 * exportScene() points a copy of the parameters at a private folder inside the target folder,
 * exportByKind() picks the method for the kind, and the results are moved into place only after
 * that method succeeds. Most kinds configure a graphics tool and run it synchronously; images use
 * a capture object, and scan projects go through a temporary package and an external program.
 * Refusals and failed runs are logged and come back as false.
 */
#include "DocumentExporter.h"

#include "ExportParameters.h"

#include <Kvl/Platform/InstallLayout.h>
#include <Mavix/Graphics/ICompositeTool.h>
#include <Mavix/Graphics/IDecimationTool.h>
#include <Mavix/Graphics/IExportTool.h>
#include <Mavix/Graphics/IGraphicsSystem.h>
#include <Mavix/Graphics/IImageCapture.h>
#include <Mavix/Graphics/IQuadMeshTool.h>
#include <Mavix/Graphics/IToolsController.h>
#include <Mavix/Graphics/ITransferMapTool.h>
#include <Mavix/Graphics/IVideoTool.h>
#include <Mavix/Graphics/QvmPointCloudTool.h>
#include <Mavix/Graphics/QvmScene.h>
#include <app_service/service/ApplicationService.h>
#include <app_service/service/config/IConfigManager.h>
#include <app_service/service/reporting/AppServiceLog.h>
#include <common_util/ConfigKeys.h>
#include <common_util/Conversion.h>
#include <common_util/Dir.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

namespace Kvl::Services {

namespace {

using Mavix::Graphics::GetYgsCtrl;
using Mavix::Graphics::ITool;
using Mavix::Graphics::IToolsController;
using Mavix::Graphics::QvmScene;

// Limits only the program's start; its run is limited separately by kScanProjectTimeoutMs.
constexpr int kProgramStartTimeoutMs = 30000;
// The ":/" prefix names a Qt resource, not a file on disk.
const wchar_t* const kVideoWatermark = L":/resources/images/sys_videowatermark.png";

// Returns false in every case, so that callers can log and leave with a single `return
// Refuse(...)`.
bool Refuse(const QString& why)
{
    AppServiceLog(Mavix::Core::eLogError, QStringLiteral("Export refused: %1").arg(why));
    return false;
}

// Asks the graphics system anew on each call, so that system must exist before any tool is created
// or released.
IToolsController* Tools()
{
    return GetYgsCtrl()->toolsController();
}

// Releases a tool on every path out of an export.
struct ToolRelease {
    // unique_ptr does not call its deleter for a null pointer, so releaseTool() is never given
    // null from here.
    void operator()(ITool* tool) const { Tools()->releaseTool(tool); }
};
template<class T>
using ToolPtr = std::unique_ptr<T, ToolRelease>;

// Every export tool runs synchronously: the export returns only once the file
// is written or has failed.
template<class T>
ToolPtr<T> Synchronous(T* tool)
{
    // A null tool passes through as an empty ToolPtr, which lets callers create, configure and
    // test in one step. The mode has to be set before Execute(), whose result is read as the final
    // status.
    if (tool != nullptr)
        tool->Asyn(false);
    return ToolPtr<T>(tool);
}

// The tools' runs end with an EQvmOperationStatus.
bool Succeeded(int32_t status, const QString& what, const QString& target)
{
    // Any status other than eOpSuccess counts as a failure; the number is logged because the
    // caller gets only false.
    if (status != Mavix::Graphics::eOpSuccess) {
        AppServiceLog(Mavix::Core::eLogError,
                      QStringLiteral("%1 of %2 failed with status %3.").arg(what, target).arg(status));
        return false;
    }
    AppServiceLog(Mavix::Core::eLogInfo, QStringLiteral("%1 wrote %2.").arg(what, target));
    return true;
}

void SetMapTransfer(Mavix::Graphics::IExportTool* exportTool, const ExportParameters& p)
{
    // The map settings sit on a separate interface that a mesh export tool may or may not
    // implement. A tool without it is left as it is, and the export goes on.
    auto* maps = dynamic_cast<Mavix::Graphics::ITransferMapTool*>(exportTool);
    if (maps == nullptr)
        return;
    maps->setMaps(p.diffuseMaps, p.normalMaps, p.displacementMaps);
    maps->setMapOptions(p.mapOptionA, p.mapOptionB);
    maps->setMapOptionC(p.mapOptionC);
    maps->setMapSize(p.mapWidth, p.mapHeight);
    maps->setMultipleImages(p.multipleMaps);
    maps->setMapSource(p.mapSourcePath.toStdWString());
}

// Guards the string from ProgramOverride(). Hold it for as long as the returned reference is in
// use, not just while fetching it.
QMutex& ProgramOverrideMutex()
{
    static QMutex mutex;
    return mutex;
}

// Empty means that no override is set and the installed program is used.
QString& ProgramOverride()
{
    static QString path;
    return path;
}

// The folder for the temporary package: the model's own folder (same disk as
// the model), else the system's temporary folder when that cannot be used.
std::unique_ptr<QTemporaryDir> TemporaryPackageFolder(const QString& modelPath)
{
    if (!modelPath.isEmpty()) {
        const QString folder = QFileInfo(modelPath).absolutePath();
        // For a model "/scans/a/m.qvm" this tries "/scans/a/.export-" plus six generated
        // characters. The folder is invalid when it cannot be created, for example in a read-only
        // directory, and the code falls through to the system's temporary folder.
        auto dir = std::make_unique<QTemporaryDir>(QDir(folder).filePath(QStringLiteral(".export-XXXXXX")));
        if (dir->isValid())
            return dir;
    }
    auto dir = std::make_unique<QTemporaryDir>();
    // Null tells the caller that neither place could be used.
    return dir->isValid() ? std::move(dir) : nullptr;
}

// Runs the exporter program on the package; true when it exits with 0.
bool RunScanProjectExporter(const QString& program, const QStringList& arguments)
{
    // The process object is local, so each path must leave the program ended before returning. The
    // calls block the current thread throughout.
    QProcess process;
    process.start(program, arguments, QIODevice::ReadWrite);
    if (!process.waitForStarted(kProgramStartTimeoutMs))
        return Refuse(QStringLiteral("the exporter program %1 did not start: %2").arg(program, process.errorString()));
    if (!process.waitForFinished(DocumentExporter::kScanProjectTimeoutMs)) {
        process.kill();
        // Waits for the killed program to end, so that QProcess is not destroyed while it still
        // runs.
        process.waitForFinished();
        return Refuse(QStringLiteral("the exporter program %1 did not finish: %2").arg(program, process.errorString()));
    }
    // The exit code means something only after a normal exit, so a crash counts as a failure even
    // if the code reads 0.
    const int exitCode = process.exitCode();
    const bool normalExit = process.exitStatus() == QProcess::NormalExit;
    process.close();
    if (!normalExit || exitCode != 0) {
        return Refuse(QStringLiteral("the exporter program %1 ended with code %2%3")
                          .arg(program)
                          .arg(exitCode)
                          .arg(normalExit ? QString() : QStringLiteral(" (crashed)")));
    }
    return true;
}

// Moves every entry of `source` into `target`, replacing files of the same
// name and merging folders into folders; what was moved is listed.
bool MoveEntries(const std::filesystem::path& source, const std::filesystem::path& target,
                 std::vector<std::filesystem::path>& moved, QString* problem)
{
    namespace fs = std::filesystem;
    // The error_code overloads keep file errors from throwing. A failed listing ends the loop
    // through `listing`, which is checked again after it.
    std::error_code listing;
    for (fs::directory_iterator entry(source, listing), end; !listing && entry != end; entry.increment(listing)) {
        const fs::path destination = target / entry->path().filename();
        std::error_code kind;
        // symlink_status() does not follow links, so a link to a folder is moved as an entry of
        // its own instead of being merged. Only two real folders are merged.
        if (fs::is_directory(entry->symlink_status(kind)) && fs::is_directory(fs::symlink_status(destination, kind))) {
            if (!MoveEntries(entry->path(), destination, moved, problem))
                return false;
            continue;
        }
        std::error_code renamed;
        fs::rename(entry->path(), destination, renamed);
        if (renamed) {
            *problem = QStringLiteral("%1: %2").arg(QString::fromStdWString(destination.wstring()),
                                                    QString::fromStdString(renamed.message()));
            return false;
        }
        // Listed only after the rename has succeeded. If the target has no "maps" folder, the
        // whole folder moves in one rename and "maps" is listed; if it has one, only the entries
        // moved into it are listed, so the folder that was already there is not.
        moved.push_back(destination);
    }
    if (listing)
        *problem = QStringLiteral("%1: %2").arg(QString::fromStdWString(source.wstring()),
                                                QString::fromStdString(listing.message()));
    return !listing;
}

// Puts what an export wrote into its private folder in place; on a failure
// what was moved goes again, so that only a whole export ever shows.
bool MoveWrittenFiles(const QString& from, const QString& into, QString* problem)
{
    std::vector<std::filesystem::path> moved;
    if (MoveEntries(std::filesystem::path(from.toStdWString()), std::filesystem::path(into.toStdWString()), moved,
                    problem))
        return true;
    // A listed path may be a whole folder, hence remove_all(). An error on one path does not stop
    // the others, and `problem` keeps the message of the move that failed.
    for (const std::filesystem::path& path : moved) {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    return false;
}

} // namespace

DocumentExporter::DocumentExporter() = default;

DocumentExporter::~DocumentExporter() = default;

// Checks only the parameters and the file name; a null scene is refused by the method for each
// kind.
bool DocumentExporter::exportScene(QvmScene* scene, const ExportParameters* parameters)
{
    if (parameters == nullptr)
        return Refuse(QStringLiteral("no parameters."));
    const QFileInfo target(parameters->filePath);
    // A path ending in a slash, such as "/out/", has a folder but no file name and is refused
    // here.
    if (parameters->filePath.isEmpty() || target.fileName().isEmpty())
        return Refuse(QStringLiteral("no file to write."));
    // Everything the export writes beside its file (materials, maps, the
    // encoder's pieces) goes into a private folder first and is moved into
    // place only when the export succeeded: a failure leaves the target
    // folder as it was, whoever else writes there meanwhile.
    QTemporaryDir work(QDir(target.absolutePath()).filePath(QStringLiteral(".export-XXXXXX")));
    // QTemporaryDir does not create missing parent folders, so a target folder that does not exist
    // is refused here.
    if (!work.isValid())
        return Refuse(QStringLiteral("no private folder in %1: %2").arg(target.absolutePath(), work.errorString()));
    // The caller's parameters stay unchanged. clone() must keep the derived type, because the
    // methods for most kinds cast to their own parameter class and refuse if the cast fails.
    std::unique_ptr<ExportParameters> privateCopy = parameters->clone();
    // "/out/a.obj" becomes "a.obj" inside the private folder. The name is kept because the files
    // are later moved under the names they were written with.
    privateCopy->filePath = QDir(work.path()).filePath(target.fileName());
    // On this return the destructor of `work` deletes whatever the failed export had written.
    if (!exportByKind(scene, privateCopy.get()))
        return false;
    QString problem;
    // The private folder lies within the target folder, so the moves are renames on the same file
    // system.
    if (!MoveWrittenFiles(work.path(), target.absolutePath(), &problem))
        return Refuse(
            QStringLiteral("the files of %1 could not be put in place: %2").arg(parameters->filePath, problem));
    return true;
}

// Reads the kind without a null check, so `parameters` must not be null. A new kind needs a case
// here, or it is refused as unknown.
bool DocumentExporter::exportByKind(QvmScene* scene, const ExportParameters* parameters)
{
    switch (parameters->getType()) {
    case eExportObj:
    case eExportStl:
    case eExportFbx:
    case eExportMesh: return exportMesh(scene, parameters);
    case eExportScanProject: return exportScanProject(scene, parameters);
    case eExportObjQuads: return exportQuadMesh(scene, parameters);
    case eExportImage: return exportImage(scene, parameters);
    case eExportVideo: return exportVideo(scene, parameters);
    case eExportPts:
    case eExportXyz: return exportPointCloud(scene, parameters);
    default: return Refuse(QStringLiteral("unknown export kind %1.").arg(parameters->getType()));
    }
}

// Builds a composite of an optional decimation and the export tool, then runs it as one operation
// with a single status.
bool DocumentExporter::exportMesh(QvmScene* scene, const ExportParameters* parameters)
{
    if (scene == nullptr || parameters == nullptr)
        return Refuse(QStringLiteral("mesh export without a scene or parameters."));
    const ExportParameters& p = *parameters;
    auto composite = Synchronous(Tools()->createCompositeTool(scene, 0));
    if (!composite)
        return Refuse(QStringLiteral("no composite tool for the mesh export."));
    Mavix::Graphics::IExportTool* exportTool = Tools()->createMeshExportTool(scene);
    if (exportTool == nullptr)
        return Refuse(QStringLiteral("no mesh export tool."));
    exportTool->Asyn(false);
    // A NaN level counts as "not 0", as any other non-zero level.
    if (!(p.decimationLevel == 0)) {
        // Added ahead of the export tool, so that the reduction precedes the writing. If no
        // decimation tool can be made, the step is left out and the export continues.
        if (Mavix::Graphics::IDecimationTool* decimation = Tools()->createDecimationTool(scene)) {
            decimation->Asyn(false);
            decimation->setReduction(static_cast<float>(p.decimationLevel));
            decimation->setKeepTextures(p.keepTextures);
            composite->addTool(decimation);
        }
    }
    exportTool->setCoordSysType(p.coordSysType);
    exportTool->setYUp(p.yUp);
    exportTool->setNoMaps(p.noMaps);
    exportTool->setOutput(p.filePath.toStdWString(), p.auxiliaryPath.toStdWString(), std::wstring());
    // Tied to the same path that SetMapTransfer() hands over: an empty mapSourcePath means there
    // is no separate source for the maps.
    exportTool->setNoMapSource(p.mapSourcePath.isEmpty());
    SetMapTransfer(exportTool, p);
    composite->addTool(exportTool);
    // The composite and the tools in it were made synchronous above, so this status is final and
    // the file is finished or has failed.
    return Succeeded(composite->Execute(nullptr), QStringLiteral("Mesh export"), p.filePath);
}

bool DocumentExporter::exportQuadMesh(QvmScene* scene, const ExportParameters* parameters)
{
    // The cast gives null both for null parameters and for parameters of another kind, so the one
    // test below covers both.
    const auto* p = dynamic_cast<const OBJQuadExportParameters*>(parameters);
    if (scene == nullptr || scene->getMainModel() == nullptr || p == nullptr)
        return Refuse(QStringLiteral("quad-mesh export without a model or quad-mesh parameters."));
    auto composite = Synchronous(Tools()->createCompositeTool(scene, 0));
    if (!composite)
        return Refuse(QStringLiteral("no composite tool for the quad-mesh export."));
    Mavix::Graphics::IQuadMeshTool* quads = Tools()->createQuadMeshTool(scene);
    if (quads == nullptr)
        return Refuse(QStringLiteral("no quad-mesh tool."));
    // The engine comes from the application's configuration, not from the export parameters, so
    // the same parameters can run with different engines.
    quads->setQuadEngine(ApplicationService::GetInstance().GetConfigManager().GetQuadEngine());
    quads->setTarget(p->filePath.toStdWString());
    quads->setTargetFaceCount(p->targetFaceCount);
    quads->setCoordSysType(p->coordSysType);
    quads->setYUp(p->yUp);
    quads->Asyn(false);
    composite->addTool(quads);
    return Succeeded(composite->Execute(nullptr), QStringLiteral("Quad-mesh export"), p->filePath);
}

bool DocumentExporter::exportPointCloud(QvmScene* scene, const ExportParameters* parameters)
{
    const auto* p = dynamic_cast<const PointCloudExportParameters*>(parameters);
    if (scene == nullptr || scene->getMainModel() == nullptr || p == nullptr)
        return Refuse(QStringLiteral("point-cloud export without a model or point-cloud parameters."));
    // Owned as a plain ITool before the cast, so the tool is released even when it turns out not
    // to be a QvmPointCloudTool.
    ToolPtr<ITool> tool(Tools()->createPointCloudTool(scene));
    auto* cloud = dynamic_cast<Mavix::Graphics::QvmPointCloudTool*>(tool.get());
    if (cloud == nullptr)
        return Refuse(QStringLiteral("no point-cloud tool."));
    // Written as !(x > 0) so that NaN is refused along with 0 and negative values; isfinite() then
    // refuses infinity.
    if (!(p->sampling > 0.0) || !std::isfinite(p->sampling))
        return Refuse(QStringLiteral("a point density of %1 per square metre.").arg(p->sampling));
    cloud->setTarget(p->filePath.toStdWString());
    // Points per square metre of the model's surface, not a count.
    cloud->setDensity(p->sampling);
    // exportByKind() sends only the PTS and XYZ kinds here, so anything that is not XYZ is written
    // as PTS.
    cloud->setWriter(p->getType() == eExportXyz ? Mavix::Graphics::QvmPointCloudTool::XYZ
                                                : Mavix::Graphics::QvmPointCloudTool::PTS);
    cloud->Asyn(false);
    return Succeeded(cloud->Execute(nullptr), QStringLiteral("Point-cloud export"), p->filePath);
}

bool DocumentExporter::exportImage(QvmScene* scene, const ExportParameters* parameters)
{
    const auto* p = dynamic_cast<const PNGExportParameters*>(parameters);
    if (scene == nullptr || p == nullptr)
        return Refuse(QStringLiteral("image export without a scene or image parameters."));
    Mavix::Graphics::IGraphicsSystem* graphics = GetYgsCtrl();
    // A capture is released through the graphics system and not the tools controller, so it needs
    // its own deleter in place of ToolPtr. The deleter keeps the pointer to the system that
    // created the capture.
    std::unique_ptr<Mavix::Graphics::IImageCapture, std::function<void(Mavix::Graphics::IImageCapture*)>> capture(
        graphics->createImageCapture(scene),
        [graphics](Mavix::Graphics::IImageCapture* c) { graphics->releaseImageCapture(c); });
    if (!capture)
        return Refuse(QStringLiteral("no image capture for %1: rendering is not available.").arg(p->filePath));
    capture->setMode(0);
    capture->setCameraInfo(p->camera);
    capture->setSize(p->camera.getImageWidth(), p->camera.getImageHeight());
    for (int slot = 0; slot < 3; ++slot)
        capture->setBackgroundColor(slot, p->backgroundColor);
    capture->setDisplayMode(p->displayMode);
    capture->setAmbientOcclusion(p->displayOption);
    // The settings above have to be made before prepare(), and save() follows only when prepare()
    // has succeeded.
    if (!capture->prepare())
        return Refuse(QStringLiteral("the image capture for %1 could not be prepared.").arg(p->filePath));
    if (!capture->save(p->filePath.toStdWString()))
        return Refuse(QStringLiteral("the image %1 could not be saved.").arg(p->filePath));
    AppServiceLog(Mavix::Core::eLogInfo, QStringLiteral("Image export wrote %1.").arg(p->filePath));
    return true;
}

bool DocumentExporter::exportVideo(QvmScene* scene, const ExportParameters* parameters)
{
    const auto* p = dynamic_cast<const AVIExportParameters*>(parameters);
    if (scene == nullptr || p == nullptr)
        return Refuse(QStringLiteral("video export without a scene or video parameters."));
    // The tool is created from the viewport in the parameters; the scene is only checked for null.
    auto video = Synchronous(Tools()->createVideoTool(p->viewport));
    if (!video)
        return Refuse(
            QStringLiteral("no video tool for %1: no viewport or rendering is not available.").arg(p->filePath));
    video->setWidth(p->videoWidth);
    video->setHeight(p->videoHeight);
    video->setRate(p->rate);
    // Widened to 64 bits before multiplying, so the product cannot overflow an int. 12 seconds
    // give 12000; 3000000 seconds give 3000000000, which is cut to INT_MAX (2147483647), and a
    // negative duration becomes 0.
    const qint64 milliseconds = qint64(p->durationSeconds) * 1000;
    video->setDuration(int(std::clamp<qint64>(milliseconds, 0, INT_MAX)));
    video->setBackgroundColor(Kvl::Utilities::Conversion::ToColor3(p->backgroundColor));
    // UTF-8, so that paths outside the local 8-bit code page survive.
    video->setTarget(p->filePath.toUtf8().toStdString());
    if (p->watermark)
        video->setWatermark(kVideoWatermark);
    // Key frames are added in list order, each with its own interval and display mode, and before
    // the sequence starts.
    for (const AVIExportParameters::KeyFrame& frame : p->keyFrames)
        video->addKeyFrame(frame.eye, frame.target, frame.up, frame.interval, frame.displayMode);
    // The three calls return no result that is used here; the outcome is read from
    // OperationStatus() once the sequence has ended.
    video->StartSequence();
    video->DoSequence();
    video->EndSequence();
    return Succeeded(video->OperationStatus(), QStringLiteral("Video export"), p->filePath);
}

bool DocumentExporter::exportScanProject(QvmScene* scene, const ExportParameters* parameters)
{
    if (scene == nullptr || parameters == nullptr || parameters->getType() != eExportScanProject)
        return Refuse(QStringLiteral("scan-project export without a scene or scan-project parameters."));
    const QString program = scanProjectExporterProgram();
    // Checked before the package is written, so that a missing program costs no work on a large
    // model.
    if (!QFileInfo(program).isFile())
        return Refuse(QStringLiteral("the exporter program %1 is missing.").arg(program));
    Mavix::Objects::IQVMNode* model = scene->getMainModel();
    if (model == nullptr)
        return Refuse(QStringLiteral("scan-project export of a scene without a model."));
    const QFileInfo target(parameters->filePath);
    // The name up to its first dot; a leading "-" would read as an option.
    const QString baseName = target.baseName();
    // "scan.v2.qvp" gives "scan"; ".qvp" gives an empty name and is refused.
    if (baseName.isEmpty() || baseName.startsWith(QLatin1Char('-')))
        return Refuse(QStringLiteral("%1 is no usable scan-project name.").arg(parameters->filePath));

    // The folder stays ours until the export is over: no other process can
    // take the package's name, and everything in it goes on every path.
    const std::unique_ptr<QTemporaryDir> work = TemporaryPackageFolder(QString::fromStdWString(model->getFilePath()));
    if (!work)
        return Refuse(QStringLiteral("no temporary folder for the scan-project package."));
    const QString package = QDir(work->path()).filePath(QStringLiteral("export.qvm"));
    // Writes the model as it is in memory to a new package, since the program reads its input from
    // a file. The call is synchronous, so the package is complete before the program starts.
    const Mavix::IO::MeshStatus written =
        scene->writeMainModelSynchronously(package.toStdWString(), std::shared_ptr<std::wstring>());
    if (written != Mavix::IO::eMeshSaved)
        return Refuse(
            QStringLiteral("the temporary package %1 could not be written (code %2).").arg(package).arg(written));

    // Passed as a list, so spaces in paths need no quoting. The program gets the output folder and
    // base name separately; when called through exportScene() that folder is the private one, and
    // the results are moved out of it afterwards.
    const QStringList arguments{QStringLiteral("--import"), target.absolutePath(), baseName, package};
    if (!RunScanProjectExporter(program, arguments))
        return false;
    AppServiceLog(Mavix::Core::eLogInfo,
                  QStringLiteral("Scan-project export wrote %1 in %2.").arg(baseName, target.absolutePath()));
    return true;
}

QString DocumentExporter::scanProjectExporterProgram()
{
    {
        // The lock covers only this block, and the override is returned as a copy, so the caller
        // needs no lock of its own.
        QMutexLocker lock(&ProgramOverrideMutex());
        if (!ProgramOverride().isEmpty())
            return ProgramOverride();
    }
    return Kvl::Utilities::Dir::CombinePaths(
        QString::fromStdWString(Kvl::Platform::InstallFolder(Kvl::Platform::EInstallFolder::eHelperPrograms)),
        Kvl::Utilities::DEFAULT_KEYSTRA_EXE);
}

namespace Testing {
// An empty path removes the override, after which scanProjectExporterProgram() returns the
// installed program again. The setting is shared by the whole process and stays until it is
// changed.
void SetScanProjectExporterProgram(const QString& path)
{
    QMutexLocker lock(&ProgramOverrideMutex());
    ProgramOverride() = path;
}
} // namespace Testing

} // namespace Kvl::Services
