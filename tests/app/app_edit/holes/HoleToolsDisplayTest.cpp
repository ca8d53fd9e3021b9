// The hole tools of the edit workspace on a real document under a display: a
// sphere with an opening, opened through the controller, filled through the
// panel and the ring's one-click commands, and brought back by Undo to the
// same arrays; pictures of the panel and the results in artifacts/app_edit.
#include "../../../platform/ygs/ToolTestSupport.h"
#include "../../../platform/ygs/holes/OpenSphere.h"
#include "../support/EditorDisplayFixture.h"

#include <Hwx/Objects/AutoPtr.h>
#include <Mavix/Core/Dispatch.h>
#include <Mavix/Graphics/IGraphicsSystem.h>
#include <Mavix/Graphics/QvmModel.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/Graphics/QvmSelectionManager.h>
#include <Mavix/Graphics/QvmSelectionSet.h>
#include <Mavix/Graphics/Viewport.h>
#include <Mavix/IO/FaceArrays.h>
#include <app_edit/history/UndoCommand.h>
#include <app_edit/holes/BridgeCommand.h>
#include <app_edit/holes/BridgeToolFlyout.h>
#include <app_edit/holes/FlatHoleFillCommand.h>
#include <app_edit/holes/HoleFillFlyout.h>
#include <app_edit/holes/HoleFillFlyoutCommand.h>
#include <app_edit/holes/SmoothBoundaryCommand.h>
#include <app_edit/holes/SmoothHoleFillCommand.h>
#include <app_edit/workspace/EditableMeshVC.h>
#include <app_service/service/documents/DocumentService.h>
#include <app_service/service/documents/KvlDocument.h>
#include <common_res/String.h>
#include <ui_base/command/CommandBase.h>
#include <ui_base/flyout/FlyoutBase.h>
#include <ui_base/toolbar/ActionPanel.h>
#include <ui_base/view/BaseView.h>
#include <ui_toolkit/actionpanel/ActionPanelVC.h>
#include <ui_toolkit/meshview/MeshView.h>
#include <ui_toolkit/tools/BrushSelection.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <ScreenshotSupport.h>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <vector>

using Mavix::IO::FaceArrays;

namespace {

// Runs the hole tools of the editor on generated spheres and compares the mesh before, after and
// after Undo. A mesh is built in memory, written as OBJ, converted and opened as a document, so
// the tests work on what the document holds and not on the generated data. Faces are then selected
// by the height of their corners, a command is run from its panel or directly, and waitForEdits
// comes before the result is read. The count of boundary edges tells whether a hole is open, and
// the face arrays tell whether anything changed. The two constants set the edges of an opening and
// the distance between the facing cups.
constexpr int kSegments = 48;
constexpr float kGap = 6.0f;

// The mesh as OBJ text.
QByteArray ObjOf(const HoleTest::Mesh& mesh)
{
    // Coordinates are written with the stream's default of six significant digits, so a height of
    // 7.0710678 arrives as 7.07107. Searches by height therefore need a tolerance.
    QByteArray text;
    QTextStream out(&text);
    for (const auto v : mesh.vertices())
        out << "v " << mesh.point(v)[0] << ' ' << mesh.point(v)[1] << ' ' << mesh.point(v)[2] << '\n';
    for (const auto f : mesh.faces()) {
        out << 'f';
        // OBJ counts vertices from 1 and the mesh from 0. The numbers fit because the vertices
        // were written in index order above.
        for (const auto v : mesh.fv_range(f))
            out << ' ' << v.idx() + 1;
        out << '\n';
    }
    // The stream buffers its output; without the flush the returned array could lack its end.
    out.flush();
    return text;
}

// A sphere of radius 10 open above 45 degrees north: one opening of
// kSegments edges at z = 10 cos 45.
std::shared_ptr<Mavix::IO::ModelData> OpenSphere()
{
    // The last two arguments place the opening: 12 of 16 steps from the south pole is 135 degrees,
    // which is 45 degrees north of the equator, at z = 7.07.
    return HoleTest::OpenSphere(kSegments, 16, 12);
}

// Two half spheres whose openings face each other across kGap.
std::shared_ptr<Mavix::IO::ModelData> FacingCups()
{
    auto data = std::make_shared<Mavix::IO::ModelData>();
    // Eight of 16 steps end at the equator, so this cup reaches from z = -10 to its opening at z =
    // 0.
    HoleTest::Append(
        *data, *HoleTest::OpenSphere(kSegments, 16, 8), [](OpenMesh::Vec3f p) { return p; }, false);
    // The second cup is mirrored in z and shifted: its opening lies at 6 - 0 = 6 and its pole at 6
    // + 10 = 16. Mirroring reverses the winding of the faces, and the last argument is true for
    // this copy alone.
    HoleTest::Append(
        *data, *HoleTest::OpenSphere(kSegments, 16, 8),
        [](OpenMesh::Vec3f p) { return OpenMesh::Vec3f(p[0], p[1], kGap - p[2]); }, true);
    return data;
}

// Adds to the editor fixture what the hole tests share: opening a generated mesh, choosing faces
// by height, and opening a command's panel. Heights replace vertex indices because indices need
// not survive the conversion.
class HoleToolsDisplayTest : public AppEditTest::EditorDisplayFixture {
protected:
    void openMesh(const Mavix::IO::ModelData& data)
    {
        const QString obj = QDir(folder.path()).filePath("mesh.obj");
        QFile file(obj);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(ObjOf(data.mesh));
        // The file has to be closed, and so fully written, before the conversion reads it.
        file.close();
        open(convert(obj));
    }

