// The host around a real mesh view controller, as the main window builds it,
// and the host's filtering of its own view, the flyouts and the application.
#include "ActionPanelTestSupport.h"

#include <ui_base/command/CmdMgr.h>
#include <ui_base/command/CommandStateProtocol.h>
#include <ui_base/toolbar/ActionPanel.h>
#include <ui_toolkit/actionpanel/ActionPanelVC.h>
#include <ui_toolkit/commands/MeshFlyoutCommand.h>
#include <ui_toolkit/meshview/MeshView.h>
#include <ui_toolkit/meshview/MeshViewController.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include <memory>
#include <vector>

namespace Kvl::UiToolkit::Testing {
namespace {

using UiBase::CmdMgrProtocol;
using UiBase::CommandBase;
using UiBase::CommandGroup;
using UiBase::CommandStateProtocol;
using UiBase::PresentViewProtocol;

// A flyout command of the mesh view whose panel is a plain widget.
class PanelFlyoutCommand : public MeshFlyoutCommand {
public:
    // Both pointers go straight to the base. The tests that create a flyout also delete it.
    PanelFlyoutCommand(QWidget* flyout, MeshViewController* controller) : MeshFlyoutCommand(flyout, controller) {}

    QString commandId() const override { return QStringLiteral("test flyout"); }
    // The tests never run this command; they broadcast its phases by hand.
    bool onExecuteAsync(bool) override { return true; }

protected:
    void onSafeBegin() override {}
    void onSafeFinalize() override {}
};

// A host that records the user events its filter sees, per watched object,
// and its popup dismissals.
class RecordingHost : public ActionPanelVC {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Qt sends no plain User events of its own, so what is recorded here comes from the probe
        // in SeesUserEventsOf.
        if (event->type() == QEvent::User)
            userEventsSeenOn.push_back(watched);
        return ActionPanelVC::eventFilter(watched, event);
    }

    bool hidePopups() override
    {
        ++popupDismissals;
        return ActionPanelVC::hidePopups();
    }

    // Compared by address only and never dereferenced, so an entry may outlast its object.
    std::vector<QObject*> userEventsSeenOn;
    int popupDismissals = 0;
};

// The list is cleared first and sendEvent delivers before it returns, so the answer concerns this
// probe alone. A filter on the application would see the events of every object, so a false result
// also rules that out.
bool SeesUserEventsOf(RecordingHost& host, QObject& object)
{
    host.userEventsSeenOn.clear();
    QEvent probe(QEvent::User);
    QCoreApplication::sendEvent(&object, &probe);
    return !host.userEventsSeenOn.empty() && host.userEventsSeenOn.front() == &object;
}

// Counts the key releases that reach a widget.
class KeyReleaseCounter : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyRelease)
            keys.push_back(static_cast<QKeyEvent*>(event)->key());
        // False lets the release travel on to the widget, so counting does not change what happens
        // to it.
        return false;
    }

    std::vector<int> keys;
};

// The main window's order: the host hosts the controller's view and loads
// before the hosted controller, which then registers its bars.
class MeshViewHosting : public ::testing::Test {
protected:
    void SetUp() override
    {
        host = new RecordingHost();
        controller = new MeshViewController();
        host->setMainViewController(controller);
        host->viewDidLoad();
        controller->viewDidLoad();
        // Work that loading has queued or posted is finished before the test body starts.
        Settle();
    }

    void TearDown() override
    {
        // The QPointer turns null when the host is destroyed, so a test that has already lost its
        // host is not torn down twice.
        if (host)
            delete host->getView();
        Settle();
    }

    QPointer<RecordingHost> host;
    MeshViewController* controller = nullptr;
};

