#pragma once

#include "MeshTool.h"
#include "kvl_ui_toolkit_export.h"

#include <Hwx/Objects/ADevMatrix.h>
#include <Hwx/Objects/AutoPtr.h>
#include <Hwx/vec3.h>
#include <Mavix/Objects/Matrix4.h>
#include <Mavix/Objects/Vector3.h>

#include <QPointF>

class QMouseEvent;

namespace Hwx::Graphics {
class QVMRenderNode;
}

namespace Kvl::UiToolkit {

// Turns the scene's main model with the mouse like a trackball: the press
// fixes a sphere under the pointer and dragging turns the model about its
// pivot by the turn on that sphere from the press direction to the present
// one. Only the shown placement changes; no undo step is recorded.
class KVL_UI_TOOLKIT_EXPORT TransformTool : public MeshTool {
public:
    explicit TransformTool(MeshView* view);
    ~TransformTool() override;

    bool mousePress(QMouseEvent* event) override;
    bool mouseMove(QMouseEvent* event) override;
    bool mouseRelease(QMouseEvent* event) override;

protected:
    // The unit vector on the trackball under a view position, relative to the press.
    Mavix::Objects::Vector3<float> mapToSphere(const QPointF& position) const;
    // The same for a press position and a view of width x height pixels. The
    // ball has radius 0.5 in units of the view's size; past its rim the
    // pointer goes on over the back half, so long drags keep turning.
    static Mavix::Objects::Vector3<float> mapToSphere(const QPointF& press, const QPointF& position, int width,
                                                      int height);
    // The camera frame at the target: maps p to ((p - target).S, (p - target).U,
    // (p - target).F) for the frame's side S, up U and backward F; the identity
    // when up is parallel to the view direction.
    static Hwx::Objects::ADevMatrix computeViewTransform(const Hwx::vec3<float>& eye, const Hwx::vec3<float>& target,
                                                         const Hwx::vec3<float>& up);

private:
    void applyWorldMatrix(const Mavix::Objects::Matrix4<float>& world);

    Mavix::Objects::Vector3<float> m_startVector;
    // Held for the drag, so that a scene swapped meanwhile cannot free it under us.
    Hwx::Objects::AutoPtr<Hwx::Graphics::QVMRenderNode> m_model;
    Mavix::Objects::Matrix4<float> m_startMatrix;
    Hwx::vec3<float> m_pivot;
    Mavix::Objects::Matrix4<float> m_inverseView;
};

} // namespace Kvl::UiToolkit
