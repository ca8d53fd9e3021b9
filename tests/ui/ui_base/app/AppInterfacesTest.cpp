/*
 * Checks the app base classes directly, with small subclasses defined here and no app manager or
 * plugins. The ownership tests give a TabbedApp controllers that count their own destruction, then
 * replace the controller or end the app, settle, and read the counters. The other tests cover the
 * default results of the command apps, and the copying and interface id of IApp.
 */
#include <Mavix/Core/Dispatch.h>
#include <ui_base/IApp.h>
#include <ui_base/app/CommandApp.h>
#include <ui_base/app/IVCApp.h>
#include <ui_base/app/TabbedApp.h>
#include <ui_base/app/VCCommandApp.h>
#include <ui_base/view/BaseView.h>
#include <ui_base/view/BaseViewController.h>
#include <ui_base/view/CmdsViewController.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

namespace Kvl::UiBase::Testing {
namespace {

// Carries out pending deleteLater requests, which no event loop would do here, so that destruction
// counters and QPointers show the final state. The second pass covers deletions requested by the
// drained work.
void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Mavix::Core::Testing::drainMainQueue(10000);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Holds a reference to the test's counter, so the counter must outlive the controller: tests
// declare it before the app and settle before it goes out of scope.
class CountingController : public BaseViewController {
public:
    explicit CountingController(int& destructions) : destructions(destructions) {}
    CountingController(BaseView* view, int& destructions) : BaseViewController(view), destructions(destructions) {}
    ~CountingController() override { ++destructions; }
    int& destructions;
};

class TestTabbedApp : public TabbedApp {
public:
    Mavix::Core::EQvmStatus Initialize() override { return Mavix::Core::eQvmSuccess; }
    QList<CommandBase*> createCommands(CmdsViewController*) override { return {}; }
    using TabbedApp::setVC;
};

// Init, Update and Reset are all called without a controller set, and Reset leaves it null.
TEST(TabbedApp, DefaultsAfterConstruction)
{
    TestTabbedApp app;
    EXPECT_EQ(app.getVC(), nullptr);
    EXPECT_TRUE(app.Init());
    EXPECT_FALSE(app.Update());
    app.Reset();
    EXPECT_EQ(app.getVC(), nullptr);
}

// The app is destroyed at the end of the inner block, while the window lives on to the end of the
// loop pass. In both cases the counter must read exactly 1; only the fate of the view differs.
TEST(TabbedApp, DestructionDeletesItsControllerOnce)
{
    struct Case {
        const char* name;
        bool parentedView;
    };
    for (const Case& c : {Case{"own parentless view", false}, Case{"view inside a window", true}}) {
        SCOPED_TRACE(c.name);
        int destructions = 0;
        QWidget window;
        QPointer<BaseView> view;
        {
            TestTabbedApp app;
            BaseViewController* controller = nullptr;
            if (c.parentedView) {
                view = new BaseView(&window);
                controller = new CountingController(view, destructions);
            } else {
                controller = new CountingController(destructions);
                // This controller was given no view, so the one watched is the view it supplies
                // itself.
                view = controller->getView();
            }
            app.setVC(controller);
            EXPECT_EQ(app.getVC(), controller);
        }
        settle();
        EXPECT_EQ(destructions, 1);
        // A view that is part of a window stays; the controller's own view goes.
        EXPECT_EQ(view.isNull(), !c.parentedView);
    }
}

// After the second setVC, first reads 1 while second stays 0. Setting the controller already held
// must not delete it; it goes with the app, bringing second to 1.
TEST(TabbedApp, ReplacingTheControllerDeletesTheOldOne)
{
    int first = 0;
    int second = 0;
    {
        TestTabbedApp app;
        auto* controller = new CountingController(second);
        app.setVC(new CountingController(first));
        app.setVC(controller);
        settle();
        EXPECT_EQ(first, 1);
        app.setVC(controller);
        EXPECT_EQ(second, 0);
    }
    settle();
    EXPECT_EQ(second, 1);
}

// Passes when the destructor copes with a null controller.
TEST(TabbedApp, WithoutControllerDeletesNothing)
{
    auto app = std::make_unique<TestTabbedApp>();
    app.reset();
    SUCCEED();
}

// The using declarations make Initialize and Terminate callable from the test.
class TestCommandApp : public CommandApp {
public:
    QList<CommandBase*> createCommands(CmdsViewController*) override { return {}; }
    QString appDisplayName() const override { return QStringLiteral("Test"); }
    using CommandApp::Initialize;
    using CommandApp::Terminate;
};

// Initialize must succeed again after Terminate.
TEST(CommandApp, InitializeSucceedsAndTerminateDoesNothing)
{
    TestCommandApp app;
    EXPECT_EQ(app.Initialize(), Mavix::Core::eQvmSuccess);
    app.Terminate();
    EXPECT_EQ(app.Initialize(), Mavix::Core::eQvmSuccess);
}

// Leaves Initialize alone, so the test exercises the inherited one.
class TestVCCommandApp : public VCCommandApp {
public:
    QList<CommandBase*> createCommands(CmdsViewController*) override { return {}; }
    QString appDisplayName() const override { return QStringLiteral("Screen"); }
    CmdsViewController* createViewController(BaseView* view) override { return new CmdsViewController(view); }
};

// Calls Initialize through IApp, as a caller knowing only the interface would, and checks that the
// new controller keeps the view it was given.
TEST(VCCommandApp, IsAnInitialisedCommandApp)
{
    TestVCCommandApp app;
    IApp& asApp = app;
    EXPECT_EQ(asApp.Initialize(), Mavix::Core::eQvmSuccess);
    auto* view = new BaseView();
    CmdsViewController* controller = app.createViewController(view);
    EXPECT_EQ(controller->getView(), view);
    delete view;
    settle();
}

// Copying an app copies nothing: the copies are plain new app objects.
class CopyableApp : public IVCApp {
public:
    explicit CopyableApp(int tag) : tag(tag) {}
    Mavix::Core::EQvmStatus Initialize() override { return Mavix::Core::eQvmSuccess; }
    QList<CommandBase*> createCommands(CmdsViewController*) override { return {}; }
    BaseViewController* getVC() const override { return nullptr; }
    int tag;
};

// The tag belongs to the derived class and is copied as usual: b gets 1 from a, and c changes from
// 3 to 1. The assigned object still works through IApp.
TEST(IApp, CopyingCopiesNothingOfTheInterfaces)
{
    CopyableApp a(1);
    CopyableApp b(a);
    EXPECT_EQ(b.tag, 1);
    CopyableApp c(3);
    c = a;
    EXPECT_EQ(c.tag, 1);
    IApp& asApp = c;
    EXPECT_EQ(asApp.Initialize(), Mavix::Core::eQvmSuccess);
    // qobject_cast matches plugin interfaces by this string, so changing it would stop plugins
    // built with the old id from being recognised.
    EXPECT_EQ(qobject_interface_iid<IApp*>(), QByteArray("Kvl.UiBase.IApp/1.0"));
}

} // namespace
} // namespace Kvl::UiBase::Testing
