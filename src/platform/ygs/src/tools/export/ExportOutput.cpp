/*
 * Helpers for writing a model to disk: they check the suffix, choose the UCS matrix, bake the
 * target frame into a copy, and write a mesh file or package. Failures from either writer are
 * logged and turned into operation statuses. toTargetFrame changes its argument, so callers pass a
 * copy and do so before writing.
 */
#include "ExportOutput.h"

#include "ExportFrame.h"
#include "YgsLog.h"

#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/IO/MeshIOService.h>

#include <QFileInfo>
#include <QString>

namespace Mavix::Graphics::ExportOutput {

namespace {

Objects::Matrix4<double> toDouble(const Objects::Matrix4<float>& m)
{
    Objects::Matrix4<double> result;
    for (int k = 0; k < 16; ++k)
        result.data()[k] = double(m.data()[k]);
    return result;
}

} // namespace

std::wstring suffixOf(const std::wstring& path)
{
    // Takes what follows the last dot: "part.v2.PLY" gives "ply".
    return QFileInfo(QString::fromStdWString(path)).suffix().toLower().toStdWString();
}

bool isMeshSuffix(const std::wstring& suffix)
{
    // Exact comparison, so the suffix must come in the form suffixOf returns; "OBJ" or ".obj"
    // would not match.
    for (const wchar_t* known : {L"obj", L"ply", L"stl", L"fbx", L"qvm", L"off"}) {
        if (suffix == known)
            return true;
    }
    return false;
}

Objects::Matrix4<double> worldToUCS(QvmScene* scene, bool insideComposite, const IO::ModelData& data)
{
    if (!insideComposite && scene)
        return toDouble(scene->getWCSToUCSMatrix());
    return ExportFrame::worldToUCS(data);
}

void toTargetFrame(IO::ModelData& copy, int coordSysType, const Objects::Matrix4<double>& worldToUcs)
{
    const bool ucs = coordSysType == eCoordSysUCS;
    // The product is evaluated from copy's transform before bake starts, and bake then resets that
    // transform.
    ExportFrame::bake(copy, ExportFrame::modelToTarget(copy, coordSysType, worldToUcs), ucs);
}

int32_t writeMeshFile(const IO::ModelData& data, const std::wstring& path, const IO::Formats::WriteOptions& options)
{
    std::string error;
    if (IO::Formats::writeMesh(data, path, options, error))
        return eOpSuccess;
    logWarning(L"export to " + path + L" failed: " + QString::fromStdString(error).toStdWString());
    return eOpIOError;
}

int32_t writePackageFile(const IO::ModelData& data, const std::wstring& path)
{
    const IO::MeshStatus status = IO::GetMeshIOService()->writePackage(data, path, {});
    if (status == IO::eMeshSaved)
        return eOpSuccess;
    logWarning(L"the package copy " + path + L" was not written (code " + std::to_wstring(int(status)) + L")");
    // Out of memory keeps its own status; every other failure is reported as an I/O error, with
    // the original code only in the log.
    return status == IO::eMeshOutOfMemory ? eOpOutOfMemory : eOpIOError;
}

void logWarning(const std::wstring& text)
{
    YgsLog(Core::eLogWarning, text);
}

} // namespace Mavix::Graphics::ExportOutput
