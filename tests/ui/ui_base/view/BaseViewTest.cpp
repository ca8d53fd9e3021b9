/*
 * Checks what a view passes on to its controller (input, showing, hiding, closing) and which of
 * the two owns the other. Events are delivered straight to the view, and a recording controller
 * logs the calls that reach it, so most tests compare that log with an expected one. Tables of
 * cases cover the input events, click sequences, held keys and resizing; single tests cover the
 * life cycle and the attaching of controllers. Closed views are deleted later, so deleteDeferred()
 * has to run before their end is checked.
 */
#include "RecordingController.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QPointer>
#include <QWheelEvent>

#include <functional>
#include <memory>

namespace Kvl::UiBase::Testing {
namespace {

void deleteDeferred()
{
    // The assertion leaves only this helper; a test whose deletions do not settle is marked failed
    // but runs on.
    ASSERT_TRUE(settle());
}

// A view with its recording controller, shown so that it takes drops.
struct Fixture {
    // Stands above the controller, which is given the log and the flag while the members are
    // initialised in order.
    CallLog log;
    bool destroyed = false;
    BaseView* view = new BaseView();
    RecordingController* controller = new RecordingController(view, "C", log, &destroyed);

    Fixture()
    {
        view->resize(200, 150);
        view->show();
        settle();
        // Drops the calls caused by showing the view, so tests start from an empty log.
        log.clear();
    }
    ~Fixture()
    {
        // The pointer is a raw one, so a test in which the view gets deleted must not use this
        // fixture: the view would be deleted a second time here.
        delete view;
        settle();
    }
};

// The caller owns the returned event.
QMouseEvent* mouse(QEvent::Type type, Qt::MouseButtons buttons = Qt::LeftButton)
{
    // A move is not caused by a button, so its button is NoButton; what makes it a drag is the
    // left button in buttons. A release is the reverse: the left button caused it, and callers
    // pass NoButton as still held.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    return new QMouseEvent(type, QPointF(10, 10), QPointF(10, 10), QPointF(10, 10), button, buttons, Qt::NoModifier);
}

// The operation is used three ways: as the name the recording controller is told to handle, as the
// log entry expected after "C.", and as the test's name. It must match the controller's spelling
// exactly.
struct ForwardCase {
    const char* operation;
    // Builds a fresh event for each run. The mime data is for drag and drop events; the others
    // ignore it.
    std::function<QEvent*(QMimeData*)> make;
    // The widget's own handler ignores the event, so a declined event ends ignored.
    bool defaultIgnores;
};

class BaseViewForwarding : public ::testing::TestWithParam<ForwardCase> {};

TEST_P(BaseViewForwarding, HandledEventStaysWithControllerAndDeclinedGoesToDefault)
{
    // Runs each case twice with a new view: once with a controller that handles the operation,
    // once with one that declines it. The controller must be asked in both runs.
    for (const bool handled : {true, false}) {
        Fixture f;
        if (handled)
            f.controller->handled.insert(GetParam().operation);
        // Declared before the event so that it is destroyed after it; drag events keep just a
        // pointer to their data.
        QMimeData mime;
        std::unique_ptr<QEvent> event(GetParam().make(&mime));
        // Straight to the view: what matters is its forwarding, not Qt's routing.
        static_cast<QObject*>(f.view)->event(event.get());

        // Stops the test before front() is called on an empty log.
        ASSERT_FALSE(f.log.empty()) << GetParam().operation;
        const std::string call = f.log.front();
        // Key entries carry the key after a colon, so "C.keyRelease:65" is cut to "C.keyRelease".
        // Without a colon find() gives npos and substr() returns the whole entry.
        EXPECT_EQ(call.substr(0, call.find(':')), std::string("C.") + GetParam().operation);
        if (handled) {
            EXPECT_TRUE(event->isAccepted()) << GetParam().operation;
        } else if (GetParam().defaultIgnores) {
            // Checked just where the default handler is known to ignore the event. For the other
            // declined events the flag says nothing about who handled them.
            EXPECT_FALSE(event->isAccepted()) << GetParam().operation;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    AllInput, BaseViewForwarding,
    ::testing::Values(
        ForwardCase{"mousePress", [](QMimeData*) { return mouse(QEvent::MouseButtonPress); }, true},
        ForwardCase{"mouseRelease", [](QMimeData*) { return mouse(QEvent::MouseButtonRelease, Qt::NoButton); }, true},
        ForwardCase{"mouseDoubleClick", [](QMimeData*) { return mouse(QEvent::MouseButtonDblClick); }, true},
        ForwardCase{"mouseMove", [](QMimeData*) { return mouse(QEvent::MouseMove, Qt::NoButton); }, true},
        ForwardCase{"mouseWheel",
                    [](QMimeData*) -> QEvent* {
                        // An angle delta of 120 is one notch of a common wheel, as Qt counts in
                        // eighths of a degree: 120 / 8 = 15 degrees. The pixel delta is left
                        // empty.
                        return new QWheelEvent(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, 120), Qt::NoButton,
                                               Qt::NoModifier, Qt::NoScrollPhase, false);
                    },
                    true},
        ForwardCase{"mouseEnter", [](QMimeData*) { return new QEvent(QEvent::Enter); }, false},
        ForwardCase{"mouseLeave", [](QMimeData*) { return new QEvent(QEvent::Leave); }, false},
        ForwardCase{"mouseDragEnter",
                    [](QMimeData* mime) -> QEvent* {
                        return new QDragEnterEvent(QPoint(10, 10), Qt::CopyAction, mime, Qt::NoButton, Qt::NoModifier);
                    },
                    true},
        ForwardCase{"mouseDragMove",
                    [](QMimeData* mime) -> QEvent* {
                        return new QDragMoveEvent(QPoint(10, 10), Qt::CopyAction, mime, Qt::NoButton, Qt::NoModifier);
                    },
                    false},
        ForwardCase{"mouseDragLeave", [](QMimeData*) -> QEvent* { return new QDragLeaveEvent(); }, false},
        ForwardCase{"mouseDrop",
                    [](QMimeData* mime) -> QEvent* {
                        return new QDropEvent(QPointF(10, 10), Qt::CopyAction, mime, Qt::NoButton, Qt::NoModifier);
                    },
                    true},
        ForwardCase{
            "keyPress",
            [](QMimeData*) -> QEvent* { return new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a"); },
            true},
        ForwardCase{
            "keyRelease",
            [](QMimeData*) -> QEvent* { return new QKeyEvent(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, "a"); },
            true}),
    [](const ::testing::TestParamInfo<ForwardCase>& info) { return std::string(info.param.operation); });

// DragMove is a move with the left button held.
enum class EStep { Press, DragMove, Release, DoubleClick };

struct ClickCase {
    const char* name;
    std::vector<EStep> steps;
    bool controllerTakesDoubleClick;
    // The complete log: a missing call fails the test just as an extra one does.
    CallLog expected;
};

class BaseViewClicks : public ::testing::TestWithParam<ClickCase> {};

TEST_P(BaseViewClicks, ControllerSeesTheClicksOfTheSequence)
{
    Fixture f;
    f.controller->handleAll = true;
    // Here the controller takes everything but the double click. QWidget's default handler for a
    // double click calls mousePressEvent, so a declined one passed on carelessly would show up as
    // a second C.mousePress.
    if (!GetParam().controllerTakesDoubleClick) {
        f.controller->handleAll = false;
        f.controller->handled = {"mousePress", "mouseRelease", "mouseMove"};
    }
    for (const EStep step : GetParam().steps) {
        // sendEvent does not take ownership, so the event is freed at the end of each step.
        std::unique_ptr<QMouseEvent> event;
        switch (step) {
        case EStep::Press: event.reset(mouse(QEvent::MouseButtonPress)); break;
        case EStep::DragMove: event.reset(mouse(QEvent::MouseMove, Qt::LeftButton)); break;
        case EStep::Release: event.reset(mouse(QEvent::MouseButtonRelease, Qt::NoButton)); break;
        case EStep::DoubleClick: event.reset(mouse(QEvent::MouseButtonDblClick)); break;
        }
        QApplication::sendEvent(f.view, event.get());
    }
    EXPECT_EQ(f.log, GetParam().expected);
}

// Shows which events are swallowed. In PlainDoubleClick four events give three calls, since the
// release that ends a double click is not reported. After a drag the double click itself is
// dropped and its release does arrive, so five events give four calls. The last case adds a press
// and a release and gets both reported, so the swallowing lasts for one release only.
INSTANTIATE_TEST_SUITE_P(
    Sequences, BaseViewClicks,
    ::testing::Values(
        ClickCase{"PlainDoubleClick",
                  {EStep::Press, EStep::Release, EStep::DoubleClick, EStep::Release},
                  true,
                  {"C.mousePress", "C.mouseRelease", "C.mouseDoubleClick"}},
        ClickCase{"DoubleClickAfterDragIsDropped",
                  {EStep::Press, EStep::DragMove, EStep::Release, EStep::DoubleClick, EStep::Release},
                  true,
                  {"C.mousePress", "C.mouseMove", "C.mouseRelease", "C.mouseRelease"}},
        ClickCase{"DeclinedDoubleClickBringsNoSecondPress",
                  {EStep::Press, EStep::Release, EStep::DoubleClick, EStep::Release},
                  false,
                  {"C.mousePress", "C.mouseRelease", "C.mouseDoubleClick"}},
        ClickCase{"NextClickAfterDoubleClickIsOrdinary",
                  {EStep::Press, EStep::Release, EStep::DoubleClick, EStep::Release, EStep::Press, EStep::Release},
                  true,
                  {"C.mousePress", "C.mouseRelease", "C.mouseDoubleClick", "C.mousePress", "C.mouseRelease"}}),
    [](const ::testing::TestParamInfo<ClickCase>& info) { return std::string(info.param.name); });

struct AltCase {
    const char* name;
    // Runs parallel to keys: entry i of both describes one event, so the two lists need the same
    // length.
    std::vector<QEvent::Type> keyTypes;
    std::vector<int> keys;
    bool releasePosted;
};

class BaseViewAltRelease : public ::testing::TestWithParam<AltCase> {};

TEST_P(BaseViewAltRelease, DeactivationReleasesAHeldAltOnly)
{
    Fixture f;
    for (size_t i = 0; i < GetParam().keys.size(); ++i) {
        QKeyEvent key(GetParam().keyTypes[i], GetParam().keys[i], Qt::NoModifier);
        QApplication::sendEvent(f.view, &key);
    }
    // Removes the entries of the keys just sent, so a release found below can only come from the
    // deactivation.
    f.log.clear();
    QEvent deactivate(QEvent::ApplicationDeactivate);
    // Goes to the application object and not to the view, so the view has to be watching the
    // application to learn of it.
    QApplication::sendEvent(qApp, &deactivate);
    // The made-up release is posted, not sent, so it has to be delivered by hand. Naming the view
    // and the type leaves other posted events waiting.
    QCoreApplication::sendPostedEvents(f.view, QEvent::KeyRelease);

    // The entry ends in the decimal value of the key, built here from the enum so that no number
    // needs writing out.
    const CallLog expected =
        GetParam().releasePosted ? CallLog{"C.keyRelease:" + std::to_string(Qt::Key_Alt)} : CallLog{};
    EXPECT_EQ(f.log, expected);
}

// A release is due when Alt was the last key pressed and has not come up. In AltThenShift the
// later Shift cancels it, although Alt was never released.
INSTANTIATE_TEST_SUITE_P(
    Keys, BaseViewAltRelease,
    ::testing::Values(AltCase{"AltHeld", {QEvent::KeyPress}, {Qt::Key_Alt}, true},
                      AltCase{
                          "AltThenShift", {QEvent::KeyPress, QEvent::KeyPress}, {Qt::Key_Alt, Qt::Key_Shift}, false},
                      AltCase{"AltReleased", {QEvent::KeyPress, QEvent::KeyRelease}, {Qt::Key_Alt, Qt::Key_Alt}, false},
                      AltCase{"NothingPressed", {}, {}, false}),
    [](const ::testing::TestParamInfo<AltCase>& info) { return std::string(info.param.name); });

struct FollowCase {
    const char* name;
    bool presented;
};

class BaseViewFollowing : public ::testing::TestWithParam<FollowCase> {};

// Only a presented view covers its presenter; any other child view keeps the
// size it was given when its parent changes size.
TEST_P(BaseViewFollowing, OnlyAPresentedViewFollowsItsParentsSize)
{
    // Must be declared before the fixture: locals are destroyed in reverse order, and the
    // fixture's destructor still deletes the child controller that writes to this log.
    CallLog log;
    Fixture f;
    // Owned by the fixture's view as its Qt child, so nothing here deletes it.
    auto* child = new BaseView(f.view);
    auto* childController = new RecordingController(child, "D", log);
    child->setGeometry(10, 10, 60, 40);
    child->show();
    if (GetParam().presented) {
        // The child already has this parent and is visible; presenting it is the one difference
        // between the two cases.
        ASSERT_TRUE(f.controller->presentViewController(childController, ETransitionDirection_FromLeft));
    }

    // The view grows from 200 x 150 to 260 x 190. The presented child takes that size, while the
    // plain one stays at 60 x 40.
    f.view->resize(260, 190);

    const QSize expected = GetParam().presented ? QSize(260, 190) : QSize(60, 40);
    EXPECT_EQ(child->size(), expected);
}

INSTANTIATE_TEST_SUITE_P(Views, BaseViewFollowing,
                         ::testing::Values(FollowCase{"PlainChild", false}, FollowCase{"PresentedChild", true}),
                         [](const ::testing::TestParamInfo<FollowCase>& info) { return std::string(info.param.name); });

TEST(BaseViewLifeCycle, ShowHideShowAndReloadAfterClose)
{
    CallLog log;
    auto* view = new BaseView();
    auto* controller = new RecordingController(view, "C", log);

    view->show();
    view->hide();
    view->show();
    // Loading happens once: the second show brings viewWillAppear without another viewDidLoad.
    EXPECT_EQ(log, (CallLog{"C.viewDidLoad", "C.viewWillAppear", "C.viewWillDisappear", "C.viewWillAppear"}));

    log.clear();
    // The qualified name skips the recording override, so the controller is unloaded without a log
    // entry and without closing the view. The next show therefore loads it again.
    controller->BaseViewController::viewWillClose();
    view->hide();
    view->show();
    EXPECT_EQ(log, (CallLog{"C.viewWillDisappear", "C.viewDidLoad", "C.viewWillAppear"}));
    delete view;
    deleteDeferred();
}

TEST(BaseViewLifeCycle, AcceptedCloseHidesAndDeletesViewAndController)
{
    CallLog log;
    bool destroyed = false;
    QPointer<BaseView> view = new BaseView();
    // The pointer is not kept, because the view owns the controller and deletes it.
    new RecordingController(view, "C", log, &destroyed);
    view->show();
    log.clear();

    EXPECT_TRUE(view->close());
    // Asked first, hidden second, both within close(); the deletion follows later.
    EXPECT_EQ(log, (CallLog{"C.viewWillClose", "C.viewWillDisappear"}));
    deleteDeferred();
    EXPECT_TRUE(view.isNull());
    EXPECT_TRUE(destroyed);
}

TEST(BaseViewLifeCycle, RefusedCloseKeepsViewOpen)
{
    Fixture f;
    f.controller->refuseClose = true;
    QPointer<BaseView> view = f.view;

    EXPECT_FALSE(view->close());
    // Gives a wrongly scheduled deletion the chance to happen; without it the view would still
    // exist at this point in either case.
    deleteDeferred();
    ASSERT_FALSE(view.isNull());
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(f.log, (CallLog{"C.viewWillClose"}));
}

TEST(BaseViewLifeCycle, UnloadedControllerIsNotAskedBeforeClose)
{
    CallLog log;
    QPointer<BaseView> view = new BaseView();
    auto* controller = new RecordingController(view, "C", log);
    // Would make the close fail if the controller were asked. The view was never shown, so the
    // controller is not loaded, and the close goes through with an empty log.
    controller->refuseClose = true;

    EXPECT_TRUE(view->close());
    EXPECT_TRUE(log.empty());
    deleteDeferred();
    EXPECT_TRUE(view.isNull());
}

TEST(BaseViewAttach, SameControllerChangesNothing)
{
    Fixture f;
    // Setting the same controller again must not run the release of the old one, which would
    // destroy the controller being set.
    f.view->setViewController(f.controller);
    EXPECT_EQ(f.view->getViewController(), f.controller);
    EXPECT_EQ(f.controller->getView(), f.view);
    EXPECT_TRUE(f.log.empty());
}

TEST(BaseViewAttach, NullReleasesTheControllerAndLeavesDefaultHandling)
{
    Fixture f;
    f.view->setViewController(nullptr);
    deleteDeferred();
    EXPECT_TRUE(f.destroyed);
    EXPECT_EQ(f.view->getViewController(), nullptr);

    std::unique_ptr<QMouseEvent> press(mouse(QEvent::MouseButtonPress));
    QApplication::sendEvent(f.view, press.get());
    // A new event starts out accepted, so finding it ignored shows that QWidget's own handler
    // received it.
    EXPECT_FALSE(press->isAccepted());
    EXPECT_TRUE(f.log.empty());
}

TEST(BaseViewAttach, NewControllerIsOwnedByTheView)
{
    CallLog log;
    bool destroyed = false;
    auto* view = new BaseView();
    auto* controller = new RecordingController("C", log, &destroyed);
    view->setViewController(controller);
    EXPECT_EQ(controller->getView(), view);
    delete view;
    // Holds without settling: deleting the view takes the controller with it at once.
    EXPECT_TRUE(destroyed);
}

TEST(BaseViewAttach, MovingControllerDeletesParentlessOldView)
{
    CallLog log;
    bool destroyed = false;
    QPointer<BaseView> oldView = new BaseView();
    auto* controller = new RecordingController(oldView, "C", log, &destroyed);
    auto* newView = new BaseView();

    newView->setViewController(controller);
    // The old view has no parent, so nobody else would delete it once its controller has left. The
    // controller must be detached first, or it would be destroyed along with the view it leaves.
    EXPECT_TRUE(oldView.isNull());
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(controller->getView(), newView);
    delete newView;
    EXPECT_TRUE(destroyed);
}

TEST(BaseViewAttach, ParentedOldViewSurvivesButStopsDrivingTheController)
{
    CallLog log;
    bool destroyed = false;
    QWidget parent;
    // The parent owns this view, so moving the controller away must not delete it; it goes when
    // the parent leaves scope.
    QPointer<BaseView> oldView = new BaseView(&parent);
    auto* controller = new RecordingController(oldView, "C", log, &destroyed);
    auto* newView = new BaseView();

    newView->setViewController(controller);
    ASSERT_FALSE(oldView.isNull());
    EXPECT_EQ(oldView->getViewController(), nullptr);
    EXPECT_EQ(controller->getView(), newView);

    std::unique_ptr<QMouseEvent> press(mouse(QEvent::MouseButtonPress));
    QApplication::sendEvent(oldView, press.get());
    // The old view still takes events but no longer has a controller to pass them to.
    EXPECT_TRUE(log.empty());
    delete newView;
    EXPECT_TRUE(destroyed);
}

TEST(BaseViewAttach, ControllerMadeWithoutViewHasItsOwnView)
{
    bool destroyed = false;
    CallLog log;
    auto* controller = new RecordingController("C", log, &destroyed);
    // The controller made this view itself and it has no parent, so the test has to delete it; the
    // controller then goes with it.
    BaseView* view = controller->getView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getViewController(), controller);
    EXPECT_EQ(view->parentWidget(), nullptr);
    delete view;
    EXPECT_TRUE(destroyed);
}

} // namespace
} // namespace Kvl::UiBase::Testing
