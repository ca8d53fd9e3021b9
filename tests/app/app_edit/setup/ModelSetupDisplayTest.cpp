// The model-setup commands of the edit workspace on packages written for the
// purpose, under a display: orienting a tilted box by a picked face, scaling
// and units from a measured distance, survey points that follow the model
// through moves, a save and a reopen, pins dragged by the pointer, the
// refusals, and undo of each step.
// Pictures of the three panels go to artifacts/app_edit of the build folder.
#include "../support/EditorDisplayFixture.h"

#include <Hwx/Objects/AutoPtr.h>
#include <Mavix/Core/Dispatch.h>
#include <Mavix/Graphics/CameraController.h>
#include <Mavix/Graphics/IGraphicsSystem.h>
#include <Mavix/Graphics/QvmModel.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/Graphics/UndoManager.h>
#include <Mavix/IO/MeshIOService.h>
#include <Mavix/IO/ModelData.h>
#include <Ostrel/Veridane/Common/QVUnitService.h>
#include <Vistrel/CameraParameters.h>
#include <app_edit/history/UndoCommand.h>
#include <app_edit/setup/SetDistanceFlyout.h>
#include <app_edit/setup/SetScaleUnitsCommand.h>
#include <app_edit/setup/SetSceneUpCommand.h>
#include <app_edit/setup/SetSceneUpFlyout.h>
#include <app_edit/setup/SurveyPointCommand.h>
#include <app_edit/setup/SurveyPointFlyout.h>
#include <app_edit/workspace/EditableMeshVC.h>
#include <app_service/service/documents/DocumentService.h>
#include <app_service/service/documents/KvlDocument.h>
#include <common_res/String.h>
#include <ui_base/dialog/TaskDialog.h>
#include <ui_base/flyout/FlyoutBase.h>
#include <ui_base/view/BaseView.h>
#include <ui_toolkit/actionpanel/ActionPanelVC.h>
#include <ui_toolkit/commands/display/OrthoCommand.h>
#include <ui_toolkit/commands/environment/BoundingBoxCommand.h>
#include <ui_toolkit/commands/environment/CoordinateGridCommand.h>
#include <ui_toolkit/commands/environment/EnvironmentCommand.h>
#include <ui_toolkit/commands/environment/GroundShadowCommand.h>
#include <ui_toolkit/meshview/MeshView.h>
#include <ui_widgets/widgets/SurveyPointWidget.h>
#include <ui_widgets/widgets/ThreeAxisTranslateWidget.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QStringList>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <ScreenshotSupport.h>
#include <XDisplaySupport.h>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

using Ostrel::Veridane::Common::UnitType;
using Vec3 = Mavix::Objects::Vector3<float>;

namespace {

// Turns degrees into radians. std::cos and std::sin take radians and AngleBetween returns them, so
// tilts and tolerances below are written as a number times kDegree; a bare tolerance such as 1e-4
// is already in radians.
constexpr double kDegree = 3.14159265358979 / 180.0;

// Row-vector rotation of a point about the origin: first about X, then about Y.
Vec3 Tilt(const Vec3& p, double aboutX, double aboutY)
{
    // Y and Z are turned first, then X and the new Z, so swapping the two turns would give another
    // tilt. With 30 and 20 degrees, the direction (0, 0, 1) becomes (0, -0.5, 0.866) and then
    // about (0.296, -0.5, 0.814), which leans about 35.5 degrees away from +Z.
    const double y1 = p.y * std::cos(aboutX) - p.z * std::sin(aboutX);
    const double z1 = p.y * std::sin(aboutX) + p.z * std::cos(aboutX);
    const double x2 = p.x * std::cos(aboutY) + z1 * std::sin(aboutY);
    const double z2 = -p.x * std::sin(aboutY) + z1 * std::cos(aboutY);
    return Vec3(float(x2), float(y1), float(z2));
}

// A closed box of the lengths, centred on the origin, turned by the angles;
// faces wound outwards, the top (+Z before the turn) is faces 2 and 3.
Mavix::IO::ModelData Box(double lx, double ly, double lz, double aboutX, double aboutY)
{
    // The unit is left at the default of ModelData, which the tests read back as millimetres; a
    // test that needs another unit sets data.unit before it calls write().
    Mavix::IO::ModelData data;
    std::vector<Mavix::IO::QvmTriMesh::VertexHandle> v;
    for (int i = 0; i < 8; ++i) {
        // Each bit of i picks the side of one axis: bit 0 is x, bit 1 is y, bit 2 is z. For
        // Box(100, 50, 20) corner 0 is (-50, -25, -10), corner 1 is (50, -25, -10) and corner 7 is
        // (50, 25, 10). Tests use these vertex numbers directly, so the order must not change.
        const Vec3 corner(float((i & 1 ? 0.5 : -0.5) * lx), float((i & 2 ? 0.5 : -0.5) * ly),
                          float((i & 4 ? 0.5 : -0.5) * lz));
        // The turn comes after the corner has its lengths and goes about the origin, which is the
        // box's middle, so a tilted box keeps its edge lengths and its centre.
        const Vec3 p = Tilt(corner, aboutX, aboutY);
        v.push_back(data.mesh.add_vertex({p.x, p.y, p.z}));
    }
    // Corner index = x + 2y + 4z.
    const int faces[12][3] = {{0, 2, 3}, {0, 3, 1}, {4, 5, 7}, {4, 7, 6}, {0, 1, 5}, {0, 5, 4},
                              {2, 6, 7}, {2, 7, 3}, {0, 4, 6}, {0, 6, 2}, {1, 3, 7}, {1, 7, 5}};
    // Faces get their index from the row order, and worldNormal(2) counts on row 2 being on top.
    // Its corners 4, 5, 7 give (5 - 4) x (7 - 4) = (lx, 0, 0) x (lx, ly, 0), which points to +Z;
    // swapping two corners of a row would turn its normal inwards.
    for (const auto& f : faces)
        data.mesh.add_face(v[size_t(f[0])], v[size_t(f[1])], v[size_t(f[2])]);
    return data;
}

double AngleBetween(const Vec3& a, const Vec3& b)
{
    // The lengths are divided out, so neither vector needs to be of unit length, but neither may
    // be zero.
    const double c = double(a.dot(b)) / (double(a.length()) * double(b.length()));
    // Rounding can push the cosine of two parallel vectors a little past 1, where acos gives NaN
    // and each EXPECT_LT on the angle would fail. The clamp turns that case into an angle of 0.
    return std::acos(std::max(-1.0, std::min(1.0, c)));
}

// Adds to the display fixture what the setup tests share: writing a package, reading vertices and
// normals in world coordinates, starting a command by its type, and feeding the mouse handlers.
// The parameterised suites below derive from it and from WithParamInterface, so they have the same
// helpers.
class ModelSetupDisplayTest : public AppEditTest::EditorDisplayFixture {
protected:
    // Drained again: what the first drain runs may post more to the main queue.
    void Settle() override
    {
        // The qualified name calls the base class's drain; without it the override would call
        // itself without end.
        EditorDisplayFixture::Settle();
        Mavix::Core::Testing::drainMainQueue(5000);
    }

    // Writes the mesh as a package into the fixture's folder and returns the path for open(). A
    // failed write is recorded by EXPECT_EQ and the function still returns. canonicalFilePath()
    // gives an empty string for a file that does not exist, so the path can only be resolved after
    // the write.
    QString write(const Mavix::IO::ModelData& data, const QString& name)
    {
        const QString package = QDir(folder.path()).filePath(name + ".qvm");
        EXPECT_EQ(Mavix::IO::GetMeshIOService()->writePackage(data, package.toStdWString(), {}), Mavix::IO::eMeshSaved);
        return QFileInfo(package).canonicalFilePath();
    }

    // Saves the scene under a new name, then opens that file, so what a test reads afterwards
    // comes from the package and not from memory. Callers start their command anew with begin()
    // afterwards. A failing ASSERT here leaves only this helper, not the test that called it.
    void saveAndReopen(const QString& name)
    {
        const QString target = QDir(folder.path()).filePath(name + ".qvm");
        ASSERT_TRUE(editor->saveAsFile(target));
        // The save may still be running when saveAsFile() returns; opening the file before it ends
        // could read an incomplete package.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !editor->isIOInProgress(); }, kWaitMs));
        Settle();
        // The flag has to be checked before the reopen, as it would otherwise describe the freshly
        // opened scene and say nothing about the save.
        ASSERT_FALSE(editor->getScene3D()->isDirty());
        open(QFileInfo(target).canonicalFilePath());
    }

