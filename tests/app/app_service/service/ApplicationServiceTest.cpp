/*
 * Checks how a process-wide application service forwards requests to a main window, using a fake
 * window that records what reaches it. Questions with a return value are answered before the call
 * returns, while requests without one wait in the main queue until a test drains it. The service
 * outlives the individual tests, so the fixture creates a new window for each and detaches it
 * afterwards. Tests must call setDelegate themselves before the window can receive anything.
 */
#include <Mavix/Core/Dispatch.h>
#include <Mavix/Core/Kernel.h>
#include <app_service/appapi/IAppManager.h>
#include <app_service/service/ApplicationService.h>
#include <app_service/service/ShutdownProtocol.h>
#include <app_service/service/config/IConfigManager.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QThread>

#include <future>

namespace {

using Kvl::Services::ApplicationService;
using Kvl::Services::ApplicationWindowProtocol;
using Kvl::Services::ShutdownProtocol;
using Kvl::UiBase::EShowControls;

// A main window that records what it is asked, and on which thread.
class RecordingWindow : public QObject, public ApplicationWindowProtocol {
public:
    QAction* openFileAction() override { return &openAction; }
    bool openFile(const QString& path) override
    {
        // The path is recorded before its suffix is judged, so refused files show up in
        // openedPaths too.
        openedPaths << path;
        return path.endsWith(".qvm");
    }
    bool showHomeView() override { return Answer(); }
    bool showEditorView() override { return Answer(); }
    // Compares for equality, not bit by bit: with visibleControls at eShowControlMoveBar, asking
    // about eShowControlAll gives false.
    bool areControlsVisible(EShowControls controls) override { return controls == visibleControls; }
    void setControlsVisible(bool visible, EShowControls controls) override
    {
        lastVisible = visible;
        lastControls = controls;
    }
    void setMainWindowTitle(const QString& text) override { title = text; }
    void showFeedbackDialog() override { ++feedbackDialogs; }
    void enableWorkspaceSwitching(bool enable) override { switching = enable; }
    void addShutdownProtocolDelegate(std::shared_ptr<ShutdownProtocol> observer) override
    {
        shutdownObservers << observer.get();
    }
    void removeShutdownProtocolDelegate(std::shared_ptr<ShutdownProtocol> observer) override
    {
        shutdownObservers.removeAll(observer.get());
    }

    // Shared by both view requests, so a test can tell which thread the call ran on as well as
    // that it arrived.
    bool Answer()
    {
        answeredOnThread = QThread::currentThread();
        return true;
    }

    QAction openAction{nullptr};
    QStringList openedPaths;
    EShowControls visibleControls = Kvl::UiBase::eShowControlMoveBar;
    bool lastVisible = false;
    EShowControls lastControls;
    QString title;
    int feedbackDialogs = 0;
    // Starts as true so that a delivered request to disable switching leaves a visible change.
    bool switching = true;
    // Plain pointers kept for comparing identity; they do not keep the observers alive, so a test
    // must hold its own shared_ptr.
    QList<ShutdownProtocol*> shutdownObservers;
    QThread* answeredOnThread = nullptr;
};

class ApplicationServiceTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Runs before the fixture's members are destroyed, so the service lets go of the window
        // while it still exists. Draining next keeps leftover requests from running during a later
        // test.
        Services().setDelegate(static_cast<ApplicationWindowProtocol*>(nullptr));
        Mavix::Core::Testing::drainMainQueue(5000);
    }

    static ApplicationService& Services() { return ApplicationService::GetInstance(); }
    // A failed ASSERT_TRUE returns from this helper only, so the calling test carries on with its
    // later checks.
    static void Deliver() { ASSERT_TRUE(Mavix::Core::Testing::drainMainQueue(5000)); }

    QObject parent;
    // Must be on the heap because the parent deletes it. Deleting it earlier is also allowed, as a
    // QObject removes itself from its parent.
    RecordingWindow* window = new RecordingWindow; // owned by parent
    void SetUp() override { window->setParent(&parent); }
};

TEST_F(ApplicationServiceTest, IsOneObjectOwningItsManagers)
{
    EXPECT_EQ(&ApplicationService::GetInstance(), &Services());
    EXPECT_EQ(&Services().GetConfigManager(), &ApplicationService::GetInstance().GetConfigManager());
    EXPECT_EQ(&Services().GetAppManager(), &ApplicationService::GetInstance().GetAppManager());
    EXPECT_EQ(&Services().Kernel(), &Mavix::Core::Kernel::Instance());
    EXPECT_FALSE(Services().IsInitialized());
}

