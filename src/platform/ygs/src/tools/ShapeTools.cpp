/*
 * Creates the slice, extrude and sculpt tools and holds the steps their edits share. An edit
 * begins with TakeShapeTarget, which pins the main model and its current geometry, and ends with
 * CommitShapeEdit, which swaps in the new geometry and records the change.
 */
#include "ShapeTools.h"

#include "YgsLog.h"
#include "model/ModelHolder.h"
#include "tools/extrude/ExtrudeTool.h"
#include "tools/sculpt/SculptTool.h"
#include "tools/slice/SliceTool.h"

#include <Mavix/Graphics/QvmModel.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/Graphics/QvmSelectionManager.h>
#include <Mavix/Graphics/UndoManager.h>
#include <Mavix/Graphics/Viewport.h>

#include <algorithm>
#include <shared_mutex>
#include <string>

namespace Mavix::Graphics {

ITool* CreateShapeTool(EQvmToolKind kind, Viewport* viewport)
{
    if (viewport == nullptr)
        return nullptr;
    auto* scene = dynamic_cast<QvmScene*>(viewport->getScene());
    if (scene == nullptr)
        return nullptr;
    switch (kind) {
    case EQvmToolKind::Slice: return new SliceTool(scene, viewport->selectionManager());
    case EQvmToolKind::Extrude: return new ExtrudeTool(scene, viewport->selectionManager());
    case EQvmToolKind::Sculpt: return new SculptTool(viewport);
    default: return nullptr;
    }
}

bool TakeShapeTarget(QvmScene* scene, const wchar_t* tool, ShapeTarget& target)
{
    if (scene != nullptr)
        target.node = scene->getMainModelInternal();
    // The raw model pointer is kept alive by target.node, so it must not be used after the
    // ShapeTarget is gone. The cast yields null for a missing node and for another node type
    // alike.
    target.model = dynamic_cast<QvmModel*>(target.node.get());
    if (target.model == nullptr) {
        YgsLog(Core::eLogError, std::wstring(tool) + L": the scene has no model to edit");
        return false;
    }
    std::shared_ptr<ModelHolder> holder = target.model->holder();
    // The read lock covers just the copying of the shared pointer; target.geometry then keeps that
    // geometry alive without it.
    std::shared_lock<std::shared_mutex> lock(holder->mutex);
    target.geometry = holder->data;
    if (!target.geometry) {
        YgsLog(Core::eLogError, std::wstring(tool) + L": the model has no geometry");
        return false;
    }
    return true;
}

Objects::Matrix4<double> WorldMatrixOf(const QvmModel& model)
{
    const Hwx::Objects::ADevMatrix world = model.worldMatrix();
    Objects::Matrix4<double> matrix;
    // Copied in storage order without a transpose, so both matrix types must lay out their 16
    // elements alike.
    std::copy(world.data(), world.data() + 16, matrix.data());
    return matrix;
}

void CommitShapeEdit(QvmScene* scene, ShapeTarget& target, std::shared_ptr<IO::ModelData> edited,
                     std::shared_ptr<const UndoChange> change)
{
    target.model->replaceData(std::move(edited));
    scene->undoManager()->recordChange(target.model, std::move(change));
}

} // namespace Mavix::Graphics
