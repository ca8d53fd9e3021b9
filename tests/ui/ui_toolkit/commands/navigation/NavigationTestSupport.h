#pragma once

// A shown mesh view controller, with or without the bunny, and the left
// button's tool stack as the navigation commands leave it.
#include "../../tools/CameraToolTestSupport.h"

#include <Mavix/Graphics/CameraController.h>
#include <ui_base/command/CommandBase.h>
#include <ui_base/command/CommandStateProtocol.h>
#include <ui_base/tool/InteractiveTool.h>
#include <ui_toolkit/meshview/MeshView.h>
#include <ui_toolkit/meshview/MeshViewController.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

namespace Kvl::UiToolkit::Testing {

using Log = std::vector<std::string>;
using Kvl::UiBase::EToolActivationButton_Left;

// Runs the main queue until it is idle a moment: contexts are applied there.
inline void Settle()
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 50)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

template<class Tool>
bool IsA(const Kvl::UiBase::InteractiveTool* tool)
{
    return dynamic_cast<const Tool*>(tool) != nullptr;
}
using ToolKindTest = bool (*)(const Kvl::UiBase::InteractiveTool*);

// Writes down "<command id>:<checked>" for every execution it hears begin.
class ExecutionLog : public Kvl::UiBase::CommandStateProtocol {
public:
    explicit ExecutionLog(Log& log) : m_log(log) {}
    void commandBeganExecuting(Kvl::UiBase::CommandBase* command, bool checked) override
    {
        m_log.push_back(command->commandId().toStdString() + (checked ? ":on" : ":off"));
    }

private:
    Log& m_log;
};

// A checkable command that writes down its executions, for a second bar.
class LoggingCommand : public Kvl::UiBase::CommandBase {
public:
    LoggingCommand(QString id, Log& log) : CommandBase(nullptr), m_id(std::move(id)), m_log(log) { setCheckable(true); }
    QString commandId() const override { return m_id; }
    bool onExecuteAsync(bool checked) override
    {
        m_log.push_back(m_id.toStdString() + (checked ? ":on" : ":off"));
        return true;
    }

private:
    QString m_id;
    Log& m_log;
};

// A 640 x 480 mesh view of a real controller, shown on the offscreen
// platform; with the bunny, framed, and the commands in their default states.
class NavigationFixture : public ::testing::Test {
protected:
    void SetUp() override { setUpView(true); }
    void TearDown() override
    {
        delete view;
        Settle();
    }

    void setUpView(bool withBunny)
    {
        controller = new MeshViewController(); // the view owns it
        view = controller->getView();
        view->resize(CameraToolTest::kViewWidth, CameraToolTest::kViewHeight);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
        Settle();
        if (withBunny) {
            scene = CameraToolTest::BunnyScene();
            ASSERT_TRUE(scene);
            view->setScene3D(scene.get());
            camera()->fitToScene(1.0f, CameraToolTest::Vec3d(0, 0, 0), true);
        }
        // Setting a scene by hand locks the commands as for a document on its
        // way in; nothing opens one here to unlock them.
        controller->resetContext();
        Settle();
    }

    Mavix::Graphics::CameraController* camera() const { return view->getCameraController(); }
    Kvl::UiBase::CommandBase* command(const QString& id) const { return controller->findCommand(id); }
    std::shared_ptr<Kvl::UiBase::InteractiveTool> leftTool() const
    {
        return controller->getTool(EToolActivationButton_Left);
    }

    // How many tools the left button holds; pops them all to count them.
    int popAllLeftTools()
    {
        int count = 0;
        while (controller->popTool(EToolActivationButton_Left))
            ++count;
        return count;
    }

    void key(QEvent::Type type, int key)
    {
        QKeyEvent event(type, key, Qt::NoModifier);
        if (type == QEvent::KeyPress)
            controller->keyPress(&event);
        else
            controller->keyRelease(&event);
    }

    // A left drag through the controller, in 5-pixel steps.
    void leftDrag(const QPoint& from, const QPoint& to)
    {
        QMouseEvent press = CameraToolTest::Press(from.x(), from.y(), Qt::LeftButton);
        controller->mousePress(&press);
        const QPoint delta = to - from;
        const int steps = std::max(1, std::max(std::abs(delta.x()), std::abs(delta.y())) / 5);
        for (int i = 1; i <= steps; ++i) {
            const QPoint at = from + delta * i / steps;
            QMouseEvent move = CameraToolTest::Move(at.x(), at.y(), Qt::LeftButton);
            controller->mouseMove(&move);
        }
        QMouseEvent release = CameraToolTest::Release(to.x(), to.y(), Qt::LeftButton);
        controller->mouseRelease(&release);
    }

    Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene> scene;
    MeshViewController* controller = nullptr;
    MeshView* view = nullptr;
};

class EmptyViewFixture : public NavigationFixture {
protected:
    void SetUp() override { setUpView(false); }
};

} // namespace Kvl::UiToolkit::Testing
