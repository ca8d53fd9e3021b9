#include "MeshExportTool.h"

#include "ExportOutput.h"
#include "MapBake.h"
#include "MeshDecimation.h"

#include <QString>

namespace Mavix::Graphics {

MeshExportTool::MeshExportTool(QvmScene* scene) : ToolBase(EQvmToolKind::MeshExport, scene) {}

MeshExportTool::~MeshExportTool()
{
    waitForIdle();
}

void MeshExportTool::setOutput(const std::wstring& target, const std::wstring& packageCopy,
                               const std::wstring& textureBaseName)
{
    m_target = target;
    m_packageCopy = packageCopy;
    m_textureBaseName = textureBaseName;
}

void MeshExportTool::setMaps(bool diffuse, bool normal, bool displacement)
{
    m_diffuse = diffuse;
    m_normal = normal;
    m_displacement = displacement;
}

void MeshExportTool::setMapOptions(bool ambientOcclusionMap, bool ambientOcclusionInDiffuse)
{
    m_ambientOcclusionMap = ambientOcclusionMap;
    m_ambientOcclusionInDiffuse = ambientOcclusionInDiffuse;
}

void MeshExportTool::setMapSize(int width, int height)
{
    m_mapWidth = width;
    m_mapHeight = height;
}

int32_t MeshExportTool::onStart()
{
    if (m_target.empty())
        return eOpInvalidInput;
    if (!ExportOutput::isMeshSuffix(ExportOutput::suffixOf(m_target))) {
        ExportOutput::logWarning(L"no mesh writer for " + m_target);
        return eOpNotSupported;
    }
    // Only the diffuse map is baked; refusing is better than handing back a
    // file without the maps that were asked for.
    if (!m_noMaps && (m_normal || m_displacement)) {
        ExportOutput::logWarning(L"normal and displacement maps are not baked yet");
        return eOpNotSupported;
    }
    return eOpSuccess;
}

int32_t MeshExportTool::doWork()
{
    const auto data = workingData();
    if (!data)
        return eOpInvalidInput;
    // The working copy may be shared with later sub-tools: bake into our own.
    IO::ModelData copy = *data;
    if (m_diffuse && !m_noMaps) {
        const int32_t baked = bakeDiffuseMap(copy, data);
        if (baked != eOpSuccess)
            return baked;
    }
    ExportOutput::toTargetFrame(copy, m_coordSysType, ExportOutput::worldToUCS(scene(), insideComposite(), *data));
    if (m_noMaps)
        dropTextures(copy);
    IO::Formats::WriteOptions options;
    options.yUp = m_yUp;
    options.noTextures = m_noMaps;
    options.textureBaseName = m_textureBaseName;
    int32_t status = ExportOutput::writeMeshFile(copy, m_target, options);
    if (status == eOpSuccess && !m_packageCopy.empty())
        status = ExportOutput::writePackageFile(copy, m_packageCopy);
    return status;
}

// The maps come from the model as the scene holds it; inside a composite the
// working copy may be decimated, outside it is that model already.
int32_t MeshExportTool::bakeDiffuseMap(IO::ModelData& copy, const std::shared_ptr<IO::ModelData>& working)
{
    const std::shared_ptr<IO::ModelData> source = insideComposite() ? SnapshotMainModel(scene()) : working;
    if (!source)
        return eOpInvalidInput;
    m_running = true;
    std::string problem;
    const bool baked = MapBake::BakeDiffuseMap(copy, *source, m_mapWidth, m_mapHeight, problem);
    m_running = false;
    m_progress = 1.0f;
    if (!baked) {
        ExportOutput::logWarning(L"the diffuse map was not baked: " + QString::fromStdString(problem).toStdWString());
        return eOpInvalidInput;
    }
    return eOpSuccess;
}

} // namespace Mavix::Graphics