    // The model's vertex in the world.
    Vec3 world(int vertex) const
    {
        // Mesh points are in the model's own coordinates, and the placement matrix takes them into
        // the world. Moves, turns and scalings held in that matrix therefore show up here although
        // the stored mesh is unchanged. The vertex numbers are those of Box(), which the package
        // has to keep through writing and reading.
        const std::shared_ptr<Mavix::IO::ModelData> data = model()->snapshot();
        const auto p = data->mesh.point(Mavix::IO::QvmTriMesh::VertexHandle(vertex));
        const Hwx::vec3<float> w = model()->getTransformMatrix().TransformPoint(Hwx::vec3<float>(p[0], p[1], p[2]));
        return Vec3(w.x, w.y, w.z);
    }

    // Computes the normal from three world corners instead of turning a stored one, so it holds
    // for a scaled placement too. Which corner the face walk starts from does not matter, since a
    // cyclic shift of the three leaves the direction of the cross product alone. The face must
    // have an area, or there is nothing to normalise.
    Vec3 worldNormal(int face) const
    {
        const std::shared_ptr<Mavix::IO::ModelData> data = model()->snapshot();
        std::vector<int> corners;
        for (auto v : data->mesh.fv_range(Mavix::IO::QvmTriMesh::FaceHandle(face)))
            corners.push_back(v.idx());
        const Vec3 a = world(corners[0]), b = world(corners[1]), c = world(corners[2]);
        return (b - a).cross(c - a).normalized();
    }

    // Looks the command up by its class name. The result is null both when no command has that
    // name and when the one found is of another type, since dynamic_cast of a null pointer gives
    // null again.
    template<class Command>
    Command* command() const
    {
        return dynamic_cast<Command*>(editor->findCommand(Command::className()));
    }

    // Starts a command as a person would, and returns once it is active and the queues are
    // drained. It uses EXPECT because ASSERT cannot stand in a function that returns a value. Null
    // comes back only when the command is not found; after a wait that timed out the pointer is
    // returned with the failure recorded, so tests check it for null before use.
    template<class Command>
    Command* begin()
    {
        auto* cmd = command<Command>();
        EXPECT_NE(cmd, nullptr);
        if (cmd == nullptr)
            return nullptr;
        // Right after open() the command may not be enabled yet; triggering it too early would do
        // nothing and the wait for isActive() would run out.
        EXPECT_TRUE(QTest::qWaitFor([&] { return cmd->isEnabled(); }, 5000));
        cmd->trigger();
        EXPECT_TRUE(QTest::qWaitFor([&] { return cmd->isActive(); }, 5000));
        Settle();
        return cmd;
    }

    void keepPanel(Kvl::UiBase::FlyoutBase* frame, const QString& name)
    {
        ASSERT_NE(frame, nullptr);
        Kvl::TestSupport::Pump(200);
        // grab() renders the widget itself, so windows lying over the panel do not get into the
        // picture.
        Kvl::TestSupport::Keep(frame->grab().toImage(), name);
    }

    // Builds a mouse event and hands it straight to the editor's handlers, with no window system
    // in between, so it does not matter what lies over the view. The position is in view pixels
    // and is passed as the global position as well. A type that is neither move nor press goes to
    // mouseRelease().
    void sendMouse(QEvent::Type type, const QPointF& at, Qt::MouseButton button)
    {
        // Follows Qt's meaning of the two fields: button() is what caused the event and buttons()
        // is what is held after it. A press holds its own button, a release holds none, and a move
        // from here is always a hover. A drag needs a move with the left button held, which the
        // centre pin test builds for itself.
        const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton;
        QMouseEvent event(type, at, at, type == QEvent::MouseMove ? Qt::NoButton : button, held, Qt::NoModifier);
        if (type == QEvent::MouseMove)
            editor->mouseMove(&event);
        else if (type == QEvent::MouseButtonPress)
            editor->mousePress(&event);
        else
            editor->mouseRelease(&event);
    }

    // Projects a world point to view pixels through the present camera, so the camera must be set
    // and settled first. A pixel taken before a camera change points somewhere else afterwards.
    QPointF pixelOf(const Vec3& p) const
    {
        double x = 0, y = 0;
        editor->getCameraController()->projectToScreen(Mavix::Objects::Vector3<double>(p.x, p.y, p.z), x, y);
        return QPointF(x, y);
    }
};

TEST_F(ModelSetupDisplayTest, APickedFaceOfATiltedBoxEndsUpFacingPlusZAndIsUndoneAndReopened)
{
    using Kvl::AppEdit::SetSceneUpCommand;
    open(write(Box(80, 60, 40, 30 * kDegree, 20 * kDegree), QStringLiteral("tilted")));
    const Vec3 tiltedTop = worldNormal(2);
    // A guard on the set-up: the turns of 30 and 20 degrees lean the top by about 35 degrees. With
    // an upright box the later check against +Z would pass without the command doing anything.
    ASSERT_GT(AngleBetween(tiltedTop, Vec3(0, 0, 1)), 20 * kDegree);
    const Hwx::Objects::ADevMatrix before = model()->getTransformMatrix();

    SetSceneUpCommand* orient = begin<SetSceneUpCommand>();
    ASSERT_NE(orient, nullptr);
    keepPanel(orient->flyout(), QStringLiteral("setup-orient-panel"));
    orient->panel()->findChild<QRadioButton*>(QStringLiteral("radioButton_brush"))->click();
    Settle();
    ASSERT_TRUE(orient->isPickMode());

    // Look straight at the top face and click its middle.
    const Vec3 top = (world(4) + world(5) + world(6) + world(7)) * 0.25f;
    // Starts from a copy of the present parameters, so only the eye, the target and the up vector
    // change and the rest of the camera stays as the editor had it.
    Vistrel::CameraParameters camera = editor->getCameraController()->cameraParameters();
    // The eye stands 400 out along the face's own normal, well clear of a box no longer than 80,
    // so the top face is the first thing on the line of sight.
    const Vec3 eye = top + tiltedTop * 400.0f;
    // The up vector must not be parallel to the viewing direction, which is the normal here; a
    // fixed axis could come close to it for some tilts, a perpendicular cannot.
    const Vec3 up = tiltedTop.getPerpendicularVector();
    camera.eye = Vistrel::Vector3(eye.x, eye.y, eye.z);
    camera.target = Vistrel::Vector3(top.x, top.y, top.z);
    camera.up = Vistrel::Vector3(up.x, up.y, up.z);
    editor->getCameraController()->setCameraParameters(camera);
    Settle();
    const QPointF at = pixelOf(top);
    // A hover goes ahead of the press, as with a real pointer, so the command has already seen the
    // mouse over the face when the button goes down.
    sendMouse(QEvent::MouseMove, at, Qt::NoButton);
    Settle();
    sendMouse(QEvent::MouseButtonPress, at, Qt::LeftButton);
    sendMouse(QEvent::MouseButtonRelease, at, Qt::LeftButton);
    Settle();
    // The pick alone turns only the scene's up direction to the face's normal. The half degree
    // leaves room for the normal the pick finds on the surface.
    EXPECT_LT(AngleBetween(editor->getScene3D()->getUCSUp(), tiltedTop), 0.5 * kDegree);

    // Apply turns the model itself; the UCS is the world's again.
    emit orient->flyout()->ApplyChanges();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !orient->isActive(); }, 5000));
    Settle();
    EXPECT_LT(AngleBetween(worldNormal(2), Vec3(0, 0, 1)), 0.1 * kDegree);
    EXPECT_EQ(editor->getScene3D()->getUCSUp(), Vec3(0, 0, 1));
    EXPECT_EQ(editor->getScene3D()->getUCSFront(), Vec3(0, -1, 0));
    const Hwx::Objects::ADevMatrix oriented = model()->getTransformMatrix();

    // One step: undo brings the tilt back, redo the upright model.
    Mavix::Graphics::UndoManager* steps = editor->getScene3D()->undoManager();
    // One step for the whole session means that the pick recorded none of its own, and that a
    // single undo is enough to bring the tilt back.
    EXPECT_EQ(steps->undoCount(), 1u);
    undo();
    EXPECT_EQ(model()->getTransformMatrix(), before);
    // 1e-4 is in radians, about 0.006 degrees: much tighter than the check after Apply, because
    // undo has to restore the matrix itself.
    EXPECT_LT(AngleBetween(worldNormal(2), tiltedTop), 1e-4);
    ASSERT_TRUE(steps->redo());
    Settle();
    EXPECT_EQ(model()->getTransformMatrix(), oriented);

    saveAndReopen(QStringLiteral("oriented"));
    // The matrices are compared exactly, so the package must store the placement without rounding.
    EXPECT_EQ(model()->getTransformMatrix(), oriented);
    EXPECT_LT(AngleBetween(worldNormal(2), Vec3(0, 0, 1)), 0.1 * kDegree);

    // The reopened package has no steps; one more orientation and its undo.
    orient = begin<SetSceneUpCommand>();
    ASSERT_NE(orient, nullptr);
    emit orient->flyout()->ResetValues();
    emit orient->flyout()->CloseFlyout();
    // A reset followed by a close, with no Apply in between, has to leave the placement that came
    // from the package.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !orient->isActive(); }, 5000));
    Settle();
    EXPECT_EQ(model()->getTransformMatrix(), oriented);
}

