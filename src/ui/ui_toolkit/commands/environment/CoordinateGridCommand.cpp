/*
 * Builds a grid and an axes node sized to the scene, and takes both away again. initGraphics
 * measures how far the scene reaches from the origin, has CellSize choose a round cell and scales
 * both items by it. The command owns the grid through a plain pointer and shares the axes with the
 * scene by reference count, so releaseGraphics handles them differently. Every rebuild passes
 * through that release, which makes pointers from gridWidget() and axesNode() short-lived.
 */
#include "CoordinateGridCommand.h"

#include "EnvironmentColors.h"

#include <Hwx/Objects/SBox3.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/Objects/IQVMNode.h>
#include <Mavix/Objects/Matrix4.h>
#include <Ostrel/Veridane/Common/QVUnitService.h>
#include <common_res/String.h>
#include <ui_base/toolkit/QtUiToolkit.h>
#include <ui_toolkit/meshview/MeshViewController.h>
#include <ui_widgets/nodes/CoordinateAxesNode.h>
#include <ui_widgets/widgets/CoordinateGridWidget.h>

#include <algorithm>
#include <cmath>

namespace Kvl::UiToolkit {

using Kvl::UiWidget::CoordinateAxesNode;
using Kvl::UiWidget::CoordinateGridWidget;

namespace {

constexpr double kAxesInCells = 2.0;

} // namespace

CoordinateGridCommand::CoordinateGridCommand(MeshViewController* controller) : EnvironmentCommand(controller)
{
    setObjectName(commandId());
    setIcon(Kvl::UiBase::QtUiToolkit::Instance().CreateIcon(QStringLiteral("tp_space_coordinategrid")));
    setText(Kvl::Resource::String::COORDINATE_GRID_BUTTON_TEXT);
    setToolTip(Kvl::Resource::String::COORDINATE_GRID_TOOLTIP);
    setCheckable(true);
}

CoordinateGridCommand::~CoordinateGridCommand()
{
    releaseGraphics();
}

CoordinateGridWidget* CoordinateGridCommand::gridWidget() const
{
    return m_grid;
}

CoordinateAxesNode* CoordinateGridCommand::axesNode() const
{
    return m_axes.get();
}

// With a reach of 37 and a unit of 1, a cell must span at least 3.7 units; the decade is 1, steps
// 1 and 2 fall short and 5 fits, so ten cells reach 50. With a reach of 250 and a unit of 25.4,
// the need is about 0.98 units; the decade is 0.1, the step 10 fits, and the cell is 25.4.
double CoordinateGridCommand::CellSize(double reach, double unitInScene)
{
    if (!std::isfinite(unitInScene) || unitInScene <= 0.0)
        unitInScene = 1.0;
    const double cellsInUnits = reach / unitInScene / kHalfLineCount;
    // Stops zero, negative and non-finite values before log10, which has no finite result for
    // them.
    if (!std::isfinite(cellsInUnits) || cellsInUnits <= 0.0)
        return unitInScene;
    // The power of ten at or below the need, so the need is 1 to 10 decades and the last step of
    // the loop covers it.
    const double decade = std::pow(10.0, std::floor(std::log10(cellsInUnits)));
    for (const double step : {1.0, 2.0, 5.0, 10.0}) {
        // A hair of tolerance: a reach of exactly ten cells takes that cell.
        if (step * decade >= cellsInUnits * (1.0 - 1e-9))
            return step * decade * unitInScene;
    }
    return 10.0 * decade * unitInScene;
}

bool CoordinateGridCommand::onExecuteAsync(bool checked)
{
    (void)EnvironmentCommand::onExecuteAsync(checked);
    if (checked)
        initGraphics();
    else
        releaseGraphics();
    return true;
}

void CoordinateGridCommand::initGraphics()
{
    Mavix::Graphics::QvmScene* scene = getScene3D();
    const MeshViewController* controller = getViewController();
    const Mavix::Objects::IQVMNode* model = scene != nullptr ? scene->getMainModel() : nullptr;
    if (model == nullptr || controller == nullptr || controller->getWidget3DHandler() == nullptr)
        return;
    releaseGraphics();

    const Hwx::Objects::SBox3 bounds = scene->getBounds();
    // Distance from the origin, not the width of the bounds: a scene from x = 100 to 120 has a
    // reach of 120, because the grid is centred on the origin.
    const double reachX = std::max(std::fabs(bounds.Min.x), std::fabs(bounds.Max.x));
    const double reachY = std::max(std::fabs(bounds.Min.y), std::fabs(bounds.Max.y));
    // The length of one model unit in millimetres, which CellSize takes as scene units.
    const double unit = Ostrel::Veridane::Common::QVUnitService::convertUnits(
        1.0, model->getUnit(), Ostrel::Veridane::Common::UT_Millimeter, 1);
    const double cell = CellSize(std::max(reachX, reachY), unit);

    m_grid =
        CoordinateGridWidget::createWidget3D(controller->getWidget3DHandler(), Mavix::Graphics::eSceneItemDisplayAid);
    m_grid->setCoordinateSystem({0.0f, 0.0f, 0.0f}, {float(reachX), 0.0f, 0.0f}, {0.0f, float(reachY), 0.0f});
    m_grid->setPosition({0.0f, 0.0f, 0.0f});
    m_grid->setScale(float(cell));
    const Hwx::vec4<float> color = EnvironmentColors::Faint();
    m_grid->setInactiveColor(color);
    m_grid->setColor(color);
    m_grid->setInteractive(false);

    m_axes = CoordinateAxesNode::createGraphicsNode();
    m_axes->ReleaseRef(); // the handle holds it now
    m_axes->setPosition({0.0f, 0.0f, 0.0f});
    // With a cell of 5 the axes get a scale of 10.
    m_axes->setScale(float(cell * kAxesInCells));
    scene->addGraphicsNode(m_axes.get(), Mavix::Graphics::eSceneItemManipulator);
}

void CoordinateGridCommand::setCoordSysType(Mavix::Graphics::CoordSysType type, bool yUp)
{
    if (m_grid == nullptr || !m_axes)
        return;
    // From scratch: a transform applied before is never applied twice.
    initGraphics();
    if (m_grid == nullptr || !m_axes)
        return;
    // Done before the transform below, so that a user coordinate system turns the already swapped
    // axes.
    if (yUp)
        m_axes->setXYDirections({1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
    redraw();
    if (type != Mavix::Graphics::eCoordSysUCS)
        return;
    // The matrix arrives as world to user and is what its name says only after Invert. If it
    // cannot be inverted, grid and axes stay in world position, as already redrawn above.
    Mavix::Objects::Matrix4<float> userToWorld = getScene3D()->getWCSToUCSMatrix();
    if (!userToWorld.Invert())
        return;
    m_axes->transformBy(userToWorld);
    m_grid->transformBy(userToWorld, true);
    redraw();
}

// The axes leave the scene first: the scene must never be left drawing a
// node that this command no longer holds.
void CoordinateGridCommand::releaseGraphics()
{
    CoordinateGridWidget* grid = m_grid;
    // Cleared before the delete, so gridWidget() cannot return a half-destroyed widget.
    m_grid = nullptr;
    delete grid;
    if (m_axes) {
        m_axes->removeFromScene();
        m_axes = Hwx::Objects::AutoPtr<CoordinateAxesNode>();
    }
}

void CoordinateGridCommand::sceneWillChange(Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene>,
                                            Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene>)
{
    // Done while the old scene is still current; the grid is not rebuilt until the next check.
    releaseGraphics();
}

} // namespace Kvl::UiToolkit