    // An open edge has one boundary halfedge, so this number is also the number of open edges.
    // Zero means the mesh is closed.
    size_t boundaryEdges() const { return YgsTest::BoundaryHalfedges(model()->snapshot()->mesh); }

    // The faces with a corner at one of the heights. The package may reorder
    // vertices: openings are found by height.
    std::vector<uint32_t> facesAt(std::vector<float> heights) const
    {
        // The snapshot is held in a local pointer so that its mesh stays alive during the search.
        const std::shared_ptr<Mavix::IO::ModelData> data = model()->snapshot();
        // One corner at a given height is enough, so the band of faces touching an opening is
        // found. The tolerance of 0.001 covers the rounding of the OBJ text and is far below the
        // distance between rings.
        return HoleTest::FacesWithCorner(data->mesh, [&](const OpenMesh::Vec3f& p) {
            return std::any_of(heights.begin(), heights.end(), [&](float z) { return std::abs(p[2] - z) < 1e-3f; });
        });
    }
    // Along the sphere's opening, or about its south pole, far from it.
    std::vector<uint32_t> faces(bool alongOpening) const
    {
        // acos(-1) is pi, so the first height is 10 * cos(45 degrees) = 7.07, the ring of the
        // opening. The second is the south pole.
        return facesAt({alongOpening ? 10.0f * float(std::cos(std::acos(-1.0) / 4.0)) : -10.0f});
    }

    void select(const std::vector<uint32_t>& chosen)
    {
        // The qualified name is needed: this method hides the one of the base class, and a plain
        // call would call itself. Settle then lets the editor react to the new selection before
        // the test goes on.
        EditorDisplayFixture::select(chosen);
        Settle();
    }

    // Opens the panel of the command as its button does.
    template<typename Command>
    Command* openPanel()
    {
        auto* opened = qobject_cast<Command*>(command(Command::className()));
        // EXPECT is used with a return of its own because ASSERT works only in functions that
        // return void. Callers check the result for null.
        EXPECT_NE(opened, nullptr);
        if (opened == nullptr)
            return nullptr;
        // The command may become enabled only after the document has opened, so it is awaited for
        // up to five seconds.
        EXPECT_TRUE(QTest::qWaitFor([&] { return opened->isEnabled(); }, 5000));
        opened->trigger();
        Settle();
        Kvl::UiBase::FlyoutBase* frame = opened->flyout();
        // If triggering the command has not shown its flyout, it is shown here, so that pictures
        // and visibility checks have something to work on.
        if (frame != nullptr && !frame->isVisible()) {
            frame->show();
            Settle();
        }
        return opened;
    }

