#pragma once

#include <kvl_ui_toolkit_export.h>

#include <Hwx/Objects/AutoPtr.h>
#include <Mavix/Graphics/CameraChangeProtocol.h>
#include <ui_toolkit/commands/MeshCommand.h>

namespace Mavix::Graphics {
class QvmGridNode;
}

namespace Kvl::UiToolkit {

// "Orthographic projection" (O) of the options bar: checked, the view's
// camera projects orthographically and a screen grid of millimetre cells
// lies over the view; unchecked, the camera goes back to perspective and the
// grid goes. The grid follows every camera change (zoom, resize), so its
// cells keep their size in millimetres, and it is let go before the scene
// changes.
class KVL_UI_TOOLKIT_EXPORT OrthoCommand : public MeshCommand, public Mavix::Graphics::CameraChangeProtocol {
    Q_OBJECT
    COMMAND_ID

public:
    explicit OrthoCommand(MeshViewController* controller);
    ~OrthoCommand() override;

    // The grid shown now; null in perspective.
    Mavix::Graphics::QvmGridNode* grid() const;

    // The smallest cell of 1, 2 or 5 times a power of ten millimetres that is
    // at least kMinCellPixels wide when the view shows visibleWidthMm across
    // widthPixels; 0 when either is not positive and finite.
    static double cellSizeFor(double visibleWidthMm, int widthPixels);
    static constexpr double kMinCellPixels = 12.0;

public slots:
    // Always true; nothing happens without a camera.
    bool onExecuteAsync(bool checked) override;

protected:
    // The projection read back from the camera decides, not the check state.
    void showOrHideOrthoGrid();

    void cameraParametersChanged(const Vistrel::CameraParameters& previous,
                                 const Vistrel::CameraParameters& current) override;
    void sceneWillChange(Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene> oldScene,
                         Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene> newScene) override;

private:
    void fitGrid();
    void releaseGrid();

    Mavix::Graphics::QvmGridNode* m_grid = nullptr; // one reference, ours
};

} // namespace Kvl::UiToolkit
