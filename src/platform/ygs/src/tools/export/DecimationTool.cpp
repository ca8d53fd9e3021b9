/*
 * Runs mesh decimation as an operation on the tool's working data. onStart checks the requested
 * fraction; doWork reduces a copy, over the whole mesh or just a selection, and commits it only
 * when something differs. Outside a composite, with a scene model at hand, the commit is also
 * recorded for undo.
 */
#include "DecimationTool.h"

#include "ExportOutput.h"
#include "MeshDecimation.h"
#include "tools/edit/MeshEditTools.h"

#include <Mavix/Graphics/QvmModel.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/Graphics/QvmSelectionSet.h>
#include <Mavix/Graphics/UndoManager.h>

#include <memory>

namespace Mavix::Graphics {

DecimationTool::DecimationTool(QvmScene* scene) : ToolBase(EQvmToolKind::Decimation, scene) {}

DecimationTool::~DecimationTool()
{
    // Has to happen in this body: once it ends, the fields doWork reads and the override itself
    // are gone.
    waitForIdle();
}

int32_t DecimationTool::onStart()
{
    // Negated range test, so that NaN, which fails both comparisons, is rejected as well.
    if (!(m_reduction >= 0.0f && m_reduction < 1.0f))
        return eOpInvalidInput;
    return eOpSuccess;
}

int32_t DecimationTool::doWork()
{
    const auto data = workingData();
    if (!data || data->mesh.n_faces() == 0)
        return eOpInvalidInput;
    Hwx::Objects::AutoPtr<Hwx::Graphics::QVMRenderNode> node = scene() ? scene()->getMainModelInternal() : nullptr;
    auto* model = dynamic_cast<QvmModel*>(node.get());
    // With a selection the reduction is a share of the selected faces, and
    // only they may change.
    std::vector<uint32_t> selected;
    if (QvmSelectionSet* set = selectionSet()) {
        selected = set->faces(model);
        if (selected.empty()) {
            ExportOutput::logWarning(L"decimation: no face of the model is selected");
            return eOpInvalidInput;
        }
    }
    auto edited = std::make_shared<IO::ModelData>(*data);
    DecimationOptions options;
    options.keepTextures = m_keepTextures;
    options.preserveBoundaries = m_preserveBoundaries;
    DecimationResult result;
    if (selected.empty()) {
        result = decimateMesh(*edited, m_reduction, options);
    } else {
        options.selectedFaces = &selected;
        // The decimater takes a face count for the whole mesh: if 200 selected faces are to become
        // 80, 120 go, and a mesh of 1000 gets the target 880.
        const size_t removed = selected.size() - decimationTargetFaces(selected.size(), m_reduction);
        result = decimateMeshToFaces(*edited, data->mesh.n_faces() - removed, options);
    }
    if (!result.ok)
        return eOpInvalidInput;
    // Dropping textures alters the data even when no face goes, so that case must still reach the
    // commit.
    const bool texturesDropped = !m_keepTextures && (data->hasUVs || !data->textures.empty());
    if (!result.changed() && !texturesDropped)
        return eOpSuccess;
    if (insideComposite() || model == nullptr) {
        commitWorkingData(std::move(edited));
        return eOpSuccess;
    }
    // On the scene's model: undone as a whole, since every face may have changed.
    std::shared_ptr<const UndoChange> change = WholeGeometryChange(data, edited);
    commitWorkingData(edited);
    scene()->undoManager()->recordChange(model, std::move(change));
    return eOpSuccess;
}

} // namespace Mavix::Graphics