TEST_F(MeshViewHosting, TheMeshViewIsHostedAndItsPanelGroupsGoToThePanels)
{
    EXPECT_EQ(host->getMainViewController(), controller);
    EXPECT_NE(qobject_cast<MeshView*>(host->getMainView()), nullptr);
    // The qualified name picks one of the controller's Delegator bases, as getDelegate alone would
    // be ambiguous. The cast gives the address of the host's matching protocol base, which is what
    // the delegate pointer holds.
    EXPECT_EQ(controller->Mavix::Core::Delegator<CmdMgrProtocol>::getDelegate(),
              static_cast<CmdMgrProtocol*>(host.data()));
    EXPECT_EQ(controller->Mavix::Core::Delegator<PresentViewProtocol>::getDelegate(),
              static_cast<PresentViewProtocol*>(host.data()));
    // Both groups are dereferenced below, so a null one must stop the test here.
    ASSERT_NE(controller->ActionPanelGroup(), nullptr);
    ASSERT_NE(controller->ToolPanelGroup(), nullptr);
    EXPECT_EQ(controller->ActionPanelGroup()->toolbar(), host->getActionPanel());
    EXPECT_EQ(controller->ToolPanelGroup()->toolbar(), host->getToolPanel());
}

TEST_F(MeshViewHosting, ACommandAnotherAppAddsToTheActionPanelGetsItsButton)
{
    // The shared pointer keeps the group alive at least until the test body ends, which is before
    // TearDown runs.
    std::shared_ptr<CommandGroup> extra(new CommandGroup(QString(), QString(), QStringLiteral("actionpanel")));
    extra->addCommand(new PanelCommand(controller, QStringLiteral("print")), 1);
    controller->addCommand(extra.get());
    // Checked without Settle, so the button must exist as soon as addCommand returns. The removal
    // below is checked after Settle, which leaves room for a deferred deletion.
    EXPECT_TRUE(ButtonIds(host->getActionPanel()).contains(QStringLiteral("print")));
    EXPECT_TRUE(controller->UiBase::CmdMgr::removeCommand(QStringLiteral("print")));
    Settle();
    EXPECT_FALSE(ButtonIds(host->getActionPanel()).contains(QStringLiteral("print")));
}

TEST_F(MeshViewHosting, ARunningFlyoutIsFilteredUntilItsCommandEnds)
{
    auto* flyout = new QWidget();
    // Declared before the group and so destroyed after it: the flyout outlives this test's hold on
    // the command.
    std::unique_ptr<QWidget> ownFlyout(flyout);
    std::shared_ptr<CommandGroup> extra(new CommandGroup(QString(), QString(), QStringLiteral("actionpanel")));
    auto* command = new PanelFlyoutCommand(flyout, controller);
    extra->addCommand(command, 1);
    controller->addCommand(extra.get());

    // Adding the command must not be enough; the host starts filtering the flyout only when the
    // command begins.
    EXPECT_FALSE(SeesUserEventsOf(*host, *flyout));
    command->broadcast(&CommandStateProtocol::commandBegan, static_cast<CommandBase*>(command));
    EXPECT_TRUE(SeesUserEventsOf(*host, *flyout));
    command->broadcast(&CommandStateProtocol::commandEnded, static_cast<CommandBase*>(command));
    EXPECT_FALSE(SeesUserEventsOf(*host, *flyout));
}

TEST_F(MeshViewHosting, AFlyoutDestroyedWhileItsCommandRunsIsForgotten)
{
    // No smart pointer here, because the test deletes the flyout itself while the command is still
    // running.
    auto* flyout = new QWidget();
    std::shared_ptr<CommandGroup> extra(new CommandGroup(QString(), QString(), QStringLiteral("actionpanel")));
    auto* command = new PanelFlyoutCommand(flyout, controller);
    extra->addCommand(command, 1);
    controller->addCommand(extra.get());
    command->broadcast(&CommandStateProtocol::commandBegan, static_cast<CommandBase*>(command));
    delete flyout;
    // The host is told of the end of a command whose flyout is gone. Getting past this line
    // without touching the dead widget is the whole check.
    command->broadcast(&CommandStateProtocol::commandEnded, static_cast<CommandBase*>(command));
    SUCCEED();
}

