// The editor page as the main program shows it: the edit workspace inside an
// action panel, the bunny opened through the controller.
#include <Mavix/Core/Dispatch.h>
#include <Mavix/Graphics/IGraphicsSystem.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/Graphics/Viewport.h>
#include <app_edit/EditableMeshVC.h>
#include <app_service/service/DocumentService.h>
#include <app_service/service/KvlDocument.h>
#include <ui_base/command/CommandBase.h>
#include <ui_base/toolbar/ActionPanel.h>
#include <ui_base/toolbar/ToolBar.h>
#include <ui_base/view/BaseView.h>
#include <ui_toolkit/actionpanel/ActionPanelVC.h>
#include <ui_toolkit/commands/CloseMeshCommand.h>
#include <ui_toolkit/commands/OpenMeshCommand.h>
#include <ui_toolkit/commands/SaveMeshCommand.h>
#include <ui_toolkit/meshview/MeshView.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <ScreenshotSupport.h>
#include <atomic>
#include <memory>

using Kvl::Services::DocumentService;

namespace {

// Only the page is deleted by the fixture; host and editor are plain pointers and must not be used
// once the page is gone.
class EditorPageDisplayTest : public ::testing::Test {
protected:
    // The graphics layer and the document service come up before the controllers that rely on
    // them. A failed assertion leaves SetUp at once and skips the test body, but TearDown still
    // runs, so it has to cope with a half-built fixture.
    void SetUp() override
    {
        ASSERT_EQ(Mavix::Graphics::GetYgsCtrl()->Initialize(), Mavix::Core::eQvmSuccess);
        DocumentService::GetInstance().Initialize();
        ASSERT_TRUE(folder.isValid());
        host = new Kvl::UiToolkit::ActionPanelVC();
        editor = new Kvl::AppEdit::EditableMeshVC();
        host->setMainViewController(editor);
        page = host->getView();
        page->resize(1024, 700);
        page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page));
        Settle();
    }

    void TearDown() override
    {
        Settle();
        // A null page means SetUp stopped early. The editor is set before the page, so this check
        // also covers the editor that currentDocument() dereferences.
        if (page) {
            // The document is closed while the page still stands, because it is looked up through
            // the editor's scene.
            if (auto document = currentDocument())
                DocumentService::GetInstance().closeDocument(document->getId());
            delete page.data();
        }
        Settle();
    }

    // Work waits in two places: the Mavix main queue is drained first, then the Qt event loop runs
    // for 50 ms to deliver what that work posted.
    static void Settle()
    {
        Mavix::Core::Testing::drainMainQueue(5000);
        QTest::qWait(50);
    }

    std::shared_ptr<Kvl::Data::KvlDocument> currentDocument() const
    {
        return DocumentService::GetInstance().getDocumentbyScene(editor->getScene3D());
    }

    // Failures here are EXPECTs because ASSERT needs a function returning void. The path is
    // therefore returned even when the conversion failed, and the caller's own assertions have to
    // stop the test.
    QString bunnyPackage()
    {
        const QString obj = QDir(folder.path()).filePath("bunny.obj");
        EXPECT_TRUE(QFile::copy(QStringLiteral(KVL_TEST_DATA_DIR "/meshes/bunny.obj"), obj));
        const QString package = QDir(folder.path()).filePath("bunny.qvm");
        // The callback holds its own share of the status, so a conversion that ends after the wait
        // has timed out still writes to live memory. The -1 stands for not ended yet, and any
        // value from 0 up ends the wait.
        auto status = std::make_shared<std::atomic<int>>(-1);
        EXPECT_TRUE(DocumentService::GetInstance().convertDocument(
            obj, package, [status](Kvl::Services::DocumentStatus ended) { *status = int(ended); }));
        EXPECT_TRUE(QTest::qWaitFor([&] { return *status >= 0; }, 120000));
        EXPECT_EQ(*status, int(Kvl::Services::Converted));
        Settle();
        return package;
    }

    // The page as the screen shows it: the viewport's frame where the mesh
    // view stands, and the floating panels laid over the page, shaped to what
    // they show.
    QImage Composed(const QImage& frame)
    {
        Kvl::TestSupport::Pump(50);
        QPixmap picture = page->grab();
        QPainter painter(&picture);
        const auto areaOf = [this](QWidget* widget) {
            return QRect(widget->mapTo(page.data(), QPoint(0, 0)), widget->size());
        };
        painter.drawImage(areaOf(editor->getView()), frame);
        for (QWidget* layer : {host->getActionPanel()->parentWidget(), host->getToolPanel()->parentWidget()}) {
            if (layer == nullptr || !layer->isVisible())
                continue;
            // mapTo() needs the page to be an ancestor of the widget. Going through global
            // coordinates also works for a panel that is a window of its own.
            const QPoint at = layer->mapToGlobal(QPoint(0, 0)) - page->mapToGlobal(QPoint(0, 0));
            // An empty mask means an unshaped widget, so the clip opens to the whole picture. It
            // is set anew for each layer, or the second panel would be cut to the shape of the
            // first.
            painter.setClipRegion(layer->mask().isEmpty() ? QRegion(picture.rect()) : layer->mask().translated(at));
            painter.drawPixmap(QRect(at, layer->size()), layer->grab());
        }
        painter.end();
        return picture.toImage().convertToFormat(QImage::Format_ARGB32);
    }

    // An id that is not registered reads as disabled too, so false does not tell the two apart.
    bool isEnabled(const QString& id) const
    {
        const Kvl::UiBase::CommandBase* command = editor->findCommand(id);
        return command != nullptr && command->isEnabled();
    }

    QTemporaryDir folder;
    Kvl::UiToolkit::ActionPanelVC* host = nullptr;
    Kvl::AppEdit::EditableMeshVC* editor = nullptr;
    QPointer<Kvl::UiBase::BaseView> page;
};

TEST_F(EditorPageDisplayTest, OpeningTheBunnyUnlocksTheWorkspace)
{
    EXPECT_TRUE(isEnabled(Kvl::UiToolkit::OpenMeshCommand::className()));
    EXPECT_FALSE(isEnabled(Kvl::UiToolkit::SaveMeshCommand::className()));
    EXPECT_FALSE(isEnabled(Kvl::UiToolkit::CloseMeshCommand::className()));

    ASSERT_TRUE(editor->openFile(bunnyPackage()));
    // Opening goes on after openFile() has returned. The order of the conditions matters: the
    // model is asked for only once a document belongs to the scene.
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return !editor->isIOInProgress() && currentDocument() && editor->getScene3D()->getMainModel(); },
        120000));
    Settle();
    EXPECT_TRUE(QTest::qWaitFor([this] { return isEnabled(Kvl::UiToolkit::CloseMeshCommand::className()); }, 5000));
    EXPECT_TRUE(isEnabled(Kvl::UiToolkit::OpenMeshCommand::className()));

    const QImage frame = editor->getView()->getViewport()->grabFrame();
    ASSERT_FALSE(frame.isNull());
    // The pixel near the corner stands for the background. A frame of that one colour would give a
    // share of 1.0 and fail, so at least some of the mesh must have been drawn.
    EXPECT_LT(Kvl::TestSupport::ShareOfColour(frame, frame.rect(), frame.pixelColor(2, 2), 4), 0.99);

    const QImage picture = Composed(frame);
    Kvl::TestSupport::Keep(picture, QStringLiteral("editor-page"));
    ASSERT_EQ(picture.size(), page->size());
    EXPECT_LT(Kvl::TestSupport::ShareOfColour(picture, picture.rect(), picture.pixelColor(2, 2), 4), 0.95);
}

} // namespace
