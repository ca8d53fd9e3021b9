#pragma once

// A mesh view controller showing a flat grid (optionally with a small cover
// square in front of its centre) to a known camera, its selection-mode
// commands found by id, and the faces a person sees, worked out from the
// camera's own projection and the scene's plain geometry.
#include "../ToolTestModels.h"

#include <Hwx/Objects/AutoPtr.h>
#include <Mavix/Graphics/CameraController.h>
#include <Mavix/Graphics/QvmModel.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/Graphics/QvmSelectionManager.h>
#include <Mavix/Graphics/QvmSelectionSet.h>
#include <Mavix/IO/ModelData.h>
#include <ui_base/command/CommandBase.h>
#include <ui_toolkit/meshview/MeshView.h>
#include <ui_toolkit/meshview/MeshViewController.h>
#include <ui_toolkit/tools/SelectionTool.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPolygonF>
#include <QTest>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace SelectionTest {

using Vec3d = Mavix::Objects::Vector3<double>;

constexpr int kViewWidth = 640;
constexpr int kViewHeight = 480;
constexpr int kGridCells = 40;        // per side, two faces a cell
constexpr double kGridHalfSize = 1.0; // the grid spans [-1, 1] in x and y at z = 0
constexpr double kCoverHalfSize = 0.25;
constexpr double kCoverZ = 0.5;
constexpr double kEyeZ = 5.0;

struct GridFace {
    Vec3d centre;
    bool front = true; // its front side faces +z
};

// Face i of the model: the grid's faces first, then the cover's two.
struct GridModel {
    std::vector<GridFace> faces;
    size_t gridFaceCount = 0;
};

inline GridModel MakeGrid(Mavix::IO::ModelData& data, bool withCover, bool flipped)
{
    GridModel model;
    auto& mesh = data.mesh;
    const double step = 2.0 * kGridHalfSize / kGridCells;
    std::vector<Mavix::IO::QvmTriMesh::VertexHandle> v;
    for (int j = 0; j <= kGridCells; ++j)
        for (int i = 0; i <= kGridCells; ++i)
            v.push_back(mesh.add_vertex({float(-kGridHalfSize + i * step), float(-kGridHalfSize + j * step), 0.0f}));
    auto at = [&](int i, int j) { return v[size_t(j * (kGridCells + 1) + i)]; };
    auto addFace = [&](auto a, auto b, auto c, bool front) {
        if (front)
            mesh.add_face(a, b, c);
        else
            mesh.add_face(a, c, b);
        const auto pa = mesh.point(a), pb = mesh.point(b), pc = mesh.point(c);
        model.faces.push_back(
            {Vec3d((pa[0] + pb[0] + pc[0]) / 3.0, (pa[1] + pb[1] + pc[1]) / 3.0, (pa[2] + pb[2] + pc[2]) / 3.0),
             front});
    };
    for (int j = 0; j < kGridCells; ++j) {
        for (int i = 0; i < kGridCells; ++i) {
            addFace(at(i, j), at(i + 1, j), at(i + 1, j + 1), !flipped);
            addFace(at(i, j), at(i + 1, j + 1), at(i, j + 1), !flipped);
        }
    }
    model.gridFaceCount = model.faces.size();
    if (withCover) {
        const float s = float(kCoverHalfSize), z = float(kCoverZ);
        const auto a = mesh.add_vertex({-s, -s, z}), b = mesh.add_vertex({s, -s, z});
        const auto c = mesh.add_vertex({s, s, z}), d = mesh.add_vertex({-s, s, z});
        addFace(a, b, c, true);
        addFace(a, c, d, true);
    }
    return model;
}

inline void Settle(int ms = 30)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

inline QMouseEvent MouseAt(QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons buttons,
                           Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    return QMouseEvent(type, at, at, button, buttons, modifiers);
}

