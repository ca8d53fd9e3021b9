// The shape commands of the edit workspace on real documents under a
// display: slice of the bunny through its panel, extrude of a grid's
// boundary by a typed distance and strokes of the surface tools, each brought back by
// Undo to the same arrays, with pictures of the panels and results in
// artifacts/app_edit of the build folder.
#include "../../../platform/ygs/ToolTestSupport.h"
#include "../../../ui/ui_toolkit/meshview/support/GridPackage.h"
#include "../support/EditorDisplayFixture.h"

#include <Hwx/Graphics/ARenderNode.h>
#include <Hwx/Objects/AutoPtr.h>
#include <Mavix/Core/Dispatch.h>
#include <Mavix/Graphics/IBrushOperationTool.h>
#include <Mavix/Graphics/IGraphicsSystem.h>
#include <Mavix/Graphics/IPointSelectionTool.h>
#include <Mavix/Graphics/IToolsController.h>
#include <Mavix/Graphics/QvmCircleNode.h>
#include <Mavix/Graphics/QvmModel.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/Graphics/QvmSelectionManager.h>
#include <Mavix/Graphics/QvmSelectionSet.h>
#include <Mavix/Graphics/UndoManager.h>
#include <Mavix/Graphics/Viewport.h>
#include <Mavix/IO/FaceArrays.h>
#include <Mavix/IO/Formats.h>
#include <app_edit/history/RedoCommand.h>
#include <app_edit/history/UndoCommand.h>
#include <app_edit/selection/DeleteCommand.h>
#include <app_edit/shape/BrushOpsFlyout.h>
#include <app_edit/shape/ExtrudeCommand.h>
#include <app_edit/shape/ExtrudeFlyout.h>
#include <app_edit/shape/SculptCommand.h>
#include <app_edit/shape/SliceCommand.h>
#include <app_edit/shape/SliceFlyout.h>
#include <app_edit/workspace/EditableMeshVC.h>
#include <app_service/service/documents/DocumentService.h>
#include <app_service/service/documents/KvlDocument.h>
#include <common_res/String.h>
#include <common_res/Styles.h>
#include <common_util/Conversion.h>
#include <ui_base/command/CommandBase.h>
#include <ui_base/flyout/FlyoutBase.h>
#include <ui_base/tool/InteractiveTool.h>
#include <ui_base/toolbar/ActionPanel.h>
#include <ui_base/toolbar/ToolBar.h>
#include <ui_base/view/BaseView.h>
#include <ui_toolkit/actionpanel/ActionPanelVC.h>
#include <ui_toolkit/meshview/MeshView.h>
#include <ui_widgets/widgets/DirectionalTranslateRotateWidget.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include <ScreenshotSupport.h>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

using Mavix::IO::FaceArrays;

namespace {

using YgsTest::BoundaryHalfedges;

class ShapeCommandsDisplayTest : public AppEditTest::EditorDisplayFixture {
protected:
    void TearDown() override
    {
        QLocale::setDefault(QLocale::c());
        EditorDisplayFixture::TearDown();
    }

    // Opens a command's panel and waits until it shows.
    void openPanel(Kvl::UiBase::CommandBase* panelCommand)
    {
        ASSERT_NE(panelCommand, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return panelCommand->isEnabled(); }, 5000));
        panelCommand->trigger();
        auto* flyoutCommand = dynamic_cast<Kvl::UiBase::FlyoutCommand*>(panelCommand);
        ASSERT_NE(flyoutCommand, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return flyoutCommand->isActive(); }, 5000));
        Settle();
    }

    // Only the workspace: the panels are what these pictures are for.
    void keepPicture(const QString& name)
    {
        QTest::qWait(300);
        const QImage frame = editor->getView()->getViewport()->grabFrame();
        if (frame.isNull())
            return;
        Kvl::TestSupport::Keep(workspace(frame), name);
    }
};

