#pragma once

// The edit workspace as the main program shows it, for tests under a display:
// the editor inside an action panel on a shown page, documents converted into
// a private folder and opened through the controller, and pictures of the
// workspace as the screen shows it.
#include <Hwx/Objects/AutoPtr.h>
#include <Mavix/Core/Dispatch.h>
#include <Mavix/Graphics/IGraphicsSystem.h>
#include <Mavix/Graphics/QvmModel.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/Graphics/QvmSelectionManager.h>
#include <Mavix/Graphics/QvmSelectionSet.h>
#include <Mavix/Graphics/Viewport.h>
#include <Mavix/IO/FaceArrays.h>
#include <app_edit/history/UndoCommand.h>
#include <app_edit/workspace/EditableMeshVC.h>
#include <app_service/service/documents/DocumentService.h>
#include <app_service/service/documents/KvlDocument.h>
#include <ui_base/command/CommandBase.h>
#include <ui_base/toolbar/ActionPanel.h>
#include <ui_base/view/BaseView.h>
#include <ui_toolkit/actionpanel/ActionPanelVC.h>
#include <ui_toolkit/meshview/MeshView.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPointer>
#include <QSize>
#include <QTemporaryDir>
#include <QTest>

#include <ScreenshotSupport.h>
#include <atomic>
#include <memory>
#include <vector>

namespace AppEditTest {

class EditorDisplayFixture : public ::testing::Test {
protected:
    // Long enough for the bunny's conversion and the largest edit on a busy machine.
    static constexpr int kWaitMs = 120000;

    explicit EditorDisplayFixture(QSize pageSize = QSize(1024, 700)) : m_pageSize(pageSize) {}

    void SetUp() override
    {
        ASSERT_EQ(Mavix::Graphics::GetYgsCtrl()->Initialize(), Mavix::Core::eQvmSuccess);
        Kvl::Services::DocumentService::GetInstance().Initialize();
        ASSERT_TRUE(folder.isValid());
        host = new Kvl::UiToolkit::ActionPanelVC();
        editor = new Kvl::AppEdit::EditableMeshVC();
        host->setMainViewController(editor);
        page = host->getView();
        page->resize(m_pageSize);
        page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page));
        Settle();
    }

    void TearDown() override
    {
        Settle();
        if (page) {
            if (auto document = currentDocument())
                Kvl::Services::DocumentService::GetInstance().closeDocument(document->getId());
            delete page.data();
        }
        Settle();
    }

    // Lets the main queue and the event loop run what the last step posted.
    virtual void Settle()
    {
        Mavix::Core::Testing::drainMainQueue(5000);
        QTest::qWait(50);
    }

    std::shared_ptr<Kvl::Data::KvlDocument> currentDocument() const
    {
        return Kvl::Services::DocumentService::GetInstance().getDocumentbyScene(editor->getScene3D());
    }

    // The source converted into a package of the same base name in the folder.
    QString convert(const QString& source)
    {
        const QString package = QDir(folder.path()).filePath(QFileInfo(source).completeBaseName() + ".qvm");
        auto status = std::make_shared<std::atomic<int>>(-1);
        EXPECT_TRUE(Kvl::Services::DocumentService::GetInstance().convertDocument(
            source, package, [status](Kvl::Services::DocumentStatus ended) { *status = int(ended); }));
        EXPECT_TRUE(QTest::qWaitFor([&] { return *status >= 0; }, kWaitMs));
        EXPECT_EQ(*status, int(Kvl::Services::Converted));
        Settle();
        return package;
    }

    QString bunnyPackage()
    {
        const QString obj = QDir(folder.path()).filePath("bunny.obj");
        EXPECT_TRUE(QFile::copy(QStringLiteral(KVL_TEST_DATA_DIR "/meshes/bunny.obj"), obj));
        return convert(obj);
    }

    void open(const QString& package)
    {
        ASSERT_FALSE(package.isEmpty());
        ASSERT_TRUE(editor->openFile(package));
        ASSERT_TRUE(QTest::qWaitFor(
            [this] {
                return !editor->isIOInProgress() && editor->getScene3D() && editor->getScene3D()->getMainModel();
            },
            kWaitMs));
        Settle();
    }

    Mavix::Graphics::QvmModel* model() const
    {
        m_node = editor->getScene3D()->getMainModelInternal();
        return dynamic_cast<Mavix::Graphics::QvmModel*>(m_node.get());
    }
    Mavix::IO::FaceArrays arrays() const { return Mavix::IO::FaceArraysOf(*model()->snapshot()); }

    void select(const std::vector<uint32_t>& faces)
    {
        editor->getSelectionManager()->setSelection(Hwx::Objects::AutoPtr<Mavix::Graphics::QvmSelectionSet>(
            new Mavix::Graphics::QvmSelectionSet({{model(), faces}})));
    }

    Kvl::UiBase::CommandBase* command(const QString& id) const { return editor->findCommand(id); }
    bool enabled(const QString& id) const { return command(id) != nullptr && command(id)->isEnabled(); }

    void waitForEdits()
    {
        ASSERT_TRUE(QTest::qWaitFor([this] { return !editor->editGate().isBusy(); }, kWaitMs));
        Settle();
    }

    // Triggers an enabled command and waits until its edit has ended.
    void runEdit(const QString& id)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return enabled(id); }, 5000)) << id.toStdString();
        command(id)->trigger();
        waitForEdits();
    }

    void undo()
    {
        Kvl::UiBase::CommandBase* undoCommand = command(Kvl::AppEdit::UndoCommand::className());
        ASSERT_NE(undoCommand, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return undoCommand->isEnabled(); }, 5000));
        undoCommand->trigger();
        waitForEdits();
    }

    // The workspace as the screen shows it: the view's frame where the mesh
    // view stands, with the floating panels laid over it shaped to what they show.
    QImage workspace(const QImage& frame)
    {
        Kvl::TestSupport::Pump(50);
        QPixmap picture = page->grab();
        QPainter painter(&picture);
        painter.drawImage(QRect(editor->getView()->mapTo(page.data(), QPoint(0, 0)), editor->getView()->size()), frame);
        for (QWidget* layer : {host->getActionPanel()->parentWidget(), host->getToolPanel()->parentWidget()}) {
            if (layer == nullptr || !layer->isVisible())
                continue;
            const QPoint at = layer->mapToGlobal(QPoint(0, 0)) - page->mapToGlobal(QPoint(0, 0));
            painter.setClipRegion(layer->mask().isEmpty() ? QRegion(picture.rect()) : layer->mask().translated(at));
            painter.drawPixmap(QRect(at, layer->size()), layer->grab());
        }
        painter.end();
        return picture.toImage();
    }

    // Keeps the view's frame under the name and the workspace under
    // <name>-workspace.
    void keepPicture(const QString& name)
    {
        QTest::qWait(300);
        const QImage frame = editor->getView()->getViewport()->grabFrame();
        if (frame.isNull())
            return;
        Kvl::TestSupport::Keep(frame, name);
        Kvl::TestSupport::Keep(workspace(frame), name + QStringLiteral("-workspace"));
    }

    QTemporaryDir folder;
    Kvl::UiToolkit::ActionPanelVC* host = nullptr;
    Kvl::AppEdit::EditableMeshVC* editor = nullptr;
    QPointer<Kvl::UiBase::BaseView> page;

private:
    const QSize m_pageSize;
    mutable Hwx::Objects::AutoPtr<Hwx::Graphics::QVMRenderNode> m_node;
};

} // namespace AppEditTest
