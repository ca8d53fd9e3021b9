#include "DecimationTool.h"

#include "ExportOutput.h"
#include "MeshDecimation.h"

#include <memory>

namespace Mavix::Graphics {

DecimationTool::DecimationTool(QvmScene* scene) : ToolBase(EQvmToolKind::Decimation, scene) {}

DecimationTool::~DecimationTool()
{
    waitForIdle();
}

int32_t DecimationTool::onStart()
{
    if (!(m_reduction >= 0.0f && m_reduction < 1.0f))
        return eOpInvalidInput;
    // The selection set's faces are not readable from here yet; decimating
    // the whole model instead would change what the caller meant to keep.
    if (selectionSet()) {
        ExportOutput::logWarning(L"decimation of a selection is not available yet");
        return eOpNotSupported;
    }
    return eOpSuccess;
}

int32_t DecimationTool::doWork()
{
    const auto data = workingData();
    if (!data || data->mesh.n_faces() == 0)
        return eOpInvalidInput;
    auto edited = std::make_shared<IO::ModelData>(*data);
    DecimationOptions options;
    options.keepTextures = m_keepTextures;
    options.preserveBoundaries = m_preserveBoundaries;
    const DecimationResult result = decimateMesh(*edited, m_reduction, options);
    if (!result.ok)
        return eOpInvalidInput;
    const bool texturesDropped = !m_keepTextures && (data->hasUVs || !data->textures.empty());
    if (result.changed() || texturesDropped)
        commitWorkingData(std::move(edited));
    return eOpSuccess;
}

} // namespace Mavix::Graphics