// Through the panel: the plane at the model's centre, turned by Flip, cuts
// the bunny; "Fill" gives a closed mesh on the side away from the normal.
TEST_F(ShapeCommandsDisplayTest, SliceOfTheBunnyClosesTheCutClosesThePanelAndIsUndone)
{
    using namespace Kvl::AppEdit;
    open(bunnyPackage());
    const FaceArrays before = arrays();
    auto* slice = dynamic_cast<SliceCommand*>(command(SliceCommand::className()));
    openPanel(slice);
    ASSERT_NE(slice->planeDisc(), nullptr);
    ASSERT_NE(slice->previewTool(), nullptr);
    EXPECT_TRUE(slice->fillChosen());
    const Mavix::Graphics::SlicePlane first = slice->getSlicePlane();
    slice->flipAction()->trigger();
    const Mavix::Graphics::SlicePlane flipped = slice->getSlicePlane();
    EXPECT_FLOAT_EQ(flipped.normal.dot(first.normal), -1.0f);
    EXPECT_FLOAT_EQ(slice->previewTool()->slicePlane().normal.dot(first.normal), -1.0f);
    Kvl::TestSupport::Keep(slice->panel()->grab().toImage(), QStringLiteral("slice-panel"));
    keepPicture(QStringLiteral("slice-plane"));

    ASSERT_TRUE(slice->onExecute(false));
    // Turning the plane while the worker cuts changes nothing of the cut:
    // it has the plane of the moment it started.
    slice->OnGimbalAxisRotate(0.5f,
                              Hwx::Objects::XLine<float>(Hwx::vec3<float>{first.point.x, first.point.y, first.point.z},
                                                         Hwx::vec3<float>{1.0f, 0.0f, 0.0f}));
    waitForEdits();
    EXPECT_FALSE(slice->isActive());
    EXPECT_EQ(slice->getExecutionNotificationMessage(Kvl::UiBase::CommandBase::ExecutionEnd),
              QString(Kvl::Resource::String::MESH_SLICE_OPERATION_FINISH_INDICATOR));
    const std::shared_ptr<Mavix::IO::ModelData> cut = model()->snapshot();
    EXPECT_LT(cut->mesh.n_faces(), before.faceCount());
    EXPECT_EQ(BoundaryHalfedges(cut->mesh), 0u);
    for (auto v : cut->mesh.vertices()) {
        const auto p = cut->mesh.point(v);
        const Mavix::Objects::Vector3<float> point(p[0], p[1], p[2]);
        EXPECT_LE(flipped.normal.dot(point) - flipped.distance, 1e-3f);
    }
    keepPicture(QStringLiteral("slice-result"));
    undo();
    EXPECT_TRUE(Mavix::IO::SameFaceArrays(arrays(), before));
}

// Pixels of the view's frame tinted the preview's red: what a cut would take.
int RedPixels(const QImage& frame)
{
    int count = 0;
    const QImage rgb = frame.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            count += qRed(line[x]) > qGreen(line[x]) + 60 && qRed(line[x]) > qBlue(line[x]) + 60 ? 1 : 0;
    }
    return count;
}

// Pixels of the preview's yellow line of the cut.
int YellowPixels(const QImage& frame)
{
    int count = 0;
    const QImage rgb = frame.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            count += qRed(line[x]) > 200 && qGreen(line[x]) > 150 && qBlue(line[x]) < 100 ? 1 : 0;
    }
    return count;
}

// The triangles the preview tints, found among the scene's display aids by
// their colour; 0 without a preview.
size_t TintedCorners(Mavix::Graphics::QvmScene& scene)
{
    for (const auto& item : scene.items(Mavix::Graphics::eSceneItemDisplayAid)) {
        const auto geometry = item->geometry();
        if (geometry && geometry->primitive == Hwx::Graphics::ARenderNode::Geometry::Triangles && item->color().x > 0.8f
            && item->color().y < 0.3f)
            return geometry->positions.size();
    }
    return 0;
}