TEST_F(ModelSetupDisplayTest, ClosingTheOrientPanelWithoutApplyRestoresTheUcsAndTheDirtyFlag)
{
    using Kvl::AppEdit::SetSceneUpCommand;
    open(write(Box(80, 60, 40, 0, 0), QStringLiteral("box")));
    // The flag is remembered rather than taken to be false, since opening a package may already
    // have set it; the command only owes the state it found.
    const bool dirty = editor->getScene3D()->isDirty();
    const Hwx::Objects::ADevMatrix placement = model()->getTransformMatrix();
    SetSceneUpCommand* orient = begin<SetSceneUpCommand>();
    ASSERT_NE(orient, nullptr);
    // Turns the UCS through the command's own slot. The check for more than 45 degrees below makes
    // sure that there is something for the close to restore.
    orient->onRotateAlongAxis(1);
    Settle();
    EXPECT_GT(AngleBetween(editor->getScene3D()->getUCSUp(), Vec3(0, 0, 1)), 45 * kDegree);
    emit orient->flyout()->CloseFlyout();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !orient->isActive(); }, 5000));
    Settle();
    EXPECT_EQ(editor->getScene3D()->getUCSUp(), Vec3(0, 0, 1));
    EXPECT_EQ(editor->getScene3D()->getUCSFront(), Vec3(0, -1, 0));
    EXPECT_EQ(editor->getScene3D()->isDirty(), dirty);
    EXPECT_EQ(model()->getTransformMatrix(), placement);
    // Turning the UCS and giving it up again must not leave a step that a later undo would run
    // into.
    EXPECT_EQ(editor->getScene3D()->undoManager()->undoCount(), 0u);
}

// The panel turns the orthographic view (and with it its grid) and the ground
// plane on and off for its own use; closed or applied, it once left them so,
// the person's perspective and environment gone. Each way out, from either
// mode, brings back what was chosen before.
struct ViewChoiceCase {
    // Becomes the last part of the test's name through the generator at the end of the suite, so
    // it must be unique in the list and made of letters, digits and underscores only, as
    // GoogleTest requires.
    const char* name;
    const char* environment; // the environment command checked before
    bool ortho;              // the orthographic view before
    bool pick;               // the mode the panel is left in
    bool apply;              // Apply, else the close button
};

class OrientViewChoiceTest : public ModelSetupDisplayTest, public ::testing::WithParamInterface<ViewChoiceCase> {};

TEST_P(OrientViewChoiceTest, TheOrientPanelLeavesTheGridAndTheEnvironmentAsTheyWere)
{
    using Kvl::AppEdit::SetSceneUpCommand;
    const ViewChoiceCase& c = GetParam();
    open(write(Box(80, 60, 40, 0, 0), QStringLiteral("box")));
    // The four commands behave as one choice: before the panel opens exactly one of them must be
    // on, and the same one afterwards.
    const QStringList environments = {
        Kvl::UiToolkit::EnvironmentCommand::className(), Kvl::UiToolkit::BoundingBoxCommand::className(),
        Kvl::UiToolkit::CoordinateGridCommand::className(), Kvl::UiToolkit::GroundShadowCommand::className()};
    auto* ortho = command<Kvl::UiToolkit::OrthoCommand>();
    ASSERT_NE(ortho, nullptr);
    Kvl::UiBase::CommandBase* chosen = editor->findCommand(QString::fromLatin1(c.environment));
    ASSERT_NE(chosen, nullptr);
    // Each command is only switched when it is not yet in the wanted state, so a case whose choice
    // is already in force starts without a needless toggle.
    if (!chosen->isChecked())
        chosen->setChecked(true);
    if (ortho->isChecked() != c.ortho)
        ortho->setChecked(c.ortho);
    Settle();
    // Collects all environments that are on, not just the chosen one. Comparing the whole list
    // also catches a panel that brings the old choice back but leaves its own ground plane on
    // beside it.
    const auto checkedEnvironments = [&] {
        QStringList on;
        for (const QString& id : environments)
            if (const Kvl::UiBase::CommandBase* environment = editor->findCommand(id);
                environment != nullptr && environment->isChecked())
                on << id;
        return on;
    };
    ASSERT_EQ(checkedEnvironments(), QStringList{QString::fromLatin1(c.environment)});
    ASSERT_EQ(ortho->isChecked(), c.ortho);

    SetSceneUpCommand* orient = begin<SetSceneUpCommand>();
    ASSERT_NE(orient, nullptr);
    Settle();
    EXPECT_TRUE(ortho->isChecked()) << "the orientation tool looks orthographically";
    // Pick mode switches the ground on as well as the orthographic view, so these cases have two
    // changes to take back, while the others only have the view.
    if (c.pick) {
        orient->panel()->findChild<QRadioButton*>(QStringLiteral("radioButton_brush"))->click();
        Settle();
        ASSERT_TRUE(orient->isPickMode());
        EXPECT_TRUE(command<Kvl::UiToolkit::GroundShadowCommand>()->isChecked()) << "picking shows the ground";
    }
    // No face is picked and no turn is made in any case, so Apply runs on an unchanged
    // orientation; what counts here is only how the panel puts the view back.
    if (c.apply)
        emit orient->flyout()->ApplyChanges();
    else
        emit orient->flyout()->CloseFlyout();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !orient->isActive(); }, 5000));
    Settle();
    EXPECT_EQ(checkedEnvironments(), QStringList{QString::fromLatin1(c.environment)});
    EXPECT_EQ(ortho->isChecked(), c.ortho);
    // The grid is checked apart from the command's checked state, since a view that is back in
    // perspective could still hold on to the orthographic grid.
    EXPECT_EQ(ortho->grid() != nullptr, c.ortho) << "the orthographic grid goes with the orthographic view";
}

// These four must spell exactly what className() returns, because the test both looks the commands
// up by them and compares them with the className() list.
const char* const kGrid = "Kvl::UiToolkit::CoordinateGridCommand";
const char* const kShadow = "Kvl::UiToolkit::GroundShadowCommand";
const char* const kBox = "Kvl::UiToolkit::BoundingBoxCommand";
const char* const kNone = "Kvl::UiToolkit::EnvironmentCommand";

// Eight of the thirty-two combinations, chosen so that every environment, both views, both modes
// and both ways out occur. The three flags are ortho, pick and apply in that order:
// GridPerspectivePickedApplied is false, true, true.
INSTANTIATE_TEST_SUITE_P(
    Choices, OrientViewChoiceTest,
    ::testing::Values(ViewChoiceCase{"GridPerspectivePickedApplied", kGrid, false, true, true},
                      ViewChoiceCase{"GridPerspectivePickedClosed", kGrid, false, true, false},
                      ViewChoiceCase{"GridPerspectiveTurnedApplied", kGrid, false, false, true},
                      ViewChoiceCase{"GroundOrthographicPickedClosed", kShadow, true, true, false},
                      ViewChoiceCase{"GroundPerspectiveTurnedClosed", kShadow, false, false, false},
                      ViewChoiceCase{"BoundsPerspectivePickedApplied", kBox, false, true, true},
                      ViewChoiceCase{"NoneOrthographicTurnedApplied", kNone, true, false, true},
                      ViewChoiceCase{"NonePerspectivePickedClosed", kNone, false, true, false}),
    [](const ::testing::TestParamInfo<ViewChoiceCase>& info) { return std::string(info.param.name); });

struct UnitCase {
    const char* name;
    UnitType unit;
    double typed; // the real distance of the two vertices, in the unit
};

class ScaleFromDistance : public ModelSetupDisplayTest, public ::testing::WithParamInterface<UnitCase> {};

