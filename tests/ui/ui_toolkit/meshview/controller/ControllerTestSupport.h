#pragma once
#include "../../support/MainQueueSettle.h"

#include <Mavix/Graphics/CameraChangeProtocol.h>
#include <Mavix/Graphics/SceneModifiedProtocol.h>
#include <Mavix/Graphics/SelectionIsolationProtocol.h>
#include <Mavix/Graphics/UndoRedoProtocol.h>
#include <ui_base/command/CommandBase.h>
#include <ui_base/tool/InteractiveTool.h>
#include <ui_toolkit/meshview/MeshView.h>
#include <ui_toolkit/meshview/MeshViewController.h>
#include <ui_widgets/widget3d/Widget3DEventHandler.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QStringList>

#include <functional>
#include <string>
#include <vector>

namespace Kvl::UiToolkit::Testing {

// A command that hears all four mesh protocols and writes down what reached it.
class ObservingCommand : public Kvl::UiBase::CommandBase,
                         public Mavix::Graphics::SceneModifiedProtocol,
                         public Mavix::Graphics::SelectionIsolationProtocol,
                         public Mavix::Graphics::CameraChangeProtocol,
                         public Mavix::Graphics::UndoRedoProtocol {
public:
    // The log is held by reference and has to outlive the command.
    ObservingCommand(Kvl::UiBase::CmdsViewController* controller, QString id, Log& log)
        : CommandBase(controller), m_id(std::move(id)), m_log(log)
    {}

    QString commandId() const override { return m_id; }
    bool onExecuteAsync(bool) override { return true; }

    void sceneModified(Mavix::Graphics::QvmScene*) override { m_log.push_back(tag("scene")); }
    void selectionModified(Mavix::Graphics::QvmSelectionManager*, bool) override { m_log.push_back(tag("selection")); }
    void cameraOperationBegan(const Vistrel::CameraParameters&) override { m_log.push_back(tag("camera")); }
    void undoStackChanged(uint64_t, uint64_t) override { m_log.push_back(tag("undo")); }

private:
    // Prefixes the command id, so several commands can share one log: id "a" hearing a scene
    // change writes "a:scene".
    std::string tag(const char* what) const { return m_id.toStdString() + ":" + what; }

    QString m_id;
    Log& m_log;
};

// A 3D widget handler that consumes what its filter accepts and writes down
// every event it is offered.
class ScriptedHandler : public Kvl::UiWidget::Widget3DEventHandler {
public:
    // The consumes flag is the answer to every mouse event: true keeps the event from the tools,
    // false lets it go on to them.
    ScriptedHandler(QWidget* view, Mavix::Graphics::Viewport* viewport, Log& log, bool consumes)
        : Widget3DEventHandler(view, viewport), m_log(log), m_consumes(consumes)
    {}

    bool mouseDoubleClick(QMouseEvent*) override { return note("widgets:double"); }
    bool mouseMove(QMouseEvent*) override { return note("widgets:move"); }
    bool mousePress(QMouseEvent*) override { return note("widgets:press"); }
    bool mouseRelease(QMouseEvent*) override { return note("widgets:release"); }

private:
    bool note(const char* what)
    {
        // Written before answering, so a declined event is recorded as well.
        m_log.push_back(what);
        return m_consumes;
    }

    Log& m_log;
    bool m_consumes;
};

// A left-button tool that writes down what reaches it; a press starts its
// operation as the base tool's does.
class RecordingTool : public Kvl::UiBase::InteractiveTool {
public:
    // The log must live as long as the tool, which is shared with the controller it is pushed to.
    explicit RecordingTool(Log& log) : m_log(log) {}

    using InteractiveTool::startOperation;

    bool mousePress(QMouseEvent* event) override
    {
        m_log.push_back("tool:press");
        // The base class still handles the press, because that is what starts the operation. Move
        // and release are passed on for the same reason, to keep its state right.
        return InteractiveTool::mousePress(event);
    }
    bool mouseMove(QMouseEvent* event) override
    {
        m_log.push_back("tool:move");
        return InteractiveTool::mouseMove(event);
    }
    bool mouseRelease(QMouseEvent* event) override
    {
        m_log.push_back("tool:release");
        return InteractiveTool::mouseRelease(event);
    }
    // Unlike the three handlers above, this one and the key handler do not call the base class;
    // they report the event as handled.
    bool mouseDoubleClick(QMouseEvent*) override
    {
        m_log.push_back("tool:double");
        return true;
    }
    bool keyPress(QKeyEvent* event) override
    {
        // Logs the text of the event and not its key code, so a key event built without text
        // leaves just "tool:key:".
        m_log.push_back("tool:key:" + event->text().toStdString());
        return true;
    }

private:
    Log& m_log;
};

// The controller with its document operations and 3D widget handler scripted:
// opens are written down, the shutdown vote is set by the test.
class TestController : public MeshViewController {
public:
    // Reports success without loading anything, so tests can pass paths of files that do not
    // exist.
    bool openFile(const QString& path) override
    {
        opened.push_back(path);
        return true;
    }
    bool canShutdown() override { return mayShutdown; }
    void sceneToBeModified(Mavix::Graphics::QvmScene* scene) override
    {
        ++toBeModified;
        MeshViewController::sceneToBeModified(scene);
    }

    QSharedPointer<Kvl::UiWidget::Widget3DEventHandler> createWidget3DHandler() override
    {
        // Without a log the real handler is made, so tests that do not care about 3D widgets run
        // with the normal one.
        if (!handlerLog)
            return MeshViewController::createWidget3DHandler();
        return QSharedPointer<ScriptedHandler>::create(getView(), getView()->getViewport(), *handlerLog,
                                                       handlerConsumes);
    }

    using MeshViewController::addMeshObservers;

    // Paths in the order they were asked for, including repeated ones.
    QStringList opened;
    bool mayShutdown = true;
    // Not owned. It has to be set in the fixture's prepare callback, which runs before the view is
    // shown, and must stay valid as long as the handler lives.
    Log* handlerLog = nullptr;
    bool handlerConsumes = false;
    int toBeModified = 0;
};

// A loaded controller on a shown view; the view owns the controller.
class ControllerFixture {
public:
    // Runs in a fixed order: make the controller, get its view, let the test prepare, then show.
    // What prepare sets is in place before showing and settling start any work.
    explicit ControllerFixture(std::function<void(TestController&)> prepare = {})
    {
        controller = new TestController();
        view = controller->getView();
        if (prepare)
            prepare(*controller);
        view->resize(320, 240);
        view->show();
        // Lets the work queued by showing the view finish, so a test starts from a quiet
        // controller.
        settle();
    }
    ~ControllerFixture()
    {
        // A test may have left the shutdown vote at false. It is set back so the teardown does not
        // run with a refusal.
        controller->mayShutdown = true;
        // The controller goes with its view, so it must not be deleted separately or used after
        // this.
        delete view;
        settle();
    }
    // A copy would hold the same view and delete it a second time.
    ControllerFixture(const ControllerFixture&) = delete;
    ControllerFixture& operator=(const ControllerFixture&) = delete;

    TestController* controller = nullptr;
    MeshView* view = nullptr;
};

} // namespace Kvl::UiToolkit::Testing