// Part of the bunny selected when the panel opens is the panel's scope
// ("Selection"): opening clears the selection from the view, the preview
// tints only what of that part lies beyond the plane, and the cut takes only
// that; "Whole model" would take everything beyond the plane.
TEST_F(ShapeCommandsDisplayTest, ThePreviewShowsWhatGoesAndASliceOfTheSelectionItOpenedWithCutsOnlyIt)
{
    using namespace Kvl::AppEdit;
    open(bunnyPackage());
    const FaceArrays before = arrays();
    const float middle = float(model()->getBoundingBox().center().x);
    const std::vector<uint32_t> left = YgsTest::FacesLeftOf(*model()->snapshot(), middle);
    ASSERT_FALSE(left.empty());
    select(left);
    auto* slice = dynamic_cast<SliceCommand*>(command(SliceCommand::className()));
    openPanel(slice);
    EXPECT_FALSE(editor->getSelectionManager()->hasSelection());
    ASSERT_NE(slice->scope(), nullptr);
    EXPECT_EQ(slice->scope()->getFaceCount(), left.size());
    auto* selectionButton = slice->panel()->findChild<QRadioButton*>(QStringLiteral("selection_button"));
    auto* wholeButton = slice->panel()->findChild<QRadioButton*>(QStringLiteral("whole_model_button"));
    ASSERT_NE(selectionButton, nullptr);
    ASSERT_NE(wholeButton, nullptr);
    EXPECT_EQ(selectionButton->text(), QString(Kvl::Resource::String::MESH_SLICE_SCOPE_SELECTION_TEXT));
    EXPECT_TRUE(selectionButton->isEnabled());
    EXPECT_TRUE(selectionButton->isChecked());
    EXPECT_FALSE(wholeButton->isChecked());
    Mavix::Graphics::QvmScene& scene = *editor->getScene3D();
    ASSERT_TRUE(QTest::qWaitFor([&] { return TintedCorners(scene) > 0; }, 5000));
    // Turned towards the camera, so that the line of the cut is seen round the bunny.
    const Mavix::Graphics::SlicePlane level = slice->getSlicePlane();
    EXPECT_NEAR(level.point.x, middle, 1e-3f * std::abs(middle) + 1e-3f);
    slice->OnGimbalAxisRotate(0.35f,
                              Hwx::Objects::XLine<float>(Hwx::vec3<float>{level.point.x, level.point.y, level.point.z},
                                                         Hwx::vec3<float>{1.0f, 0.0f, 0.0f}));
    const size_t part = TintedCorners(scene);
    ASSERT_GT(part, 0u);
    keepPicture(QStringLiteral("slice-preview-selection"));
    const int partRed = RedPixels(editor->getView()->getViewport()->grabFrame());

    wholeButton->click();
    EXPECT_EQ(slice->scope(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return TintedCorners(scene) > part; }, 5000));
    const size_t whole = TintedCorners(scene);
    QTest::qWait(300);
    const QImage shown = editor->getView()->getViewport()->grabFrame();
    ASSERT_FALSE(shown.isNull());
    EXPECT_GT(RedPixels(shown), 500);
    EXPECT_GT(RedPixels(shown), partRed);
    EXPECT_GT(YellowPixels(shown), 50);
    keepPicture(QStringLiteral("slice-preview"));

    // The mesh changed under the open panel (all of it far below the plane,
    // the same faces): the preview follows it, and back, and the scope stays.
    const std::shared_ptr<Mavix::IO::ModelData> original = model()->snapshot();
    auto lowered = std::make_shared<Mavix::IO::ModelData>(*original);
    for (auto v : lowered->mesh.vertices())
        lowered->mesh.set_point(v, lowered->mesh.point(v) - Mavix::IO::QvmTriMesh::Point(0.0f, 1e4f, 0.0f));
    model()->replaceData(lowered);
    EXPECT_TRUE(QTest::qWaitFor([&] { return TintedCorners(scene) == 0; }, 5000));
    model()->replaceData(original);
    EXPECT_TRUE(QTest::qWaitFor([&] { return TintedCorners(scene) == whole; }, 5000));

    selectionButton->click();
    ASSERT_NE(slice->scope(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return TintedCorners(scene) == part; }, 5000));
    const Mavix::Graphics::SlicePlane plane = slice->getSlicePlane();
    ASSERT_TRUE(slice->onExecute(false));
    waitForEdits();
    EXPECT_FALSE(slice->isActive());
    EXPECT_EQ(TintedCorners(scene), 0u);
    EXPECT_FALSE(editor->getSelectionManager()->hasSelection());
    const std::shared_ptr<Mavix::IO::ModelData> cut = model()->snapshot();
    EXPECT_LT(cut->mesh.n_faces(), before.faceCount());
    size_t beyondOnTheRight = 0, beyondOnTheLeft = 0;
    for (auto v : cut->mesh.vertices()) {
        const auto p = cut->mesh.point(v);
        if (plane.normal.dot(Mavix::Objects::Vector3<float>(p[0], p[1], p[2])) - plane.distance > 1e-2f)
            ++(p[0] < plane.point.x ? beyondOnTheLeft : beyondOnTheRight);
    }
    EXPECT_GT(beyondOnTheRight, 100u);
    EXPECT_LT(beyondOnTheLeft, beyondOnTheRight / 10);
    keepPicture(QStringLiteral("slice-selection-result"));
    undo();
    EXPECT_TRUE(Mavix::IO::SameFaceArrays(arrays(), before));

    // Opened again without a selection, only "Whole model" is offered; the
    // scope of the last opening is gone.
    openPanel(slice);
    EXPECT_EQ(slice->scope(), nullptr);
    EXPECT_FALSE(selectionButton->isEnabled());
    EXPECT_TRUE(wholeButton->isChecked());
}

// A selection the panel keeps stays its scope through Reset; a change of the
// mesh's faces under the open panel drops it, its indices no longer fitting.
TEST_F(ShapeCommandsDisplayTest, TheSliceScopeOutlivesAResetButNotAChangeOfTheFaces)
{
    using namespace Kvl::AppEdit;
    open(bunnyPackage());
    const std::shared_ptr<Mavix::IO::ModelData> original = model()->snapshot();
    select(YgsTest::FacesLeftOf(*original, float(model()->getBoundingBox().center().x)));
    auto* slice = dynamic_cast<SliceCommand*>(command(SliceCommand::className()));
    openPanel(slice);
    ASSERT_NE(slice->scope(), nullptr);
    slice->onReset();
    EXPECT_NE(slice->scope(), nullptr);
    FaceArrays lastFaceGone = Mavix::IO::FaceArraysOf(*original);
    lastFaceGone.corners.resize(lastFaceGone.corners.size() - 3);
    if (!lastFaceGone.uvs.empty())
        lastFaceGone.uvs.resize(lastFaceGone.corners.size());
    if (!lastFaceGone.textures.empty())
        lastFaceGone.textures.pop_back();
    auto fewer = std::make_shared<Mavix::IO::ModelData>(*original);
    ASSERT_TRUE(Mavix::IO::BuildFromFaceArrays(lastFaceGone, *fewer));
    model()->replaceData(fewer);
    EXPECT_TRUE(QTest::qWaitFor([&] { return slice->scope() == nullptr; }, 5000));
    auto* selectionButton = slice->panel()->findChild<QRadioButton*>(QStringLiteral("selection_button"));
    ASSERT_NE(selectionButton, nullptr);
    EXPECT_FALSE(selectionButton->isEnabled());
}

