#pragma once

#include "../support/DialogAnswerer.h"
#include "../support/GridPackage.h"

#include <Mavix/Core/Dispatch.h>
#include <Mavix/Graphics/IGraphicsSystem.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/IO/MeshIOService.h>
#include <Mavix/IO/ModelData.h>
#include <app_service/service/documents/DocumentService.h>
#include <app_service/service/documents/KvlDocument.h>
#include <ui_base/dialog/NotificationBar.h>
#include <ui_base/dialog/TaskDialog.h>
#include <ui_toolkit/meshview/MeshView.h>
#include <ui_toolkit/meshview/MeshViewController.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <deque>
#include <memory>
#include <vector>

namespace DocumentTest {

using DialogAnswerer = MeshViewTest::DialogAnswerer;

using MeshViewTest::GridPackage;

// Garbles a few bytes of the stored mesh arrays in the first third: their
// checksums fail, while the archive's directory at the end stays whole. The
// damaged bytes, or nothing for a file too small to damage so.
inline QByteArray Damage(const QString& package)
{
    QFile file(package);
    if (!file.open(QIODevice::ReadWrite))
        return QByteArray();
    QByteArray bytes = file.readAll();
    if (bytes.size() <= 4096)
        return QByteArray();
    for (int i = bytes.size() / 3; i < bytes.size() / 3 + 16; ++i)
        bytes[i] = char(0x5a);
    file.seek(0);
    file.write(bytes);
    return bytes;
}

// No notice is to be seen: a faded-out bar stays visible with nothing in
// it, so the opacity of what it holds tells.
inline bool NoticeFaded()
{
    for (QWidget* widget : QApplication::allWidgets()) {
        auto* bar = qobject_cast<Kvl::UiBase::NotificationBar*>(widget);
        if (!bar || !bar->isVisible())
            continue;
        for (const QWidget* child : bar->findChildren<QWidget*>()) {
            const auto* effect = qobject_cast<QGraphicsOpacityEffect*>(child->graphicsEffect());
            if (effect && effect->opacity() > 0.0)
                return false;
        }
    }
    return true;
}

// Opens the protected document operations to the tests.
class TestController : public Kvl::UiToolkit::MeshViewController {
public:
    using MeshViewController::openCompletionHandler;
    using MeshViewController::progressHandler;
    using MeshViewController::setIOInProgress;
};

// A shown mesh view with its controller, on a fresh graphics system and
// document service, and a folder of its own for the files of a test.
class ViewFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(Mavix::Graphics::GetYgsCtrl()->Initialize(), Mavix::Core::eQvmSuccess);
        Kvl::Services::DocumentService::GetInstance().Initialize();
        ASSERT_TRUE(folder.isValid());
        controller = new TestController();
        view = controller->getView();
        view->resize(640, 480);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    }

    void TearDown() override
    {
        // A question a failed step left open must not hold the run.
        DialogAnswerer closing;
        settle();
        if (view) {
            if (auto document = currentDocument())
                Kvl::Services::DocumentService::GetInstance().closeDocument(document->getId());
            delete view.data();
        }
        settle();
    }

    static void settle()
    {
        Mavix::Core::Testing::drainMainQueue(5000);
        QTest::qWait(50);
    }

    std::shared_ptr<Kvl::Data::KvlDocument> currentDocument() const
    {
        return Kvl::Services::DocumentService::GetInstance().getDocumentbyScene(view->getScene3D());
    }

    // Until no request is outstanding and the view shows a loaded model (or
    // the time runs out).
    bool waitForModel(int timeoutMs = 180000)
    {
        const bool loaded = QTest::qWaitFor(
            [this] { return !controller->isIOInProgress() && currentDocument() && view->getScene3D()->getMainModel(); },
            timeoutMs);
        settle();
        return loaded;
    }

    QString gridPackage(const QString& name, int cells)
    {
        const QString package = GridPackage(folder.path(), name, cells);
        EXPECT_FALSE(package.isEmpty());
        return package;
    }

    QTemporaryDir folder;
    TestController* controller = nullptr;
    QPointer<Kvl::UiToolkit::MeshView> view;
};

} // namespace DocumentTest