// Vertices 0 and 1 of the box are its X length, 100 mm, apart.
TEST_P(ScaleFromDistance, TheMeasuredDistanceReadsAsTypedInTheChosenUnitAndUndoBringsItBack)
{
    using Kvl::AppEdit::SetScaleUnitsCommand;
    const UnitCase& c = GetParam();
    open(write(Box(100, 50, 20, 0, 0), QStringLiteral("scale")));
    // The worked factors of the cases rest on a starting length of 100 mm, so a package that came
    // back in another size stops the test here.
    ASSERT_NEAR((world(1) - world(0)).length(), 100.0f, 1e-3f);
    const Hwx::Objects::ADevMatrix placement = model()->getTransformMatrix();

    SetScaleUnitsCommand* scale = begin<SetScaleUnitsCommand>();
    ASSERT_NE(scale, nullptr);
    Kvl::AppEdit::SetDistanceFlyout* panel = scale->panel();
    panel->findChild<QRadioButton*>(QStringLiteral("value_button"))->click();
    auto* units = panel->findChild<QComboBox*>(QStringLiteral("unitsComboBox"));
    // The entries carry the unit's enum value as their data, so the lookup does not depend on the
    // order or the wording of the list. findData() gives -1 for a unit that is not offered, and
    // that would clear the selection.
    units->setCurrentIndex(units->findData(int(c.unit)));
    // Hands the command the distance directly instead of clicking two points. It is a world
    // length, 100 here, and world lengths are in millimetres whatever unit the panel shows.
    scale->onMeasurement(2, double((world(1) - world(0)).length()));
    auto* distance = panel->findChild<QLineEdit*>(QStringLiteral("distance_lineEdit"));
    ASSERT_TRUE(distance->isEnabled());
    // The number is written the way the system's locale writes it, with a decimal comma where that
    // is the custom, matching the locale the panel's own lengths are shown in.
    distance->setText(QLocale::system().toString(c.typed));
    auto* set = panel->findChild<QPushButton*>(QStringLiteral("setButton"));
    ASSERT_TRUE(set->isEnabled());
    keepPanel(scale->flyout(), QStringLiteral("setup-scale-panel-") + QString::fromLatin1(c.name));
    set->click();
    // Set starts an edit that may run on after the click. Only when the gate is free and the
    // command has closed itself are the new matrix and unit there to be read.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !editor->editGate().isBusy(); }, kWaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !scale->isActive(); }, 5000));
    Settle();

    EXPECT_EQ(model()->getUnit(), c.unit);
    // Checks the result from the person's side: the world length, converted to the chosen unit,
    // has to read as typed. For the inch case 101.6 mm must come out as 4.
    const double reads = Ostrel::Veridane::Common::QVUnitService::convertUnits(
        double((world(1) - world(0)).length()), Ostrel::Veridane::Common::UT_Millimeter, c.unit, 1);
    // The tolerance is relative because the typed numbers run from 0.05 to 50000; one fixed
    // tolerance would be too loose for the first or too tight for the last.
    EXPECT_NEAR(reads, c.typed, 1e-4 * c.typed);

    const Hwx::Objects::ADevMatrix scaled = model()->getTransformMatrix();
    saveAndReopen(QStringLiteral("scaled"));
    EXPECT_EQ(model()->getTransformMatrix(), scaled);
    EXPECT_EQ(model()->getUnit(), c.unit);

    // A second Set, then its undo.
    scale = begin<SetScaleUnitsCommand>();
    ASSERT_NE(scale, nullptr);
    scale->panel()->findChild<QRadioButton*>(QStringLiteral("percentage_button"))->click();
    // Fifty percent is certain to change the matrix, so the undo that follows has something to
    // take back. The step is made after the reopen, on a fresh scene.
    scale->panel()->findChild<QDoubleSpinBox*>(QStringLiteral("percentage_spinBox"))->setValue(50);
    scale->panel()->findChild<QPushButton*>(QStringLiteral("setButton"))->click();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !editor->editGate().isBusy(); }, kWaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !scale->isActive(); }, 5000));
    Settle();
    EXPECT_NE(model()->getTransformMatrix(), scaled);
    undo();
    EXPECT_EQ(model()->getTransformMatrix(), scaled);
    EXPECT_EQ(model()->getUnit(), c.unit);
    (void)placement;
}

// The factors that follow from the 100 mm edge: 250 mm gives 2.5, 25 cm the same, 4 inches are
// 101.6 mm and give 1.016, and both 0.05 m and 50000 micrometres are 50 mm and give 0.5. Growth, a
// slight change and shrinking are all covered.
INSTANTIATE_TEST_SUITE_P(Units, ScaleFromDistance,
                         ::testing::Values(UnitCase{"mm", Ostrel::Veridane::Common::UT_Millimeter, 250.0},
                                           UnitCase{"cm", Ostrel::Veridane::Common::UT_Centimeter, 25.0},
                                           UnitCase{"inches", Ostrel::Veridane::Common::UT_Inch, 4.0},
                                           UnitCase{"meters", Ostrel::Veridane::Common::UT_Meter, 0.05},
                                           UnitCase{"micrometres", Ostrel::Veridane::Common::UT_Micrometer, 50000.0}),
                         [](const auto& info) { return std::string(info.param.name); });

struct RefusedCase {
    const char* name;
    const char* distance; // typed into the distance field
};

class RefusedDistance : public ModelSetupDisplayTest, public ::testing::WithParamInterface<RefusedCase> {};

// Text that is no acceptable number, and a factor out of range, leave the
// model as it was: never read as 0.
TEST_P(RefusedDistance, IsNotSetAndTheModelStaysAsItWas)
{
    using Kvl::AppEdit::SetScaleUnitsCommand;
    open(write(Box(100, 50, 20, 0, 0), QStringLiteral("refused")));
    const Hwx::Objects::ADevMatrix placement = model()->getTransformMatrix();
    SetScaleUnitsCommand* scale = begin<SetScaleUnitsCommand>();
    ASSERT_NE(scale, nullptr);
    Kvl::AppEdit::SetDistanceFlyout* panel = scale->panel();
    panel->findChild<QRadioButton*>(QStringLiteral("value_button"))->click();
    // A valid measurement is given first, so the typed text is the only reason left to refuse.
    scale->onMeasurement(2, 100.0);
    panel->findChild<QLineEdit*>(QStringLiteral("distance_lineEdit"))->setText(QString::fromUtf8(GetParam().distance));
    // Asks the command directly instead of clicking the button, so the refusal can be read from
    // the return value.
    EXPECT_FALSE(scale->onSetRequested());
    Settle();
    EXPECT_EQ(model()->getTransformMatrix(), placement);
    EXPECT_EQ(model()->getUnit(), Ostrel::Veridane::Common::UT_Millimeter);
    EXPECT_EQ(editor->getScene3D()->undoManager()->undoCount(), 0u);
    // A refusal keeps the command open, so the person can correct the text.
    EXPECT_TRUE(scale->isActive());
}

// The last text is a proper positive number: 0.00001 against the measured 100 gives a factor of
// 1e-7, refused for its size and not for its form. The other four never yield a usable distance.
INSTANTIATE_TEST_SUITE_P(Texts, RefusedDistance,
                         ::testing::Values(RefusedCase{"NotANumber", "abc"}, RefusedCase{"Zero", "0"},
                                           RefusedCase{"Negative", "-5"}, RefusedCase{"Empty", ""},
                                           RefusedCase{"FactorTooSmall", "0.00001"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A change of the model while the panel is open shows at once, also before
// the first Set.
TEST_F(ModelSetupDisplayTest, TheScalePanelFollowsTheModelFromTheStart)
{
    using Kvl::AppEdit::SetScaleUnitsCommand;
    open(write(Box(100, 50, 20, 0, 0), QStringLiteral("follow")));
    SetScaleUnitsCommand* scale = begin<SetScaleUnitsCommand>();
    ASSERT_NE(scale, nullptr);
    scale->panel()->findChild<QRadioButton*>(QStringLiteral("value_button"))->click();
    Settle();
    auto* x = scale->panel()->findChild<QLineEdit*>(QStringLiteral("x_lineEdit"));
    EXPECT_EQ(x->text(), QLocale::system().toString(100.0, 'f', 2));
    // Scales the model directly, past the panel and its Set button, so the field can only reach
    // 200 by listening to the model.
    model()->scale(2.0f);
    Settle();
    EXPECT_EQ(x->text(), QLocale::system().toString(200.0, 'f', 2));
}

// Each length row shows its axis picture beside its field, and the uniform
// scaling picture spans the three rows; the pictures take no focus.
TEST_F(ModelSetupDisplayTest, TheScalePanelShowsAnAxisPictureOnEachRowAndTheLockBesideAllThree)
{
    using Kvl::AppEdit::SetScaleUnitsCommand;
    open(write(Box(100, 50, 20, 0, 0), QStringLiteral("pictures")));
    SetScaleUnitsCommand* scale = begin<SetScaleUnitsCommand>();
    ASSERT_NE(scale, nullptr);
    QWidget* panel = scale->panel();
    panel->findChild<QRadioButton*>(QStringLiteral("value_button"))->click();
    Settle();
    // Looks for a single pixel that is not fully transparent. An icon that failed to load gives an
    // empty or clear image, and an image of zero height skips the loops and counts as not drawn.
    const auto drawn = [](const QImage& image) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) != 0)
                    return true;
        return false;
    };
    for (const char* axis : {"x", "y", "z"}) {
        SCOPED_TRACE(axis);
        const QString name = QString::fromLatin1(axis);
        auto* button = panel->findChild<QToolButton*>(name + QStringLiteral("_iconbutton"));
        auto* field = panel->findChild<QLineEdit*>(name + QStringLiteral("_lineEdit"));
        ASSERT_NE(button, nullptr);
        ASSERT_NE(field, nullptr);
        EXPECT_TRUE(button->isVisible());
        EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
        EXPECT_TRUE(button->autoRaise());
        EXPECT_TRUE(drawn(button->icon().pixmap(QSize(24, 24)).toImage()));
        // geometry() is relative to the parent widget, so these comparisons only mean something
        // while the button and its field share one parent. The same holds for the lock picture and
        // the fields further down.
        EXPECT_LT(button->geometry().right(), field->geometry().left());
        EXPECT_LE(std::abs(button->geometry().center().y() - field->geometry().center().y()), 2);
    }
    auto* lock = panel->findChild<QLabel*>(QStringLiteral("lock_icon"));
    ASSERT_NE(lock, nullptr);
    const QPixmap picture = lock->pixmap(Qt::ReturnByValue);
    ASSERT_FALSE(picture.isNull());
    EXPECT_TRUE(drawn(picture.toImage()));
    EXPECT_EQ(lock->toolTip(), QStringLiteral("Uniform Scaling"));
    const QRect x = panel->findChild<QLineEdit*>(QStringLiteral("x_lineEdit"))->geometry();
    const QRect z = panel->findChild<QLineEdit*>(QStringLiteral("z_lineEdit"))->geometry();
    EXPECT_GT(lock->geometry().left(), x.right());
    // Reaching from the middle of the X row or above to the middle of the Z row or below is what
    // makes the picture span all three rows.
    EXPECT_LE(lock->geometry().top(), x.center().y());
    EXPECT_GE(lock->geometry().bottom(), z.center().y());
    keepPanel(scale->flyout(), QStringLiteral("setup-scale-panel-value"));
}