// A plane moved off the model cuts nothing: the failure is shown, the panel
// stays open with the plane, and the mesh and its history stay.
TEST_F(ShapeCommandsDisplayTest, ASliceThatMissesTheModelSaysSoAndKeepsThePanel)
{
    using namespace Kvl::AppEdit;
    open(bunnyPackage());
    const FaceArrays before = arrays();
    auto* slice = dynamic_cast<SliceCommand*>(command(SliceCommand::className()));
    openPanel(slice);
    const Mavix::Graphics::SlicePlane plane = slice->getSlicePlane();
    const float away = 1e4f;
    slice->OnWidgetTranslate(
        Hwx::float3(Hwx::vec3<float>{plane.normal.x * away, plane.normal.y * away, plane.normal.z * away}));
    EXPECT_TRUE(slice->onExecute(false));
    waitForEdits();
    EXPECT_TRUE(slice->isActive());
    EXPECT_EQ(slice->getExecutionNotificationMessage(Kvl::UiBase::CommandBase::ExecutionEnd),
              QString(Kvl::Resource::String::MESH_SLICE_OPERATION_FAIL_INDICATOR));
    EXPECT_TRUE(slice->previewTool()->showsPreview());
    EXPECT_TRUE(Mavix::IO::SameFaceArrays(arrays(), before));
}

// The workspace made while the default locale writes a decimal comma.
class ShapeCommandsCommaLocaleTest : public ShapeCommandsDisplayTest {
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        ShapeCommandsDisplayTest::SetUp();
    }
};

// "5,5" typed in the panel is 5.5 both for the plane and for the run.
TEST_F(ShapeCommandsCommaLocaleTest, ExtrudeOfTheGridBoundaryByATypedDistanceIsUndone)
{
    using namespace Kvl::AppEdit;
    open(MeshViewTest::GridPackage(folder.path(), QStringLiteral("grid"), 20));
    const FaceArrays before = arrays();
    auto* extrude = dynamic_cast<ExtrudeCommand*>(command(ExtrudeCommand::className()));
    openPanel(extrude);
    ASSERT_NE(extrude->manipulator(), nullptr);
    EXPECT_TRUE(extrude->panel()->distanceText().isEmpty());
    std::vector<uint32_t> all(before.faceCount());
    for (size_t f = 0; f < all.size(); ++f)
        all[f] = uint32_t(f);
    editor->getSelectionManager()->setSelection(Hwx::Objects::AutoPtr<Mavix::Graphics::QvmSelectionSet>(
        new Mavix::Graphics::QvmSelectionSet({{model(), all}})));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !extrude->panel()->distanceText().isEmpty(); }, 5000));
    EXPECT_TRUE(extrude->planeDisc()->isVisible());
    extrude->panel()->findChild<QRadioButton*>(QStringLiteral("offset_button"))->setChecked(true);
    auto* field = extrude->panel()->findChild<QLineEdit*>(QStringLiteral("offsetValue"));
    const double nearest = extrude->distanceToPlane();
    const Hwx::vec3<float> from = extrude->manipulator()->getPosition();
    field->setText(QStringLiteral("5,5"));
    extrude->panel()->offsetValue_editingFinished();
    // The plane moved so that the point that was nearest lies 5.5 from it.
    const Hwx::vec3<float> to = extrude->manipulator()->getPosition();
    const Hwx::vec3<float> n = extrude->manipulator()->getDirection();
    EXPECT_NEAR(n.x * (to.x - from.x) + n.y * (to.y - from.y) + n.z * (to.z - from.z), nearest - 5.5, 1e-4);
    EXPECT_FLOAT_EQ(extrude->offsetDistance(), 5.5f);
    Kvl::TestSupport::Keep(extrude->panel()->grab().toImage(), QStringLiteral("extrude-panel"));
    keepPicture(QStringLiteral("extrude-plane"));

    ASSERT_TRUE(extrude->onExecute(false));
    waitForEdits();
    EXPECT_FALSE(extrude->isActive());
    EXPECT_EQ(extrude->getExecutionNotificationMessage(Kvl::UiBase::CommandBase::ExecutionEnd),
              QString(Kvl::Resource::String::MESH_EXTRUDE_OPERATION_FINISH_INDICATOR));
    const std::shared_ptr<Mavix::IO::ModelData> extruded = model()->snapshot();
    ASSERT_EQ(extruded->mesh.n_vertices(), before.vertexCount() + 80);
    // The grid faces +z: every copy stands 5.5 above a boundary vertex.
    for (size_t v = before.vertexCount(); v < extruded->mesh.n_vertices(); ++v) {
        const auto p = extruded->mesh.point(Mavix::IO::QvmTriMesh::VertexHandle(int(v)));
        bool above = false;
        for (size_t w = 0; w < before.vertexCount(); ++w) {
            const auto& q = before.positions[w];
            above = above || (q[0] == p[0] && q[1] == p[1] && std::abs(q[2] + 5.5f - p[2]) < 1e-4f);
        }
        EXPECT_TRUE(above);
    }
    EXPECT_EQ(BoundaryHalfedges(extruded->mesh), 0u); // filled
    keepPicture(QStringLiteral("extrude-result"));
    undo();
    EXPECT_TRUE(Mavix::IO::SameFaceArrays(arrays(), before));
}

