/*
 * Checks which changes a mesh view controller and its commands hear, and when they stop hearing
 * them: after a command is removed, a scene is swapped, the view is hidden or the controller moves
 * to another view. The tests send changes by hand through broadcastAll, and the observing commands
 * write what reaches them into a shared log. Camera changes are logged within the call, the others
 * only once settle has run, so a test settles before it judges the whole log. The load tests at
 * the end build their own fixture and check the tools, commands and panel groups a fresh
 * controller holds.
 */
#include "ControllerTestSupport.h"

#include <Hwx/Objects/AutoPtr.h>
#include <Mavix/Graphics/CameraController.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/Graphics/QvmSelectionManager.h>
#include <Mavix/Graphics/UndoManager.h>
#include <app_service/service/ApplicationService.h>
#include <ui_base/command/CommandBag.h>
#include <ui_base/command/CommandGroup.h>
#include <ui_base/view/BaseView.h>
#include <ui_toolkit/commands/CancelCommand.h>
#include <ui_toolkit/commands/CloseMeshCommand.h>
#include <ui_toolkit/commands/OpenMeshCommand.h>
#include <ui_toolkit/commands/ResetCommand.h>
#include <ui_toolkit/commands/SaveAsMeshCommand.h>
#include <ui_toolkit/commands/SaveMeshCommand.h>
#include <ui_toolkit/tools/Orbit.h>
#include <ui_toolkit/tools/Pan.h>
#include <ui_toolkit/tools/Zoom.h>

#include <gtest/gtest.h>

#include <memory>

namespace Kvl::UiToolkit::Testing {
namespace {

using Mavix::Graphics::CameraChangeProtocol;
using Mavix::Graphics::SceneModifiedProtocol;
using Mavix::Graphics::SelectionIsolationProtocol;
using Mavix::Graphics::UndoRedoProtocol;

class MeshObserverTest : public ::testing::Test {
protected:
    // Sends one change through each of the four broadcasters of the view.
    void broadcastAll()
    {
        // Scene, selection manager and camera controller are fetched anew on each call, so after a
        // swap the changes go out from the controller's present objects and not from the ones it
        // had before.
        TestController& controller = *fixture.controller;
        Mavix::Graphics::QvmScene* scene = controller.getScene3D();
        Mavix::Graphics::QvmSelectionManager* selection = controller.getSelectionManager();
        scene->broadcast(&SceneModifiedProtocol::sceneModified, scene);
        selection->broadcast(&SelectionIsolationProtocol::selectionModified, selection, false);
        controller.getCameraController()->broadcast(&CameraChangeProtocol::cameraOperationBegan,
                                                    controller.getCameraController()->cameraParameters());
        // The undo manager belongs to the scene, so a scene swap replaces this broadcaster too.
        scene->undoManager()->broadcast(&UndoRedoProtocol::undoStackChanged, uint64_t(0), uint64_t(1));
    }

