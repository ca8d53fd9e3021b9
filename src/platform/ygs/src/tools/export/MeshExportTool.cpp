#include "MeshExportTool.h"

#include "ExportOutput.h"
#include "MeshDecimation.h"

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
    // Baking needs a texture atlas and a ray caster; refusing is better than
    // handing back a file without the maps that were asked for.
    if (mapsRequested()) {
        ExportOutput::logWarning(L"map transfer is not available yet");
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

} // namespace Mavix::Graphics
