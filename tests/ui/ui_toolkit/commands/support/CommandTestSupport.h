#pragma once
#include "../../support/MainQueueSettle.h"

// A loaded mesh view controller on a shown view, scenes with and without a
// model, and a way to answer the next modal task dialog.
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/IO/MeshIOService.h>
#include <Mavix/IO/ModelData.h>
#include <ui_base/dialog/TaskDialog.h>
#include <ui_toolkit/meshview/MeshView.h>
#include <ui_toolkit/meshview/MeshViewController.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace Kvl::UiToolkit::Testing {

// The controller with Esc, open and close written down; what they answer is
// set by the test, so the commands are seen deciding on those answers.
class ScriptedController : public MeshViewController {
public:
    bool onEsc() override
    {
        log.push_back("controller:esc");
        return consumesEsc;
    }
    bool openFile(const QString& path) override
    {
        opened.push_back(path);
        return realDocuments ? MeshViewController::openFile(path) : acceptsOpen;
    }
    bool closeFile(const CloseCallback& done) override
    {
        log.push_back("controller:close");
        return realDocuments ? MeshViewController::closeFile(done) : closes;
    }

    Log log;
    QStringList opened;
    bool consumesEsc = false;
    bool acceptsOpen = true;
    bool closes = true;
    // Open and close go to the controller's own document handling.
    bool realDocuments = false;
};

// A loaded controller on a shown view; the view owns the controller.
class ControllerFixture {
public:
    ControllerFixture()
    {
        controller = new ScriptedController();
        view = controller->getView();
        view->resize(320, 240);
        view->show();
        settle();
    }
    ~ControllerFixture()
    {
        delete view;
        settle();
    }
    ControllerFixture(const ControllerFixture&) = delete;
    ControllerFixture& operator=(const ControllerFixture&) = delete;

    ScriptedController* controller = nullptr;
    MeshView* view = nullptr;
};

// A package of one square (two triangles) in a temporary folder.
inline QString WriteSquarePackage(const QTemporaryDir& dir)
{
    auto data = std::make_shared<Mavix::IO::ModelData>();
    auto& mesh = data->mesh;
    const auto a = mesh.add_vertex({0.0f, 0.0f, 0.0f});
    const auto b = mesh.add_vertex({1.0f, 0.0f, 0.0f});
    const auto c = mesh.add_vertex({1.0f, 1.0f, 0.0f});
    const auto d = mesh.add_vertex({0.0f, 1.0f, 0.0f});
    mesh.add_face(a, b, c);
    mesh.add_face(a, c, d);
    const QString path = dir.filePath(QStringLiteral("square.qvm"));
    const Mavix::IO::MeshStatus status = Mavix::IO::GetMeshIOService()->writePackage(*data, path.toStdWString(), {});
    return status == Mavix::IO::eMeshSaved ? path : QString();
}

// A new scene (one reference, the caller's) with the package loaded as its main model.
inline Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene> LoadedScene(const QString& package)
{
    Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene> scene(new Mavix::Graphics::QvmScene());
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    scene->loadModel(
        [&](Mavix::Graphics::QvmScene*, int, Mavix::IO::MeshStatus code, float) {
            if (code == Mavix::IO::eMeshProgress || code == Mavix::IO::eMeshReadyToShow)
                return;
            std::lock_guard<std::mutex> lock(mutex);
            finished = true;
            done.notify_all();
        },
        package.toStdWString());
    std::unique_lock<std::mutex> lock(mutex);
    done.wait_for(lock, std::chrono::seconds(60), [&] { return finished; });
    return scene;
}

// Answers the next modal task dialog by running the action on it.
inline void WhenDialogShows(std::function<void(Kvl::UiBase::TaskDialog*)> action)
{
    auto* poll = new QTimer();
    QObject::connect(poll, &QTimer::timeout, poll, [poll, action] {
        if (auto* dialog = qobject_cast<Kvl::UiBase::TaskDialog*>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            action(dialog);
        }
    });
    poll->start(10);
}

} // namespace Kvl::UiToolkit::Testing

namespace Kvl::UiToolkit::Testing {

// Clicks the dialog's push button showing the text.
inline void ClickButton(Kvl::UiBase::TaskDialog* dialog, const QString& text)
{
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        if (button->isVisible() && button->text() == text) {
            button->click();
            return;
        }
    }
    dialog->reject();
}

} // namespace Kvl::UiToolkit::Testing
