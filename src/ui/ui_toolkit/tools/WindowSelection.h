#pragma once

#include "SelectionTool.h"
#include "kvl_ui_toolkit_export.h"

namespace Kvl::UiWidget {
class QvmPolygonSelectionNode;
}

namespace Kvl::UiToolkit {

// The marquee: a left drag spans a rectangle, drawn while dragging, and the
// faces seen inside it are selected under the selection manager's modes.
class KVL_UI_TOOLKIT_EXPORT WindowSelection : public SelectionTool {
public:
    explicit WindowSelection(MeshView* view);
    ~WindowSelection() override;

    void ResetWidget() override;
    void activate() override;
    void deactivate() override;
    bool mousePress(QMouseEvent* event) override;
    bool mouseMove(QMouseEvent* event) override;
    bool mouseRelease(QMouseEvent* event) override;

protected:
    void startOperation() override;
    void endOperation() override;

private:
    Kvl::UiWidget::QvmPolygonSelectionNode* m_outline = nullptr; // one reference, ours
};

} // namespace Kvl::UiToolkit
