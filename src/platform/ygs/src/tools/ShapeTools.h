#pragma once

// Factories of the tools that reshape the main model through a panel: slice,
// extrude and sculpt. The tools controller's createTool forwards those kinds.

#include <Hwx/Objects/AutoPtr.h>
#include <Mavix/Graphics/EnumsAndTypes.h>
#include <Mavix/IO/ModelData.h>
#include <Mavix/Objects/Matrix4.h>

#include <memory>

namespace Hwx::Graphics {
class QVMRenderNode;
}

namespace Mavix::Graphics {

class ITool;
class QvmModel;
class UndoChange;
class Viewport;

// The tool of a kind for the viewport's scene; null for other kinds.
ITool* CreateShapeTool(EQvmToolKind kind, Viewport* viewport);

// The scene's main model and the geometry it holds now (shared, never changed
// in place: an edit works on its own arrays and swaps a new geometry in).
struct ShapeTarget {
    Hwx::Objects::AutoPtr<Hwx::Graphics::QVMRenderNode> node;
    QvmModel* model = nullptr;
    std::shared_ptr<IO::ModelData> geometry;
};
// False, logged with `tool`'s name, without a main model or geometry.
bool TakeShapeTarget(QvmScene* scene, const wchar_t* tool, ShapeTarget& target);
// The model's world matrix (model to world) in double.
Objects::Matrix4<double> WorldMatrixOf(const QvmModel& model);
// Swaps the edit in and records it in the scene's undo history.
void CommitShapeEdit(QvmScene* scene, ShapeTarget& target, std::shared_ptr<IO::ModelData> edited,
                     std::shared_ptr<const UndoChange> change);

} // namespace Mavix::Graphics