// A length typed along one axis scales all three; a unit alone rescales the
// model so that its numbers read the same in the new unit.
TEST_F(ModelSetupDisplayTest, ATypedLengthAndAUnitAloneScaleTheModelUniformly)
{
    using Kvl::AppEdit::SetScaleUnitsCommand;
    open(write(Box(100, 50, 20, 0, 0), QStringLiteral("typed")));
    SetScaleUnitsCommand* scale = begin<SetScaleUnitsCommand>();
    ASSERT_NE(scale, nullptr);
    Kvl::AppEdit::SetDistanceFlyout* panel = scale->panel();
    panel->findChild<QRadioButton*>(QStringLiteral("value_button"))->click();
    auto* x = panel->findChild<QLineEdit*>(QStringLiteral("x_lineEdit"));
    auto* y = panel->findChild<QLineEdit*>(QStringLiteral("y_lineEdit"));
    auto* z = panel->findChild<QLineEdit*>(QStringLiteral("z_lineEdit"));
    // setText() does not send editingFinished, which a person's Enter or change of focus would, so
    // the signal is sent by hand. 200 on a length of 100 is a factor of 2, which takes Y from 50
    // to 100 and Z from 20 to 40.
    x->setText(QLocale::system().toString(200));
    emit x->editingFinished();
    EXPECT_EQ(y->text(), QLocale::system().toString(100.0, 'f', 2));
    EXPECT_EQ(z->text(), QLocale::system().toString(40.0, 'f', 2));
    panel->findChild<QPushButton*>(QStringLiteral("setButton"))->click();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !editor->editGate().isBusy(); }, kWaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !scale->isActive(); }, 5000));
    Settle();
    EXPECT_NEAR((world(1) - world(0)).length(), 200.0f, 1e-3f);

    scale = begin<SetScaleUnitsCommand>();
    ASSERT_NE(scale, nullptr);
    auto* units = scale->panel()->findChild<QComboBox*>(QStringLiteral("unitsComboBox"));
    auto* set = scale->panel()->findChild<QPushButton*>(QStringLiteral("setButton"));
    // A freshly opened panel has nothing to set; choosing another unit is by itself enough to
    // enable the button.
    EXPECT_FALSE(set->isEnabled());
    units->setCurrentIndex(units->findData(int(Ostrel::Veridane::Common::UT_Centimeter)));
    ASSERT_TRUE(set->isEnabled());
    set->click();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !editor->editGate().isBusy(); }, kWaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !scale->isActive(); }, 5000));
    Settle();
    EXPECT_EQ(model()->getUnit(), Ostrel::Veridane::Common::UT_Centimeter);
    // The model was 200 mm long and has to read 200 in centimetres, so the world length becomes
    // 2000 mm, a factor of 10. The tolerance grows with the length, as the coordinates are floats.
    EXPECT_NEAR((world(1) - world(0)).length(), 2000.0f, 1e-2f);
}

// The panel's reset takes the model back to its last saved state, its unit
// included, as one undo step; the open panel shows the unit it is in again.
TEST_F(ModelSetupDisplayTest, TheScalePanelsResetBringsTheSavedUnitBackAndShowsIt)
{
    using Kvl::AppEdit::SetScaleUnitsCommand;
    open(write(Box(100, 50, 20, 0, 0), QStringLiteral("unitreset")));
    // The state the package was opened with, which is the one the reset has to find again. It is
    // taken before the first Set.
    const Hwx::Objects::ADevMatrix saved = model()->getTransformMatrix();
    SetScaleUnitsCommand* scale = begin<SetScaleUnitsCommand>();
    ASSERT_NE(scale, nullptr);
    auto* units = scale->panel()->findChild<QComboBox*>(QStringLiteral("unitsComboBox"));
    units->setCurrentIndex(units->findData(int(Ostrel::Veridane::Common::UT_Centimeter)));
    scale->panel()->findChild<QPushButton*>(QStringLiteral("setButton"))->click();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !editor->editGate().isBusy(); }, kWaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !scale->isActive(); }, 5000));
    Settle();
    ASSERT_EQ(model()->getUnit(), Ostrel::Veridane::Common::UT_Centimeter);
    const Hwx::Objects::ADevMatrix inCentimetres = model()->getTransformMatrix();

    scale = begin<SetScaleUnitsCommand>();
    ASSERT_NE(scale, nullptr);
    // Looked up again because the command was started anew, and its panel need not be the one from
    // before.
    units = scale->panel()->findChild<QComboBox*>(QStringLiteral("unitsComboBox"));
    ASSERT_EQ(units->currentData().toInt(), int(Ostrel::Veridane::Common::UT_Centimeter));
    // Counted just before the reset, so the check that follows shows the reset adding one step to
    // the earlier Set instead of replacing or clearing it.
    const uint64_t steps = editor->getScene3D()->undoManager()->undoCount();
    emit scale->flyout()->ResetValues();
    Settle();
    EXPECT_TRUE(scale->isActive());
    EXPECT_EQ(model()->getUnit(), Ostrel::Veridane::Common::UT_Millimeter);
    EXPECT_EQ(model()->getTransformMatrix(), saved);
    EXPECT_NEAR((world(1) - world(0)).length(), 100.0f, 1e-3f);
    EXPECT_EQ(units->currentData().toInt(), int(Ostrel::Veridane::Common::UT_Millimeter));
    // After the reset the panel shows the model's own unit again, so there is nothing left to set.
    EXPECT_FALSE(scale->panel()->findChild<QPushButton*>(QStringLiteral("setButton"))->isEnabled());
    EXPECT_EQ(editor->getScene3D()->undoManager()->undoCount(), steps + 1);
    undo();
    // The panel is still open while the step is undone, so its unit list has to follow the model
    // back to centimetres and not only the matrix.
    EXPECT_EQ(model()->getUnit(), Ostrel::Veridane::Common::UT_Centimeter);
    EXPECT_EQ(model()->getTransformMatrix(), inCentimetres);
    EXPECT_EQ(units->currentData().toInt(), int(Ostrel::Veridane::Common::UT_Centimeter));
}

