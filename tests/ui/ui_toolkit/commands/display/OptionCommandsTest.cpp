// The options bar's orthographic view, orientation and theme on a real
// controller over the bunny.
#include "DisplayTestSupport.h"

#include <Mavix/Graphics/QvmGridNode.h>
#include <ui_toolkit/commands/display/OrthoCommand.h>
#include <ui_toolkit/commands/display/SetOrientationCommand.h>
#include <ui_toolkit/commands/display/SetOrientationFlyout.h>
#include <ui_toolkit/commands/display/SetThemeCommand.h>
#include <ui_toolkit/commands/display/SetThemeFlyout.h>

#include <QSignalSpy>
#include <QToolButton>

#include <cmath>

namespace Kvl::UiToolkit::DisplayTest {
namespace {

using Vec3f = Mavix::Objects::Vector3<float>;

// Each test gets an 801 by 600 view already showing the bunny. The fixture keeps its own reference
// to the scene, so a test can still look into it after the view has moved on to another.
class OptionCommandsTest : public DisplayFixture {
protected:
    void SetUp() override
    {
        // The odd width matters: half of 801 is 400.5, which the grid test expects, and a halving
        // in integers would give 400.
        setUpView(801, 600);
        bunny = CameraToolTest::BunnyScene();
        ASSERT_TRUE(bunny);
        showScene(bunny.get());
    }

    Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene> bunny;
};

TEST_F(OptionCommandsTest, TheOptionsCommandsAreFoundByIdWithTheirIcons)
{
    for (Kvl::UiBase::CommandBase* command : std::initializer_list<Kvl::UiBase::CommandBase*>{
             find<OrthoCommand>(), find<SetOrientationCommand>(), find<SetThemeCommand>()}) {
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->objectName(), command->commandId());
        EXPECT_FALSE(command->icon().isNull()) << command->commandId().toStdString();
    }
    EXPECT_EQ(find<OrthoCommand>()->shortcut(), QKeySequence(Qt::Key_O));
    EXPECT_TRUE(find<OrthoCommand>()->isCheckable());
    EXPECT_FALSE(find<SetOrientationCommand>()->isCheckable());
}

// visibleMm is the width seen across the given pixels; a cell of 0 stands for input that allows no
// size.
struct CellCase {
    double visibleMm;
    int pixels;
    double cell;
};

class CellSizeTest : public ::testing::TestWithParam<CellCase> {};

TEST_P(CellSizeTest, TheCellIsTheSmallestRoundSizeOfAtLeastTwelvePixels)
{
    // The lower bound is twelve pixels turned into millimetres, 12 * visibleMm / pixels, and the
    // result is the next round number not below it: 12 * 12 / 801 is about 0.1798, so 0.2.
    EXPECT_DOUBLE_EQ(OrthoCommand::cellSizeFor(GetParam().visibleMm, GetParam().pixels), GetParam().cell);
}

// A bound that is itself round is kept and not pushed a step up: 12 * 5000 / 600 is exactly 100.
// No visible width, a NaN width and a view of no pixels each give 0.
INSTANTIATE_TEST_SUITE_P(Cells, CellSizeTest,
                         ::testing::Values(CellCase{800.0, 800, 20.0}, // 12 mm at least: 20
                                           CellCase{100.0, 1200, 1.0}, // exactly 1 mm
                                           CellCase{12.0, 801, 0.2},   // 0.1798 mm at least
                                           CellCase{5000.0, 600, 100.0}, CellCase{0.0, 600, 0.0},
                                           CellCase{std::nan(""), 600, 0.0}, CellCase{10.0, 0, 0.0}));

TEST_F(OptionCommandsTest, OrthographicMakesOneGridFittedToTheCameraAndPerspectiveDropsIt)
{
    OrthoCommand* ortho = find<OrthoCommand>();
    ortho->setChecked(true);
    Testing::settle();
    EXPECT_FALSE(camera()->isPerspectiveProjection());
    Mavix::Graphics::QvmGridNode* grid = ortho->grid();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->getScene(), bunny.get());
    double width = 0, height = 0;
    camera()->getViewExtents(width, height);
    EXPECT_DOUBLE_EQ(grid->getExtents(), width);
    EXPECT_DOUBLE_EQ(grid->getDimensions(), OrthoCommand::cellSizeFor(width, view->width()));
    // The grid sits at the middle of the view in pixels: 801 / 2 and 600 / 2.
    EXPECT_FLOAT_EQ(grid->getPosition().x, 400.5f);
    EXPECT_FLOAT_EQ(grid->getPosition().y, 300.0f);

    // Executed again, and zoomed: the same grid, fitted anew.
    EXPECT_TRUE(ortho->onExecuteAsync(true));
    EXPECT_EQ(ortho->grid(), grid);
    const double before = width;
    camera()->fitToScene(3.0f, Vec3d(0, 0, 0), false);
    camera()->getViewExtents(width, height);
    // Guards the next check: unless the zoom changed the visible width by more than a thousandth,
    // a grid that was never fitted again would pass too.
    ASSERT_GT(std::fabs(width - before), 1e-3 * before);
    EXPECT_DOUBLE_EQ(grid->getExtents(), width);

    ortho->setChecked(false);
    Testing::settle();
    EXPECT_TRUE(camera()->isPerspectiveProjection());
    EXPECT_EQ(ortho->grid(), nullptr);
    // The command's null pointer alone would not show that the node has also left the scene.
    EXPECT_TRUE(bunny->items(Mavix::Graphics::eSceneItemDisplayAid).empty());
}