// The textured quads extruded through the panel: the walls show the quads'
// checker mirrored up from their rim, the lid the colour of one rim corner,
// and the model stays textured.
TEST_F(ShapeCommandsDisplayTest, ExtrudeOfATexturedModelKeepsItTextured)
{
    using namespace Kvl::AppEdit;
    for (const char* name : {"textured_quad.obj", "textured_quad.mtl", "checker.png"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(KVL_TEST_DATA_DIR "/meshes/") + name,
                                QDir(folder.path()).filePath(QString::fromUtf8(name))));
    open(convert(QDir(folder.path()).filePath(QStringLiteral("textured_quad.obj"))));
    ASSERT_TRUE(editor->getScene3D()->getMainModel()->hasTexture());
    const FaceArrays before = arrays();
    ASSERT_FALSE(before.uvs.empty());
    auto* extrude = dynamic_cast<ExtrudeCommand*>(command(ExtrudeCommand::className()));
    openPanel(extrude);
    std::vector<uint32_t> all(before.faceCount());
    for (size_t f = 0; f < all.size(); ++f)
        all[f] = uint32_t(f);
    select(all);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !extrude->panel()->distanceText().isEmpty(); }, 5000));
    extrude->panel()->findChild<QRadioButton*>(QStringLiteral("offset_button"))->setChecked(true);
    auto* field = extrude->panel()->findChild<QLineEdit*>(QStringLiteral("offsetValue"));
    field->setText(QLocale().toString(-0.6, 'f', 1));
    extrude->panel()->offsetValue_editingFinished();
    ASSERT_TRUE(extrude->onExecute(false));
    waitForEdits();
    EXPECT_FALSE(extrude->isActive());
    const FaceArrays after = arrays();
    ASSERT_GT(after.faceCount(), before.faceCount());
    ASSERT_EQ(after.textures.size(), after.faceCount());
    ASSERT_EQ(after.uvs.size(), 3 * after.faceCount());
    EXPECT_TRUE(editor->getScene3D()->getMainModel()->hasTexture());
    size_t textured = 0;
    for (size_t f = before.faceCount(); f < after.faceCount(); ++f)
        textured += after.textures[f] >= 0 ? 1 : 0;
    // All but the walls and lid beside the untextured triangle.
    EXPECT_GT(textured, (after.faceCount() - before.faceCount()) / 2);
    EXPECT_EQ(BoundaryHalfedges(model()->snapshot()->mesh), 0u);
    keepPicture(QStringLiteral("extrude-textured-result"));
    undo();
    EXPECT_TRUE(Mavix::IO::SameFaceArrays(arrays(), before));
}

// Without a selected point there is no distance and nothing to run.
TEST_F(ShapeCommandsDisplayTest, ExtrudeWithoutASelectionShowsNoDistanceAndAsksForOne)
{
    using namespace Kvl::AppEdit;
    open(MeshViewTest::GridPackage(folder.path(), QStringLiteral("grid"), 10));
    const FaceArrays before = arrays();
    auto* extrude = dynamic_cast<ExtrudeCommand*>(command(ExtrudeCommand::className()));
    openPanel(extrude);
    EXPECT_EQ(extrude->distanceToPlane(), 0.0);
    EXPECT_FALSE(extrude->hasSelectedPoints());
    auto* field = extrude->panel()->findChild<QLineEdit*>(QStringLiteral("offsetValue"));
    EXPECT_FALSE(field->isEnabled());
    EXPECT_FALSE(extrude->onExecute(false));
    Settle();
    EXPECT_TRUE(extrude->isActive());
    EXPECT_TRUE(Mavix::IO::SameFaceArrays(arrays(), before));
}