TEST_F(ModelSetupDisplayTest, SurveyPointsFollowTheModelThroughMovesASaveAndAReopenAndEachStepIsUndone)
{
    using Kvl::AppEdit::SurveyPointCommand;
    open(write(Box(100, 50, 20, 0, 0), QStringLiteral("survey")));
    SurveyPointCommand* survey = begin<SurveyPointCommand>();
    ASSERT_NE(survey, nullptr);
    Mavix::Graphics::UndoManager* steps = editor->getScene3D()->undoManager();

    // The position is given in world coordinates, with the surface normal after it. Vertices 7 and
    // 0 are opposite corners of the box, so a wrong turn or shift would show on at least one of
    // them.
    ASSERT_TRUE(survey->addSurveyPointAt(world(7), Vec3(0, 0, 1)));
    ASSERT_TRUE(survey->addSurveyPointAt(world(0), Vec3(0, 0, -1)));
    Settle();
    EXPECT_EQ(steps->undoCount(), 2u);
    // The Center row stands first and belongs to the panel, not to the model's points. New points
    // are numbered from 1 in the order they are added.
    EXPECT_EQ(survey->panel()->rowLabels(), (std::vector<std::wstring>{L"Center", L"Point 1", L"Point 2"}));
    keepPanel(survey->flyout(), QStringLiteral("setup-survey-panel"));

    // A drag of the translate widget (which moves itself), then the snap
    // that brings the widget's point back to the origin, then a quarter turn.
    ASSERT_NE(survey->translateWidget(), nullptr);
    // Both calls are needed: a real drag moves the widget first and then reports the distance, and
    // the second call is that report. With only one of them the widget and the model would drift
    // apart, and the snap, which works from the widget's point, would move the model by a wrong
    // amount.
    survey->translateWidget()->translateBy(Hwx::vec3<float>(10.0f, 20.0f, 30.0f));
    survey->onWidgetAxisTranslate(Hwx::float3(10.0f, 20.0f, 30.0f));
    Settle();
    survey->on_snaptoorigin_button_clicked();
    survey->on_rotateZ_button_clicked();
    Settle();
    // Two added points, the move, the snap and the quarter turn: each is a step of its own.
    EXPECT_EQ(steps->undoCount(), 5u);
    // Each point's pin stands on its vertex and its reference coordinate moved with it.
    const auto expectOn = [&](const std::wstring& label, int vertex) {
        // Only the label is filled in; it serves as the key, and getSurveyPoint() fills in the
        // rest from the model. The vertex is transformed afresh on every call, so the same check
        // works before and after a move or an undo.
        Mavix::Objects::SurveyPoint point(label, Vec3());
        ASSERT_TRUE(model()->getSurveyPoint(point));
        EXPECT_LT((point.getReferenceCoordinate() - world(vertex)).length(), 1e-3f);
        const auto pin = survey->pins().find(label);
        ASSERT_NE(pin, survey->pins().end());
        const Hwx::vec3<float> at = pin->second->getPosition();
        EXPECT_LT((Vec3(at.x, at.y, at.z) - world(vertex)).length(), 1e-3f);
    };
    expectOn(L"Point 1", 7);
    expectOn(L"Point 2", 0);
    // Kept from before the undo, to compare with the points after the redo, the save and the
    // reopen.
    const std::vector<Mavix::Objects::SurveyPoint> moved = model()->getSurveyPoints();
    const Hwx::Objects::ADevMatrix placement = model()->getTransformMatrix();

    // Undo takes back the last move, pins and table included.
    undo();
    expectOn(L"Point 1", 7);
    EXPECT_NE(model()->getTransformMatrix(), placement);

    emit survey->flyout()->CloseFlyout();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !survey->isActive(); }, 5000));
    Settle();
    // Redo through the manager, then save and reopen.
    ASSERT_TRUE(steps->redo());
    Settle();
    EXPECT_EQ(model()->getTransformMatrix(), placement);
    saveAndReopen(QStringLiteral("surveyed"));
    EXPECT_EQ(model()->getTransformMatrix(), placement);
    EXPECT_EQ(model()->getSurveyPoints(), moved);

    survey = begin<SurveyPointCommand>();
    ASSERT_NE(survey, nullptr);
    // The command was started on a reopened model, so its pins can only have been built from the
    // points stored in the package.
    expectOn(L"Point 1", 7);
    expectOn(L"Point 2", 0);
    survey->on_del_refpoint_button_clicked(L"Point 2");
    Settle();
    EXPECT_EQ(model()->getSurveyPoints().size(), 1u);
    undo();
    EXPECT_EQ(model()->getSurveyPoints(), moved);
    // Called directly, this clears the points without asking; the question comes from onReset(),
    // which has its own test below. A single undo brings all of them back.
    survey->resetCoordinateSystem();
    Settle();
    EXPECT_TRUE(model()->getSurveyPoints().empty());
    undo();
    EXPECT_EQ(model()->getSurveyPoints(), moved);
}

// The real pointer (XTEST through xdotool) drags a pin over the top face: the
// pin follows the surface, and let go it is its point's new place on the
// model, as one undo step, with the reference coordinate kept; the panel's
// table is filled again and its read-out shows where the pin went.
TEST_F(ModelSetupDisplayTest, APinDraggedByThePointerMovesItsPointOnTheModelAsOneUndoStep)
{
    using Kvl::AppEdit::SurveyPointCommand;
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        << "xdotool is missing: scripts/deps.sh installs it";
    open(write(Box(100, 50, 20, 0, 0), QStringLiteral("drag")));
    SurveyPointCommand* survey = begin<SurveyPointCommand>();
    ASSERT_NE(survey, nullptr);
    Vistrel::CameraParameters camera = editor->getCameraController()->cameraParameters();
    // Looks straight down on the top face at z = 10, half the height of 20. Since the view runs
    // along Z, the up vector has to be another axis.
    camera.eye = Vistrel::Vector3(0, 0, 400.0);
    camera.target = Vistrel::Vector3(0, 0, 10.0);
    camera.up = Vistrel::Vector3(0, 1, 0);
    editor->getCameraController()->setCameraParameters(camera);
    Settle();

    // Both places lie on the top face, inside x from -50 to 50 and y from -25 to 25, so the
    // straight path between them never leaves the surface the pin follows.
    const Vec3 from(20.0f, 10.0f, 10.0f);
    const Vec3 to(-12.0f, -15.0f, 10.0f);
    ASSERT_TRUE(survey->addSurveyPointAt(from, Vec3(0, 0, 1)));
    Settle();
    Mavix::Objects::SurveyPoint placed(L"Point 1", Vec3());
    ASSERT_TRUE(model()->getSurveyPoint(placed));
    Mavix::Graphics::UndoManager* steps = editor->getScene3D()->undoManager();
    const uint64_t stepsBefore = steps->undoCount();

    QWidget* view = editor->getView();
    // The real pointer works in screen coordinates, so the view pixel has to be mapped to the
    // screen. sendMouse(), which skips the window system, does not need this.
    const QPoint start = view->mapToGlobal(pixelOf(from).toPoint());
    const QPoint end = view->mapToGlobal(pixelOf(to).toPoint());
    // A real click goes to whatever window is on top at that spot, so a panel lying over the pin
    // would swallow the drag. The view or any child of it is fine.
    QWidget* under = QApplication::widgetAt(start);
    ASSERT_TRUE(under == view || view->isAncestorOf(under)) << "the pin is covered";
    QVector<QPoint> path;
    // Multiplying before dividing keeps the path exact at its end: step 12 gives start + (end -
    // start) and so lands on the end pixel. Writing step / 12 first would be an integer division
    // and stay 0 until the last step.
    for (int step = 0; step <= 12; ++step)
        path.append(start + (end - start) * step / 12);
    QProcess hand;
    hand.start(QStringLiteral("xdotool"), Kvl::TestSupport::XDisplay::DragCommands(1, path, 40, 200));
    ASSERT_TRUE(hand.waitForStarted(5000)) << "xdotool did not start";
    // qWaitFor() keeps the event loop running, so the editor handles the pointer's events while
    // xdotool is still sending them. Blocking on the process would hold them all back until the
    // drag was over.
    ASSERT_TRUE(QTest::qWaitFor([&] { return hand.state() == QProcess::NotRunning; }, 30000));
    ASSERT_EQ(hand.exitCode(), 0) << hand.readAllStandardError().toStdString();
    Settle();

    Mavix::Objects::SurveyPoint moved(L"Point 1", Vec3());
    ASSERT_TRUE(model()->getSurveyPoint(moved));
    // The unitless coordinate is in the model's own space, so the world target is taken back
    // through the inverse of the placement before the two are compared.
    Hwx::Objects::ADevMatrix inverse = model()->getTransformMatrix();
    ASSERT_TRUE(inverse.Invert());
    const Hwx::vec3<float> expected = inverse.TransformPoint(Hwx::vec3<float>(to.x, to.y, to.z));
    // The pointer stops on whole pixels, so the hit can lie a little off the target; a distance of
    // 1 allows for that against a drag of about 40.
    EXPECT_LT((moved.getUnitlessCoordinate() - Vec3(expected.x, expected.y, expected.z)).length(), 1.0f);
    EXPECT_EQ(moved.getReferenceCoordinate(), placed.getReferenceCoordinate());
    // The pointer sends many moves on the way; only letting go may record something.
    EXPECT_EQ(steps->undoCount(), stepsBefore + 1);
    const auto pin = survey->pins().find(L"Point 1");
    ASSERT_NE(pin, survey->pins().end());
    const Hwx::vec3<float> at = pin->second->getPosition();
    EXPECT_LT((Vec3(at.x, at.y, at.z) - to).length(), 1.0f);
    EXPECT_EQ(survey->panel()->rowLabels(), (std::vector<std::wstring>{L"Center", L"Point 1"}));
    auto* table = survey->panel()->findChild<QTableWidget*>(QStringLiteral("tableWidget"));
    // Row 0 is the Center, so the point stands in row 1, with its label in column 0 and X in
    // column 1. The table shows the reference coordinate, still 20, while the read-out below shows
    // the pin's new place near -12.
    EXPECT_EQ(table->item(1, 1)->text(), QString::number(double(placed.getReferenceCoordinate().x), 'f', 2));
    auto* readX = survey->panel()->findChild<QLabel*>(QStringLiteral("xCoordinate_label"));
    ASSERT_NE(readX, nullptr);
    EXPECT_NEAR(readX->text().toDouble(), double(to.x), 1.0);
    keepPicture(QStringLiteral("setup-survey-pin-dragged"));
    keepPanel(survey->flyout(), QStringLiteral("setup-survey-panel-pin-dragged"));

    // The drag is one step: undo puts the point and its pin back.
    undo();
    Mavix::Objects::SurveyPoint back(L"Point 1", Vec3());
    ASSERT_TRUE(model()->getSurveyPoint(back));
    EXPECT_EQ(back.getUnitlessCoordinate(), placed.getUnitlessCoordinate());
    const Hwx::vec3<float> again = survey->pins().find(L"Point 1")->second->getPosition();
    EXPECT_LT((Vec3(again.x, again.y, again.z) - from).length(), 1e-3f);
}