    bool brushOnLeftButton(Kvl::AppEdit::EditSelectionFlyoutCommand& panel) const
    {
        // The null check comes first because a missing brush would otherwise equal an empty left
        // button. The cast gives both sides the same base type, so that the addresses can be
        // compared.
        return panel.brush() != nullptr
               && editor->getTool(Kvl::UiBase::EToolActivationButton_Left).get()
                      == static_cast<Kvl::UiBase::InteractiveTool*>(panel.brush());
    }
};

TEST_F(HoleToolsDisplayTest, ThePanelListsTheHoleFillsItSmoothAndUndoGivesBackTheSameArrays)
{
    openMesh(*OpenSphere());
    ASSERT_EQ(boundaryEdges(), size_t(kSegments));
    const FaceArrays before = arrays();
    // The tool on top of the left button before the panel opens; closing the panel has to bring
    // back this same object.
    const std::shared_ptr<Kvl::UiBase::InteractiveTool> leftBefore =
        editor->getTool(Kvl::UiBase::EToolActivationButton_Left);

    auto* fill = openPanel<Kvl::AppEdit::HoleFillFlyoutCommand>();
    ASSERT_NE(fill, nullptr);
    Kvl::AppEdit::HoleFillFlyout* panel = fill->panel();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(brushOnLeftButton(*fill));
    EXPECT_EQ(fill->brush()->GetBrushType(), Mavix::Graphics::eBrushBoundary);
    // With nothing selected there is no hole to fill. The button follows the selection with a
    // delay, hence the wait after select below.
    EXPECT_FALSE(panel->fillEnabled());

    select(faces(true));
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->fillEnabled(); }, 5000));
    // One opening is listed as one entry, labelled with its 48 edges.
    EXPECT_EQ(panel->holeTexts(), QStringList{QString(Kvl::Resource::String::MESH_FILL_HOLE_ITEM_TEXT).arg(kSegments)});
    keepPicture(QStringLiteral("holes-fill-panel"));
    Kvl::TestSupport::Keep(fill->flyout()->grab().toImage(), QStringLiteral("holes-fill-flyout"));

    // The button is found by its object name, so renaming it in the panel breaks this line.
    panel->findChild<QPushButton*>(QStringLiteral("smooth_button"))->click();
    waitForEdits();
    EXPECT_EQ(boundaryEdges(), 0u);
    EXPECT_GT(arrays().faceCount(), before.faceCount());
    EXPECT_TRUE(fill->flyout()->isVisible()); // open for the next fill
    keepPicture(QStringLiteral("holes-fill-smooth"));

    // A tool put on the left button above the panel's brush stays when the
    // panel closes: only the brush goes. The selection tool the panel's
    // context had switched off comes back on top.
    auto above = std::make_shared<Kvl::UiToolkit::BrushSelection>(editor->getView());
    // The new tool lies above the panel's brush. Closing takes the brush out from beneath it and
    // puts the earlier tool on top, so the order from the top is then leftBefore, above.
    editor->pushTool(Kvl::UiBase::EToolActivationButton_Left, above);
    emit fill->flyout()->CloseFlyout();
    Settle();
    EXPECT_EQ(fill->brush(), nullptr);
    EXPECT_EQ(editor->getTool(Kvl::UiBase::EToolActivationButton_Left), leftBefore);
    // Popping is the way to see what lies below. Both tools are taken off, and only the earlier
    // one is put back, so the button ends as it was before the panel opened.
    const std::shared_ptr<Kvl::UiBase::InteractiveTool> top = editor->popTool(Kvl::UiBase::EToolActivationButton_Left);
    EXPECT_EQ(editor->getTool(Kvl::UiBase::EToolActivationButton_Left), above);
    EXPECT_EQ(editor->popTool(Kvl::UiBase::EToolActivationButton_Left), above);
    editor->pushTool(Kvl::UiBase::EToolActivationButton_Left, top);
    EXPECT_FALSE(editor->getSelectionManager()->hasSelection());

    runEdit(Kvl::AppEdit::UndoCommand::className());
    EXPECT_TRUE(Mavix::IO::SameFaceArrays(arrays(), before));
}