// A stroke across the middle of the view, where the bunny stands.
void Stroke(Kvl::AppEdit::SculptCommand& sculpt, QWidget& view)
{
    const QPoint centre(view.width() / 2, view.height() / 2);
    QMouseEvent press(QEvent::MouseButtonPress, centre, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    EXPECT_TRUE(sculpt.mousePress(&press));
    for (int step = 1; step <= 5; ++step) {
        QMouseEvent move(QEvent::MouseMove, centre + QPoint(3 * step, 0), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        EXPECT_TRUE(sculpt.mouseMove(&move));
    }
    QMouseEvent release(QEvent::MouseButtonRelease, centre + QPoint(15, 0), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    EXPECT_TRUE(sculpt.mouseRelease(&release));
}

// Closing the panel with pending strokes asks: "No" puts the bunny back
// untouched, "Yes" keeps the strokes as one step that Undo takes back.
TEST_F(ShapeCommandsDisplayTest, ClosingTheSurfaceToolsWithPendingStrokesAsksWhetherToKeepThem)
{
    using namespace Kvl::AppEdit;
    open(bunnyPackage());
    const FaceArrays before = arrays();
    auto* sculpt = dynamic_cast<SculptCommand*>(command(SculptCommand::className()));
    int asked = 0;
    bool keep = false;
    sculpt->setKeepStrokesQuestion([&] {
        ++asked;
        return keep;
    });
    for (bool answer : {false, true}) {
        keep = answer;
        openPanel(sculpt);
        ASSERT_NE(sculpt->tool(), nullptr);
        auto* commit = sculpt->panel()->findChild<QPushButton*>(QStringLiteral("apply_button"));
        EXPECT_FALSE(commit->isEnabled());
        Stroke(*sculpt, *editor->getView());
        ASSERT_TRUE(sculpt->tool()->hasPendingStrokes());
        EXPECT_TRUE(commit->isEnabled());
        EXPECT_FALSE(Mavix::IO::SameFaceArrays(arrays(), before));
        if (!answer) {
            Kvl::TestSupport::Keep(sculpt->panel()->grab().toImage(), QStringLiteral("sculpt-panel"));
            keepPicture(QStringLiteral("sculpt-stroke"));
        }
        sculpt->flyout()->CloseMe();
        Settle();
        ASSERT_FALSE(sculpt->isActive());
        EXPECT_EQ(asked, answer ? 2 : 1);
        EXPECT_EQ(Mavix::IO::SameFaceArrays(arrays(), before), !answer);
    }
    // Only the moved vertices differ, and Undo brings them back.
    const FaceArrays after = arrays();
    EXPECT_EQ(after.corners, before.corners);
    undo();
    EXPECT_TRUE(Mavix::IO::SameFaceArrays(arrays(), before));
}

// Undo with strokes pending takes them back as one step; Redo brings them
// again. Undo goes on past them to the opened mesh, and the next stroke
// starts from what is shown then: nothing undone comes back.
TEST_F(ShapeCommandsDisplayTest, UndoWithPendingStrokesTakesThemBackAsOneStepAndNothingUndoneComesBack)
{
    using namespace Kvl::AppEdit;
    open(bunnyPackage());
    const FaceArrays opened = arrays();
    std::vector<uint32_t> faces;
    for (uint32_t f = 0; f < 200; ++f)
        faces.push_back(f);
    select(faces);
    runEdit(DeleteCommand::className());
    const FaceArrays deleted = arrays();
    ASSERT_EQ(deleted.faceCount(), opened.faceCount() - faces.size());

    auto* sculpt = dynamic_cast<SculptCommand*>(command(SculptCommand::className()));
    sculpt->setKeepStrokesQuestion([] { return false; });
    openPanel(sculpt);
    ASSERT_NE(sculpt->tool(), nullptr);
    auto* commit = sculpt->panel()->findChild<QPushButton*>(QStringLiteral("apply_button"));
    Stroke(*sculpt, *editor->getView());
    ASSERT_TRUE(sculpt->tool()->hasPendingStrokes());
    const FaceArrays stroked = arrays();
    ASSERT_FALSE(Mavix::IO::SameFaceArrays(stroked, deleted));

    undo();
    EXPECT_FALSE(sculpt->tool()->hasPendingStrokes());
    EXPECT_TRUE(Mavix::IO::SameFaceArrays(arrays(), deleted));
    EXPECT_FALSE(commit->isEnabled());
    Kvl::UiBase::CommandBase* redo = command(RedoCommand::className());
    ASSERT_TRUE(QTest::qWaitFor([&] { return redo->isEnabled(); }, 5000));
    redo->trigger();
    Settle();
    EXPECT_TRUE(Mavix::IO::SameFaceArrays(arrays(), stroked));
    undo();
    undo();
    EXPECT_TRUE(Mavix::IO::SameFaceArrays(arrays(), opened));

    // The next touch of the brush works on the opened mesh, not on the
    // geometry the undone strokes started from.
    Stroke(*sculpt, *editor->getView());
    ASSERT_TRUE(sculpt->tool()->hasPendingStrokes());
    EXPECT_EQ(arrays().corners, opened.corners);
    // Redo waits while strokes are pending: it would end what Discard keeps.
    EXPECT_FALSE(redo->isEnabled());
    EXPECT_TRUE(command(UndoCommand::className())->isEnabled());
    EXPECT_FALSE(Mavix::IO::SameFaceArrays(arrays(), opened));
    undo();
    EXPECT_TRUE(Mavix::IO::SameFaceArrays(arrays(), opened));
    ASSERT_TRUE(QTest::qWaitFor([&] { return redo->isEnabled(); }, 5000));
    redo->trigger();
    Settle();
    EXPECT_EQ(arrays().corners, opened.corners);
    undo();
    EXPECT_TRUE(Mavix::IO::SameFaceArrays(arrays(), opened));
    sculpt->flyout()->CloseMe();
    Settle();
    EXPECT_TRUE(Mavix::IO::SameFaceArrays(arrays(), opened));
}

// A step that no longer fits the mesh (here another program's geometry put
// in its place) is not taken: the mesh stays, the step stays, and the user
// reads why nothing happened instead of a silent log line.
TEST_F(ShapeCommandsDisplayTest, AnUndoThatCannotBeAppliedSaysSoAndKeepsTheStep)
{
    using namespace Kvl::AppEdit;
    open(bunnyPackage());
    std::vector<uint32_t> faces;
    for (uint32_t f = 0; f < 100; ++f)
        faces.push_back(f);
    select(faces);
    runEdit(DeleteCommand::className());
    auto foreign = std::make_shared<Mavix::IO::ModelData>();
    std::string error;
    ASSERT_TRUE(Mavix::IO::Formats::readMesh(QStringLiteral(KVL_TEST_DATA_DIR "/meshes/cube.ply").toStdWString(),
                                             *foreign, {}, error));
    model()->replaceData(foreign);
    const FaceArrays shown = arrays();
    auto* undoCommand = dynamic_cast<UndoCommand*>(command(UndoCommand::className()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return undoCommand->isEnabled(); }, 5000));
    EXPECT_FALSE(undoCommand->onExecuteAsync(false));
    EXPECT_TRUE(Mavix::IO::SameFaceArrays(arrays(), shown));
    EXPECT_EQ(editor->getScene3D()->undoManager()->undoCount(), 1u);
    const QString text = QString(Kvl::Resource::String::UNDO_FAILED_TEXT);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            for (QWidget* widget : QApplication::allWidgets())
                if (auto* label = qobject_cast<QLabel*>(widget); label != nullptr && label->text().contains(text))
                    return label->isVisible();
            return false;
        },
        5000));
}

