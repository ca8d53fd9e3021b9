/*
 * Switches the view's camera between perspective and orthographic projection and keeps a measuring
 * grid over the orthographic view. Executing the command sets the projection first, then creates
 * or drops the grid by what the camera reports. Later camera changes only refit the existing grid,
 * and a change of scene or the command's end releases it. The grid pointer is the shared state:
 * while it is null, refitting and releasing do nothing.
 */
#include <Mavix/Graphics/CameraController.h>
#include <Mavix/Graphics/QvmGridNode.h>
#include <Mavix/Graphics/QvmScene.h>
#include <common_res/String.h>
#include <ui_base/toolkit/QtUiToolkit.h>
#include <ui_toolkit/commands/display/OrthoCommand.h>
#include <ui_toolkit/meshview/MeshView.h>

#include <QKeySequence>

#include <cmath>

namespace Kvl::UiToolkit {

namespace {

constexpr float kScreenCentre = 0.5f;
constexpr float kGridDepth = 0.5f;

} // namespace

OrthoCommand::OrthoCommand(MeshViewController* controller) : MeshCommand(controller)
{
    setObjectName(commandId());
    setIcon(Kvl::UiBase::QtUiToolkit::Instance().CreateIcon(QStringLiteral("tp_orthographic")));
    setText(Kvl::Resource::String::ORTHOGRAPHIC_PROJECTION_BUTTON_TEXT);
    setToolTip(Kvl::Resource::String::ORTHOGRAPHIC_PROJECTION_TOOLTIP);
    setShortcut(QKeySequence(Qt::Key_O));
    setExecutionQoS(Mavix::Core::eQoSMain);
    setCheckable(true);
}

OrthoCommand::~OrthoCommand()
{
    releaseGrid();
}

Mavix::Graphics::QvmGridNode* OrthoCommand::grid() const
{
    return m_grid;
}

double OrthoCommand::cellSizeFor(double visibleWidthMm, int widthPixels)
{
    // Written as a negated test so that NaN is refused too.
    if (!(std::isfinite(visibleWidthMm) && visibleWidthMm > 0.0) || widthPixels <= 0)
        return 0.0;
    const double minCellMm = kMinCellPixels * visibleWidthMm / double(widthPixels);
    // The largest power of ten not above the minimum. For 100 mm across 1000 pixels the minimum is
    // 12 * 100 / 1000 = 1.2 mm, the decade 1, and the result 2 mm. For 600 mm the minimum is 7.2
    // mm: 1, 2 and 5 are too small, so the next decade gives 10 mm.
    double decade = std::pow(10.0, std::floor(std::log10(minCellMm)));
    for (;;) {
        for (const double step : {1.0, 2.0, 5.0}) {
            // The tiny tolerance keeps rounding in the logarithm and power from skipping a step
            // that equals the minimum.
            if (step * decade >= minCellMm * (1.0 - 1e-12))
                return step * decade;
        }
        decade *= 10.0;
    }
}

bool OrthoCommand::onExecuteAsync(bool checked)
{
    // Must come before the grid update, which reads the projection back from the camera.
    if (Mavix::Graphics::CameraController* camera = getCameraController())
        camera->setPerspectiveProjection(!checked);
    showOrHideOrthoGrid();
    return true;
}

void OrthoCommand::showOrHideOrthoGrid()
{
    Mavix::Graphics::CameraController* camera = getCameraController();
    if (camera == nullptr || camera->isPerspectiveProjection()) {
        releaseGrid();
        return;
    }
    // An existing grid is reused, so repeated execution adds no second node; after a failed
    // creation the pointer stays null and the next execution tries again.
    if (m_grid == nullptr) {
        Mavix::Graphics::QvmScene* scene = getScene3D();
        if (scene == nullptr)
            return;
        m_grid = Mavix::Graphics::QvmGridNode::createAndAddGraphicsNode(scene, Mavix::Graphics::eSceneItemDisplayAid);
        if (m_grid == nullptr)
            return;
        m_grid->setPickable(false);
    }
    fitGrid();
    m_grid->showGrid(true);
}

// In screen pixels at the view's centre; cells sized in millimetres for the
// camera's visible width now.
void OrthoCommand::fitGrid()
{
    const MeshView* view = getView();
    Mavix::Graphics::CameraController* camera = getCameraController();
    if (m_grid == nullptr || view == nullptr || camera == nullptr)
        return;
    const int width = view->width();
    const int height = view->height();
    m_grid->setPosition(Hwx::vec3<float>(float(width) * kScreenCentre, float(height) * kScreenCentre, kGridDepth));
    m_grid->setViewSize(width, height);
    // Starting from zero gives a cell size of 0 if no extents are filled in.
    double visibleWidth = 0.0, visibleHeight = 0.0;
    camera->getViewExtents(visibleWidth, visibleHeight);
    m_grid->setExtents(visibleWidth);
    m_grid->setDimensions(cellSizeFor(visibleWidth, width));
}

void OrthoCommand::releaseGrid()
{
    Mavix::Graphics::QvmGridNode* grid = m_grid;
    // Cleared before the release, so nothing called during it can reach the old node through this
    // command.
    m_grid = nullptr;
    if (grid != nullptr)
        grid->ReleaseRef(); // our reference; the scene lets go of its own with the node
}

void OrthoCommand::cameraParametersChanged(const Vistrel::CameraParameters& /*previous*/,
                                           const Vistrel::CameraParameters& /*current*/)
{
    fitGrid();
}

// The grid belongs to the old scene; checked, the new scene gets its own on
// the next execution.
void OrthoCommand::sceneWillChange(Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene> /*oldScene*/,
                                   Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene> /*newScene*/)
{
    releaseGrid();
}

} // namespace Kvl::UiToolkit
