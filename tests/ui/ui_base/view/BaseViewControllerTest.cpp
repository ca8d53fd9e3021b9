/*
 * Checks how controllers present and dismiss each other, show notifications and register for
 * shutdown, mostly by comparing the callbacks that recording controllers write to a log.
 * Presentation and Notifying build shown views and tear them down again. Notification calls only
 * queue their work, so a test has to drain the main queue before it looks for a bar. A closed view
 * is deleted later, so tests call settle() before they check that it is gone.
 */
#include "RecordingController.h"

#include <Mavix/Core/Dispatch.h>
#include <app_service/service/ApplicationService.h>
#include <app_service/service/ApplicationWindowProtocol.h>
#include <ui_base/dialog/NotificationBar.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPointer>

#include <algorithm>
#include <memory>

namespace Kvl::UiBase::Testing {
namespace {

constexpr int kDrainTimeoutMs = 10000;

// ASSERT_TRUE leaves only this helper, so after a failed drain the calling test is marked failed
// but still runs on.
void runMainQueue()
{
    ASSERT_TRUE(Mavix::Core::Testing::drainMainQueue(kDrainTimeoutMs));
}

// Gives one fixed answer to both questions and does no presenting itself, so whatever changes in a
// test was done by the controller. With false the controller has to carry on by itself.
class AnsweringDelegate : public QObject, public PresentViewProtocol {
public:
    explicit AnsweringDelegate(bool answer) : answer(answer) {}
    bool presentViewController(BaseViewController*, ETransitionDirection) override
    {
        ++asked;
        return answer;
    }
    bool dismissViewController() override
    {
        ++asked;
        return answer;
    }
    bool answer;
    // Counts present and dismiss requests together.
    int asked = 0;
};

// A presenter P over 300 x 200 pixels, shown, and a child C ready to present.
struct Presentation {
    // Members are initialised in the order they are declared, so the log and the flag must stand
    // above the controllers that are given them.
    CallLog log;
    bool childDestroyed = false;
    BaseView* presenterView = new BaseView();
    RecordingController* presenter = new RecordingController(presenterView, "P", log);
    // A QPointer, because a dismissal deletes this view during a test; the pointer then turns null
    // by itself.
    QPointer<BaseView> childView = new BaseView();
    RecordingController* child = new RecordingController(childView, "C", log, &childDestroyed);