class SelectionFixture : public ::testing::Test {
protected:
    // `paint`, when given, colours the vertices of the mesh made.
    void showGrid(bool withCover, bool flipped = false, const std::function<void(Mavix::IO::ModelData&)>& paint = {})
    {
        auto data = std::make_shared<Mavix::IO::ModelData>();
        grid = MakeGrid(*data, withCover, flipped);
        if (paint)
            paint(*data);
        scene = Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene>(new Mavix::Graphics::QvmScene());
        model = Mavix::Graphics::QvmModel::create(data);
        ASSERT_TRUE(scene->addSceneItem(model.get(), Mavix::Graphics::eSceneItemModel));
        controller = new Kvl::UiToolkit::MeshViewController(); // the view owns it
        view = controller->getView();
        view->resize(kViewWidth, kViewHeight);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
        Settle();
        view->setScene3D(scene.get());
        ToolTest::LookDownTheZAxis(*view, kEyeZ);
        findModeCommands();
    }

    // The controller's own selection-mode commands, found as the tools find them.
    void findModeCommands()
    {
        add = controller->findCommand(Kvl::UiToolkit::SelectionTool::ADD_MODE_COMMAND_ID);
        remove = controller->findCommand(Kvl::UiToolkit::SelectionTool::REMOVE_MODE_COMMAND_ID);
        ASSERT_NE(add, nullptr);
        ASSERT_NE(remove, nullptr);
    }

    // A mode as the user leaves it with its command: the manager's flag, and the button showing it.
    void setAdditive(bool on)
    {
        manager()->setAdditiveMode(on);
        add->setChecked(on);
    }
    void setSubtractive(bool on)
    {
        manager()->setSubtractiveMode(on);
        remove->setChecked(on);
    }

    void TearDown() override
    {
        if (view != nullptr) {
            controller->popTool(Kvl::UiBase::EToolActivationButton_Left);
            delete view;
        }
        Settle();
    }

    Mavix::Graphics::QvmSelectionManager* manager() const { return view->getSelectionManager(); }

    std::vector<uint32_t> selectedFaces() const
    {
        const auto set = manager()->getSelectionSet();
        return set ? set->faces(model.get()) : std::vector<uint32_t>();
    }

    QPointF pixelOf(const Vec3d& point) const
    {
        double x = 0, y = 0;
        view->getCameraController()->projectToScreen(point, x, y);
        return QPointF(x, y);
    }

    // Hidden behind the cover, seen from the eye on the z axis.
    bool behindCover(size_t face) const
    {
        if (face >= grid.gridFaceCount || grid.faces.size() == grid.gridFaceCount)
            return false;
        const Vec3d& c = grid.faces[face].centre;
        const double t = (kEyeZ - kCoverZ) / (kEyeZ - c.z);
        return std::fabs(c.x * t) < kCoverHalfSize && std::fabs(c.y * t) < kCoverHalfSize;
    }

    // The faces whose centres are seen inside, as a person would count them.
    std::vector<uint32_t> expectedFaces(const std::function<bool(const QPointF&)>& inside, bool visibleOnly) const
    {
        std::vector<uint32_t> faces;
        for (size_t f = 0; f < grid.faces.size(); ++f) {
            if (!inside(pixelOf(grid.faces[f].centre)))
                continue;
            if (visibleOnly && (!grid.faces[f].front || behindCover(f)))
                continue;
            faces.push_back(uint32_t(f));
        }
        return faces;
    }

    template<class Tool>
    std::shared_ptr<Tool> pushTool()
    {
        auto tool = std::make_shared<Tool>(view);
        controller->pushTool(Kvl::UiBase::EToolActivationButton_Left, tool);
        return tool;
    }

    GridModel grid;
    Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene> scene;
    Hwx::Objects::AutoPtr<Mavix::Graphics::QvmModel> model;
    Kvl::UiToolkit::MeshViewController* controller = nullptr;
    Kvl::UiToolkit::MeshView* view = nullptr;
    Kvl::UiBase::CommandBase* add = nullptr;
    Kvl::UiBase::CommandBase* remove = nullptr;
};

} // namespace SelectionTest