// Both ring commands need a selection to be enabled. The first fill gets faces at the south pole,
// where no opening is near: it runs, reports its failure and changes nothing. The second gets the
// faces along the opening, closes it and leaves an empty message, so the earlier failure text must
// be gone by then.
TEST_F(HoleToolsDisplayTest, TheRingsFlatFillClosesTheHoleAndAFillFarFromAnyHoleShowsItsFailure)
{
    using namespace Kvl::AppEdit;
    openMesh(*OpenSphere());
    const FaceArrays before = arrays();
    EXPECT_FALSE(enabled(FlatHoleFillCommand::className()));
    EXPECT_FALSE(enabled(SmoothHoleFillCommand::className()));

    select(faces(false));
    runEdit(FlatHoleFillCommand::className());
    EXPECT_EQ(command(FlatHoleFillCommand::className())
                  ->getExecutionNotificationMessage(Kvl::UiBase::CommandBase::ExecutionEnd),
              QString(Kvl::Resource::String::MESH_FILL_OPERATION_FAIL_INDICATOR));
    EXPECT_TRUE(Mavix::IO::SameFaceArrays(arrays(), before));

    select(faces(true));
    runEdit(FlatHoleFillCommand::className());
    EXPECT_EQ(boundaryEdges(), 0u);
    EXPECT_TRUE(command(FlatHoleFillCommand::className())
                    ->getExecutionNotificationMessage(Kvl::UiBase::CommandBase::ExecutionEnd)
                    .isEmpty());
    keepPicture(QStringLiteral("holes-fill-flat"));

    runEdit(UndoCommand::className());
    EXPECT_TRUE(Mavix::IO::SameFaceArrays(arrays(), before));
}

TEST_F(HoleToolsDisplayTest, AFillWhosePanelClosesWhileItRunsEndsWithTheContextsAsBefore)
{
    // An opening of 1000 edges gives the fill enough work to be still running when the panel is
    // closed.
    openMesh(*HoleTest::OpenSphere(1000, 64, 56));
    // The depth of the context stack and the state of an unrelated command are noted before the
    // panel opens, to show afterwards that no context was left behind or removed twice.
    const int depth = editor->contextStackSize();
    const bool deleteEnabled = enabled(QStringLiteral("Kvl::AppEdit::DeleteCommand"));
    auto* fill = openPanel<Kvl::AppEdit::HoleFillFlyoutCommand>();
    ASSERT_NE(fill, nullptr);
    // 56 of 64 steps is 157.5 degrees, with a cosine of -0.924, so edge is -9.24. The sign is
    // turned in the selection below, as the opening lies in the north at z = 9.24.
    const float edge = 10.0f * float(std::cos(std::acos(-1.0) * 56 / 64));
    select(facesAt({-edge}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return fill->panel()->fillEnabled(); }, 5000));
    fill->onSmoothFill();
    // Nothing runs the event loop between the start of the fill and this signal. The fill must
    // still finish and close the hole although its panel is gone.
    emit fill->flyout()->CloseFlyout(); // before the worker is done
    waitForEdits();
    EXPECT_EQ(boundaryEdges(), 0u);
    EXPECT_EQ(editor->contextStackSize(), depth);
    EXPECT_EQ(enabled(QStringLiteral("Kvl::AppEdit::DeleteCommand")), deleteEnabled);
    EXPECT_TRUE(fill->isEnabled());
    EXPECT_EQ(fill->brush(), nullptr);
}