    Presentation()
    {
        presenterView->resize(300, 200);
        presenterView->show();
        settle();
        // Showing the presenter has already logged its own loading and appearing. Clearing here
        // leaves each test with just the calls it causes.
        log.clear();
    }
    ~Presentation()
    {
        // A presented child view is a Qt child of the presenter's view and dies with it, which
        // nulls childView and makes the next delete a no-op. A child that was never presented has
        // no parent and needs that second delete. The controllers go with their views.
        delete presenterView;
        delete childView;
        settle();
    }
};

TEST(BaseViewControllerPresent, NullOrItselfIsRefused)
{
    Presentation p;
    EXPECT_FALSE(p.presenter->presentViewController(nullptr, ETransitionDirection_FromLeft));
    EXPECT_FALSE(p.presenter->presentViewController(p.presenter, ETransitionDirection_FromLeft));
    // The refusal has to come before any callback: a presenter that had logged viewWillDisappear
    // would believe itself covered.
    EXPECT_TRUE(p.log.empty());
    EXPECT_EQ(p.presenter->presentedViewController(), nullptr);
    EXPECT_EQ(p.presenter->presentingViewController(), nullptr);
    EXPECT_EQ(p.presenter->transitionDirection(), ETransitionDirection_None);
}

TEST(BaseViewControllerPresent, DelegateThatPresentsShortCircuits)
{
    Presentation p;
    // A true answer means the delegate has done the presenting. The controller passes the true on
    // and leaves parent, links and direction untouched, so nothing is presented twice.
    AnsweringDelegate delegate(true);
    p.presenter->setDelegate(&delegate);

    EXPECT_TRUE(p.presenter->presentViewController(p.child, ETransitionDirection_FromRight));
    EXPECT_EQ(delegate.asked, 1);
    EXPECT_TRUE(p.log.empty());
    EXPECT_EQ(p.childView->parentWidget(), nullptr);
    EXPECT_EQ(p.child->presentingViewController(), nullptr);
    EXPECT_EQ(p.child->transitionDirection(), ETransitionDirection_None);
    EXPECT_EQ(p.presenter->presentedViewController(), nullptr);
}

// The name becomes part of the test's name, where GoogleTest takes only letters, digits and
// underscores and wants no duplicates.
struct PresentCase {
    const char* name;
    bool withDelegate;
    ETransitionDirection direction;
};

class BaseViewControllerPresentItself : public ::testing::TestWithParam<PresentCase> {};

TEST_P(BaseViewControllerPresentItself, ChildCoversPresenterInOrder)
{
    Presentation p;
    // Lives in the test even when it is not set. A delegate that declines must lead to the same
    // result as having none.
    AnsweringDelegate delegate(false);
    if (GetParam().withDelegate)
        p.presenter->setDelegate(&delegate);

    ASSERT_TRUE(p.presenter->presentViewController(p.child, GetParam().direction));
    // The presenter hears that it will disappear before the child loads. The child loads and
    // appears within the call, since the presenter's view is visible.
    EXPECT_EQ(p.log, (CallLog{"P.viewWillDisappear", "C.viewDidLoad", "C.viewWillAppear"}));
    EXPECT_EQ(p.child->presentingViewController(), p.presenter);
    EXPECT_EQ(p.presenter->presentedViewController(), p.child);
    EXPECT_EQ(p.child->transitionDirection(), GetParam().direction);
    EXPECT_EQ(p.childView->parentWidget(), p.presenterView);
    EXPECT_TRUE(p.childView->isVisible());
    // Geometry is relative to the parent, so full cover means the origin and the presenter's size:
    // (0, 0) and 300 x 200.
    EXPECT_EQ(p.childView->geometry(), QRect(QPoint(0, 0), p.presenterView->size()));
}

INSTANTIATE_TEST_SUITE_P(
    Delegates, BaseViewControllerPresentItself,
    ::testing::Values(PresentCase{"NoDelegateFromLeft", false, ETransitionDirection_FromLeft},
                      PresentCase{"DecliningDelegateFromBottom", true, ETransitionDirection_FromBottom},
                      PresentCase{"NoDelegateNoTransition", false, ETransitionDirection_None}),
    [](const ::testing::TestParamInfo<PresentCase>& info) { return std::string(info.param.name); });

TEST(BaseViewControllerPresent, ChildFollowsPresenterResizeButNotMove)
{
    Presentation p;
    ASSERT_TRUE(p.presenter->presentViewController(p.child, ETransitionDirection_FromTop));

    p.presenterView->resize(250, 180);
    EXPECT_EQ(p.childView->size(), QSize(250, 180));
    // The child's position counts from the presenter's corner, so it must stay at (0, 0). Copying
    // the presenter's new position would shift the child by (40, 30) and uncover a strip.
    p.presenterView->move(40, 30);
    EXPECT_EQ(p.childView->pos(), QPoint(0, 0));
}

TEST(BaseViewControllerPresent, HiddenPresenterLoadsChildWhenShown)
{
    Presentation p;
    // A child widget cannot become visible inside a hidden parent, so presenting succeeds but the
    // child's loading waits for the presenter to be shown.
    p.presenterView->hide();
    p.log.clear();
    ASSERT_TRUE(p.presenter->presentViewController(p.child, ETransitionDirection_FromLeft));
    EXPECT_EQ(p.log, (CallLog{"P.viewWillDisappear"}));
    p.log.clear();
    p.presenterView->show();
    // Showing may log other calls as well, so this looks for the one entry and does not compare
    // the whole log.
    EXPECT_NE(std::find(p.log.begin(), p.log.end(), "C.viewDidLoad"), p.log.end());
}

TEST(BaseViewControllerDismiss, PresentedChildGoesAway)
{
    Presentation p;
    ASSERT_TRUE(p.presenter->presentViewController(p.child, ETransitionDirection_FromLeft));
    p.log.clear();

    EXPECT_TRUE(p.child->dismissViewController());
    // The child is asked first because it may refuse. After that the presenter is told it will
    // appear, and only then does the child's view hide.
    EXPECT_EQ(p.log, (CallLog{"C.viewWillClose", "P.viewWillAppear", "C.viewWillDisappear"}));
    EXPECT_EQ(p.presenter->presentedViewController(), nullptr);
    EXPECT_EQ(p.child->presentingViewController(), nullptr);
    EXPECT_EQ(p.child->transitionDirection(), ETransitionDirection_None);

    // The links are cleared within the call, but the view and its controller are deleted later, so
    // their end can be checked only after settling.
    ASSERT_TRUE(settle());
    EXPECT_TRUE(p.childView.isNull());
    EXPECT_TRUE(p.childDestroyed);

    p.presenterView->resize(120, 90); // no filter of the deleted view remains
    EXPECT_EQ(p.presenterView->size(), QSize(120, 90));
}

// The presenter's page was left while the child stood over it (another page
// of the window shows): it does not appear when the child goes, but when its
// view is shown again.
TEST(BaseViewControllerDismiss, APresenterOffTheScreenAppearsOnlyWhenShown)
{
    Presentation p;
    ASSERT_TRUE(p.presenter->presentViewController(p.child, ETransitionDirection_None));
    // Hiding the presenter's view hides the child standing in it too, so the dismissal below runs
    // with neither on the screen.
    p.presenterView->hide();
    p.log.clear();

    EXPECT_TRUE(p.child->dismissViewController());
    EXPECT_EQ(std::count(p.log.begin(), p.log.end(), "P.viewWillAppear"), 0) << "the presenter is not on the screen";
    EXPECT_EQ(p.presenter->presentedViewController(), nullptr);
    EXPECT_EQ(p.child->presentingViewController(), nullptr);

    p.log.clear();
    p.presenterView->show();
    // Exactly one: the appearance held back at the dismissal is made up for here, and not reported
    // twice.
    EXPECT_EQ(std::count(p.log.begin(), p.log.end(), "P.viewWillAppear"), 1);
}

TEST(BaseViewControllerDismiss, RefusedCloseKeepsThePresentation)
{
    Presentation p;
    ASSERT_TRUE(p.presenter->presentViewController(p.child, ETransitionDirection_FromRight));
    // Set only after presenting, so that the refusal meets a complete presentation. As
    // viewWillClose is the first step of a dismissal, a refusal there must leave links, direction
    // and visibility as they were.
    p.child->refuseClose = true;
    p.log.clear();

    EXPECT_FALSE(p.child->dismissViewController());
    EXPECT_EQ(p.log, (CallLog{"C.viewWillClose"}));
    EXPECT_EQ(p.presenter->presentedViewController(), p.child);
    EXPECT_EQ(p.child->presentingViewController(), p.presenter);
    EXPECT_EQ(p.child->transitionDirection(), ETransitionDirection_FromRight);
    ASSERT_FALSE(p.childView.isNull());
    EXPECT_TRUE(p.childView->isVisible());
}

TEST(BaseViewControllerDismiss, NeverPresentedControllerClosesItsView)
{
    Presentation p;
    // Shown as a window of its own, without a presenter. Dismissing then amounts to closing the
    // view, and the log holds no call to P although the fixture has one.
    p.childView->show();
    p.log.clear();
    EXPECT_TRUE(p.child->dismissViewController());
    EXPECT_EQ(p.log, (CallLog{"C.viewWillClose", "C.viewWillDisappear"}));
    ASSERT_TRUE(settle());
    EXPECT_TRUE(p.childView.isNull());
}

TEST(BaseViewControllerDismiss, DelegateThatDismissesShortCircuits)
{
    Presentation p;
    ASSERT_TRUE(p.presenter->presentViewController(p.child, ETransitionDirection_FromLeft));
    AnsweringDelegate delegate(true);
    // The delegate belongs to the child, the controller being dismissed, and is set after
    // presenting. Its true answer ends the matter: the child is not even asked through
    // viewWillClose, and the link to the presenter stays.
    p.child->setDelegate(&delegate);
    p.log.clear();

    EXPECT_TRUE(p.child->dismissViewController());
    EXPECT_TRUE(p.log.empty());
    EXPECT_EQ(p.child->presentingViewController(), p.presenter);
}

// Shows a view with a controller and keeps receivers for the bar's clicks.
struct Notifying {
    CallLog log;
    bool destroyed = false;
    BaseView* view = new BaseView();
    RecordingController* controller = new RecordingController(view, "C", log, &destroyed);
    // An action serves as receiver because its trigger() slot can be named with SLOT() and its
    // triggered signal then bumps a counter. Both actions outlive the view, which the destructor
    // deletes before the members go.
    QAction first;
    QAction second;
    int firstClicks = 0;
    int secondClicks = 0;