// The brush's footprint on the surface, a loop in the tangent plane.
Hwx::Objects::AutoPtr<Hwx::Graphics::ARenderNode> Footprint(Mavix::Graphics::QvmScene& scene)
{
    for (const auto& node : scene.items(Mavix::Graphics::eSceneItemManipulator)) {
        const std::shared_ptr<const Hwx::Graphics::ARenderNode::Geometry> geometry = node->geometry();
        if (geometry && geometry->primitive == Hwx::Graphics::ARenderNode::Geometry::LineLoop)
            return node;
    }
    return Hwx::Objects::AutoPtr<Hwx::Graphics::ARenderNode>();
}

float RadiusOf(const Hwx::Graphics::ARenderNode& node)
{
    const std::vector<Hwx::vec3<float>>& loop = node.geometry()->positions;
    Hwx::vec3<float> centre{0, 0, 0};
    for (const auto& p : loop)
        centre = centre + p;
    centre = centre * (1.0f / float(loop.size()));
    return (loop.front() - centre).length();
}

// The surface tools open at the strength the tool works with, and show the
// brush on the surface under the pointer, in the panel's colour, at the size
// "[" and "]" give it; off the model nothing is drawn.
TEST_F(ShapeCommandsDisplayTest, TheSurfaceToolsOpenAtTheToolsStrengthAndDrawTheBrushUnderThePointer)
{
    using namespace Kvl::AppEdit;
    open(bunnyPackage());
    auto* sculpt = dynamic_cast<SculptCommand*>(command(SculptCommand::className()));
    sculpt->setKeepStrokesQuestion([] { return false; });
    openPanel(sculpt);
    ASSERT_NE(sculpt->tool(), nullptr);
    auto* strength = sculpt->panel()->findChild<QSlider*>(QStringLiteral("strengthslider_sculpt"));
    EXPECT_EQ(strength->value(), 5);
    EXPECT_NEAR(sculpt->tool()->strength(), 1.4f, 1e-5f);

    Mavix::Graphics::QvmScene* scene = editor->getScene3D();
    EXPECT_FALSE(Footprint(*scene));
    QWidget& view = *editor->getView();
    const QPoint centre(view.width() / 2, view.height() / 2);
    QMouseEvent hover(QEvent::MouseMove, centre, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    EXPECT_FALSE(sculpt->mouseMove(&hover));
    const auto drawn = Footprint(*scene);
    ASSERT_TRUE(drawn);
    const Mavix::Objects::Color4 blue =
        Kvl::Utilities::Conversion::ToColor4(Kvl::Resource::Styles::Instance().Color3DWidgetBlue());
    const Hwx::vec4<float> colour = drawn->color();
    EXPECT_FLOAT_EQ(colour.x, blue.r);
    EXPECT_FLOAT_EQ(colour.y, blue.g);
    EXPECT_FLOAT_EQ(colour.z, blue.b);
    EXPECT_FLOAT_EQ(drawn->lineWidth(), 2.0f);
    const Mavix::Objects::Box<double> box = model()->getBoundingBox();
    const float size = float((box.max - box.min).length());
    const float radius = RadiusOf(*drawn);
    EXPECT_NEAR(radius, sculpt->tool()->brushSize() / 100.0f * size, 1e-3f * size);
    keepPicture(QStringLiteral("sculpt-footprint"));

    // The keys size the brush where the pointer is.
    QCursor::setPos(view.mapToGlobal(centre));
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.mapFromGlobal(QCursor::pos()) == centre; }, 2000));
    QKeyEvent grow(QEvent::KeyPress, Qt::Key_BracketRight, Qt::NoModifier, QStringLiteral("]"));
    EXPECT_TRUE(sculpt->keyPress(&grow));
    ASSERT_TRUE(Footprint(*scene));
    EXPECT_NEAR(RadiusOf(*Footprint(*scene)), radius * 1.1f, 1e-3f * size);
    QKeyEvent shrink(QEvent::KeyPress, Qt::Key_BracketLeft, Qt::NoModifier, QStringLiteral("["));
    EXPECT_TRUE(sculpt->keyPress(&shrink));
    ASSERT_TRUE(Footprint(*scene));
    EXPECT_NEAR(RadiusOf(*Footprint(*scene)), radius * 1.1f * 0.9f, 1e-3f * size);

    // While stroking it goes along.
    Stroke(*sculpt, view);
    EXPECT_TRUE(Footprint(*scene));
    QMouseEvent off(QEvent::MouseMove, QPoint(1, 1), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    EXPECT_FALSE(sculpt->mouseMove(&off));
    EXPECT_FALSE(Footprint(*scene));
    sculpt->flyout()->CloseMe();
    Settle();
    EXPECT_FALSE(Footprint(*scene));
}

