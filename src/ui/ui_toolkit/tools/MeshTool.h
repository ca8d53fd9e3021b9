#pragma once

#include "kvl_ui_toolkit_export.h"

#include <ui_base/tool/InteractiveTool.h>

namespace Mavix::Graphics {
class CameraController;
class IRenderSettingController;
class QvmScene;
class QvmSelectionManager;
} // namespace Mavix::Graphics

namespace Kvl::UiToolkit {

class MeshView;

// The base of the tools that work in a mesh view. It adds typed access to the
// view and to what the view's viewport holds; every accessor asks the view
// anew, because the view may swap its scene at any time.
class KVL_UI_TOOLKIT_EXPORT MeshTool : public Kvl::UiBase::InteractiveTool {
public:
    explicit MeshTool(MeshView* view);
    ~MeshTool() override;

    // Null only for a tool made on no mesh view.
    MeshView* getView() const;
    Mavix::Graphics::QvmScene* getScene3D() const;
    // Each null when the view has no viewport.
    Mavix::Graphics::QvmSelectionManager* getSelectionManager() const;
    Mavix::Graphics::IRenderSettingController* getRenderController() const;
    Mavix::Graphics::CameraController* getCameraController() const;

    // Asks the view for a frame. A tool that changes what it draws itself (an
    // outline, a rectangle, a footprint) calls it: nothing else in the scene
    // changed, so nothing else asks.
    void requestRedraw() const;
};

} // namespace Kvl::UiToolkit
