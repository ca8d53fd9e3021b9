// The one-click edits of the edit workspace on real documents under a
// display: the bunny and a flat grid of two million triangles, each opened
// through the controller, edited through the commands and brought back by
// Undo and Redo to the same arrays.
#include "../../../ui/ui_toolkit/meshview/support/GridPackage.h"
#include "../support/EditorDisplayFixture.h"

#include <Hwx/Objects/AutoPtr.h>
#include <Mavix/Core/Dispatch.h>
#include <Mavix/Graphics/IGraphicsSystem.h>
#include <Mavix/Graphics/QvmModel.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/Graphics/QvmSelectionManager.h>
#include <Mavix/Graphics/QvmSelectionSet.h>
#include <Mavix/Graphics/UndoManager.h>
#include <Mavix/Graphics/Viewport.h>
#include <Mavix/IO/FaceArrays.h>
#include <app_edit/history/RedoCommand.h>
#include <app_edit/history/UndoCommand.h>
#include <app_edit/selection/DeleteCommand.h>
#include <app_edit/selection/DeleteOutsideCommand.h>
#include <app_edit/topology/DecimateModelCommand.h>
#include <app_edit/topology/DecimationFlyout.h>
#include <app_edit/topology/SmoothCommand.h>
#include <app_edit/topology/SubdivideCommand.h>
#include <app_edit/workspace/EditMenu.h>
#include <app_edit/workspace/EditableMeshVC.h>
#include <app_service/service/documents/DocumentService.h>
#include <app_service/service/documents/KvlDocument.h>
#include <common_res/String.h>
#include <ui_base/command/CommandBase.h>
#include <ui_base/toolbar/ActionPanel.h>
#include <ui_base/toolbar/ToolBar.h>
#include <ui_base/view/BaseView.h>
#include <ui_toolkit/actionpanel/ActionPanelVC.h>
#include <ui_toolkit/meshview/MeshView.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <ScreenshotSupport.h>
#include <algorithm>
#include <array>
#include <atomic>
#include <memory>
#include <vector>

using Mavix::IO::FaceArrays;

