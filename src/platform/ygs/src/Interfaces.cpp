// Out-of-line destructors and default bodies of the public interfaces, so
// that their type information lives in this library only.
#include <Mavix/Graphics/IBrushOperationTool.h>
#include <Mavix/Graphics/ICompositeTool.h>
#include <Mavix/Graphics/IDecimationTool.h>
#include <Mavix/Graphics/IErrorHandler.h>
#include <Mavix/Graphics/IExportTool.h>
#include <Mavix/Graphics/IExtrudeTool.h>
#include <Mavix/Graphics/IFillTool.h>
#include <Mavix/Graphics/IGraphicsSettings.h>
#include <Mavix/Graphics/IGraphicsSystem.h>
#include <Mavix/Graphics/IHardwareInfo.h>
#include <Mavix/Graphics/IImageCapture.h>
#include <Mavix/Graphics/IMeshTool.h>
#include <Mavix/Graphics/IQuadMeshTool.h>
#include <Mavix/Graphics/IScene.h>
#include <Mavix/Graphics/ISceneNode.h>
#include <Mavix/Graphics/ISliceTool.h>
#include <Mavix/Graphics/ISuspendResumeTool.h>
#include <Mavix/Graphics/ITool.h>
#include <Mavix/Graphics/IToolsController.h>
#include <Mavix/Graphics/ITransferMapTool.h>
#include <Mavix/Graphics/IVideoTool.h>
#include <Mavix/Graphics/QvmBorderInfoTool.h>
#include <Mavix/Graphics/QvmPointCloudTool.h>
#include <Mavix/Graphics/SceneModifiedProtocol.h>

namespace Mavix::Graphics {

// Defaulting a destructor here rather than inside its class makes it user-provided, with its one
// definition in this file. An interface that declares its destructor without a body therefore
// needs a line here; without it, code that destroys or derives from the interface fails to link.
IErrorHandler::~IErrorHandler() = default;
IGraphicsSettings::~IGraphicsSettings() = default;
IHardwareInfo::~IHardwareInfo() = default;
IGraphicsSystem::~IGraphicsSystem() = default;
IScene::~IScene() = default;
ISceneNode::~ISceneNode() = default;

// Doing nothing is the default, so a node overrides this if it has to react to its scene. Neither
// argument is read, so a null scene pointer is accepted here.
void ISceneNode::addedToScene(QvmScene*, SceneItemType) {}
ITool::~ITool() = default;
ISuspendResumeTool::~ISuspendResumeTool() = default;
IMeshTool::~IMeshTool() = default;
ICompositeTool::~ICompositeTool() = default;
IExportTool::~IExportTool() = default;
ITransferMapTool::~ITransferMapTool() = default;
IDecimationTool::~IDecimationTool() = default;
IFillTool::~IFillTool() = default;
IQuadMeshTool::~IQuadMeshTool() = default;
ISliceTool::~ISliceTool() = default;
IExtrudeTool::~IExtrudeTool() = default;
IBrushOperationTool::~IBrushOperationTool() = default;
IBrushOperationToolUV::~IBrushOperationToolUV() = default;
QvmPointCloudTool::~QvmPointCloudTool() = default;
IVideoTool::~IVideoTool() = default;
QvmBorderInfoTool::~QvmBorderInfoTool() = default;
IImageCapture::~IImageCapture() = default;
QvmReactor::~QvmReactor() = default;
IToolsController::~IToolsController() = default;

SceneModifiedProtocol::~SceneModifiedProtocol() = default;
// The empty bodies let an observer override just the notifications it needs. The pointers go
// unread, so these defaults put no condition on them.
void SceneModifiedProtocol::modelModified(QvmScene*, Hwx::Graphics::QVMRenderNode*) {}
void SceneModifiedProtocol::sceneModified(QvmScene*) {}
void SceneModifiedProtocol::sceneToBeModified(QvmScene*) {}
// The vectors arrive as non-const references, so an override could change the caller's values;
// this default leaves them as they are.
void SceneModifiedProtocol::sceneUCSChanged(Objects::Vector3<float>&, Objects::Vector3<float>&,
                                            Objects::Vector3<float>&, Objects::Vector3<float>&)
{}

} // namespace Mavix::Graphics
