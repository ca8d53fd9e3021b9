#pragma once

#include <kvl_app_edit_export.h>

#include <Mavix/Graphics/EnumsAndTypes.h>

#include <cstdint>
#include <functional>

namespace Kvl::UiToolkit {
class MeshView;
}

namespace Mavix::Graphics {
class IDecimationTool;
class ITool;
class QvmScene;
class QvmSelectionSet;
} // namespace Mavix::Graphics

namespace Kvl::AppEdit::GraphicsSystem {

// One run of a viewport tool of the graphics system: made for the view's
// viewport, run on the selection (null: the whole model), released whatever
// happened. The tool's status; eOpInvalidInput without a view or viewport,
// eOpNotSupported when no tool of the kind could be made.
KVL_APP_EDIT_EXPORT int32_t RunViewportTool(Kvl::UiToolkit::MeshView* view, Mavix::Graphics::EQvmToolKind kind,
                                            Mavix::Graphics::QvmSelectionSet* selection);

// As above, with the tool's settings given before the run; `settings`
// answers false when the tool is not of the kind it can set up, which ends
// the run with eOpNotSupported.
KVL_APP_EDIT_EXPORT int32_t RunViewportTool(Kvl::UiToolkit::MeshView* view, Mavix::Graphics::EQvmToolKind kind,
                                            Mavix::Graphics::QvmSelectionSet* selection,
                                            const std::function<bool(Mavix::Graphics::ITool&)>& settings);

// A fill tool (hole fill, bridge) run with the fill mode.
KVL_APP_EDIT_EXPORT int32_t RunFillTool(Kvl::UiToolkit::MeshView* view, Mavix::Graphics::EQvmToolKind kind,
                                        Mavix::Graphics::EQvmFillType fill,
                                        Mavix::Graphics::QvmSelectionSet* selection);

inline bool Succeeded(int32_t status)
{
    return status == Mavix::Graphics::eOpSuccess;
}

} // namespace Kvl::AppEdit::GraphicsSystem
