#pragma once

#include <kvl_ui_toolkit_export.h>

#include <Hwx/Objects/AutoPtr.h>
#include <Mavix/Graphics/EnumsAndTypes.h>
#include <ui_toolkit/commands/environment/EnvironmentCommand.h>

namespace Kvl::UiWidget {
class CoordinateAxesNode;
class CoordinateGridWidget;
} // namespace Kvl::UiWidget

namespace Kvl::UiToolkit {

// "Coordinate grid": a grid in the scene's XY plane through the origin with
// X, Y and Z axes at the origin. Its cells are a whole step of the model's
// unit (1, 2 or 5 times a power of ten) chosen so that the grid reaches as
// far from the origin as the model does; the axes are two cells long. Checked,
// the grid is built anew; unchecked or on a scene change, grid and axes go,
// the axes out of the scene before their last reference.
class KVL_UI_TOOLKIT_EXPORT CoordinateGridCommand : public EnvironmentCommand {
    Q_OBJECT
    COMMAND_ID

public:
    // Lines each way from the origin along each axis.
    static constexpr int kHalfLineCount = 10;

    explicit CoordinateGridCommand(MeshViewController* controller);
    ~CoordinateGridCommand() override;

    // Rebuilds a shown grid in the world, or (eCoordSysUCS) in the scene's
    // user coordinate system; yUp turns the axes' Y along the scene's +Z.
    // Nothing while the grid is not shown.
    void setCoordSysType(Mavix::Graphics::CoordSysType type, bool yUp);

    // The cell of a grid that reaches `reach` scene units from the origin, for
    // a model whose unit is `unitInScene` scene units: that unit times the
    // smallest 1, 2 or 5 times a power of ten that covers the reach in
    // kHalfLineCount cells. The unit itself for a reach that is zero or not finite.
    static double CellSize(double reach, double unitInScene);

    Kvl::UiWidget::CoordinateGridWidget* gridWidget() const;
    Kvl::UiWidget::CoordinateAxesNode* axesNode() const;

public slots:
    // Always true.
    bool onExecuteAsync(bool checked) override;

protected:
    // Grid and axes for the current scene; nothing without a scene, a main
    // model or a 3D widget handler.
    void initGraphics();
    void sceneWillChange(Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene> oldScene,
                         Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene> newScene) override;

private:
    void releaseGraphics();

    Kvl::UiWidget::CoordinateGridWidget* m_grid = nullptr;
    Hwx::Objects::AutoPtr<Kvl::UiWidget::CoordinateAxesNode> m_axes;
};

} // namespace Kvl::UiToolkit