    ControllerFixture fixture;
    Log log;
};

TEST_F(MeshObserverTest, ACommandHearsEachBroadcasterTheCameraInlineTheOthersOnTheMainQueue)
{
    ASSERT_NE(fixture.controller->getSelectionManager(), nullptr);
    ASSERT_NE(fixture.controller->getCameraController(), nullptr);
    auto* command = new ObservingCommand(fixture.controller, QStringLiteral("watcher"), log);
    ASSERT_EQ(fixture.controller->addCommand(command), command);

    broadcastAll();
    // Read before settle on purpose: the camera was broadcast third, yet it alone is in the log,
    // which shows that it was delivered inside the call.
    EXPECT_EQ(log, Log{"watcher:camera"});

    settle();
    // The other three follow in the order in which they were broadcast, behind the camera entry
    // that was already there.
    EXPECT_EQ(log, (Log{"watcher:camera", "watcher:scene", "watcher:selection", "watcher:undo"}));
}

TEST_F(MeshObserverTest, ACommandInsideAGroupIsRegisteredOnceThroughItsGroup)
{
    auto* group = new Kvl::UiBase::CommandGroup(QString(), QString(), QStringLiteral("watchers"));
    group->addCommand(new ObservingCommand(fixture.controller, QStringLiteral("inner"), log), 1);
    ASSERT_NE(fixture.controller->addCommand(group), nullptr);
    // Hooks everything up a second time. If the group's command were then registered twice, the
    // log would hold entries such as inner:camera two times and the comparison below would fail.
    fixture.controller->addMeshObservers();

    broadcastAll();
    settle();
    EXPECT_EQ(log, (Log{"inner:camera", "inner:scene", "inner:selection", "inner:undo"}));
}

TEST_F(MeshObserverTest, ARemovedCommandHearsNothingMore)
{
    auto* command = new ObservingCommand(fixture.controller, QStringLiteral("watcher"), log);
    ASSERT_EQ(fixture.controller->addCommand(command), command);

    EXPECT_TRUE(fixture.controller->removeCommand(command));
    broadcastAll();
    settle();
    EXPECT_TRUE(log.empty());
}

TEST_F(MeshObserverTest, ACommandOfAPresentIdIsRefusedAndNotRegistered)
{
    auto* first = new ObservingCommand(fixture.controller, QStringLiteral("watcher"), log);
    // Held by a shared pointer because the controller refuses this command, so the test has to
    // release it.
    const auto second = std::make_shared<ObservingCommand>(fixture.controller, QStringLiteral("watcher"), log);
    ASSERT_EQ(fixture.controller->addCommand(first), first);

    EXPECT_EQ(fixture.controller->addCommand(second.get()), nullptr);
    // Both commands log under the same id, so the log cannot tell them apart. This lookup shows
    // that the first stayed, and the four entries below, instead of eight, show that the second
    // was not hooked up.
    EXPECT_EQ(fixture.controller->findCommand(QStringLiteral("watcher")), first);
    broadcastAll();
    settle();
    EXPECT_EQ(log, (Log{"watcher:camera", "watcher:scene", "watcher:selection", "watcher:undo"}));
}

TEST_F(MeshObserverTest, ASceneChangeTakesEveryObserverOffEveryBroadcaster)
{
    auto* command = new ObservingCommand(fixture.controller, QStringLiteral("watcher"), log);
    ASSERT_EQ(fixture.controller->addCommand(command), command);
    // Keeps the old scene alive across the swap, so that it can still broadcast afterwards.
    Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene> old(fixture.controller->getScene3D());
    // Makes sure there is a handler to lose; otherwise the null check after the swap would prove
    // nothing.
    ASSERT_NE(fixture.controller->getWidget3DHandler(), nullptr);

    fixture.controller->setScene3D(nullptr);
    settle();
    // Passing null does not leave the controller without a scene: another one takes the old one's
    // place, and broadcastAll uses it below.
    ASSERT_NE(fixture.controller->getScene3D(), old.get());
    EXPECT_EQ(fixture.controller->getWidget3DHandler(), nullptr);

    old->broadcast(&SceneModifiedProtocol::sceneModified, old.get());
    old->undoManager()->broadcast(&UndoRedoProtocol::undoStackChanged, uint64_t(0), uint64_t(1));
    // The old scene was tried above; this tries the objects the controller has now. The command
    // must stay silent on both sides, since no document has been opened yet.
    broadcastAll();
    settle();
    EXPECT_TRUE(log.empty());
}

// Until the new document has opened only Open can be used.
TEST_F(MeshObserverTest, DuringASceneSwapOnlyOpenIsEnabled)
{
    TestController& controller = *fixture.controller;
    const QString ids[] = {ResetCommand::className(), CancelCommand::className(), CloseMeshCommand::className()};
    ASSERT_NE(controller.findCommand(OpenMeshCommand::className()), nullptr);

    controller.setScene3D(nullptr);
    settle();

    EXPECT_TRUE(controller.findCommand(OpenMeshCommand::className())->isEnabled());
    // Each command is looked up with an assertion first, so a missing id ends the test with its
    // name instead of a null dereference.
    for (const QString& id : ids) {
        ASSERT_NE(controller.findCommand(id), nullptr) << id.toStdString();
        EXPECT_FALSE(controller.findCommand(id)->isEnabled()) << id.toStdString();
    }
}

// Keeps every title in the order it arrives, so a test can check how many were set as well as what
// they said.
class TitleRecorder : public Kvl::Services::ApplicationWindowProtocol {
public:
    void setMainWindowTitle(const QString& title) override { titles << title; }
    QStringList titles;
};

TEST_F(MeshObserverTest, ASceneOfNoDocumentClearsTheWindowTitle)
{
    auto titles = std::make_shared<TitleRecorder>();
    Kvl::Services::ApplicationService::GetInstance().setDelegate(titles, false);

    fixture.controller->setScene3D(nullptr);
    settle();
    // The service instance is shared by the whole process, so the recorder is taken off before the
    // expectation and does not hear titles set by later tests.
    Kvl::Services::ApplicationService::GetInstance().setDelegate(nullptr);
    // A list of one empty string: the title was set exactly once, to nothing. An empty list would
    // mean that it was never touched.
    EXPECT_EQ(titles->titles, QStringList{QString()});
}

TEST_F(MeshObserverTest, AViewThatCannotCloseKeepsItsObserversAndHandler)
{
    auto* command = new ObservingCommand(fixture.controller, QStringLiteral("watcher"), log);
    ASSERT_EQ(fixture.controller->addCommand(command), command);
    // Makes the controller refuse to shut down, which viewWillClose reports as false.
    fixture.controller->mayShutdown = false;

    EXPECT_FALSE(fixture.controller->viewWillClose());
    EXPECT_NE(fixture.controller->getWidget3DHandler(), nullptr);
    EXPECT_EQ(fixture.controller->findCommand(QStringLiteral("watcher")), command);
    broadcastAll();
    settle();
    EXPECT_EQ(log.size(), 4u);
}

// The controller hears its scene once, however often it was hooked up (on
// appearing and again after every load), and not while hidden.
TEST_F(MeshObserverTest, TheControllerHearsItsSceneOnceAndNotWhileHidden)
{
    TestController& controller = *fixture.controller;
    controller.addMeshObservers();
    controller.addMeshObservers();

    // There is no settle here: the controller counts the announcement inside the call. Were the
    // two extra hook-ups above registered separately, the count would exceed one.
    controller.getScene3D()->announceToBeModified();
    EXPECT_EQ(controller.toBeModified, 1);

    fixture.view->hide();
    controller.getScene3D()->announceToBeModified();
    EXPECT_EQ(controller.toBeModified, 1);
}

TEST_F(MeshObserverTest, AMovedControllerTakesItsToolsHandlerAndObserversToTheNewView)
{
    TestController& controller = *fixture.controller;
    auto* command = new ObservingCommand(fixture.controller, QStringLiteral("watcher"), log);
    ASSERT_EQ(controller.addCommand(command), command);
    auto* next = new MeshView();
    ASSERT_NE(next->getViewport(), nullptr);

    controller.setView(next);
    // The fixture has to follow the move, or its later use of the view would reach a destroyed
    // object.
    fixture.view = next; // the parentless old view went with the move
    ASSERT_EQ(controller.getView(), next);

    ASSERT_NE(controller.getWidget3DHandler(), nullptr);
    EXPECT_EQ(controller.getWidget3DHandler()->GetView(), next);
    for (const auto button : {Kvl::UiBase::EToolActivationButton_Wheel, Kvl::UiBase::EToolActivationButton_Middle,
                              Kvl::UiBase::EToolActivationButton_Right})
        EXPECT_EQ(controller.getTool(button)->getView(), next) << button;
    broadcastAll();
    settle();
    EXPECT_EQ(log, (Log{"watcher:camera", "watcher:scene", "watcher:selection", "watcher:undo"}));
}

TEST_F(MeshObserverTest, AViewOfAnotherKindIsIgnored)
{
    // Owned by the test, since the controller must not take a view that is no MeshView. Both
    // directions are checked: the controller keeps its view, and the other view gets no
    // controller.
    auto other = std::make_unique<Kvl::UiBase::BaseView>();
    fixture.controller->setView(other.get());
    EXPECT_EQ(fixture.controller->getView(), fixture.view);
    EXPECT_EQ(other->getViewController(), nullptr);
}

TEST(MeshViewControllerLoadTest, TheCameraToolsSitOnTheWheelMiddleAndRightButtons)
{
    ControllerFixture fixture;
    TestController& controller = *fixture.controller;

    // The cast gives null for a missing tool as well as for one of another type, so one check
    // covers both.
    EXPECT_NE(dynamic_cast<Zoom*>(controller.getTool(Kvl::UiBase::EToolActivationButton_Wheel).get()), nullptr);
    EXPECT_NE(dynamic_cast<Pan*>(controller.getTool(Kvl::UiBase::EToolActivationButton_Middle).get()), nullptr);
    EXPECT_NE(dynamic_cast<Orbit*>(controller.getTool(Kvl::UiBase::EToolActivationButton_Right).get()), nullptr);
}

TEST(MeshViewControllerLoadTest, TheDocumentCommandsAreReachedByTheirIds)
{
    ControllerFixture fixture;
    for (const QString& id :
         {ResetCommand::className(), CancelCommand::className(), OpenMeshCommand::className(),
          CloseMeshCommand::className(), SaveMeshCommand::className(), SaveAsMeshCommand::className()})
        EXPECT_NE(fixture.controller->findCommand(id), nullptr) << id.toStdString();
}

TEST(MeshViewControllerLoadTest, ThePanelGroupsAreRegisteredAndHoldNoEmptyBar)
{
    ControllerFixture fixture;
    TestController& controller = *fixture.controller;

    for (Kvl::UiBase::CommandGroup* panel :
         {controller.ActionPanelGroup(), controller.ToolPanelGroup(), controller.DynamicToolPanelGroup()}) {
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(controller.findCommand(panel->commandId()), panel);
        for (const Kvl::UiBase::CommandBagEntry& entry : panel->commandBag()) {
            // The cast gives null for an entry that is a plain command, and such an entry passes.
            // Only a nested group must hold at least one entry.
            auto* bar = qobject_cast<Kvl::UiBase::CommandGroup*>(entry.second.get());
            EXPECT_TRUE(bar == nullptr || !bar->commandBag().empty()) << entry.first.toStdString();
        }
    }
}

} // namespace
} // namespace Kvl::UiToolkit::Testing
