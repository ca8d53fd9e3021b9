/*
 * Gives the difference analysis tests a live view with a known model, and turns the command's
 * signals into plain return values. Model and references come from the same box builder, so the
 * growth passed in is the exact distance between their matching faces. A test calls open() first,
 * then load() with a path from referencePackage(), and starts a run itself. Setup goes from
 * controller and view to scene, model and command; teardown removes the command before the view.
 */
#pragma once

// A shown mesh view with a box of 10 x 20 x 30 mm, the difference-analysis
// command on its controller, and packages of reference boxes to compare with.
#include "../../meshview/support/DialogAnswerer.h"
#include "../../support/MainQueueSettle.h"

#include <Mavix/Core/Dispatch.h>
#include <Mavix/Graphics/IDiffAnalysisTool.h>
#include <Mavix/Graphics/QvmModel.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/IO/MeshIOService.h>
#include <Mavix/IO/ModelData.h>
#include <ui_toolkit/commands/analysis/ColorBand.h>
#include <ui_toolkit/commands/analysis/DiffAnalysisCommand.h>
#include <ui_toolkit/commands/analysis/DiffAnalysisFlyout.h>
#include <ui_toolkit/meshview/MeshView.h>
#include <ui_toolkit/meshview/MeshViewController.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace Kvl::UiToolkit::DiffTest {

// A closed box from the origin to `size`, its faces outwards, `cells` squares a side.
inline std::shared_ptr<Mavix::IO::ModelData> MakeBox(const Mavix::Objects::Vector3<float>& size, float grow = 0.0f)
{
    auto data = std::make_shared<Mavix::IO::ModelData>();
    auto& mesh = data->mesh;
    using P = Mavix::IO::QvmTriMesh::Point;
    // Growth moves both ends, so each edge gains twice its value: a 10 mm edge grown by 0.5 runs
    // from -0.5 to 10.5 and is 11 mm long.
    const float x0 = -grow, y0 = -grow, z0 = -grow, x1 = size.x + grow, y1 = size.y + grow, z1 = size.z + grow;
    // Corners 0 to 3 go round the bottom, and corner i + 4 lies straight above corner i. The face
    // table below relies on this order.
    const Mavix::IO::QvmTriMesh::VertexHandle v[8] = {mesh.add_vertex(P(x0, y0, z0)), mesh.add_vertex(P(x1, y0, z0)),
                                                      mesh.add_vertex(P(x1, y1, z0)), mesh.add_vertex(P(x0, y1, z0)),
                                                      mesh.add_vertex(P(x0, y0, z1)), mesh.add_vertex(P(x1, y0, z1)),
                                                      mesh.add_vertex(P(x1, y1, z1)), mesh.add_vertex(P(x0, y1, z1))};
    // The winding decides which way a face points. 0, 3, 2, 1 runs clockwise seen from above, so
    // the bottom's normal points down and out of the box.
    const int quads[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {2, 3, 7, 6}, {1, 2, 6, 5}, {0, 4, 7, 3}};
    for (const auto& q : quads) {
        // Both triangles share the diagonal from q[0] to q[2] and keep the quad's winding: 0, 3,
        // 2, 1 becomes 0, 3, 2 and 0, 2, 1. Shared vertices keep the box closed, with 12 triangles
        // on 8 corners.
        mesh.add_face(v[q[0]], v[q[1]], v[q[2]]);
        mesh.add_face(v[q[0]], v[q[2]], v[q[3]]);
    }
    return data;
}

// The using declarations make these members callable from the fixture, which needs add3DHandlers()
// in SetUp().
class ExposedController : public MeshViewController {
public:
    using MeshViewController::add3DHandlers;
    using MeshViewController::initializeMeshAnalysisBar;
};

class DiffFixture : public ::testing::Test {
protected:
    // A failed ASSERT leaves this method early and skips the test body, but TearDown() still runs,
    // so members not reached yet must stay null.
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        controller = new ExposedController(); // the view owns it
        view = controller->getView();
        view->resize(400, 300);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
        scene = new Mavix::Graphics::QvmScene();
        model = Mavix::Graphics::QvmModel::create(MakeBox({10, 20, 30}));
        ASSERT_TRUE(scene->addSceneItem(model.get(), Mavix::Graphics::eSceneItemModel));
        view->setScene3D(scene.get());
        controller->add3DHandlers(); // as a shown document's scene gets them
        controller->resetContext();
        Testing::settle();
        command = std::make_unique<DiffAnalysisCommand>(controller);
        form = command->form();
    }
    // The command goes first because it was built on the controller, which the view owns. Queued
    // work is then drained while the view still exists. After a setup that stopped early,
    // resetting an empty command and deleting a null view do nothing.
    void TearDown() override
    {
        command.reset();
        Mavix::Core::Testing::drainMainQueue(2000);
        delete view;
        Testing::settle();
    }

    // A reference box written as a package, `grow` mm larger on every side.
    QString referencePackage(float grow, const char* name = "reference.qvm")
    {
        const QString path = QDir(folder.path()).filePath(QString::fromLatin1(name));
        // EXPECT, since ASSERT can't be used in a function that returns a value. The path is
        // returned even if writing failed.
        EXPECT_EQ(Mavix::IO::GetMeshIOService()->writePackage(*MakeBox({10, 20, 30}, grow), path.toStdWString(), {}),
                  Mavix::IO::eMeshSaved);
        return path;
    }

    // A failed ASSERT in here only leaves this helper; the calling test carries on.
    void open()
    {
        command->trigger();
        Testing::settle();
        ASSERT_TRUE(command->isActive());
        ASSERT_NE(command->tool(), nullptr);
    }

    // False means either that loading was reported as failed or that no answer came within 30
    // seconds.
    bool load(const QString& path)
    {
        QSignalSpy loaded(form, &DiffAnalysisFlyout::ReferenceLoaded);
        form->loadReferenceModel(path);
        if (loaded.isEmpty() && !loaded.wait(30000))
            return false;
        return loaded.first().first().toBool();
    }

    // The caller must create the spy before starting the run. Returns -1 if no run ends within 30
    // seconds, and otherwise the result of the first run recorded, so each run needs a fresh or
    // cleared spy.
    int finishedRun(QSignalSpy& finished)
    {
        if (finished.isEmpty() && !finished.wait(30000))
            return -1;
        return finished.first().first().toInt();
    }

    // SetUp() adds one model itself, so that one is part of the count.
    size_t modelsInScene() const { return scene->items(Mavix::Graphics::eSceneItemModel).size(); }

    // Deletes its contents when destroyed; being declared first among the members, it is destroyed
    // last.
    QTemporaryDir folder;
    MeshViewTest::DialogAnswerer answerer;
    ExposedController* controller = nullptr;
    MeshView* view = nullptr;
    Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene> scene;
    Hwx::Objects::AutoPtr<Mavix::Graphics::QvmModel> model;
    std::unique_ptr<DiffAnalysisCommand> command;
    // Taken from the command at the end of SetUp() and not deleted here; don't use it once the
    // command is reset.
    DiffAnalysisFlyout* form = nullptr;
};

} // namespace Kvl::UiToolkit::DiffTest
