#pragma once

#include <kvl_ui_toolkit_export.h>

#include <Mavix/Graphics/QvmScene.h>
#include <ui_toolkit/commands/MeshCommand.h>

#include <QMatrix4x4>
#include <QPointer>

#include <map>
#include <memory>
#include <vector>

class CpelxDocument;
class QMouseEvent;

namespace Kvl::UiBase {
class DefaultTooltip;
class TooltipWrapper;
} // namespace Kvl::UiBase

namespace Kvl::UiWidget {
class IWidget3D;
}

namespace Kvl::UiToolkit {

// "Camera Positions" (K) of the options bar: checked, a camera marker stands
// at the pose of every photo camera of the model's camera data, sized from
// the model's extent; hovering one shows its photo's name; + and - resize
// them all. Enabled only while the model's camera data holds a usable shot;
// rebuilt after every change of the model. One tooltip serves every display.
class KVL_UI_TOOLKIT_EXPORT DisplayCamerasCommand : public MeshCommand, public Mavix::Graphics::SceneModifiedProtocol {
    Q_OBJECT
    COMMAND_ID

public:
    // A camera as the camera data gives it: camera to world for row vectors
    // (its position in the fourth row), and its photo's name.
    struct Camera {
        QMatrix4x4 pose;
        QString name;
    };

    explicit DisplayCamerasCommand(MeshViewController* controller);
    ~DisplayCamerasCommand() override;

    Kvl::UiBase::CommandState defaultCommandState() const override;

    // One camera per shot that has a camera frame, in document order.
    static std::vector<Camera> camerasOf(const CpelxDocument& document);
    // Whether a shot has a first camera frame marked "cf" and an image plane.
    static bool hasUsableShot(const CpelxDocument& document);

    void increaseWidgetSize();
    void decreaseWidgetSize();

    // The markers shown now, with the camera each stands for.
    std::vector<std::pair<Kvl::UiWidget::IWidget3D*, Camera>> markers() const;
    float sizeStep() const;
    Kvl::UiBase::DefaultTooltip* tooltipControl() const;

public slots:
    // Checked: markers for the model's cameras, false without a model or
    // camera data; unchecked: removes them. True otherwise.
    bool onExecuteAsync(bool checked) override;
    virtual void onWidgetEntered(const QMouseEvent& event);
    virtual void onWidgetExited(const QMouseEvent& event);
    // Rebuilds the markers while checked and enabled.
    virtual void updateCameraPosition();

protected:
    void modelModified(Mavix::Graphics::QvmScene* scene, Hwx::Graphics::QVMRenderNode* node) override;

private:
    bool sceneHasCameras() const;
    void DestroyCameras();
    void ensureTooltip();

    std::map<Kvl::UiWidget::IWidget3D*, Camera> m_markers;
    QPointer<Kvl::UiBase::DefaultTooltip> m_tooltipControl;
    Kvl::UiBase::TooltipWrapper* m_tooltip = nullptr;
    float m_sizeStep = 0.25f;
};

} // namespace Kvl::UiToolkit