    Notifying()
    {
        view->resize(300, 200);
        view->show();
        settle();
        QObject::connect(&first, &QAction::triggered, [this] { ++firstClicks; });
        QObject::connect(&second, &QAction::triggered, [this] { ++secondClicks; });
    }
    ~Notifying()
    {
        delete view;
        settle();
    }

    // Searches the whole tree below the view, so a bar is counted at any depth.
    QList<NotificationBar*> bars() const { return view->findChildren<NotificationBar*>(); }
};

TEST(BaseViewControllerNotification, TwoQueuedNotificationsShareOneBarAndTheLastReceiver)
{
    Notifying n;
    n.controller->showNotification("first", ENotificationFadeOption_NoFade, 1000, false, &n.first, SLOT(trigger()));
    n.controller->showNotification("second", ENotificationFadeOption_NoFade, 1000, true, &n.second, SLOT(trigger()));
    // Both calls have returned, yet neither has made a bar; they have only queued their steps.
    EXPECT_TRUE(n.bars().isEmpty());
    EXPECT_FALSE(n.controller->isNotificationShowing());

    runMainQueue();
    ASSERT_EQ(n.bars().size(), 1);
    // The first step makes the bar and the second reuses it. The second call's values win:
    // closable goes from false to true, and the click goes to the second receiver.
    EXPECT_TRUE(n.bars().front()->IsClosable());
    // Emits the signal directly, so the test depends on the connection and not on where the bar
    // lies or whether it is animating.
    emit n.bars().front()->mouseClicked();
    EXPECT_EQ(n.firstClicks, 0);
    EXPECT_EQ(n.secondClicks, 1);
}

struct ReceiverCase {
    const char* name;
    bool withReceiver;
    bool withMember;
    // Clicks the second receiver should get; the first should get none in each case.
    int expectedClicks;
};

class BaseViewControllerNotificationReceiver : public ::testing::TestWithParam<ReceiverCase> {};

TEST_P(BaseViewControllerNotificationReceiver, EarlierConnectionsAreAlwaysReplaced)
{
    Notifying n;
    n.controller->showNotification("first", ENotificationFadeOption_NoFade, 1000, false, &n.first, SLOT(trigger()));
    // Draining between the two calls makes the first connection real before the second call comes,
    // so there is something to replace.
    runMainQueue();

    n.controller->showNotification("second", ENotificationFadeOption_NoFade, 1000, false,
                                   GetParam().withReceiver ? &n.second : nullptr,
                                   GetParam().withMember ? SLOT(trigger()) : nullptr);
    runMainQueue();
    ASSERT_EQ(n.bars().size(), 1);
    emit n.bars().front()->mouseClicked();
    EXPECT_EQ(n.firstClicks, 0);
    EXPECT_EQ(n.secondClicks, GetParam().expectedClicks);
}

// A connection needs both receiver and member. With either missing nothing new is connected, but
// the old connection must still go: ReceiverWithoutMember expects 0 clicks on both actions, not 1
// on the first.
INSTANTIATE_TEST_SUITE_P(Combinations, BaseViewControllerNotificationReceiver,
                         ::testing::Values(ReceiverCase{"ReceiverAndMember", true, true, 1},
                                           ReceiverCase{"ReceiverWithoutMember", true, false, 0},
                                           ReceiverCase{"MemberWithoutReceiver", false, true, 0},
                                           ReceiverCase{"Neither", false, false, 0}),
                         [](const ::testing::TestParamInfo<ReceiverCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(BaseViewControllerNotification, ControlBecomesChildOfTheBar)
{
    Notifying n;
    // Made without a parent and never deleted here: the bar becomes its ancestor, so it is freed
    // along with the view.
    auto* control = new QWidget();
    n.controller->showNotification(control, ENotificationFadeOption_FadeInPulse, 0, false);
    runMainQueue();
    ASSERT_EQ(n.bars().size(), 1);
    EXPECT_TRUE(n.bars().front()->isAncestorOf(control));
}

TEST(BaseViewControllerNotification, ShowingFollowsTheViewAfterTheFirstNotification)
{
    Notifying n;
    n.controller->showNotification("text", ENotificationFadeOption_NoFade, 1000, false);
    runMainQueue();
    EXPECT_TRUE(n.controller->isNotificationShowing());

    // Nothing dismisses the bar here. The answer turns false because the view is off the screen,
    // and true again when it returns.
    n.view->hide();
    EXPECT_FALSE(n.controller->isNotificationShowing());
    n.view->show();
    EXPECT_TRUE(n.controller->isNotificationShowing());

    // Hidden, a bar that shows nothing takes no pointer where it stood.
    n.controller->hideNotification();
    // Hiding is queued like showing, so the answer is checked only after the drain.
    runMainQueue();
    EXPECT_FALSE(n.controller->isNotificationShowing());
}

TEST(BaseViewControllerNotification, HideWithoutBarMakesNone)
{
    Notifying n;
    // Hiding must not create a bar merely to hide it.
    n.controller->hideNotification();
    runMainQueue();
    EXPECT_TRUE(n.bars().isEmpty());
    EXPECT_FALSE(n.controller->isNotificationShowing());
}

TEST(BaseViewControllerNotification, StepOfDestroyedControllerDoesNothing)
{
    Notifying n;
    n.controller->showNotification("late", ENotificationFadeOption_NoFade, 1000, false, &n.first, SLOT(trigger()));
    n.controller->hideNotification();
    // Destroys the controller while a show step and a hide step still wait in the queue. Those
    // steps outlive it and have to notice that it is gone before they touch it or the view.
    n.view->setViewController(nullptr);
    // Without this the rest would prove nothing: with a living controller the queued steps would
    // be free to run.
    ASSERT_TRUE(n.destroyed);
    runMainQueue();
    EXPECT_TRUE(n.bars().isEmpty());
}

// Stands in for the main window: keeps the shutdown voters it is given.
class RecordingWindow : public Kvl::Services::ApplicationWindowProtocol {
public:
    void addShutdownProtocolDelegate(std::shared_ptr<Kvl::Services::ShutdownProtocol> voter) override
    {
        voters.push_back(std::move(voter));
    }
    void removeShutdownProtocolDelegate(std::shared_ptr<Kvl::Services::ShutdownProtocol> voter) override
    {
        // Compares the stored pointers, so it removes each entry for that voter and leaves the
        // list alone when the voter was never added.
        voters.erase(std::remove(voters.begin(), voters.end(), voter), voters.end());
    }
    std::vector<std::shared_ptr<Kvl::Services::ShutdownProtocol>> voters;
};

TEST(BaseViewControllerShutdown, RegisteredWhileLoaded)
{
    auto window = std::make_shared<RecordingWindow>();
    auto& service = Kvl::Services::ApplicationService::GetInstance();
    // The window must be in place before the controller loads, because that is when the controller
    // registers with it.
    service.setDelegate(window, false);

    CallLog log;
    bool destroyed = false;
    QPointer<BaseView> view = new BaseView();
    auto* controller = new RecordingController(view, "C", log, &destroyed);
    // Construction alone registers nothing; the first show loads the controller and adds one
    // voter.
    EXPECT_TRUE(window->voters.empty());

    view->show();
    ASSERT_EQ(window->voters.size(), 1u);
    // The cast matters: with several base classes the ShutdownProtocol part can lie at another
    // address than the controller itself.
    EXPECT_EQ(window->voters.front().get(), static_cast<Kvl::Services::ShutdownProtocol*>(controller));
    EXPECT_TRUE(window->voters.front()->canShutdown());

    view->close();
    // Checked before settling: the voter must be gone as soon as the close is accepted, not when
    // the controller is finally deleted.
    EXPECT_TRUE(window->voters.empty());
    ASSERT_TRUE(settle());
    EXPECT_TRUE(destroyed);
    // The service is shared by the whole process, so the window is taken out again to keep later
    // tests from registering with it.
    service.setDelegate(std::shared_ptr<Kvl::Services::ApplicationWindowProtocol>(), false);
}

} // namespace
} // namespace Kvl::UiBase::Testing
