#pragma once

#include "SelectionTool.h"
#include "kvl_ui_toolkit_export.h"

#include <QPoint>
#include <QVector>

namespace Kvl::UiWidget {
class QvmPolygonSelectionNode;
}

namespace Kvl::UiToolkit {

// The lasso. The first movement after the first press decides the drawing:
// with the button held it is freehand and the release selects; without, it
// is point by point: clicks add vertices, a rubber band follows the pointer,
// Return or Enter closes at the pointer and selects, Ctrl+Z takes back the
// last vertex and Escape abandons the polygon.
class KVL_UI_TOOLKIT_EXPORT PolygonSelection : public SelectionTool {
public:
    enum EDrawingMode { eUndecided = 0, ePointByPoint = 1, eFreehand = 2 };

    explicit PolygonSelection(MeshView* view);
    ~PolygonSelection() override;

    void ResetWidget() override;
    void activate() override;
    void deactivate() override;
    bool mousePress(QMouseEvent* event) override;
    bool mouseMove(QMouseEvent* event) override;
    bool mouseRelease(QMouseEvent* event) override;
    bool keyPress(QKeyEvent* event) override;

    const QVector<QPoint>& vertices() const { return m_vertices; }
    int drawingMode() const { return m_mode; }

protected:
    void startOperation() override;
    void endOperation() override;
    void DrawPolygon();
    void OperateSelection();

private:
    QPoint cursorInView() const;

    QVector<QPoint> m_vertices;
    Kvl::UiWidget::QvmPolygonSelectionNode* m_outline = nullptr; // one reference, ours
    int m_mode = eUndecided;
};

} // namespace Kvl::UiToolkit
