/*
 * Checks how a MeshView ties a scene, a viewport and that viewport's controllers together. Tests
 * swap scenes with setScene3D, change settings through getRenderController, and read the outcome
 * back through SettingsOf. RecordingObserver notes what the view showed at the moment of each
 * scene notification, which separates synchronous observers from queued ones. Queued notifications
 * arrive only once events are processed, so tests call PumpMainQueue before judging them or
 * counting scene references. Two parameterised suites cover theme colours and image sizes with
 * tables of cases.
 */
#include "view/ViewRenderSettingController.h"

#include <Mavix/Graphics/CameraController.h>
#include <Mavix/Graphics/IGraphicsSystem.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/Graphics/QvmSelectionManager.h>
#include <Mavix/Graphics/Viewport.h>
#include <ui_base/view/BaseViewController.h>
#include <ui_toolkit/meshview/MeshView.h>
#include <ui_toolkit/meshview/MeshViewController.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QSettings>
#include <QSize>
#include <QSizeF>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

using Hwx::Objects::AutoPtr;
using Kvl::UiToolkit::MeshView;
using Kvl::UiToolkit::MeshViewSceneChangeProtocol;
using Mavix::Graphics::QvmScene;
using Mavix::Graphics::ViewRenderSettingController;

namespace {

// Gives access to the getters the tests read, such as backgroundColor and frameSettings. The
// static_cast checks nothing at run time, so it relies on the view's render controller really
// being a ViewRenderSettingController.
ViewRenderSettingController& SettingsOf(MeshView& view)
{
    return *static_cast<ViewRenderSettingController*>(view.getRenderController());
}

// Runs the calls queued on the main thread, such as delayed scene notifications. The second pass
// gives work posted during the first one a further chance to run.
void PumpMainQueue()
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// What one observer saw: the arguments and the view's scene at the time of each call.
struct SceneChangeRecord {
    // The three pointers are raw on purpose for the reference counts: a record holds no reference,
    // so it cannot disturb the RefCount checks. Use them only for comparing identity, since a
    // scene may be gone by then.
    QvmScene* oldScene = nullptr;
    QvmScene* newScene = nullptr;
    QvmScene* shownScene = nullptr;
};

// Serves both as a synchronous and as a queued observer; the flag given to addObserver decides
// which. It keeps a reference to the view, so the view must still exist whenever a notification is
// delivered.
class RecordingObserver : public MeshViewSceneChangeProtocol {
public:
    explicit RecordingObserver(const MeshView& view) : m_view(view) {}

    void sceneWillChange(AutoPtr<QvmScene> oldScene, AutoPtr<QvmScene> newScene) override
    {
        // Asking the view for its scene here, during the call, is what reveals whether the swap
        // has already happened.
        calls.push_back({oldScene.get(), newScene.get(), m_view.getScene3D()});
    }

