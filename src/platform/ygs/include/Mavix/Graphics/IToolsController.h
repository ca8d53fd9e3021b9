#pragma once

#include <mvx_ygs_export.h>

#include <Mavix/Graphics/EnumsAndTypes.h>

namespace Mavix::Graphics {

class ITool;
class IMeshTool;
class ICompositeTool;
class IExportTool;
class IDecimationTool;
class IQuadMeshTool;
class IVideoTool;
class QvmBorderInfoTool;
// Tools of later parts of the graphics system.
class IWindowSelectionTool;
class IPolygonSelectionTool;
class IWrapAroundFaceSelectionTool;
class ISmartSelectionTool;
class IPointSelectionTool;
class IDefectTool;
class IDefectSelectionTool;
class IFixTool;
class IDiffAnalysisTool;
class IVolumeTool;
class IPrintTool;

class MVX_YGS_EXPORT QvmReactor {
public:
    virtual ~QvmReactor();
};

// Told of the operation states of every tool the controller made, on the
// thread that runs the tool.
class MVX_YGS_EXPORT ToolsControllerReactor : public QvmReactor {
public:
    virtual void OperationStateChanged(ITool* tool, QvmOperationState state) = 0;
};

// Makes every tool. Tools belong to their caller; releaseTool deletes one.
// Every create* returns null when the tool cannot be made.
class MVX_YGS_EXPORT IToolsController {
public:
    virtual ~IToolsController();

    virtual IWindowSelectionTool* acquireWindowSelectionTool(Viewport* viewport, int flags) = 0;
    virtual IPolygonSelectionTool* acquirePolygonSelectionTool(Viewport* viewport, int flags) = 0;
    virtual IWrapAroundFaceSelectionTool* acquireWrapAroundFaceSelectionTool(Viewport* viewport) = 0;
    virtual ISmartSelectionTool* acquireSmartSelectionTool(Viewport* viewport) = 0;
    virtual IPointSelectionTool* acquirePickTool(Viewport* viewport, int sceneItemType) = 0;
    virtual void releaseTool(ITool* tool) = 0; // deletes it; null ignored
    virtual void addReactor(ToolsControllerReactor* reactor) = 0;
    virtual void removeReactor(ToolsControllerReactor* reactor) = 0; // returns after calls in flight have ended

    virtual ITool* createTool(EQvmToolKind kind, Viewport* viewport) = 0;
    virtual ICompositeTool* createCompositeTool(QvmScene* scene, int flags) = 0; // flags 0
    virtual IExportTool* createMeshExportTool(QvmScene* scene) = 0;
    virtual IDecimationTool* createDecimationTool(QvmScene* scene) = 0;
    virtual IQuadMeshTool* createQuadMeshTool(QvmScene* scene) = 0;
    virtual IMeshTool* createPointCloudTool(QvmScene* scene) = 0; // a QvmPointCloudTool
    virtual IVideoTool* createVideoTool(Viewport* viewport) = 0;
    virtual IDefectTool* createDefectTool(Viewport* viewport) = 0;
    virtual IDefectSelectionTool* createDefectSelectionTool(Viewport* viewport) = 0;
    virtual IFixTool* createFixTool(Viewport* viewport) = 0;
    virtual IDiffAnalysisTool* createDiffAnalysisTool(Viewport* viewport) = 0;
    virtual IVolumeTool* createVolumeTool(Viewport* viewport) = 0;
    virtual IPrintTool* createPrintTool(Viewport* viewport) = 0;
    virtual QvmBorderInfoTool* createBorderInfoTool(QvmScene* scene) = 0;
};

} // namespace Mavix::Graphics
