#pragma once

#include <Hwx/Objects/XLine.h>
#include <Hwx/float3.h>
#include <Hwx/vec4.h>

#include <QObject>

#include <cstdint>
#include <memory>

class QMouseEvent;

namespace Kvl::UiToolkit {
class BrushSelection;
class MeshViewController;
} // namespace Kvl::UiToolkit

namespace Kvl::UiWidget {
class DimensionBoundingBoxWidget;
class ThreeAxisRotateWidget;
class ThreeAxisTranslateWidget;
class TargetScaleWidget;
class Widget3DEventHandler;
} // namespace Kvl::UiWidget

namespace Kvl::App3dp {

class PrintTool;

// The print workspace's 3D widgets: the printer's build volume as a box whose
// faces the model crosses are filled in the out-of-bounds colour, and the
// placement of the model on the build plate, either with manipulators
// (transform mode) or by a click on the model's surface, which turns that
// surface onto the plate (align-to-surface mode).
class PrintActionWidget : public QObject {
    Q_OBJECT

public:
    PrintActionWidget(PrintTool* tool, Kvl::UiToolkit::MeshViewController* controller, QObject* parent);
    ~PrintActionWidget() override;

    PrintTool* printTool() const { return m_tool; }
    void SetTransformMode(bool on);
    void SetAlignToSurfaceMode(bool on);
    bool isTransformMode() const { return m_translate != nullptr; }
    bool isAlignToSurfaceMode() const { return m_picker != nullptr; }
    // True when the release was used: every left release in align-to-surface mode.
    bool OnMouseRelease(QMouseEvent* event);
    // The manipulators to the model again, the colours to its bounds.
    void UpdateWidgets();
    // The box to the current printer's build volume.
    void UpdateBuildVolume();
    void UpdateBoundsColors(uint8_t flags);

    Kvl::UiWidget::DimensionBoundingBoxWidget* buildVolumeBox() const { return m_box; }
    Kvl::UiWidget::ThreeAxisRotateWidget* rotateManipulator() const { return m_rotate; }
    Kvl::UiWidget::ThreeAxisTranslateWidget* translateManipulator() const { return m_translate; }
    // The colour the box was last given.
    const Hwx::vec4<float>& boxColor() const { return m_boxColor; }
    static Hwx::vec4<float> InBoundsColor();
    static Hwx::vec4<float> OutOfBoundsColor();

public slots:
    void OnWidgetAxisTranslate(const Hwx::float3& translation);
    void OnWidgetAxisRotate(float angle, const Hwx::Objects::XLine<float>& axis);
    void OnWidgetScale();

private:
    void deleteManipulators();

    PrintTool* m_tool;
    Kvl::UiToolkit::MeshViewController* m_controller;
    Kvl::UiWidget::Widget3DEventHandler* m_handler = nullptr;
    Kvl::UiWidget::DimensionBoundingBoxWidget* m_box = nullptr;
    Kvl::UiWidget::ThreeAxisRotateWidget* m_rotate = nullptr;
    Kvl::UiWidget::ThreeAxisTranslateWidget* m_translate = nullptr;
    Kvl::UiWidget::TargetScaleWidget* m_scale = nullptr;
    std::shared_ptr<Kvl::UiToolkit::BrushSelection> m_picker;
    Hwx::vec4<float> m_boxColor;
};

} // namespace Kvl::App3dp