    std::vector<SceneChangeRecord> calls;

private:
    const MeshView& m_view;
};

// Being a QObject as well, it stands for observers registered by raw pointer without a flag. The
// test expects these to be notified later, like the queued ones.
class QtRecordingObserver : public QObject, public RecordingObserver {
public:
    using RecordingObserver::RecordingObserver;
};

bool SameColor(const Mavix::Objects::Color3& a, const Mavix::Objects::Color3& b)
{
    // Neighbouring 8-bit levels differ by 1/255, about 0.0039, so this tolerance absorbs float
    // rounding but still tells 51 from 52.
    constexpr float kTolerance = 1e-5f;
    return std::abs(a.r - b.r) < kTolerance && std::abs(a.g - b.g) < kTolerance && std::abs(a.b - b.b) < kTolerance;
}

TEST(MeshViewTest, StartsWithAnEmptySceneOfItsOwnAndEveryController)
{
    MeshView view;
    ASSERT_NE(view.getScene3D(), nullptr);
    // A scene without a main model is what these tests count as empty.
    EXPECT_EQ(view.getScene3D()->getMainModel(), nullptr);
    ASSERT_NE(view.getViewport(), nullptr);
    EXPECT_EQ(view.getViewport()->getScene(), view.getScene3D());
    // The view must hand out the viewport's own controllers, not separate ones: a setting made on
    // a second object would not reach the viewport.
    EXPECT_EQ(view.getCameraController(), view.getViewport()->cameraController());
    EXPECT_EQ(view.getRenderController(), view.getViewport()->renderSettingController());
    EXPECT_EQ(view.getSelectionManager(), view.getViewport()->selectionManager());
    EXPECT_EQ(view.focusPolicy(), Qt::ClickFocus);
    // Qt needs both this attribute and a null paint engine when a widget is drawn by something
    // other than Qt's own painting.
    EXPECT_TRUE(view.testAttribute(Qt::WA_PaintOnScreen));
    EXPECT_EQ(view.paintEngine(), nullptr);
    EXPECT_FALSE(SettingsOf(view).isStartupLogoShown());
    EXPECT_EQ(view.getViewController(), nullptr);
}

TEST(MeshViewTest, TheViewAndItsViewportHoldOneReferenceEachOnTheScene)
{
    AutoPtr<QvmScene> scene(new QvmScene());
    {
        MeshView view;
        view.setScene3D(scene.get());
        PumpMainQueue(); // the queued notification holds one until it has run
        // The three are the local AutoPtr, the view and its viewport. Once the view is destroyed,
        // only the local one remains.
        EXPECT_EQ(scene->RefCount(), 3u);
    }
    EXPECT_EQ(scene->RefCount(), 1u);
}

TEST(MeshViewTest, SynchronousObserversSeeTheOldSceneAndTheOthersTheNewOneLater)
{
    MeshView view;
    auto sync = std::make_shared<RecordingObserver>(view);
    auto async = std::make_shared<RecordingObserver>(view);
    QtRecordingObserver qtObserver(view);
    view.addObserver(sync, false);
    view.addObserver(async, true);
    // The cast selects the raw protocol pointer. As qtObserver is declared after the view, it is
    // destroyed before it.
    view.addObserver(static_cast<MeshViewSceneChangeProtocol*>(&qtObserver));

    // Taken before the swap and without a reference. The new scene is created while this one is
    // still alive, so the two addresses must differ.
    QvmScene* oldScene = view.getScene3D();
    AutoPtr<QvmScene> newScene(new QvmScene());
    view.setScene3D(newScene.get());

    ASSERT_EQ(sync->calls.size(), 1u);
    EXPECT_EQ(sync->calls[0].oldScene, oldScene);
    EXPECT_EQ(sync->calls[0].newScene, newScene.get());
    // A synchronous observer is called before the swap, so the view still shows the old scene. The
    // queued ones below find the new scene already shown.
    EXPECT_EQ(sync->calls[0].shownScene, oldScene);
    EXPECT_TRUE(async->calls.empty());
    EXPECT_TRUE(qtObserver.calls.empty());

    PumpMainQueue();
    for (const RecordingObserver* later :
         {static_cast<RecordingObserver*>(async.get()), static_cast<RecordingObserver*>(&qtObserver)}) {
        ASSERT_EQ(later->calls.size(), 1u);
        EXPECT_EQ(later->calls[0].oldScene, oldScene);
        EXPECT_EQ(later->calls[0].newScene, newScene.get());
        EXPECT_EQ(later->calls[0].shownScene, newScene.get());
    }
}

TEST(MeshViewTest, AQueuedNotificationKeepsBothScenesAlive)
{
    MeshView view;
    auto async = std::make_shared<RecordingObserver>(view);
    view.addObserver(async, true);
    AutoPtr<QvmScene> first(new QvmScene());
    view.setScene3D(first.get());
    PumpMainQueue();
    // Drops the record of the first swap, so the single call expected at the end can only come
    // from the second one.
    async->calls.clear();

    // The view and the viewport let go of the first scene at once. The count of 2 below is the
    // local AutoPtr plus the queued call, and it falls to 1 when that call has run.
    view.setScene3D(nullptr);
    // The first scene's last holder is the queued call now.
    EXPECT_EQ(first->RefCount(), 2u);
    PumpMainQueue();
    EXPECT_EQ(first->RefCount(), 1u);
    ASSERT_EQ(async->calls.size(), 1u);
    EXPECT_EQ(async->calls[0].oldScene, first.get());
}

TEST(MeshViewTest, TheSceneAlreadyShownChangesNothing)
{
    MeshView view;
    AutoPtr<QvmScene> scene(new QvmScene());
    view.setScene3D(scene.get());
    PumpMainQueue();
    // Registered only after the first swap has been fully delivered, so a recorded call can only
    // stem from setting the same scene again.
    auto sync = std::make_shared<RecordingObserver>(view);
    auto async = std::make_shared<RecordingObserver>(view);
    view.addObserver(sync, false);
    view.addObserver(async, true);
    // Both values act as markers. Installing a different scene hides the pivot widget and sets the
    // ambient light to 0.5, so finding them unchanged shows that the whole installation was
    // skipped.
    view.getRenderController()->setShowPivotWidget(true);
    view.getRenderController()->setAmbientLight(0.9f);

    view.setScene3D(scene.get());
    PumpMainQueue();

    EXPECT_TRUE(sync->calls.empty());
    EXPECT_TRUE(async->calls.empty());
    EXPECT_TRUE(SettingsOf(view).isPivotWidgetShown());
    EXPECT_FLOAT_EQ(SettingsOf(view).ambientLight(), 0.9f);
    EXPECT_EQ(view.getScene3D(), scene.get());
}

TEST(MeshViewTest, NoSceneInstallsAFreshEmptyOneAndHidesThePivot)
{
    MeshView view;
    AutoPtr<QvmScene> scene(new QvmScene());
    view.setScene3D(scene.get());
    auto sync = std::make_shared<RecordingObserver>(view);
    view.addObserver(sync, false);
    view.getRenderController()->setShowPivotWidget(true);

    view.setScene3D(nullptr);
    PumpMainQueue();

    QvmScene* fresh = view.getScene3D();
    ASSERT_NE(fresh, nullptr);
    // The local AutoPtr still holds the earlier scene, so the fresh one cannot have been given the
    // same address.
    EXPECT_NE(fresh, scene.get());
    EXPECT_EQ(fresh->getMainModel(), nullptr);
    EXPECT_EQ(view.getViewport()->getScene(), fresh);
    ASSERT_EQ(sync->calls.size(), 1u);
    EXPECT_EQ(sync->calls[0].oldScene, scene.get());
    // Observers are told of the fresh scene that replaces the null argument, so they need not
    // handle a null new scene here.
    EXPECT_EQ(sync->calls[0].newScene, fresh);
    EXPECT_FALSE(SettingsOf(view).isPivotWidgetShown());
}

TEST(MeshViewTest, ANewSceneGetsTheLightTheThemeAndTheSelectionHighlight)
{
    MeshView view;
    // The order matters: the theme comes first, then light and slot 3 are overwritten with values
    // it would not give. Only a renewed setup by setScene3D can bring back 0.5 and the dark grey
    // 51/255.
    view.setColorThemeIndex(1);
    view.getRenderController()->setAmbientLight(0.9f);
    view.getRenderController()->setBackgroundColor(3, {0.f, 1.f, 0.f});
    AutoPtr<QvmScene> scene(new QvmScene());
    view.setScene3D(scene.get());

    EXPECT_FLOAT_EQ(SettingsOf(view).ambientLight(), 0.5f);
    EXPECT_TRUE(SameColor(SettingsOf(view).backgroundColor(3), {51 / 255.f, 51 / 255.f, 51 / 255.f}));
    const Mavix::Objects::Color4 highlight = view.getSelectionManager()->highlightColor();
    EXPECT_FLOAT_EQ(highlight.r, 102 / 255.f);
    EXPECT_FLOAT_EQ(highlight.g, 174 / 255.f);
    EXPECT_FLOAT_EQ(highlight.b, 195 / 255.f);
    EXPECT_FLOAT_EQ(highlight.a, 153 / 255.f);
    // The configured default keeps the pivot widget hidden.
    EXPECT_FALSE(SettingsOf(view).isPivotWidgetShown());
}

// Takes the expected colour as 0 to 255 channels and compares alpha too, with the same tolerance.
bool SameColor(const Mavix::Objects::Color4& a, int r, int g, int b, int alpha)
{
    return SameColor(Mavix::Objects::Color3{a.r, a.g, a.b}, {r / 255.f, g / 255.f, b / 255.f})
           && std::abs(a.a - alpha / 255.f) < 1e-5f;
}

TEST(MeshViewTest, MaterialClippingBorderAndPivotColoursComeFromTheConfiguration)
{
    MeshView view;
    const Mavix::Graphics::FrameSettings frame = SettingsOf(view).frameSettings();
    EXPECT_TRUE(SameColor(frame.solidMaterial.color, {204 / 255.f, 204 / 255.f, 204 / 255.f}));
    EXPECT_FLOAT_EQ(frame.solidMaterial.alpha, 1.f);
    EXPECT_TRUE(frame.highlightClippingBorder);

    AutoPtr<QvmScene> scene(new QvmScene());
    view.setScene3D(scene.get());
    // The first snapshot is a copy and does not follow the controller, so a second one is taken
    // after the scene has been installed to read the pivot colours.
    const Mavix::Graphics::FrameSettings withScene = SettingsOf(view).frameSettings();
    EXPECT_TRUE(SameColor(withScene.pivotCore, 0, 113, 188, 192));
    EXPECT_TRUE(SameColor(withScene.pivotSeam, 170, 210, 255, 120));
}

TEST(MeshViewTest, StartsWithTheUsersColourTheme)
{
    QSettings settings;
    settings.setValue(QStringLiteral("General/ColorTheme"), 1);
    // Writes the value out before the view is built, so that a separate QSettings object finds it.
    settings.sync();
    MeshView view;
    // Removed before the checks so that a failing one leaves no setting behind for other tests.
    // The index must therefore have been read while the view was constructed.
    settings.remove(QStringLiteral("General/ColorTheme"));
    EXPECT_EQ(view.colorThemeIndex(), 1);
    EXPECT_TRUE(SameColor(SettingsOf(view).backgroundColor(4), {51 / 255.f, 51 / 255.f, 51 / 255.f}));
}

TEST(MeshViewTest, ANewNativeWindowGetsTheThemeAgain)
{
    MeshView view;
    view.setColorThemeIndex(1);
    view.getRenderController()->setBackgroundColor(3, {0.f, 1.f, 0.f});
    // The event is sent by hand, so no real native window is needed. The theme index stays 1
    // throughout; the green of slot 3 can only vanish if the colours are applied again even
    // without a change of index.
    QEvent changed(QEvent::WinIdChange);
    EXPECT_TRUE(QCoreApplication::sendEvent(&view, &changed));
    EXPECT_EQ(view.colorThemeIndex(), 1);
    EXPECT_TRUE(SameColor(SettingsOf(view).backgroundColor(3), {51 / 255.f, 51 / 255.f, 51 / 255.f}));
}

TEST(MeshViewTest, TheViewportFollowsTheWidgetsSize)
{
    MeshView view;
    view.resize(640, 480);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    EXPECT_EQ(view.getViewport()->width(), 640);
    EXPECT_EQ(view.getViewport()->height(), 480);
    // Qt sends a visible widget its resize event immediately, so the viewport can be checked
    // without processing events. While a widget is hidden the event waits until it is shown.
    view.resize(300, 200);
    EXPECT_EQ(view.getViewport()->width(), 300);
    EXPECT_EQ(view.getViewport()->height(), 200);
}

struct ThemeCase {
    int index;
    float channel; // all three channels of all three slots
};

class MeshViewThemeTest : public ::testing::TestWithParam<ThemeCase> {};

TEST_P(MeshViewThemeTest, BackgroundColoursReachTheRenderController)
{
    MeshView view;
    // Green matches none of the expected greys, so a theme that left slot 3 untouched would fail,
    // including the unknown index 2.
    view.getRenderController()->setBackgroundColor(3, {0.f, 1.f, 0.f});
    view.setColorThemeIndex(GetParam().index);
    // The index is returned as it was given, even when only part of it picks the colours: 257
    // stays 257, but its low byte is 1 and selects the dark theme.
    EXPECT_EQ(view.colorThemeIndex(), GetParam().index);
    const float c = GetParam().channel;
    for (int slot : {3, 4, 5})
        EXPECT_TRUE(SameColor(SettingsOf(view).backgroundColor(slot), {c, c, c})) << "slot " << slot;
}

INSTANTIATE_TEST_SUITE_P(Themes, MeshViewThemeTest,
                         ::testing::Values(ThemeCase{0, 1.f},                // light
                                           ThemeCase{1, 51 / 255.f},         // dark
                                           ThemeCase{2, 0.f},                // unknown: default colours
                                           ThemeCase{256 + 1, 51 / 255.f})); // only the low byte counts

struct ImageSizeCase {
    QSize viewport;
    // When false, imageSizeFor gets a null pointer instead of fitInto and answers with the
    // viewport's own size.
    bool fit;
    QSize fitInto;
    QSizeF expected;
};

class MeshViewImageSizeTest : public ::testing::TestWithParam<ImageSizeCase> {};

TEST_P(MeshViewImageSizeTest, KeepsTheViewportAspectInsideTheGivenSize)
{
    const ImageSizeCase& c = GetParam();
    QSize fitInto = c.fitInto;
    const QSizeF size = MeshView::imageSizeFor(c.viewport, c.fit ? &fitInto : nullptr);
    // The tolerance allows for expected values written with three decimals, such as 666.667.
    EXPECT_NEAR(size.width(), c.expected.width(), 0.01);
    EXPECT_NEAR(size.height(), c.expected.height(), 0.01);
}

// The smaller of the two ratios sets the scale. For 800x600 into 1000x500 they are 1.25 and 0.833,
// so the result is 666.667x500; for 600x800 into 400x400 they are 0.667 and 0.5, giving 300x400. A
// zero or negative side, in the viewport or in the target, yields 0x0, even without a target.
INSTANTIATE_TEST_SUITE_P(Sizes, MeshViewImageSizeTest,
                         ::testing::Values(ImageSizeCase{{800, 600}, true, {1000, 500}, {666.667, 500}},
                                           ImageSizeCase{{800, 600}, true, {400, 400}, {400, 300}},
                                           ImageSizeCase{{800, 600}, true, {320, 240}, {320, 240}},
                                           ImageSizeCase{{600, 800}, true, {400, 400}, {300, 400}},
                                           ImageSizeCase{{800, 600}, true, {0, 0}, {0, 0}},
                                           ImageSizeCase{{800, 600}, true, {-5, 400}, {0, 0}},
                                           ImageSizeCase{{0, 600}, true, {400, 400}, {0, 0}},
                                           ImageSizeCase{{800, 600}, false, {}, {800, 600}},
                                           ImageSizeCase{{800, 0}, false, {}, {0, 0}}));

TEST(MeshViewTest, RenderToFileRefusesAnEmptyPath)
{
    MeshView view;
    EXPECT_FALSE(view.renderToFile(QString()));
}

TEST(MeshViewTest, AFailedThumbnailGivesNothingAndLeavesNoFile)
{
    if (Mavix::Graphics::GetYgsCtrl()->isRenderingAvailable())
        GTEST_SKIP() << "rendering is available here; the display test covers thumbnails";
    // A temporary folder of its own: tests running beside this one use the shared one.
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    // A null array means the variable was unset, which differs from set but empty. The end of the
    // test relies on this to restore exactly the earlier state.
    const QByteArray sharedTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temp.path()));
    MeshView view;
    EXPECT_EQ(view.generateThumbnail(), nullptr);
    // Hidden entries are listed too, so a leftover dot file would be noticed. The check does not
    // end the test on failure, so TMPDIR is restored either way.
    EXPECT_EQ(QDir(temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    if (sharedTemp.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", sharedTemp);
}

TEST(MeshViewTest, AControllerOfAnotherKindIsIgnored)
{
    MeshView view;
    // Owned by its own view, which takes it along.
    auto* other = new Kvl::UiBase::BaseViewController();
    view.setViewController(other);
    // The qualified call asks the base class itself, which shows that the foreign controller was
    // not stored there either.
    EXPECT_EQ(view.Kvl::UiBase::BaseView::getViewController(), nullptr);
    EXPECT_EQ(other->getView()->getViewController(), other);
    delete other->getView();
}

TEST(MeshViewTest, TheMeshViewControllerIsAccepted)
{
    auto view = std::make_unique<MeshView>();
    auto* controller = new Kvl::UiToolkit::MeshViewController(); // its first view goes when this one takes it
    view->setViewController(controller);
    EXPECT_EQ(view->getViewController(), controller);
    // Destroyed by hand rather than at the end of the scope, so that work queued by the
    // destruction still runs inside this test.
    view.reset(); // takes the controller along
    PumpMainQueue();
}

TEST(MeshViewTest, FollowsCameraOperationsOnlyWhileShown)
{
    Mavix::Graphics::IGraphicsSettings* settings = Mavix::Graphics::GetYgsCtrl()->settings();
    settings->setMinFrameRate(10.f); // makes camera operations interactive
    MeshView view;
    view.resize(400, 300);
    Mavix::Graphics::CameraController* camera = view.getCameraController();
    camera->setNavigationMode(1); // pan
    // Leaves the button down on purpose, so the camera operation is still running when the caller
    // checks. Each caller must release at the same point (160, 130) before the next drag starts.
    auto drag = [camera] {
        camera->handleMousePress(100, 100);
        camera->handleMouseMove(160, 130);
        PumpMainQueue();
    };

    drag();
    EXPECT_FALSE(SettingsOf(view).isCameraOperationInProgress()) << "a hidden view does not follow the camera";
    camera->handleMouseRelease(160, 130);
    PumpMainQueue();

    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    drag();
    EXPECT_TRUE(SettingsOf(view).isCameraOperationInProgress());
    camera->handleMouseRelease(160, 130);
    PumpMainQueue();
    EXPECT_FALSE(SettingsOf(view).isCameraOperationInProgress());

    // Hiding must end the following again, not merely prevent it before the first show.
    view.hide();
    drag();
    EXPECT_FALSE(SettingsOf(view).isCameraOperationInProgress());
    camera->handleMouseRelease(160, 130);
    // The settings object comes from the shared graphics system and outlives this view, so the
    // frame rate is put back for the tests that follow.
    settings->setMinFrameRate(0.f);
}

} // namespace
