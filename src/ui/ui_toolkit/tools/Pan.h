#pragma once

#include "CameraTool.h"
#include "kvl_ui_toolkit_export.h"

namespace Kvl::UiToolkit {

// Moves the camera sideways while a button is dragged; the camera controller
// keeps the grabbed point under the pointer.
class KVL_UI_TOOLKIT_EXPORT Pan : public CameraTool {
public:
    explicit Pan(MeshView* view);
    ~Pan() override;

    bool mousePress(QMouseEvent* event) override;
};

} // namespace Kvl::UiToolkit