// Once: the host watches the application apart from its own objects.
TEST_F(MeshViewHosting, EscapeReleasedOnTheOwnViewHidesThePopups)
{
    QKeyEvent escape(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(host->getView(), &escape);
    // Exactly one: a release handled both on the view and through the application would count two.
    EXPECT_EQ(host->popupDismissals, 1);
    QKeyEvent other(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier);
    QCoreApplication::sendEvent(host->getView(), &other);
    // The count stays at one, so another key dismisses nothing.
    EXPECT_EQ(host->popupDismissals, 1);
}

struct ModifierCase {
    Qt::Key key;
    bool pointerOutside;
    // Whether the main view is expected to receive exactly one release of the key.
    bool reposted;
};

// WithParamInterface and not TestWithParam, because MeshViewHosting already brings in the Test
// base and a second one would be ambiguous.
class ModifierRelease : public MeshViewHosting, public ::testing::WithParamInterface<ModifierCase> {};

// A modifier let go while the pointer is off the host reaches the main view
// once more, so that it does not believe the key still held: once, although
// the main view hands the release on to the host's own view.
TEST_P(ModifierRelease, ReachesTheMainViewOnlyFromOutside)
{
    const ModifierCase& entry = GetParam();
    UiBase::BaseView* ownView = host->getView();
    // The view is asked to span x 100 to 500 and y 100 to 400, so (1500, 1000) is well outside it
    // and the local point (200, 150) is its centre.
    ownView->setGeometry(100, 100, 400, 300);
    ownView->show();
    Settle();
    KeyReleaseCounter counter;
    host->getMainView()->installEventFilter(&counter);
    QCursor::setPos(entry.pointerOutside ? QPoint(1500, 1000) : ownView->mapToGlobal(QPoint(200, 150)));
    // Some platforms ignore setPos, and the result would then depend on where the pointer happens
    // to be.
    if (QCursor::pos() != (entry.pointerOutside ? QPoint(1500, 1000) : ownView->mapToGlobal(QPoint(200, 150))))
        GTEST_SKIP() << "the platform does not move the cursor";

    QKeyEvent release(QEvent::KeyRelease, entry.key, Qt::NoModifier);
    QCoreApplication::sendEvent(ownView, &release);
    // A release that the host posts, instead of sending it at once, arrives during this call.
    Settle();
    // The whole list is compared, so a reposted case fails on no release as well as on two. For
    // Shift with the pointer outside, keys must be just {Key_Shift}; with it inside, the list
    // stays empty and both sides are false.
    EXPECT_EQ(counter.keys == std::vector<int>{entry.key}, entry.reposted)
        << counter.keys.size() << " releases reached the main view";
    host->getMainView()->removeEventFilter(&counter);
}

// Shift appears on both sides of the edge to show that the pointer decides. Control is let go
// outside and still not repeated, so the key matters too.
INSTANTIATE_TEST_SUITE_P(Cases, ModifierRelease,
                         ::testing::Values(ModifierCase{Qt::Key_Shift, true, true},
                                           ModifierCase{Qt::Key_Alt, true, true},
                                           ModifierCase{Qt::Key_Shift, false, false},
                                           ModifierCase{Qt::Key_Control, true, false}));

TEST_F(MeshViewHosting, AppearingShowsThePanelsAndDisappearingHidesThem)
{
    host->viewWillAppear();
    EXPECT_TRUE(host->getActionPanel()->parentWidget()->isVisible());
    EXPECT_TRUE(host->getToolPanel()->parentWidget()->isVisible());
    host->viewWillDisappear();
    EXPECT_FALSE(host->getActionPanel()->parentWidget()->isVisible());
    EXPECT_FALSE(host->getToolPanel()->parentWidget()->isVisible());
    // isHidden needs an explicit hide; isVisible would also be false merely because a parent is
    // not shown.
    EXPECT_TRUE(host->getMainView()->isHidden());
}

TEST_F(MeshViewHosting, ClosingTheHostUnhooksAndClosesTheMeshView)
{
    // A QPointer, so that the deletion of the view can be seen afterwards without touching it.
    QPointer<UiBase::BaseView> meshView = host->getMainView();
    EXPECT_TRUE(host->viewWillClose());
    // Checked before Settle, while the controller can still be used; the mesh view goes away by
    // the end of that call.
    EXPECT_EQ(controller->Mavix::Core::Delegator<CmdMgrProtocol>::getDelegate(), nullptr);
    Settle();
    EXPECT_TRUE(meshView.isNull());
}

// Activation of the window that holds the host when the pointer moves over it
// while focus sits in another dialog.

struct ActivationCase {
    // Becomes part of the test's name, so it must stay unique once its spaces are replaced.
    const char* name;
    bool focusInLineEdit;
    bool applicationDeactivated;
    bool pointerOverWindow;
    // Whether the window that holds the host should be the active one after the move.
    bool activated;
};

class Activation : public ::testing::TestWithParam<ActivationCase> {};

// Gives a separate dialog the focus, sends a mouse move to the host's view and looks at which
// window is active then.
TEST_P(Activation, FollowsFocusPointerAndApplicationState)
{
    const ActivationCase& entry = GetParam();
    QWidget window;
    auto* layout = new QGridLayout(&window);
    auto* host = new ActionPanelVC();
    layout->addWidget(host->getView(), 0, 0);
    window.setGeometry(50, 50, 400, 300);
    window.show();

    QDialog dialog;
    auto* dialogLayout = new QGridLayout(&dialog);
    auto* button = new QPushButton(QStringLiteral("Apply"));
    auto* edit = new QLineEdit();
    dialogLayout->addWidget(button, 0, 0);
    dialogLayout->addWidget(edit, 1, 0);
    // The dialog starts at x 600, right of the window's edge at 450, so a pointer over the window
    // is never over the dialog.
    dialog.setGeometry(600, 50, 200, 100);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    QWidget* focus = entry.focusInLineEdit ? static_cast<QWidget*>(edit) : static_cast<QWidget*>(button);
    focus->setFocus();
    Settle();
    // Without focus in the dialog there is nothing to take the activation from, and the case would
    // prove nothing.
    if (QApplication::focusWidget() != focus)
        GTEST_SKIP() << "the platform does not give the dialog the focus";

    const QPoint pointer = entry.pointerOverWindow ? window.mapToGlobal(QPoint(200, 150)) : QPoint(1200, 900);
    QCursor::setPos(pointer);
    if (QCursor::pos() != pointer)
        GTEST_SKIP() << "the platform does not move the cursor";
    if (entry.applicationDeactivated) {
        // Sent straight to the application object, so the case needs no real switch to another
        // program.
        QEvent deactivate(QEvent::ApplicationDeactivate);
        QCoreApplication::sendEvent(QCoreApplication::instance(), &deactivate);
    }

    // The same event goes out in each case, even when the cursor is elsewhere. Its arrival alone
    // must therefore not activate the window; the real cursor position has to count.
    QMouseEvent move(QEvent::MouseMove, QPointF(10, 10), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(host->getView(), &move);
    Settle();
    EXPECT_EQ(QApplication::activeWindow() == &window, entry.activated);

    // Ends the simulated deactivation, so that it does not carry over into later tests.
    QEvent activate(QEvent::ApplicationActivate);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &activate);
    window.hide();
    dialog.hide();
    // The view leaves the layout and is deleted while the window still exists, and Settle then
    // runs the deletions this defers.
    layout->removeWidget(host->getView());
    delete host->getView();
    Settle();
}

// The first case is the only one that activates, and each of the others changes exactly one of its
// conditions.
INSTANTIATE_TEST_SUITE_P(Cases, Activation,
                         ::testing::Values(ActivationCase{"focus in a dialog", false, false, true, true},
                                           ActivationCase{"focus in a line edit", true, false, true, false},
                                           ActivationCase{"application deactivated", false, true, true, false},
                                           ActivationCase{"pointer elsewhere", false, false, false, false}),
                         [](const ::testing::TestParamInfo<ActivationCase>& info) {
                             QString name = QString::fromLatin1(info.param.name);
                             // GoogleTest allows only letters, digits and underscores here: "focus
                             // in a dialog" becomes "focus_in_a_dialog".
                             name.replace(QLatin1Char(' '), QLatin1Char('_'));
                             return name.toStdString();
                         });

} // namespace
} // namespace Kvl::UiToolkit::Testing
