#pragma once

#include <kvl_app_edit_export.h>

#include <Mavix/Graphics/EnumsAndTypes.h>

#include <cstdint>

namespace Kvl::UiToolkit {
class MeshView;
}

namespace Mavix::Graphics {
class IDecimationTool;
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

inline bool Succeeded(int32_t status)
{
    return status == Mavix::Graphics::eOpSuccess;
}

} // namespace Kvl::AppEdit::GraphicsSystem