TEST_F(ApplicationServiceTest, KeepsTheClosingFlag)
{
    EXPECT_FALSE(Services().IsAppClosing());
    Services().IsAppClosing(true);
    EXPECT_TRUE(Services().IsAppClosing());
    // The flag lives in the shared service, so it is put back for whatever runs next in the
    // process.
    Services().IsAppClosing(false);
    EXPECT_FALSE(Services().IsAppClosing());
}

TEST_F(ApplicationServiceTest, WithoutAWindowRequestsGetNeutralAnswers)
{
    EXPECT_FALSE(Services().ShowHomeView());
    EXPECT_FALSE(Services().ShowEditorView());
    EXPECT_FALSE(Services().openFile("/tmp/a.qvm"));
    EXPECT_EQ(Services().openFileAction(), nullptr);
    EXPECT_EQ(Services().quitAction(), nullptr);
    EXPECT_FALSE(Services().AreControlsVisible(Kvl::UiBase::eShowControlAll));
    Services().setMainWindowTitle("nobody hears this");
    Services().addShutdownProtocolDelegate(std::make_shared<ShutdownProtocol>());
    Deliver();
}

TEST_F(ApplicationServiceTest, QuestionsAreAnsweredByTheWindowAtOnce)
{
    Services().setDelegate(window);
    EXPECT_TRUE(Services().ShowHomeView());
    EXPECT_TRUE(Services().ShowEditorView());
    EXPECT_TRUE(Services().openFile("/data/bunny.qvm"));
    EXPECT_FALSE(Services().openFile("/data/notes.txt"));
    EXPECT_EQ(window->openedPaths, (QStringList{"/data/bunny.qvm", "/data/notes.txt"}));
    EXPECT_EQ(Services().openFileAction(), &window->openAction);
    EXPECT_EQ(Services().quitAction(), nullptr); // the window's default answer
    EXPECT_TRUE(Services().AreControlsVisible(Kvl::UiBase::eShowControlMoveBar));
    EXPECT_FALSE(Services().AreControlsVisible(Kvl::UiBase::eShowControlAll));
}

TEST_F(ApplicationServiceTest, RequestsWithoutAnAnswerArriveThroughTheMainQueue)
{
    Services().setDelegate(window);
    Services().setMainWindowTitle("bunny.qvm");
    Services().SetControlsVisible(false, Kvl::UiBase::eShowControlAll);
    Services().EnableWorkspaceSwitching(false);
    Services().showFeedBackDialog();
    EXPECT_TRUE(window->title.isEmpty()); // not yet: the main queue delivers it

    Deliver();
    EXPECT_EQ(window->title, "bunny.qvm");
    EXPECT_FALSE(window->lastVisible);
    EXPECT_EQ(window->lastControls, EShowControls(Kvl::UiBase::eShowControlAll));
    EXPECT_FALSE(window->switching);
    EXPECT_EQ(window->feedbackDialogs, 1);
}

TEST_F(ApplicationServiceTest, ShutdownObserversArePassedOnToTheWindow)
{
    Services().setDelegate(window);
    auto first = std::make_shared<ShutdownProtocol>();
    auto second = std::make_shared<ShutdownProtocol>();
    Services().addShutdownProtocolDelegate(first);
    Services().addShutdownProtocolDelegate(second);
    // The fake window would append a null pointer, so the expected list holds only if the null is
    // dropped on the way. The list goes from first, second to just second after the removal.
    Services().addShutdownProtocolDelegate(nullptr);
    Services().removeShutdownProtocolDelegate(first);
    Deliver();
    EXPECT_EQ(window->shutdownObservers, (QList<ShutdownProtocol*>{second.get()}));
}

TEST_F(ApplicationServiceTest, AWorkerIsAnsweredByTheWindowOnTheMainThread)
{
    Services().setDelegate(window);
    std::promise<bool> answer;
    auto future = answer.get_future();
    // The lambda refers to the local promise, so the test must not leave before it is set. If
    // dispatching fails, the assertion exits here instead of entering a loop that would never end.
    ASSERT_TRUE(
        Mavix::Core::dispatchAsync([&answer] { answer.set_value(ApplicationService::GetInstance().ShowEditorView()); },
                                   Mavix::Core::eQoSBackground));
    // The worker waits for the main thread, which turns its queue here.
    while (future.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
        Mavix::Core::Testing::drainMainQueue(50);
    EXPECT_TRUE(future.get());
    EXPECT_EQ(window->answeredOnThread, QThread::currentThread());
}

TEST_F(ApplicationServiceTest, AWindowThatIsGoneIsNoLongerAsked)
{
    Services().setDelegate(window);
    delete window;
    window = nullptr;
    // No setDelegate(nullptr) comes first: the service has to notice the deletion itself and fall
    // back to its answers for having no window.
    EXPECT_FALSE(Services().ShowHomeView());
    EXPECT_EQ(Services().openFileAction(), nullptr);
}

} // namespace