// Kept across the change, the grid would stay in the old scene until the next
// switch to perspective.
TEST_F(OptionCommandsTest, TheGridGoesBeforeTheSceneChanges)
{
    find<OrthoCommand>()->setChecked(true);
    Testing::settle();
    ASSERT_NE(find<OrthoCommand>()->grid(), nullptr);
    Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene> other = CameraToolTest::BunnyScene();
    view->setScene3D(other.get());
    Testing::settle();
    EXPECT_EQ(find<OrthoCommand>()->grid(), nullptr);
    EXPECT_TRUE(bunny->items(Mavix::Graphics::eSceneItemDisplayAid).empty());
}

Vec3f Direction(const Mavix::Graphics::CameraController* c)
{
    return c->getViewDirection();
}

TEST_F(OptionCommandsTest, EachOrientationButtonTurnsAboutItsAxisOnlyWhileTheFlyoutIsOpen)
{
    SetOrientationCommand* command = find<SetOrientationCommand>();
    SetOrientationFlyout* form = command->form();
    ASSERT_NE(form, nullptr);
    QSignalSpy axes(form, &SetOrientationFlyout::RotateAlongAxis);
    const char* buttons[] = {"rotateAlongUp_button", "rotateAlongRight_button", "rotateAlongFront_button"};
    for (const char* name : buttons)
        form->findChild<QToolButton*>(QString::fromLatin1(name))->click();
    // The buttons are listed in the order of the axis numbers they send: up 0, right 1, front 2.
    // The form sends them before the command is triggered too, so the command's state, not the
    // form, settles whether the camera turns.
    ASSERT_EQ(axes.count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(axes.at(i).at(0).toInt(), i);

    // Idle: clicks turn nothing.
    const Vec3f before = Direction(camera());
    form->findChild<QToolButton*>(QString::fromLatin1(buttons[0]))->click();
    EXPECT_LT((Direction(camera()) - before).length(), 1e-5f);

    command->trigger();
    Testing::settle();
    ASSERT_TRUE(command->isActive());
    const Vec3f up = camera()->getVerticalAxis();
    form->findChild<QToolButton*>(QString::fromLatin1(buttons[0]))->click();
    const Vec3f turned = Direction(camera());
    // With unit directions the dot product is the cosine of the turn, so 0 means 90 degrees.
    EXPECT_NEAR(turned.dot(before), 0.0f, 1e-4f); // a quarter turn about the vertical axis
    EXPECT_NEAR((camera()->getVerticalAxis() - up).length(), 0.0f, 1e-4f);
    // The front button rolls the view about its own direction, so only the vertical axis can show
    // the turn: it ends up square to where it was.
    form->findChild<QToolButton*>(QString::fromLatin1(buttons[2]))->click();
    EXPECT_NEAR((Direction(camera()) - turned).length(), 0.0f, 1e-4f); // the view's axis stays
    EXPECT_NEAR(camera()->getVerticalAxis().dot(up), 0.0f, 1e-4f);

    // Hiding ends it once; the next click turns nothing.
    form->show();
    // Qt sends no hide event to a widget that is not visible, hence the show() first.
    form->hide();
    Testing::settle();
    EXPECT_FALSE(command->isActive());
    const Vec3f after = Direction(camera());
    form->findChild<QToolButton*>(QString::fromLatin1(buttons[1]))->click();
    EXPECT_LT((Direction(camera()) - after).length(), 1e-5f);
}

TEST_F(OptionCommandsTest, ThemeButtonsSetTheViewsThemeAndTheFormShowsTheLastChoice)
{
    SetThemeCommand* command = find<SetThemeCommand>();
    SetThemeFlyout* form = command->form();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->checkedThemeIndex(), SetThemeFlyout::kLightTheme);
    // Counts what the form sends: dark, dark again and light make three, with entry 1 the repeated
    // dark one.
    QSignalSpy indices(form, &SetThemeFlyout::SetThemeIndex);
    auto* dark = form->findChild<QToolButton*>(QStringLiteral("darktheme_button"));
    auto* light = form->findChild<QToolButton*>(QStringLiteral("lighttheme_button"));
    dark->click();
    EXPECT_EQ(view->colorThemeIndex(), 1);
    EXPECT_EQ(form->checkedThemeIndex(), SetThemeFlyout::kDarkTheme);
    dark->click(); // the checked one sends its index again
    light->click();
    EXPECT_EQ(view->colorThemeIndex(), 0);
    ASSERT_EQ(indices.count(), 3);
    EXPECT_EQ(indices.at(1).at(0).toInt(), 1);

    indices.clear();
    // Indices outside the two themes are ignored; the light button, checked just before, stays
    // checked.
    for (const int outside : {2, -1})
        form->onSetThemeIndex(outside);
    EXPECT_EQ(form->checkedThemeIndex(), SetThemeFlyout::kLightTheme);
    // Setting the index from outside moves only the form's check mark: nothing is sent and the
    // view keeps theme 0.
    form->onSetThemeIndex(1);
    EXPECT_EQ(form->checkedThemeIndex(), SetThemeFlyout::kDarkTheme);
    EXPECT_EQ(indices.count(), 0);
    EXPECT_EQ(view->colorThemeIndex(), 0);
}

} // namespace
} // namespace Kvl::UiToolkit::DisplayTest
