/*
 * Turns a mesh file, an FBX, a scan project or an existing package into a package at the target
 * path, choosing the route by the source's suffix. createQVM sets up the progress guard and clears
 * the last error, guardedConvert checks the input and turns exceptions into error text, and
 * convert picks the route. Mesh files and reconstructed point clouds meet again in finishModel,
 * which applies the frame, prepares textures and writes; packages and scan projects with a stored
 * mesh go through PackageSteps::convert instead. The last error, limits and progress are
 * thread-local, so limits must be set, and errors read, on the converting thread.
 */
#include "ConversionFrame.h"
#include "ConverterLog.h"
#include "FbxFrame.h"
#include "PackageSteps.h"
#include "PoissonReconstruction.h"

#include <Mavix/Converter/ScanProject.h>
#include <Mavix/IO/Formats.h>

#include <QBuffer>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QString>
#include <QTemporaryDir>

#include <QvmConverterUtil.h>
#include <algorithm>
#include <exception>
#include <new>

namespace {

using namespace Mavix;
using Converter::FrameRequest;

// Written by createQVM and read by lastError. Being per thread, a conversion running elsewhere
// cannot replace the text before the caller has read it.
thread_local std::string t_lastError;
// Stays in force for later conversions on this thread until setReconstructionLimits is called
// again; just the point cloud route uses it.
thread_local Converter::ReconstructionLimits t_reconstructionLimits;
// The progress of the conversion running on this thread, and what it was told last.
thread_local const QvmConverterUtil::ProgressFn* t_progress = nullptr;
// The floor for reportProgress: anything not above it is dropped. Calls made through readProgress
// reach the caller without raising it.
thread_local float t_reported = 0.0f;

// Reading the source takes the first part of a conversion, writing the package the rest.
constexpr float kReadShare = 0.6f;
// Within the write, the geometry comes first and takes most of the time.
constexpr float kGeometryShare = 0.9f;

// Keeps the reported progress strictly rising and at most 1. After 0.78, a report of 0.7 or a
// second 0.78 goes nowhere.
void reportProgress(float fraction)
{
    // The comparison is negated rather than written as "<=", so that a NaN fraction is dropped
    // too.
    if (t_progress == nullptr || !*t_progress || !(fraction > t_reported))
        return;
    t_reported = std::min(fraction, 1.0f);
    (*t_progress)(t_reported);
}

// The package writer's two phases, each from 0 to 1, as one rising share.
IO::ProgressFn writeProgress()
{
    if (t_progress == nullptr)
        return {};
    return [](IO::MeshStatus code, float fraction) {
        // Geometry at 0.5 gives 0.45 within the write and 0.6 + 0.4 * 0.45 = 0.78 overall; the
        // later phase at 0.5 gives 0.95 and 0.98.
        const float within = code == IO::eMeshWriteProgress ? kGeometryShare + (1.0f - kGeometryShare) * fraction
                                                            : kGeometryShare * fraction;
        reportProgress(kReadShare + (1.0f - kReadShare) * within);
        return true;
    };
}

// The reader's fraction as the read share. The reader calls it from its
// workers one at a time, so it goes to the caller's function directly; what
// follows on this thread reports more than any of it.
std::function<void(float)> readProgress()
{
    // The pointer is copied into the lambda because t_progress is thread-local: a worker reading
    // it would see its own copy, which is null unless that thread runs a conversion itself.
    const QvmConverterUtil::ProgressFn* progress = t_progress;
    if (progress == nullptr || !*progress)
        return {};
    // A reader fraction of 0.5 is passed on as 0.3, and the clamp keeps this phase from going past
    // 0.6.
    return [progress](float fraction) { (*progress)(kReadShare * std::clamp(fraction, 0.0f, 1.0f)); };
}

// Sets the progress of this thread's conversion for the guard's life.
class ScopedProgress {
public:
    // Keeps the pointer, not a copy of the function, so the function must outlive the guard. The
    // reported floor returns to 0, or a second conversion on this thread would stay silent until
    // it passed the first one's last value.
    explicit ScopedProgress(const QvmConverterUtil::ProgressFn* progress) : m_previous(t_progress)
    {
        t_progress = progress;
        t_reported = 0.0f;
    }
    ~ScopedProgress() { t_progress = m_previous; }
    ScopedProgress(const ScopedProgress&) = delete;
    ScopedProgress& operator=(const ScopedProgress&) = delete;

private:
    // Put back on destruction, so t_progress does not keep pointing at a function whose call has
    // ended.
    const QvmConverterUtil::ProgressFn* m_previous;
};

QString qt(const std::wstring& path)
{
    return QString::fromStdWString(path);
}

// UTF-8 text of a path, for the error messages, which are std::string.
std::string narrow(const std::wstring& path)
{
    return qt(path).toStdString();
}

enum class ESourceKind { eMeshFile, eFbx, eScanProject, ePackage, eUnknown };

// The mesh formats by the readers' own suffix table; scan projects are the converter's.
ESourceKind kindOf(const std::wstring& source)
{
    using IO::Formats::EMeshFormat;
    switch (IO::Formats::formatOfPath(source)) {
    case EMeshFormat::eObj:
    case EMeshFormat::ePly:
    case EMeshFormat::eStl:
    case EMeshFormat::eStlAscii:
    case EMeshFormat::eStlBinary:
    case EMeshFormat::eOff: return ESourceKind::eMeshFile;
    case EMeshFormat::eFbx: return ESourceKind::eFbx;
    case EMeshFormat::ePackage: return ESourceKind::ePackage;
    case EMeshFormat::eUnknown: break;
    }
    // Asked only after the mesh suffix table has no match, so a suffix known to that table wins.
    return Converter::ScanProject::isScanProjectPath(source) ? ESourceKind::eScanProject : ESourceKind::eUnknown;
}

// The source with its suffix replaced by ".qvm" (appended when it has none).
std::wstring defaultTarget(const std::wstring& source)
{
    const QFileInfo info(qt(source));
    const QString name = info.fileName();
    // Only the last suffix goes: "part.v2.obj" becomes "part.v2.qvm". A dot at position 0 does not
    // count as a suffix, so ".stl" becomes ".stl.qvm".
    const int dot = name.lastIndexOf('.');
    const QString base = dot > 0 ? name.left(dot) : name;
    return (info.path() + '/' + base + QStringLiteral(".qvm")).toStdWString();
}

// Reports the first problem found, from the most basic on, so the message names the real cause: a
// missing file is called missing, not unreadable. The kind is judged by suffix alone; the content
// is first looked at when it is read.
bool checkSource(const std::wstring& source, std::string& error)
{
    const QFileInfo info(qt(source));
    if (source.empty())
        error = "no source file was given";
    else if (!info.exists())
        error = "the source " + narrow(source) + " does not exist";
    else if (!info.isFile())
        error = "the source " + narrow(source) + " is not a file";
    else if (!info.isReadable())
        error = "the source " + narrow(source) + " cannot be read";
    else if (kindOf(source) == ESourceKind::eUnknown)
        error = "the source " + narrow(source) + " has a suffix no converter reads";
    else
        return true;
    return false;
}

// Packages hold PNG and JPEG only; other images are re-encoded as PNG, and an
// image nothing can decode is dropped with its faces left untextured.
void makeTexturesStorable(IO::ModelData& model)
{
    for (size_t i = 0; i < model.textures.size(); ++i) {
        IO::Texture& texture = model.textures[i];
        // Lower-cased so that "PNG" or "JPEG" is recognised; the stored name then becomes exactly
        // "png" or "jpg", with "jpeg" folded into "jpg". These images keep their encoded bytes as
        // they are.
        const QString format = QString::fromStdString(texture.format).toLower();
        if (format == "png" || format == "jpg" || format == "jpeg") {
            texture.format = format == "png" ? "png" : "jpg";
            continue;
        }
        QImage image;
        if (image.loadFromData(texture.encoded)) {
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
            texture.encoded = png;
            texture.format = "png";
            // The name has to follow the new encoding: "wood.dark.tif" becomes "wood.dark.png".
            // Any folder in the name is dropped as well.
            texture.file = QFileInfo(QString::fromStdString(texture.file)).completeBaseName().toStdString() + ".png";
            texture.width = image.width();
            texture.height = image.height();
            continue;
        }
        Converter::logConverter(Core::eLogWarning, L"texture " + QString::fromStdString(texture.file).toStdWString()
                                                       + L" cannot be decoded; its faces stay untextured");
        // Erasing moves the later textures down by one, so face indices must follow. With texture
        // 1 of 0, 1 and 2 removed, faces on 1 get -1, faces on 2 get 1 and faces on 0 stay.
        model.textures.erase(model.textures.begin() + long(i));
        for (auto face : model.mesh.faces()) {
            const int index = model.mesh.texture_index(face);
            if (index == int(i))
                model.mesh.set_texture_index(face, -1);
            else if (index > int(i))
                model.mesh.set_texture_index(face, index - 1);
        }
        // The next texture now sits at this index and must be visited too. At index 0 the unsigned
        // value wraps around, and the loop's increment brings it back to 0.
        --i;
    }
    IO::MatchAttributeStorage(model);
}

// The shared end of the routes that hold a model in memory. An empty mesh is refused before any
// other work, and the target is not written until the frame has been applied and the textures are
// in a storable format.
bool finishModel(IO::ModelData& model, const std::wstring& source, const std::wstring& target,
                 const Converter::ResolvedFrame& frame, std::string& error)
{
    if (model.mesh.n_faces() == 0) {
        error = "the source " + narrow(source) + " holds no faces";
        return false;
    }
    if (!Converter::applyFrame(model, frame, error))
        return false;
    model.sourcePath = source;
    makeTexturesStorable(model);
    // Brings the floor up to the full read share, whatever the reader reported, so the write
    // continues from 0.6.
    reportProgress(kReadShare);
    return Converter::PackageSteps::write(model, target, error, writeProgress());
}

// The frame a mesh file gives its coordinates: an FBX's global settings; a PLY's
// or OBJ's own statement, or else those formats' Y-up convention. STL states none.
Converter::SourceFrame sourceFrameOf(const std::wstring& source, bool fbx)
{
    // An FBX takes its whole frame from here; the statement readers below serve the other mesh
    // formats.
    if (fbx)
        return Converter::readFbxFrame(source);
    Converter::SourceFrame stated;
    IO::Formats::FileFrame frame;
    std::string problem;
    // Up and front are taken only on success; otherwise the SourceFrame defaults stay. A statement
    // that cannot be used costs a warning, not the conversion.
    if (IO::Formats::readFileFrame(source, frame, problem)) {
        stated.up = frame.up;
        stated.front = frame.front;
    }
    if (!problem.empty())
        Converter::logConverter(Core::eLogWarning,
                                QString::fromStdString(problem).toStdWString() + L"; the statement is not used");
    // The unit the file's numbers are in, where the file states it.
    Ostrel::Veridane::Common::UnitType unit = Ostrel::Veridane::Common::UT_Millimeter;
    // The unit is read apart from the axes, so a file that states just one of the two still has
    // that one used.
    if (IO::Formats::readFileUnit(source, unit, problem)) {
        stated.millimetresPerUnit = Converter::millimetresPerUnit(unit);
        stated.displayUnit = unit;
    } else if (!problem.empty()) {
        Converter::logConverter(Core::eLogWarning,
                                QString::fromStdString(problem).toStdWString() + L"; the statement is not used");
    }
    return stated;
}

// Reads the mesh, then settles its frame. The fbx flag does not change how the mesh is read, only
// where sourceFrameOf looks for the frame.
bool convertMeshFile(const std::wstring& source, const std::wstring& textureFolder, const std::wstring& target,
                     const FrameRequest& request, bool fbx, std::string& error)
{
    IO::ModelData model;
    IO::Formats::ReadOptions options;
    // Without a texture folder from the caller, textures are looked for beside the source.
    options.textureSearchFolder = textureFolder.empty() ? QFileInfo(qt(source)).path().toStdWString() : textureFolder;
    options.progress = readProgress();
    std::string readError;
    if (!IO::Formats::readMesh(source, model, options, readError)) {
        error = "cannot read " + narrow(source) + ": " + readError;
        return false;
    }
    // The file's own statement is looked up only when the request asks to keep it; otherwise
    // resolveFrame gets a default SourceFrame.
    const Converter::SourceFrame stated =
        request.keepSourceFrame ? sourceFrameOf(source, fbx) : Converter::SourceFrame();
    return finishModel(model, source, target, Converter::resolveFrame(request, stated), error);
}

// Joins the scans into one cloud in project coordinates by applying each scan's pose. Normals and
// colours are kept only if every scan has one per point, since the merged arrays are matched by
// index: 100 coloured points plus 50 plain ones give 150 positions and no colours.
Converter::ScanPointCloud mergedScans(const std::vector<Converter::ScanPointCloud>& scans)
{
    Converter::ScanPointCloud merged;
    const bool normals =
        std::all_of(scans.begin(), scans.end(), [](const auto& s) { return s.normals.size() == s.positions.size(); });
    const bool colors =
        std::all_of(scans.begin(), scans.end(), [](const auto& s) { return s.colors.size() == s.positions.size(); });
    for (const auto& scan : scans) {
        for (size_t i = 0; i < scan.positions.size(); ++i) {
            merged.positions.push_back(scan.pose.TransformPoint(scan.positions[i].toDouble()).toFloat());
            // Normalised after the transform, so a scale in the pose does not change the normal's
            // length.
            if (normals)
                merged.normals.push_back(scan.pose.TransformVector(scan.normals[i].toDouble()).normalized().toFloat());
            if (colors)
                merged.colors.push_back(scan.colors[i]);
        }
    }
    return merged;
}

// Prefers the stored mesh package and reconstructs a surface from the points only when there is
// none.
bool convertScanProject(const std::wstring& source, const std::wstring& target, const FrameRequest& request,
                        std::string& error)
{
    Converter::ScanProjectData project;
    // Read without points first: the description is enough to tell whether there is a mesh, and
    // the scans may be large.
    if (!Converter::ScanProject::read(source, project, false, error))
        return false;
    if (project.hasMesh) {
        // Deletes the folder and the extracted package when this block is left, which is after the
        // conversion below has finished with them.
        QTemporaryDir work;
        const std::wstring package = (work.path() + QStringLiteral("/mesh.qvm")).toStdWString();
        if (!work.isValid()) {
            error = "no temporary folder for the scan project's mesh";
            return false;
        }
        return Converter::ScanProject::extractMeshPackage(source, package, error)
               && Converter::PackageSteps::convert(package, target, request, error);
    }
    // The second read replaces the whole project, now with the points loaded.
    if (!Converter::ScanProject::read(source, project, true, error))
        return false;
    const Converter::ScanPointCloud cloud = mergedScans(project.scans);
    if (cloud.positions.empty()) {
        error = "the scan project " + narrow(source) + " holds neither a mesh nor points";
        return false;
    }
    IO::ModelData model;
    if (!Converter::PoissonReconstruction::reconstruct(cloud, model, t_reconstructionLimits, error))
        return false;
    // A scan project stores millimetres and states its display unit and UCS.
    Converter::SourceFrame stated;
    // Passed to resolveFrame whatever the request says about keeping the source frame, unlike in
    // convertMeshFile.
    stated.millimetresPerUnit = 1.0;
    stated.displayUnit = project.unit;
    stated.up = project.ucsUp;
    stated.front = project.ucsFront;
    return finishModel(model, source, target, Converter::resolveFrame(request, stated), error);
}

bool convert(const std::wstring& source, const std::wstring& textureFolder, const std::wstring& target,
             const FrameRequest& request, std::string& error)
{
    switch (kindOf(source)) {
    case ESourceKind::eMeshFile: return convertMeshFile(source, textureFolder, target, request, false, error);
    case ESourceKind::eFbx: return convertMeshFile(source, textureFolder, target, request, true, error);
    case ESourceKind::eScanProject: return convertScanProject(source, target, request, error);
    case ESourceKind::ePackage: return Converter::PackageSteps::convert(source, target, request, error);
    case ESourceKind::eUnknown: break;
    }
    error = "the source " + narrow(source) + " has a suffix no converter reads";
    return false;
}

// Lets no exception out of the conversion: each one becomes error text and a false result.
bool guardedConvert(const std::wstring& source, const std::wstring& textureFolder, std::wstring& target,
                    const FrameRequest& request, std::string& error)
{
    try {
        if (!checkSource(source, error) || !Converter::validateRequest(request, error))
            return false;
        // Filled in only after the checks, so a rejected request leaves the target as it came.
        // Once filled it stays so, even if the conversion then fails, and the caller sees the
        // path.
        if (target.empty())
            target = defaultTarget(source);
        return convert(source, textureFolder, target, request, error);
    } catch (const std::bad_alloc&) {
        // Has to come before std::exception, its base class, which would otherwise catch it first.
        error = "out of memory while converting " + narrow(source);
    } catch (const std::exception& e) {
        error = "converting " + narrow(source) + " failed: " + e.what();
    } catch (...) {
        error = "converting " + narrow(source) + " failed";
    }
    return false;
}

} // namespace

