#pragma once

#include <QMetaType>

#include <cstdint>

namespace Mavix::Graphics {

// What a scene item is; decides drawing order and picking.
enum SceneItemType : int32_t {
    eSceneItemModel = 0,      // meshes; the main model is the first of them
    eSceneItemDisplayAid = 1, // widgets, markers, boxes, grids, camera markers; drawn with depth test
    eSceneItemGround = 2,     // ground discs and shadows; drawn first; not pickable
    eSceneItemManipulator = 3 // manipulators, outlines, links, gimbal; drawn last, on top; picked first
};

enum CoordSysType : int32_t { eCoordSysWorld = 0, eCoordSysUCS = 1 }; // any other value counts as world

enum EQvmBrushType : int32_t { eBrushFaces = 0, eBrushVertices = 1, eBrushBoundary = 2 };
enum EQvmFillType : int32_t { eFillNone = 0, eFillFlat = 1, eFillSmooth = 2 };
enum ESelectionMode : int32_t { eSelectionReplace = 0, eSelectionAdd = 1, eSelectionRemove = 2, eSelectionToggle = 3 };
enum ESmartSelectMode : int32_t { eSmartGeometry = 0, eSmartColor = 1 };

// Where a tool's run stands, as its progress reports tell.
enum EQvmOperationPhase : int32_t {
    eOpPhaseFinished = 0,
    eOpPhasePatchChanged = 1, // reported by the graphics system only
    eOpPhaseRunning = 2
};

// A tool's progress report: its phase and the progress in percent.
struct QvmOperationState {
    EQvmOperationPhase status = eOpPhaseFinished;
    int32_t progress = 0;
};

inline bool operator==(const QvmOperationState& a, const QvmOperationState& b)
{
    return a.status == b.status && a.progress == b.progress;
}
inline bool operator!=(const QvmOperationState& a, const QvmOperationState& b)
{
    return !(a == b);
}

// Result of every tool run.
enum EQvmOperationStatus : int32_t {
    eOpSuccess = 0,
    eOpFailed = 1,
    eOpRunning = 2,
    eOpCancelled = 3,
    eOpInvalidInput = 4,
    eOpOutOfMemory = 5,
    eOpIOError = 6,
    eOpNotSupported = 7,
    eOpBusy = 8
};

enum class EQvmToolKind {
    Composite,
    MeshExport,
    Decimation,
    QuadMesh,
    PointCloud,
    Video,
    Delete,
    Refine,
    Subdivide,
    HoleFill,
    Bridge,
    Extrude,
    SmoothBoundary,
    Slice,
    Sculpt,
    PointPick,
    WindowSelection,
    PolygonSelection,
    WrapAroundFaceSelection,
    SmartSelection,
    Defect,
    DefectSelection,
    Fix,
    DifferenceAnalysis,
    Volume,
    Print,
    BorderInfo
};

class IRenderSettingController;
using RenderSettingController = IRenderSettingController;

// Declared here, defined with the renderer.
class Viewport;
class QvmSelectionSet;
class QvmScene;
class ITool;

} // namespace Mavix::Graphics

Q_DECLARE_METATYPE(Mavix::Graphics::QvmOperationState)
