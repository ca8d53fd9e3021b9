#pragma once

#include <kvl_ui_toolkit_export.h>

#include <Mavix/Graphics/CameraChangeProtocol.h>
#include <ui_toolkit/commands/navigation/NavCommand.h>

namespace Kvl::UiWidget {
class Widget3DEventHandler;
}

namespace Kvl::UiToolkit {

class NavGimbalWidget;

// "Orbit gimbal" (G) of the options bar. Checked, shows the navigation gimbal
// at the centre of the scene's bounds, bound to the view's camera, its axis
// rings a quarter of the view's smaller side across; unchecked, removes it.
// While shown, each camera change turns the gimbal's view ring back towards
// the viewer; a gimbal left behind by a replaced 3D widget handler is made
// anew on the current one, or removed when there is none.
class KVL_UI_TOOLKIT_EXPORT NavGimbalCommand : public NavCommand, public Mavix::Graphics::CameraChangeProtocol {
    Q_OBJECT
    COMMAND_ID

public:
    explicit NavGimbalCommand(MeshViewController* controller);
    ~NavGimbalCommand() override;

    // The gimbal shown now, owned by the command; null while none is.
    NavGimbalWidget* gimbal() const;

public slots:
    // Shows the gimbal anew when checked and the controller has a 3D widget
    // handler, else removes it; always true. The checked state stays as given.
    bool onExecuteAsync(bool checked) override;

protected:
    void cameraParametersChanged(const Vistrel::CameraParameters& previous,
                                 const Vistrel::CameraParameters& current) override;

private:
    void showGimbal(Kvl::UiWidget::Widget3DEventHandler* handler);
    void hideGimbal();
    void sizeGimbal();
    void placeGimbal();
    Kvl::UiWidget::Widget3DEventHandler* currentHandler() const;

    NavGimbalWidget* m_gimbal = nullptr;
};

} // namespace Kvl::UiToolkit