namespace {

// Adds a geometric selection to the display fixture. The tests share one shape: open a document,
// keep its arrays, select faces, run a command, compare the arrays, then undo. Face indices hold
// for the mesh they were taken from, so a list from leftHalf may be used again once Undo has
// brought that mesh back.
class EditCommandsDisplayTest : public AppEditTest::EditorDisplayFixture {
protected:
    // The faces whose centres lie left of the middle of the model: what a
    // window over the left half selects.
    std::vector<uint32_t> leftHalf() const
    {
        const std::shared_ptr<Mavix::IO::ModelData> data = model()->snapshot();
        // The start values lie far outside model coordinates, so the first vertex replaces both. A
        // mesh without vertices leaves them as they are, and the result is then an empty list,
        // because there are no faces to visit either.
        float low = 1e30f, high = -1e30f;
        for (auto v : data->mesh.vertices()) {
            low = std::min(low, data->mesh.point(v)[0]);
            high = std::max(high, data->mesh.point(v)[0]);
        }
        std::vector<uint32_t> faces;
        for (auto f : data->mesh.faces()) {
            float x = 0;
            // The division by three takes each face for a triangle. Corners at x = 0, 3 and 6 add
            // up to a centre of 3.
            for (auto v : data->mesh.fv_range(f))
                x += data->mesh.point(v)[0] / 3.0f;
            // The middle is that of the extent along x, not the mean of the vertices. With low =
            // -2 and high = 4 it is 1, so a centre at 0.9 is taken and one at exactly 1 is not.
            if (x < 0.5f * (low + high))
                faces.push_back(uint32_t(f.idx()));
        }
        return faces;
    }
};

TEST_F(EditCommandsDisplayTest, DeleteAndDeleteOutsideOfTheBunnyAreUndoneAndRedoneToTheSameArrays)
{
    using namespace Kvl::AppEdit;
    open(bunnyPackage());
    const FaceArrays before = arrays();
    const std::vector<uint32_t> left = leftHalf();
    ASSERT_FALSE(left.empty());

    select(left);
    runEdit(DeleteCommand::className());
    const FaceArrays deleted = arrays();
    // leftHalf visits each face once, so its list has no duplicates and its size is the exact
    // number of faces to go: 1000 faces with 400 selected must leave 600.
    EXPECT_EQ(deleted.faceCount(), before.faceCount() - left.size());
    EXPECT_FALSE(editor->getSelectionManager()->hasSelection());
    keepPicture(QStringLiteral("edit-delete-window"));
    ASSERT_NE(editor->editMenu(), nullptr);
    // grab renders the widget at its current size, so the menu is first fitted to its content.
    editor->editMenu()->adjustSize();
    Kvl::TestSupport::Keep(editor->editMenu()->grab().toImage(), QStringLiteral("edit-menu-bar"));

    runEdit(UndoCommand::className());
    EXPECT_TRUE(Mavix::IO::SameFaceArrays(arrays(), before));
    runEdit(RedoCommand::className());
    EXPECT_TRUE(Mavix::IO::SameFaceArrays(arrays(), deleted));
    // This second Undo restores the mesh that the indices in left belong to. The check after it is
    // fatal because on any other mesh the same numbers would select other faces, and the
    // delete-outside part would prove nothing.
    runEdit(UndoCommand::className());
    ASSERT_TRUE(Mavix::IO::SameFaceArrays(arrays(), before));

    // Delete outside keeps what was selected.
    select(left);
    runEdit(DeleteOutsideCommand::className());
    EXPECT_EQ(arrays().faceCount(), left.size());
    keepPicture(QStringLiteral("edit-delete-outside"));
    runEdit(UndoCommand::className());
    EXPECT_TRUE(Mavix::IO::SameFaceArrays(arrays(), before));
}

// With everything selected nothing lies outside: the run fails, says so, and
// gives the selection back as the user made it.
TEST_F(EditCommandsDisplayTest, AFailedDeleteOutsideShowsTheFailureAndKeepsTheSelection)
{
    using namespace Kvl::AppEdit;
    open(bunnyPackage());
    const FaceArrays before = arrays();
    // The list holds 0 to faceCount - 1, which is every face index of the opened mesh.
    std::vector<uint32_t> all(before.faceCount());
    for (size_t f = 0; f < all.size(); ++f)
        all[f] = uint32_t(f);
    select(all);
    runEdit(DeleteOutsideCommand::className());
    EXPECT_TRUE(Mavix::IO::SameFaceArrays(arrays(), before));
    Hwx::Objects::AutoPtr<Mavix::Graphics::QvmSelectionSet> selection =
        editor->getSelectionManager()->getSelectionSet();
    ASSERT_TRUE(selection);
    EXPECT_EQ(selection->getFaceCount(), all.size());
    EXPECT_EQ(command(DeleteOutsideCommand::className())
                  ->getExecutionNotificationMessage(Kvl::UiBase::CommandBase::ExecutionEnd),
              QString(Kvl::Resource::String::MESH_DELETE_OPERATION_FAIL_INDICATOR));
    // A failed run must leave no history entry, or the user's next Undo would step over an edit
    // that changed nothing. Zero also means that opening the document counts as no edit.
    EXPECT_EQ(editor->getScene3D()->undoManager()->undoCount(), 0u);
}

TEST_F(EditCommandsDisplayTest, RefineAndSubdivideOfTheBunnySelectionAreUndone)
{
    using namespace Kvl::AppEdit;
    open(bunnyPackage());
    const FaceArrays before = arrays();
    // Both edits start from the same mesh, because the Undo at the end of each round takes the
    // first one back. The selection is still computed anew from the current snapshot.
    for (const QString& id : {SmoothCommand::className(), SubdivideCommand::className()}) {
        const std::vector<uint32_t> left = leftHalf();
        select(left);
        runEdit(id);
        // Splitting a triangle into four adds three faces. With 1000 faces and 400 selected the
        // result must have at least 2200; the comparison leaves room for further faces beyond the
        // selection.
        EXPECT_GE(arrays().faceCount(), before.faceCount() + 3 * left.size()) << id.toStdString();
        keepPicture(id == SmoothCommand::className() ? QStringLiteral("edit-refine")
                                                     : QStringLiteral("edit-subdivide"));
        runEdit(UndoCommand::className());
        EXPECT_TRUE(Mavix::IO::SameFaceArrays(arrays(), before)) << id.toStdString();
    }
}

TEST_F(EditCommandsDisplayTest, ASecondEditWhileADeleteOfTwoMillionTrianglesRunsIsRefused)
{
    using namespace Kvl::AppEdit;
    // A grid of 1000 squares a side with two triangles in each gives the 2000000 faces asserted
    // below.
    open(MeshViewTest::GridPackage(folder.path(), QStringLiteral("grid"), 1000));
    const FaceArrays before = arrays();
    ASSERT_EQ(before.faceCount(), 2000000u);
    const std::vector<uint32_t> left = leftHalf();
    select(left);
    ASSERT_TRUE(QTest::qWaitFor([&] { return enabled(DeleteCommand::className()); }, 5000));
    // The command is triggered directly instead of through runEdit, because the test has to look
    // at the editor between the start of the edit and its end. The wait above makes sure that the
    // command is enabled first.
    command(DeleteCommand::className())->trigger();
    ASSERT_TRUE(editor->editGate().isBusy());
    // Whatever a notice did to their actions meanwhile, neither runs now.
    EXPECT_FALSE(command(UndoCommand::className())->onExecute(false));
    EXPECT_FALSE(command(SubdivideCommand::className())->onExecute(false));
    waitForEdits();
    EXPECT_EQ(arrays().faceCount(), before.faceCount() - left.size());
    // Exactly one entry shows that both refusals were complete: the refused Undo took nothing off
    // the stack and the refused Subdivide put nothing on it.
    EXPECT_EQ(editor->getScene3D()->undoManager()->undoCount(), 1u);
    keepPicture(QStringLiteral("edit-delete-grid"));

    runEdit(UndoCommand::className());
    EXPECT_TRUE(Mavix::IO::SameFaceArrays(arrays(), before));
}

TEST_F(EditCommandsDisplayTest, DecimateAllKeepsTheBunnyClosedAndANoOpShowsNoEarlierSuccess)
{
    using namespace Kvl::AppEdit;
    open(bunnyPackage());
    const FaceArrays before = arrays();
    // The flyout and the decimation slots belong to the derived command, hence the cast. It gives
    // null if the id leads to a command of another class.
    auto* decimate = dynamic_cast<DecimateModelCommand*>(command(DecimateModelCommand::className()));
    ASSERT_NE(decimate, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return decimate->isEnabled(); }, 5000));
    DecimationFlyout* panel = decimate->panel();
    // The division drops the remainder: 1003 faces give a target of 250.
    const int64_t target = int64_t(before.faceCount() / 4);
    panel->setFaceCount(int64_t(before.faceCount()));
    // The target is typed into the panel's line edit, which is found by its object name; renaming
    // that widget breaks this lookup and the ones below.
    panel->findChild<QLineEdit*>(QStringLiteral("targetFaces_edit"))->setText(QString::number(target));
    decimate->onGlobalDecimation();
    waitForEdits();
    const std::shared_ptr<Mavix::IO::ModelData> decimated = model()->snapshot();
    // An edge collapse inside a closed surface removes two faces at a time, so the result cannot
    // hit each target exactly. A deviation of up to two faces is accepted.
    EXPECT_NEAR(double(decimated->mesh.n_faces()), double(target), 2.0);
    size_t boundary = 0;
    // A halfedge is on the boundary when it has no face, so a closed mesh has none. Each hole torn
    // by the decimation would make the count positive.
    for (auto h : decimated->mesh.halfedges())
        boundary += decimated->mesh.is_boundary(h) ? 1 : 0;
    EXPECT_EQ(boundary, 0u);
    EXPECT_EQ(decimate->getExecutionNotificationMessage(Kvl::UiBase::CommandBase::ExecutionEnd),
              QString(Kvl::Resource::String::MESH_DECIMATION_OPERATION_FINISH_INDICATOR));
    keepPicture(QStringLiteral("edit-decimate"));

    // The slider untouched: nothing to remove, and no success shown again.
    panel->setFaceCount(int64_t(decimated->mesh.n_faces()));
    panel->findChild<QLineEdit*>(QStringLiteral("targetFaces_edit"))
        ->setText(QString::number(decimated->mesh.n_faces()));
    // The target now equals the current face count. The message read afterwards must be the one
    // for nothing to do, which shows that the text of the successful run before it has been
    // replaced.
    decimate->onGlobalDecimation();
    waitForEdits();
    EXPECT_EQ(decimate->getExecutionNotificationMessage(Kvl::UiBase::CommandBase::ExecutionEnd),
              QString(Kvl::Resource::String::MESH_DECIMATION_NOTHING_TO_DO_TEXT));
    EXPECT_EQ(model()->getFaceCount(), decimated->mesh.n_faces());

    // Two decimations were started but a single Undo leads back to the opened mesh, so the run
    // that had nothing to do left no step in the history.
    runEdit(UndoCommand::className());
    EXPECT_TRUE(Mavix::IO::SameFaceArrays(arrays(), before));
}

