#pragma once

#include "ModelSetupStep.h"
#include <kvl_app_edit_export.h>

#include <Hwx/Objects/XLine.h>
#include <Mavix/Graphics/CameraChangeProtocol.h>
#include <Mavix/Objects/Vector3.h>
#include <app_edit/commands/EditFlyoutCommand.h>

#include <QHash>
#include <QPointer>

#include <memory>

namespace Mavix::Graphics {
class IPointSelectionTool;
}
namespace Kvl::UiBase {
class InteractiveTool;
}
namespace Kvl::UiToolkit {
class BrushSelection;
}
namespace Kvl::UiWidget {
class AxisRotateWidget;
}

namespace Kvl::AppEdit {

class SetSceneUpFlyout;

// "Set scene upright": while the panel is open the scene's up and front
// follow the view (orientation tool) or the normal of a clicked surface
// (pick mode). Apply, and a close after Reset, turn the model itself so that
// the chosen up becomes +Z and the front -Y, with the UCS back at the world's,
// as one undo step; a close without either restores the UCS and dirty flag.
// The camera is heard through the controller's one registration of every
// command; notices are ignored unless the panel is open in orientation mode.
class KVL_APP_EDIT_EXPORT SetSceneUpCommand : public EditFlyoutCommand, public Mavix::Graphics::CameraChangeProtocol {
    Q_OBJECT
    COMMAND_ID

public:
    explicit SetSceneUpCommand(EditableMeshVC* controller);
    ~SetSceneUpCommand() override;

    SetSceneUpFlyout* panel() const;
    bool isPickMode() const;

    void cameraParametersChanged(const Vistrel::CameraParameters& previous,
                                 const Vistrel::CameraParameters& current) override;
    bool mouseRelease(QMouseEvent* event) override;

public slots:
    bool onExecuteAsync(bool checked) override;
    void onReset() override;
    void onRotateAlongAxis(int axis);
    void onWidgetRotate(float radians, Hwx::Objects::XLine<float> axis);
    void onToggleBrush(bool pick);

protected:
    Kvl::UiBase::CommandContext getBeginCommandContext() const override;
    void onSafeBegin() override;
    void onSafeFinalize() override;
    virtual void setPickMode(bool pick);

private:
    SetSceneUpCommand(SetSceneUpFlyout* panel, EditableMeshVC* controller);
    bool hasCameraAndScene() const;
    void setUpAndFront(const Mavix::Objects::Vector3<float>& up, const Mavix::Objects::Vector3<float>& front);
    void fitView();
    void createRing();
    void releaseBrush();
    // The unit normal of the surface under the pixel, as the mesh has it.
    bool surfaceNormalAt(const QPointF& pixel, Mavix::Objects::Vector3<float>& normal);
    // The model turned so that the UCS is the world's, recorded as one step.
    void bakeOrientation();
    // The panel switches the orthographic view (with its grid) and the
    // environment for its own use; the person's choice comes back at its end.
    void saveViewOptions();
    void restoreViewOptions();

    QPointer<SetSceneUpFlyout> m_panel;
    std::shared_ptr<Kvl::UiToolkit::BrushSelection> m_brush;
    Mavix::Graphics::IPointSelectionTool* m_pickTool = nullptr; // while the brush is
    std::unique_ptr<Kvl::UiWidget::AxisRotateWidget> m_ring;
    std::shared_ptr<Kvl::UiBase::InteractiveTool> m_pushedTool;
    ModelSetup m_before;
    bool m_hasBefore = false;
    bool m_applied = false;
    bool m_savedDirty = false;
    bool m_pickMode = false;
    // Checked state of the view-option commands at the panel's opening, by id.
    QHash<QString, bool> m_savedViewOptions;
    // The UCS follows the camera only from the end of the begin to the start
    // of the finish: the finish moves the camera itself.
    bool m_following = false;
};

} // namespace Kvl::AppEdit