// The centre pin marks the middle of the bounds, no point of the model: a
// drag of it moves nothing and records nothing.
TEST_F(ModelSetupDisplayTest, TheCentrePinStaysWhereTheBoundsPutIt)
{
    using Kvl::AppEdit::SurveyPointCommand;
    open(write(Box(100, 50, 20, 0, 0), QStringLiteral("centre")));
    SurveyPointCommand* survey = begin<SurveyPointCommand>();
    ASSERT_NE(survey, nullptr);
    Vistrel::CameraParameters camera = editor->getCameraController()->cameraParameters();
    camera.eye = Vistrel::Vector3(0, 0, 400.0);
    camera.target = Vistrel::Vector3(0, 0, 0);
    camera.up = Vistrel::Vector3(0, 1, 0);
    editor->getCameraController()->setCameraParameters(camera);
    Settle();
    const auto centre = survey->pins().find(L"Center");
    ASSERT_NE(centre, survey->pins().end());
    // A copy of the position, taken before the drag, to compare with afterwards.
    const Hwx::vec3<float> c = centre->second->getPosition();
    const QPointF at = pixelOf(Vec3(c.x, c.y, c.z));
    sendMouse(QEvent::MouseMove, at, Qt::NoButton);
    sendMouse(QEvent::MouseButtonPress, at, Qt::LeftButton);
    // Without this check the test would also pass if the press had missed the pin, as nothing
    // would move then either.
    ASSERT_EQ(centre->second->getColor(), centre->second->getHighlightColor()) << "the press missed the centre pin";
    for (int step = 1; step <= 6; ++step) {
        const QPointF p = at + QPointF(10.0 * step, 6.0 * step);
        // Built here instead of with sendMouse(), whose moves report no button held. The handler
        // would take those for a hover and not for a drag, and the test would prove nothing.
        QMouseEvent move(QEvent::MouseMove, p, p, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        editor->mouseMove(&move);
    }
    // Lets go where the sixth move ended: 6 times (10, 6) is (60, 36).
    sendMouse(QEvent::MouseButtonRelease, at + QPointF(60, 36), Qt::LeftButton);
    Settle();
    EXPECT_EQ(centre->second->getPosition(), c);
    EXPECT_EQ(editor->getScene3D()->undoManager()->undoCount(), 0u);
}

// A coordinate typed that is no number is refused; a number is taken in the
// model's unit and stored in millimetres.
TEST_F(ModelSetupDisplayTest, ATypedCoordinateThatIsNoNumberLeavesThePointAsItWas)
{
    using Kvl::AppEdit::SurveyPointCommand;
    Mavix::IO::ModelData data = Box(100, 50, 20, 0, 0);
    // Centimetres make the panel's numbers differ from the stored ones by a factor of 10, so a
    // conversion that is left out, or done twice, shows at once.
    data.unit = Ostrel::Veridane::Common::UT_Centimeter;
    open(write(data, QStringLiteral("typed")));
    SurveyPointCommand* survey = begin<SurveyPointCommand>();
    ASSERT_NE(survey, nullptr);
    ASSERT_TRUE(survey->addSurveyPointAt(world(7), Vec3(0, 0, 1)));
    Settle();
    const std::vector<Mavix::Objects::SurveyPoint> before = model()->getSurveyPoints();
    auto* table = survey->panel()->findChild<QTableWidget*>(QStringLiteral("tableWidget"));
    ASSERT_EQ(table->rowCount(), 2);
    // Setting an item's text makes the table report a changed cell, just as a finished edit by a
    // person does.
    table->item(1, 1)->setText(QStringLiteral("abc"));
    Settle();
    EXPECT_EQ(model()->getSurveyPoints(), before);
    // The refused text must not stay in the cell: it shows the point's X again, the world value
    // divided by 10 for centimetres.
    EXPECT_EQ(table->item(1, 1)->text(), QString::number(double(world(7).x) / 10.0, 'f', 2));

    table->item(1, 2)->setText(QStringLiteral("12.5"));
    Settle();
    Mavix::Objects::SurveyPoint point(L"Point 1", Vec3());
    ASSERT_TRUE(model()->getSurveyPoint(point));
    // 12.5 typed in centimetres is stored as 125 mm.
    EXPECT_FLOAT_EQ(point.getReferenceCoordinate().y, 125.0f);
    undo();
    EXPECT_EQ(model()->getSurveyPoints(), before);
}

// A left click on the model in add mode adds a point where it hit, and add
// mode ends with it; a right click and a miss add nothing.
TEST_F(ModelSetupDisplayTest, AClickOnTheModelInAddModeAddsOnePointThere)
{
    using Kvl::AppEdit::SurveyPointCommand;
    open(write(Box(100, 50, 20, 0, 0), QStringLiteral("click")));
    SurveyPointCommand* survey = begin<SurveyPointCommand>();
    ASSERT_NE(survey, nullptr);
    auto* add = survey->panel()->findChild<QPushButton*>(QStringLiteral("add_refpoint_button"));
    add->click();
    ASSERT_TRUE(survey->isAddMode());

    // Looking down on the top face, centred on a point of it.
    const Vec3 target(20.0f, 10.0f, 10.0f);
    Vistrel::CameraParameters camera = editor->getCameraController()->cameraParameters();
    camera.eye = Vistrel::Vector3(target.x, target.y, target.z + 400.0);
    camera.target = Vistrel::Vector3(target.x, target.y, target.z);
    camera.up = Vistrel::Vector3(0, 1, 0);
    editor->getCameraController()->setCameraParameters(camera);
    Settle();
    const QPointF at = pixelOf(target);
    // The preview pin follows the mouse over the model.
    sendMouse(QEvent::MouseMove, at, Qt::NoButton);
    ASSERT_NE(survey->previewPin(), nullptr);
    const Hwx::vec3<float> preview = survey->previewPin()->getPosition();
    // The hit comes from a pixel, so the pin can lie slightly beside the target.
    EXPECT_LT((Vec3(preview.x, preview.y, preview.z) - target).length(), 0.5f);
    sendMouse(QEvent::MouseButtonPress, at, Qt::RightButton);
    // A place in the corner of the view, away from the box, for a left press that hits nothing.
    // Together with the right press on the model it must leave add mode on, or the good click that
    // follows would add no point.
    sendMouse(QEvent::MouseButtonPress, QPointF(2, 2), Qt::LeftButton);
    EXPECT_TRUE(model()->getSurveyPoints().empty());
    sendMouse(QEvent::MouseButtonPress, at, Qt::LeftButton);
    sendMouse(QEvent::MouseButtonRelease, at, Qt::LeftButton);
    Settle();
    const std::vector<Mavix::Objects::SurveyPoint> points = model()->getSurveyPoints();
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0].getLabel(), L"Point 1");
    EXPECT_LT((points[0].getReferenceCoordinate() - target).length(), 0.5f);
    // The click that adds the point also ends add mode, and with it the button's pressed look and
    // the preview pin have to go.
    EXPECT_FALSE(survey->isAddMode());
    EXPECT_FALSE(add->isChecked());
    EXPECT_EQ(survey->previewPin(), nullptr);
}

struct RenameCase {
    const char* name;
    const wchar_t* typed;
    const wchar_t* stored; // the label afterwards
};

class SurveyPointRename : public ModelSetupDisplayTest, public ::testing::WithParamInterface<RenameCase> {};