TEST_F(HoleToolsDisplayTest, TheBridgePanelJoinsTwoOpeningsIntoOneClosedPartAndUndoGivesBackTheSameArrays)
{
    openMesh(*FacingCups());
    // Two openings of 48 edges each, 96 in all.
    ASSERT_EQ(boundaryEdges(), size_t(2 * kSegments));
    const FaceArrays before = arrays();
    const std::shared_ptr<Kvl::UiBase::InteractiveTool> leftBefore =
        editor->getTool(Kvl::UiBase::EToolActivationButton_Left);
    auto* bridge = openPanel<Kvl::AppEdit::BridgeCommand>();
    ASSERT_NE(bridge, nullptr);
    ASSERT_TRUE(brushOnLeftButton(*bridge));
    EXPECT_FALSE(bridge->panel()->fillEnabled());
    // A bridge needs both openings, so the faces at z = 0 and at z = 6 are selected together.
    select(facesAt({0.0f, kGap}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return bridge->panel()->fillEnabled(); }, 5000));
    keepPicture(QStringLiteral("holes-bridge-panel"));
    Kvl::TestSupport::Keep(bridge->flyout()->grab().toImage(), QStringLiteral("holes-bridge-flyout"));

    bridge->panel()->findChild<QPushButton*>(QStringLiteral("smooth_button"))->click();
    waitForEdits();
    EXPECT_EQ(boundaryEdges(), 0u);
    // No open edge alone would also fit two cups filled separately; a single part shows that they
    // were joined.
    EXPECT_EQ(HoleTest::Parts(model()->snapshot()->mesh), 1u);
    EXPECT_TRUE(bridge->getExecutionNotificationMessage(Kvl::UiBase::CommandBase::ExecutionEnd).isEmpty());
    keepPicture(QStringLiteral("holes-bridge-smooth"));

    // Nothing left to bridge: the failure is shown and the mesh stays.
    const FaceArrays bridged = arrays();
    // The faces at the former lower opening are chosen again, but they now lie inside a closed
    // surface.
    select(facesAt({0.0f}));
    bridge->onFlatFill();
    waitForEdits();
    EXPECT_EQ(bridge->getExecutionNotificationMessage(Kvl::UiBase::CommandBase::ExecutionEnd),
              QString(Kvl::Resource::String::MESH_BRIDGE_OPERATION_FAIL_INDICATOR));
    EXPECT_TRUE(Mavix::IO::SameFaceArrays(arrays(), bridged));

    emit bridge->flyout()->CloseFlyout();
    Settle();
    EXPECT_EQ(editor->getTool(Kvl::UiBase::EToolActivationButton_Left), leftBefore);
    // One Undo has to reach the two open cups, so the failed bridge must not have left a step of
    // its own.
    runEdit(Kvl::AppEdit::UndoCommand::className());
    EXPECT_TRUE(Mavix::IO::SameFaceArrays(arrays(), before));
}

TEST_F(HoleToolsDisplayTest, SmoothBoundaryAppliesToTheSelectionItFindsAndIsUndone)
{
    openMesh(*OpenSphere());
    const FaceArrays before = arrays();
    // Here the selection is made before the panel opens, unlike in the fill tests, because the
    // panel must take over what it finds.
    select(faces(true));
    auto* smooth = openPanel<Kvl::AppEdit::SmoothBoundaryCommand>();
    ASSERT_NE(smooth, nullptr);
    ASSERT_TRUE(brushOnLeftButton(*smooth));
    EXPECT_TRUE(editor->getSelectionManager()->hasSelection()); // kept: Apply may use it at once
    keepPicture(QStringLiteral("holes-smoothboundary-panel"));
    Kvl::TestSupport::Keep(smooth->flyout()->grab().toImage(), QStringLiteral("holes-smoothboundary-flyout"));

    // The signal stands for the Apply button of the flyout.
    emit smooth->flyout()->ApplyChanges();
    waitForEdits();
    EXPECT_TRUE(smooth->getExecutionNotificationMessage(Kvl::UiBase::CommandBase::ExecutionEnd).isEmpty());
    // Smoothing moves the boundary but does not close it: the arrays differ while the opening
    // still has its 48 edges.
    EXPECT_FALSE(Mavix::IO::SameFaceArrays(arrays(), before));
    EXPECT_EQ(boundaryEdges(), size_t(kSegments));
    keepPicture(QStringLiteral("holes-smoothboundary-result"));

    // Faces at the pole touch no boundary, so applying again must report a failure. The panel
    // stays open between the two runs.
    select(faces(false));
    emit smooth->flyout()->ApplyChanges();
    waitForEdits();
    EXPECT_EQ(smooth->getExecutionNotificationMessage(Kvl::UiBase::CommandBase::ExecutionEnd),
              QString(Kvl::Resource::String::MESH_SMOOTH_BOUNDARY_OPERATION_FAIL_INDICATOR));

    emit smooth->flyout()->CloseFlyout();
    Settle();
    // Closing the panel drops the selection, although opening it had kept the one it found.
    EXPECT_FALSE(editor->getSelectionManager()->hasSelection());
    // A single Undo takes back the first smoothing, so the failed second one must not count as a
    // step.
    runEdit(Kvl::AppEdit::UndoCommand::className());
    EXPECT_TRUE(Mavix::IO::SameFaceArrays(arrays(), before));
}

} // namespace
