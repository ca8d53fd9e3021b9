#pragma once

// A shown mesh view of a real controller with a scene of the bunny, a
// textured quad or none, the display commands found by their ids, and the
// render settings read back through the engine's own controller.
#include "../../support/MainQueueSettle.h"
#include "../../tools/CameraToolTestSupport.h"
#include "../support/CommandTestSupport.h"

#include <Mavix/Graphics/CameraController.h>
#include <Mavix/Graphics/QvmModel.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/IO/Formats.h>
#include <Mavix/IO/ModelData.h>
#include <ui_toolkit/meshview/MeshView.h>
#include <ui_toolkit/meshview/MeshViewController.h>
#include <view/ViewRenderSettingController.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWindow>

#include <memory>
#include <ostream>
#include <string>

// Readable failures of QString comparisons.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace Kvl::UiToolkit::DisplayTest {

using Vec3d = Mavix::Objects::Vector3<double>;

class ObservingController : public MeshViewController {
public:
    using MeshViewController::add3DHandlers;
    using MeshViewController::addMeshObservers;
    using MeshViewController::removeMeshObservers;
};

inline Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene> SceneOf(std::shared_ptr<Mavix::IO::ModelData> data)
{
    Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene> scene(new Mavix::Graphics::QvmScene());
    Hwx::Objects::AutoPtr<Mavix::Graphics::QvmModel> model = Mavix::Graphics::QvmModel::create(std::move(data));
    if (!scene->addSceneItem(model.get(), Mavix::Graphics::eSceneItemModel))
        return nullptr;
    return scene;
}

inline Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene> FileScene(const char* name)
{
    auto data = std::make_shared<Mavix::IO::ModelData>();
    std::string error;
    const QString path = QStringLiteral(KVL_TEST_DATA_DIR "/meshes/") + QString::fromLatin1(name);
    if (!Mavix::IO::Formats::readMesh(path.toStdWString(), *data, {}, error))
        return nullptr;
    return SceneOf(data);
}

// The model written as a package and loaded back, as a user opens one.
inline Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene> PackageScene(const Mavix::IO::ModelData& data)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("display.qvm"));
    if (!dir.isValid()
        || Mavix::IO::GetMeshIOService()->writePackage(data, path.toStdWString(), {}) != Mavix::IO::eMeshSaved)
        return nullptr;
    Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene> scene = Testing::LoadedScene(path);
    return scene && scene->getMainModel() != nullptr ? scene : nullptr;
}

inline Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene> FilePackageScene(const char* name)
{
    Mavix::IO::ModelData data;
    std::string error;
    const QString path = QStringLiteral(KVL_TEST_DATA_DIR "/meshes/") + QString::fromLatin1(name);
    if (!Mavix::IO::Formats::readMesh(path.toStdWString(), data, {}, error))
        return nullptr;
    return PackageScene(data);
}

class DisplayFixture : public ::testing::Test {
protected:
    void TearDown() override
    {
        delete view;
        Testing::settle();
    }

    void setUpView(int width, int height)
    {
        controller = new ObservingController(); // the view owns it
        view = controller->getView();
        view->resize(width, height);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
        Testing::settle();
    }

    // As a document's scene is shown: the observers follow it, then the
    // default context, as at the end of an open.
    void showScene(Mavix::Graphics::QvmScene* shown)
    {
        controller->removeMeshObservers();
        view->setScene3D(shown);
        controller->add3DHandlers();
        controller->addMeshObservers();
        controller->resetContext();
        Testing::settle();
        if (shown != nullptr)
            camera()->fitToScene(1.0f, Vec3d(0, 0, 0), true);
    }

    // The notice a scene sends after a load or an edit, delivered.
    void modelChanged(Mavix::Graphics::QvmScene* changed)
    {
        changed->notifyObservers();
        Testing::settle();
    }

    void activate()
    {
        // No window manager runs under the test display: the window asks for the focus itself.
        QApplication::setActiveWindow(view);
        view->activateWindow();
        if (view->windowHandle() != nullptr)
            view->windowHandle()->requestActivate();
        view->setFocus();
        ASSERT_TRUE(QTest::qWaitForWindowActive(view));
    }

    void press(Qt::Key key)
    {
        QTest::keyClick(view, key);
        Testing::settle();
    }

    template<class Command>
    Command* find() const
    {
        return qobject_cast<Command*>(controller->findCommand(Command::className()));
    }

    Mavix::Graphics::ViewRenderSettingController* render() const
    {
        return static_cast<Mavix::Graphics::ViewRenderSettingController*>(view->getRenderController());
    }
    Mavix::Graphics::CameraController* camera() const { return view->getCameraController(); }

    ObservingController* controller = nullptr;
    MeshView* view = nullptr;
};

} // namespace Kvl::UiToolkit::DisplayTest