bool QvmConverterUtil::createQVM(const std::wstring& source, const std::wstring& textureFolder, std::wstring& target,
                                 Ostrel::Veridane::Common::UnitType unit, float scale,
                                 const Mavix::Objects::Vector3<float>& up, bool keepSourceFrame)
{
    // The empty function is a temporary that lives until the call returns, long enough for the
    // guard that points to it. reportProgress and readProgress both test for an empty function.
    return createQVM(source, textureFolder, target, unit, scale, up, keepSourceFrame, ProgressFn());
}

bool QvmConverterUtil::createQVM(const std::wstring& source, const std::wstring& textureFolder, std::wstring& target,
                                 Ostrel::Veridane::Common::UnitType unit, float scale,
                                 const Mavix::Objects::Vector3<float>& up, bool keepSourceFrame,
                                 const ProgressFn& progress)
{
    // Must be in place before guardedConvert, whose steps take the function from t_progress.
    const ScopedProgress reporting(&progress);
    QElapsedTimer timer;
    timer.start();
    // Cleared at the start, so after a success lastError returns an empty string and not an
    // earlier failure.
    t_lastError.clear();
    const FrameRequest request{unit, scale, up, keepSourceFrame};
    std::string error;
    if (!guardedConvert(source, textureFolder, target, request, error)) {
        // A step that failed without giving a reason still leaves a text for lastError.
        t_lastError = error.empty() ? "the conversion failed" : error;
        Converter::logConverter(Core::eLogError,
                                L"conversion failed: " + QString::fromStdString(t_lastError).toStdWString());
        return false;
    }
    // Closes the progress at 1 on success only. PackageSteps::convert is given no progress
    // function, so on that route this is the one report.
    reportProgress(1.0f);
    Converter::logConverter(Core::eLogInfo, L"converted " + source + L" to " + target + L" in "
                                                + std::to_wstring(timer.elapsed()) + L" ms");
    return true;
}

// The flag is kept by address, so it must stay alive while conversions on this thread may look at
// it, or be replaced by null.
void QvmConverterUtil::setReconstructionLimits(const std::atomic<bool>* cancel, std::chrono::milliseconds timeBound)
{
    t_reconstructionLimits.cancel = cancel;
    // Zero or a negative bound means the default of 30 minutes, not "no time" or "no limit"; 5000
    // ms gives 5 seconds.
    t_reconstructionLimits.timeBound = timeBound.count() > 0 ? std::chrono::steady_clock::duration(timeBound)
                                                             : Converter::ReconstructionLimits().timeBound;
}

std::string QvmConverterUtil::lastError()
{
    return t_lastError;
}