// "Decimate selection" thins the selected half of the bunny alone: the other
// half keeps every vertex where it was, and Undo brings back the same arrays.
TEST_F(EditCommandsDisplayTest, DecimateSelectionThinsOnlyTheSelectedPartAndIsUndone)
{
    using namespace Kvl::AppEdit;
    open(bunnyPackage());
    const FaceArrays before = arrays();
    const std::vector<uint32_t> left = leftHalf();
    ASSERT_FALSE(left.empty());
    // Called before and after the edit, and each time it derives its cut from the mesh as it is
    // then. The result is comparable because the extent along x is expected to survive the
    // decimation.
    const auto rightPoints = [this] {
        const std::shared_ptr<Mavix::IO::ModelData> data = model()->snapshot();
        float low = 1e30f, high = -1e30f;
        for (auto v : data->mesh.vertices()) {
            low = std::min(low, data->mesh.point(v)[0]);
            high = std::max(high, data->mesh.point(v)[0]);
        }
        // Beyond the faces that reach over the middle.
        const float from = 0.5f * (low + high) + 0.05f * (high - low);
        std::vector<std::array<float, 3>> points;
        for (auto v : data->mesh.vertices()) {
            const auto& p = data->mesh.point(v);
            // With x reaching from 0 to 10, the cut lies at 5 + 0.5 = 5.5, and a vertex at 5.4 is
            // left out of the comparison.
            if (p[0] > from)
                points.push_back({p[0], p[1], p[2]});
        }
        // Decimation may renumber the vertices. Sorting by coordinates makes the two lists
        // comparable whatever order the mesh stores them in.
        std::sort(points.begin(), points.end());
        return points;
    };
    const auto right = rightPoints();
    // Two empty lists would compare equal, so without points on the right the later check could
    // not fail.
    ASSERT_FALSE(right.empty());

    auto* decimate = dynamic_cast<DecimateModelCommand*>(command(DecimateModelCommand::className()));
    ASSERT_NE(decimate, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return decimate->isEnabled(); }, 5000));
    select(left);
    DecimationFlyout* panel = decimate->panel();
    // For a local decimation the panel is given the size of the selection, not of the whole model,
    // and the target below counts selected faces too.
    panel->setFaceCount(int64_t(left.size()));
    panel->findChild<QLineEdit*>(QStringLiteral("targetFaces_edit"))->setText(QString::number(left.size() / 2));
    decimate->onLocalDecimation();
    waitForEdits();
    EXPECT_EQ(decimate->getExecutionNotificationMessage(Kvl::UiBase::CommandBase::ExecutionEnd),
              QString(Kvl::Resource::String::MESH_DECIMATION_OPERATION_FINISH_INDICATOR));
    // Half of the selected faces should go, and four tenths are enough to pass. With 1000 faces
    // and 400 selected, about 800 remain and the limit is 840.
    EXPECT_LT(double(model()->getFaceCount()), double(before.faceCount()) - 0.4 * double(left.size()));
    // The coordinates are compared exactly, with no tolerance: vertices outside the selection must
    // not have moved at all.
    EXPECT_EQ(rightPoints(), right);
    keepPicture(QStringLiteral("edit-decimate-selection"));

    runEdit(UndoCommand::className());
    EXPECT_TRUE(Mavix::IO::SameFaceArrays(arrays(), before));
}

} // namespace
