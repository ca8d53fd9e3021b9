#pragma once

#include "tools/ToolBase.h"
#include "tools/edit/Subdivision.h"

#include <Mavix/Graphics/ITool.h>
#include <Mavix/Graphics/UndoManager.h>

namespace Mavix::Graphics {

class QvmSelectionManager;

// The common run of the editing tools: they change the scene's main model on
// the selected faces (the whole model without a selection where that makes
// sense), record what changed in the scene's undo history and clear the
// selection, whose face indices no longer fit the mesh. Nothing changes and
// nothing is recorded when a run fails.
class MVX_YGS_EXPORT MeshEditTool : public ToolBase<ITool> {
public:
    ~MeshEditTool() override;

protected:
    // Either may be null: no scene refuses the run, no selection manager
    // leaves the selection alone.
    MeshEditTool(EQvmToolKind kind, QvmScene* scene, QvmSelectionManager* selection);

    int32_t doWork() final;
    // The edit of `original` with the selected faces (empty: none selected);
    // sets `edited` and returns what undo needs, or a status other than
    // eOpSuccess.
    virtual int32_t edit(const std::shared_ptr<IO::ModelData>& original, const std::vector<uint32_t>& selected,
                         std::shared_ptr<IO::ModelData>& edited, std::shared_ptr<const UndoChange>& change) = 0;

private:
    QvmSelectionManager* m_selection;
};

// Removes the selected faces and the vertices only they used. Refuses to run
// without a selection.
class MVX_YGS_EXPORT DeleteTool final : public MeshEditTool {
public:
    DeleteTool(QvmScene* scene, QvmSelectionManager* selection);
    ~DeleteTool() override;

protected:
    int32_t edit(const std::shared_ptr<IO::ModelData>& original, const std::vector<uint32_t>& selected,
                 std::shared_ptr<IO::ModelData>& edited, std::shared_ptr<const UndoChange>& change) override;
};

// Splits every selected face into four (the whole model without a
// selection): Midpoint keeps the surface (the refine tool), Loop smooths the
// region (the subdivision tool).
class MVX_YGS_EXPORT SubdivideTool final : public MeshEditTool {
public:
    SubdivideTool(ESubdivision subdivision, QvmScene* scene, QvmSelectionManager* selection);
    ~SubdivideTool() override;

protected:
    int32_t edit(const std::shared_ptr<IO::ModelData>& original, const std::vector<uint32_t>& selected,
                 std::shared_ptr<IO::ModelData>& edited, std::shared_ptr<const UndoChange>& change) override;

private:
    ESubdivision m_subdivision;
};

// The edit tool of a kind (delete, refine, subdivide, hole fill, bridge,
// smooth boundary) for the viewport's scene and selection; null for other
// kinds or without a viewport.
ITool* CreateMeshEditTool(EQvmToolKind kind, Viewport* viewport);

// A step that keeps the other geometry whole, for edits that change
// everything; bytes as UndoManager::EstimatedSize.
std::shared_ptr<const UndoChange> WholeGeometryChange(std::shared_ptr<IO::ModelData> original,
                                                      std::shared_ptr<IO::ModelData> edited);

} // namespace Mavix::Graphics
