/*
 * Builds the view and its controller, optionally shows the bunny scene, and resets the context so
 * that the default choice is applied. Then it attaches a log to the four environment choices,
 * which the helpers reach by position through the toggle command. setUpView has to come first in a
 * test, since the other helpers use the controller, the view or the log without checking them.
 * Changes made through setQuietly run no choice, so a test can start from a known state with an
 * empty log. The shadow is cast on a worker, so its image may be read only after waitForShadow.
 */
#pragma once

// A shown mesh view of a real controller, with or without the bunny, and the
// environment commands it made, found by their ids.
#include "../../support/MainQueueSettle.h"
#include "../../tools/CameraToolTestSupport.h"

#include <Mavix/Graphics/QvmScene.h>
#include <ui_base/command/CommandStateProtocol.h>
#include <ui_toolkit/commands/environment/BoundingBoxCommand.h>
#include <ui_toolkit/commands/environment/CoordinateGridCommand.h>
#include <ui_toolkit/commands/environment/EnvironmentCommand.h>
#include <ui_toolkit/commands/environment/EnvironmentFlyout.h>
#include <ui_toolkit/commands/environment/EnvironmentFlyoutCommand.h>
#include <ui_toolkit/commands/environment/EnvironmentToggleCommand.h>
#include <ui_toolkit/commands/environment/GroundShadowCommand.h>
#include <ui_toolkit/meshview/MeshView.h>
#include <ui_toolkit/meshview/MeshViewController.h>

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

namespace Kvl::UiToolkit::EnvironmentTest {

using Choice = EnvironmentToggleCommand::EChoice;

class ExposedController : public MeshViewController {
public:
    using MeshViewController::add3DHandlers;
    using MeshViewController::addMeshObservers;
};

// Every execution of the choices, in order, as "<position>:<checked>".
class RunLog : public Kvl::UiBase::CommandStateProtocol {
public:
    // Called when a run has ended, which puts nested runs ahead of the outer one. A command that
    // is not among the four choices leaves no entry.
    void commandEndedExecuting(Kvl::UiBase::CommandBase* command, bool checked) override
    {
        for (int position = 0; position < Choice::eChoiceCount; ++position)
            if (choices[position] == command)
                runs.push_back(std::to_string(position) + (checked ? ":1" : ":0"));
    }
    // Borrowed pointers in the order of the positions, filled in by setUpView.
    Kvl::UiBase::CommandBase* choices[Choice::eChoiceCount] = {};
    std::vector<std::string> runs;
};

class EnvironmentFixture : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Takes the controller and its commands with it, so they must not be deleted again. The
        // work still queued then runs while the scene handle and the log exist.
        delete view;
        Testing::settle();
    }

    void setUpView(int width, int height, bool withBunny)
    {
        controller = new ExposedController(); // the view owns it
        view = controller->getView();
        view->resize(width, height);
        view->show();
        // ASSERT_TRUE needs a function that returns void, and on failure it leaves only setUpView,
        // not the calling test.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
        Testing::settle();
        if (withBunny) {
            scene = CameraToolTest::BunnyScene();
            ASSERT_TRUE(scene);
            showScene(scene.get());
        }
        controller->resetContext();
        Testing::settle();
        // Attached after the context has settled, so the runs of the set-up are not in the log.
        log = std::make_shared<RunLog>();
        for (int position = 0; position < Choice::eChoiceCount; ++position) {
            log->choices[position] = choice(position);
            if (choice(position) != nullptr)
                choice(position)->addObserver(log, false);
        }
    }

    // As a document's scene is shown; the commands stay locked until a context unlocks them.
    void showScene(Mavix::Graphics::QvmScene* shown)
    {
        view->setScene3D(shown);
        controller->add3DHandlers();
        controller->addMeshObservers();
        // Last, because it unlocks the commands and applies the defaults to the scene just set.
        controller->resetContext();
        Testing::settle();
    }

    EnvironmentFlyoutCommand* flyout() const
    {
        return qobject_cast<EnvironmentFlyoutCommand*>(controller->findCommand(EnvironmentFlyoutCommand::className()));
    }
    EnvironmentToggleCommand* toggle() const
    {
        return qobject_cast<EnvironmentToggleCommand*>(controller->findCommand(EnvironmentToggleCommand::className()));
    }
    // Null without a toggle. The typed getters below pass that on, and they also give null if the
    // command has another type.
    EnvironmentCommand* choice(int position) const { return toggle() ? toggle()->choice(position) : nullptr; }
    BoundingBoxCommand* box() const { return qobject_cast<BoundingBoxCommand*>(choice(Choice::eBoundingBox)); }
    GroundShadowCommand* shadow() const { return qobject_cast<GroundShadowCommand*>(choice(Choice::eGroundShadow)); }
    CoordinateGridCommand* grid() const
    {
        return qobject_cast<CoordinateGridCommand*>(choice(Choice::eCoordinateGrid));
    }

    // The positions of the checked choices, in order.
    std::vector<int> checkedChoices() const
    {
        std::vector<int> checked;
        for (int position = 0; position < Choice::eChoiceCount; ++position)
            if (choice(position)->isChecked())
                checked.push_back(position);
        return checked;
    }

    // Checks exactly the choice (or none, for -1) without running anything.
    void setQuietly(int position)
    {
        for (int k = 0; k < Choice::eChoiceCount; ++k) {
            // Keeps setChecked from starting the command. The block ends with each pass of the
            // loop, before the refresh below.
            const QSignalBlocker quiet(choice(k));
            choice(k)->setChecked(k == position);
        }
        // The form in step again; its buttons' echoes run nothing new.
        toggle()->update();
        // Cleared after the refresh, so whatever that may have logged is gone too.
        log->runs.clear();
    }

    // Until the ground shadow's cast on its worker has reached the node.
    void waitForShadow() const
    {
        QElapsedTimer waited;
        waited.start();
        // Events must keep running here for the worker's result to arrive. After 20 seconds the
        // loop gives up without failing, and the caller's own checks then report the missing
        // shadow.
        while (shadow()->isCasting() && waited.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        Testing::settle();
    }

    // Counts in the scene the view shows now, which after a second showScene is not the one held
    // in scene.
    size_t itemCount(Mavix::Graphics::SceneItemType type) const { return view->getScene3D()->items(type).size(); }

    Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene> scene;
    ExposedController* controller = nullptr;
    MeshView* view = nullptr;
    std::shared_ptr<RunLog> log;
};

} // namespace Kvl::UiToolkit::EnvironmentTest
