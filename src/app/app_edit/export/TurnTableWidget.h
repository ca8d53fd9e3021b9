#pragma once

#include <kvl_app_edit_export.h>

#include <Hwx/Objects/XLine.h>
#include <Hwx/float3.h>

#include <QObject>

namespace Mavix::Graphics {
class QvmMeshNode;
}

namespace Kvl::UiToolkit {
class MeshView;
}

namespace Kvl::UiWidget {
class PlaneScaleRotateWidget;
class ThreeAxisTranslateWidget;
} // namespace Kvl::UiWidget

namespace Kvl::AppEdit {

// The handles of a turntable camera path in the mesh view: a centre the
// camera turns around and looks at, a circle whose normal is the turn axis
// and whose grabber is the camera's start, and a camera model on the grabber
// pointed at the centre.
class KVL_APP_EDIT_EXPORT TurnTableWidget : public QObject {
    Q_OBJECT

public:
    explicit TurnTableWidget(Kvl::UiToolkit::MeshView* view);
    ~TurnTableWidget() override;

    // Creates the missing objects and connects them; true.
    bool createWidgets();
    // Places the objects from the model's box and the camera's field of view,
    // far enough out for the model to fit in the view, the circle level with
    // the scene's up.
    void placeWidgets();
    void removeWidgets();
    bool isPlaced() const;
    bool hasWidgets() const;

    Kvl::UiWidget::ThreeAxisTranslateWidget* centerWidget() const;
    Kvl::UiWidget::PlaneScaleRotateWidget* pathWidget() const;
    Mavix::Graphics::QvmMeshNode* cameraNode() const;

public slots:
    void OnWidgetToCameraWidgetMoved(const Hwx::float3& offset);
    void OnWidgetToCameraWidgetRotated(float radians, Hwx::Objects::XLine<float> axis);
    void OnWidgetToCameraWidgetScaled(float radius);

private:
    void aimCamera();

    Kvl::UiWidget::ThreeAxisTranslateWidget* m_center = nullptr;
    Kvl::UiWidget::PlaneScaleRotateWidget* m_path = nullptr;
    Mavix::Graphics::QvmMeshNode* m_camera = nullptr;
    Kvl::UiToolkit::MeshView* m_view = nullptr;
    bool m_placed = false;
};

} // namespace Kvl::AppEdit