// "Center" either way, an empty label and one already used are refused and
// the table shows the point again; other labels are stored trimmed.
TEST_P(SurveyPointRename, StoresTheTrimmedLabelOrRefusesIt)
{
    using Kvl::AppEdit::SurveyPointCommand;
    open(write(Box(100, 50, 20, 0, 0), QStringLiteral("rename")));
    SurveyPointCommand* survey = begin<SurveyPointCommand>();
    ASSERT_NE(survey, nullptr);
    ASSERT_TRUE(survey->addSurveyPointAt(world(7), Vec3(0, 0, 1)));
    ASSERT_TRUE(survey->addSurveyPointAt(world(0), Vec3(0, 0, -1)));
    Settle();
    auto* table = survey->panel()->findChild<QTableWidget*>(QStringLiteral("tableWidget"));
    ASSERT_EQ(table->rowCount(), 3);
    // Row 1, column 0 is the label of the first point; row 0 is the Center row.
    table->item(1, 0)->setText(QString::fromWCharArray(GetParam().typed));
    Settle();
    std::vector<std::wstring> labels;
    for (const Mavix::Objects::SurveyPoint& point : model()->getSurveyPoints())
        labels.push_back(point.getLabel());
    // The label is searched for instead of read from a fixed place, so the test does not depend on
    // the order of the points.
    EXPECT_NE(std::find(labels.begin(), labels.end(), std::wstring(GetParam().stored)), labels.end());
    EXPECT_EQ(labels.size(), 2u);
    // Two points and the centre pin. A rename that added the pin for the new label without
    // removing the old one would give four.
    EXPECT_EQ(survey->pins().size(), 3u);
    EXPECT_EQ(table->rowCount(), 3);
}

// Labels are compared without regard to case, so "point 2" collides with the other point's "Point
// 2". "point 1" is accepted because the only label it matches is the one being renamed. Spaces are
// trimmed before the comparison, which makes "  Center " a reserved label and "  " an empty one.
INSTANTIATE_TEST_SUITE_P(Labels, SurveyPointRename,
                         ::testing::Values(RenameCase{"Centre", L"center", L"Point 1"},
                                           RenameCase{"CentreWithSpaces", L"  Center ", L"Point 1"},
                                           RenameCase{"Empty", L"  ", L"Point 1"},
                                           RenameCase{"Taken", L"point 2", L"Point 1"},
                                           RenameCase{"OtherCase", L"point 1", L"point 1"},
                                           RenameCase{"Trimmed", L" Point 7 ", L"Point 7"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ResetAnswer {
    const char* name;
    bool yes;
};

class SurveyPointReset : public ModelSetupDisplayTest, public ::testing::WithParamInterface<ResetAnswer> {};

// The reset asks first: No keeps every point, Yes clears them as one undo
// step and numbers new points from 1 again. Its unit call tells the model of
// the unit it has: a model in inches stays in inches at the same size.
TEST_P(SurveyPointReset, AsksAndClearsThePointsOnlyOnYes)
{
    using Kvl::AppEdit::SurveyPointCommand;
    Mavix::IO::ModelData data = Box(100, 50, 20, 0, 0);
    data.unit = Ostrel::Veridane::Common::UT_Inch;
    open(write(data, QStringLiteral("reset")));
    // Remembered to show that the reset leaves the model's size alone: a unit call that converted
    // an inch model would move this corner.
    const Vec3 corner = world(7);
    SurveyPointCommand* survey = begin<SurveyPointCommand>();
    ASSERT_NE(survey, nullptr);
    ASSERT_TRUE(survey->addSurveyPointAt(world(7), Vec3(0, 0, 1)));
    ASSERT_TRUE(survey->addSurveyPointAt(world(0), Vec3(0, 0, -1)));
    Settle();
    const std::vector<Mavix::Objects::SurveyPoint> placed = model()->getSurveyPoints();
    const Hwx::Objects::ADevMatrix placement = model()->getTransformMatrix();
    const Ostrel::Veridane::Common::UnitType unit = model()->getUnit();

    QString asked;
    // The question is a modal dialog that holds onReset() until it is answered, so the answer has
    // to come from a timer started beforehand, which fires in the dialog's own event loop. As a
    // child of the command, the timer goes away with it.
    auto* poll = new QTimer(survey);
    QObject::connect(poll, &QTimer::timeout, poll, [&asked, poll] {
        auto* dialog = qobject_cast<Kvl::UiBase::TaskDialog*>(QApplication::activeModalWidget());
        // A tick before the dialog is up finds nothing and simply waits for the next one.
        if (dialog == nullptr)
            return;
        // Stopped before the click, since closing the dialog can run further events and another
        // tick must not answer a second time.
        poll->stop();
        QStringList texts;
        for (const QLabel* label : dialog->findChildren<QLabel*>())
            texts << label->text();
        asked = texts.join(QLatin1Char('\n'));
        const QString answer = GetParam().yes ? QString(Kvl::Resource::String::YES_BUTTON_TEXT)
                                              : QString(Kvl::Resource::String::NO_BUTTON_TEXT);
        for (QPushButton* button : dialog->findChildren<QPushButton*>())
            if (button->isVisible() && button->text() == answer) {
                button->click();
                return;
            }
        // Reached when no visible button bears the expected text. Closing the dialog lets
        // onReset() return, so the test goes on to its checks instead of hanging.
        dialog->reject();
    });
    poll->start(10);
    survey->onReset();
    Settle();
    // The texts of all the dialog's labels were joined, so the test looks for the question and the
    // detail inside them. If no dialog came up, the string is still empty and both checks fail.
    EXPECT_TRUE(asked.contains(QString(Kvl::Resource::String::SURVEY_POINT_RESET_QUESTION_TEXT)));
    EXPECT_TRUE(asked.contains(QString(Kvl::Resource::String::SURVEY_POINT_RESET_DETAIL_TEXT)));
    EXPECT_EQ(model()->getTransformMatrix(), placement);
    EXPECT_EQ(model()->getUnit(), unit);
    EXPECT_EQ(unit, Ostrel::Veridane::Common::UT_Inch);
    EXPECT_EQ(world(7), corner);
    if (!GetParam().yes) {
        EXPECT_EQ(model()->getSurveyPoints(), placed);
        EXPECT_EQ(survey->panel()->rowLabels(), (std::vector<std::wstring>{L"Center", L"Point 1", L"Point 2"}));
        return;
    }
    EXPECT_TRUE(model()->getSurveyPoints().empty());
    EXPECT_EQ(survey->panel()->rowLabels(), (std::vector<std::wstring>{L"Center"}));
    // After a Yes the numbering starts over, so the point at another corner is again called Point
    // 1.
    ASSERT_TRUE(survey->addSurveyPointAt(world(3), Vec3(0, 0, 1)));
    Settle();
    EXPECT_EQ(survey->panel()->rowLabels(), (std::vector<std::wstring>{L"Center", L"Point 1"}));
    // The first undo takes back the new point and the second the clearing. Had the clearing been
    // one step per point, two undos would not bring both points back.
    undo();
    undo();
    EXPECT_EQ(model()->getSurveyPoints(), placed);
}

INSTANTIATE_TEST_SUITE_P(Answers, SurveyPointReset,
                         ::testing::Values(ResetAnswer{"No", false}, ResetAnswer{"Yes", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SurveyPointColors, FollowTheLabelAndSurviveALabelWithoutUtf8Form)
{
    using Kvl::AppEdit::SurveyPointCommand;
    // The colour follows from the label alone, with no command object needed, so a point keeps its
    // colour over a reopen. The fixed numbers below make any change in how it is derived show up.
    const Mavix::Objects::Color4 one = SurveyPointCommand::colorFromLabel(L"Point 1");
    EXPECT_NEAR(one.r, 1.0f, 1e-4f);
    EXPECT_NEAR(one.g, 0.8746f, 1e-4f);
    EXPECT_NEAR(one.b, 0.75f, 1e-4f);
    const Mavix::Objects::Color4 two = SurveyPointCommand::colorFromLabel(L"Point 2");
    EXPECT_NEAR(two.r, 0.8751f, 1e-4f);
    EXPECT_NEAR(two.g, 1.0f, 1e-4f);
    const Mavix::Objects::Color4 digit = SurveyPointCommand::colorFromLabel(L"1");
    EXPECT_NEAR(digit.r, 0.7896f, 1e-4f);
    EXPECT_NEAR(digit.b, 1.0f, 1e-4f);
    // A lone surrogate has no UTF-8 form.
    const std::wstring lone(1, wchar_t(0xD800));
    const Mavix::Objects::Color4 odd = SurveyPointCommand::colorFromLabel(lone);
    // Only the opacity is checked: the call has to return a usable, fully opaque colour, while its
    // hue for such a label is left open.
    EXPECT_EQ(odd.a, 1.0f);
}

} // namespace