// While a stroke is under way the work derived per mesh version waits; once
// it ends, a pick under the stroke finds the moved surface, not the one the
// stroke started from.
TEST_F(ShapeCommandsDisplayTest, APickAfterASculptStrokeHitsTheMovedSurface)
{
    using namespace Kvl::AppEdit;
    open(bunnyPackage());
    auto* sculpt = dynamic_cast<SculptCommand*>(command(SculptCommand::className()));
    sculpt->setKeepStrokesQuestion([] { return false; });
    openPanel(sculpt);
    ASSERT_NE(sculpt->tool(), nullptr);
    Mavix::Graphics::IToolsController* tools = Mavix::Graphics::GetYgsCtrl()->toolsController();
    Mavix::Graphics::IPointSelectionTool* pick =
        tools->acquirePickTool(editor->getView()->getViewport(), Mavix::Graphics::eSceneItemModel);
    ASSERT_NE(pick, nullptr);
    const QPoint under(editor->getView()->width() / 2 + 9, editor->getView()->height() / 2);
    Mavix::Objects::Vector3<float> before, after, normal;
    ASSERT_TRUE(pick->pickPointAndNormal(float(under.x()), float(under.y()), before, normal));
    Stroke(*sculpt, *editor->getView());
    ASSERT_TRUE(sculpt->tool()->hasPendingStrokes());
    ASSERT_TRUE(pick->pickPointAndNormal(float(under.x()), float(under.y()), after, normal));
    const Mavix::Objects::Box<double> box = model()->getBoundingBox();
    EXPECT_GT((after - before).length(), 1e-4f * float((box.max - box.min).length()));
    tools->releaseTool(pick);
    sculpt->flyout()->CloseMe();
    Settle();
}

// The boundary brush goes on the left button and comes off again; a tool
// pushed over it meanwhile is not the command's to take.
TEST_F(ShapeCommandsDisplayTest, ReleasingTheBoundaryBrushTakesOffItsOwnBrushOnly)
{
    using namespace Kvl::AppEdit;
    using Kvl::UiBase::EToolActivationButton_Left;
    open(MeshViewTest::GridPackage(folder.path(), QStringLiteral("grid"), 10));
    auto* extrude = dynamic_cast<ExtrudeCommand*>(command(ExtrudeCommand::className()));
    const std::shared_ptr<Kvl::UiBase::InteractiveTool> underneath = editor->getTool(EToolActivationButton_Left);
    openPanel(extrude);
    auto* boundary = extrude->panel()->findChild<QPushButton*>(QStringLiteral("boundary_select_button"));
    boundary->click();
    ASSERT_TRUE(boundary->isChecked());
    const std::shared_ptr<Kvl::UiBase::InteractiveTool> brush = editor->getTool(EToolActivationButton_Left);
    EXPECT_NE(brush, underneath);
    auto foreign = std::make_shared<Kvl::UiBase::InteractiveTool>(editor->getView());
    editor->pushTool(EToolActivationButton_Left, foreign);
    boundary->click();
    ASSERT_FALSE(boundary->isChecked());
    EXPECT_EQ(editor->getTool(EToolActivationButton_Left), foreign);
    (void)editor->popTool(EToolActivationButton_Left);
    EXPECT_EQ(editor->getTool(EToolActivationButton_Left), brush);
    // Closing takes the brush off now that it is on top again.
    extrude->flyout()->CloseMe();
    Settle();
    ASSERT_FALSE(extrude->isActive());
    EXPECT_EQ(editor->getTool(EToolActivationButton_Left), underneath);
}

} // namespace
