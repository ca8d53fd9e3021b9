// The editor page as the main program shows it: the edit workspace inside an
// action panel, the bunny opened through the controller.
#include "../support/EditorDisplayFixture.h"

#include <Mavix/Core/Dispatch.h>
#include <Mavix/Graphics/IGraphicsSystem.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/Graphics/Viewport.h>
#include <app_edit/workspace/EditableMeshVC.h>
#include <app_service/service/documents/DocumentService.h>
#include <app_service/service/documents/KvlDocument.h>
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

namespace {

using EditorPageDisplayTest = AppEditTest::EditorDisplayFixture;

// The fixture leaves the editor with no document, so the three states checked first are those of
// an empty workspace.
TEST_F(EditorPageDisplayTest, OpeningTheBunnyUnlocksTheWorkspace)
{
    EXPECT_TRUE(enabled(Kvl::UiToolkit::OpenMeshCommand::className()));
    EXPECT_FALSE(enabled(Kvl::UiToolkit::SaveMeshCommand::className()));
    EXPECT_FALSE(enabled(Kvl::UiToolkit::CloseMeshCommand::className()));

    ASSERT_TRUE(editor->openFile(bunnyPackage()));
    // A true result from openFile does not mean the load has ended, so the test polls until
    // reading has stopped and both the document and the main model are there. The document is
    // asked for before the scene is dereferenced.
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return !editor->isIOInProgress() && currentDocument() && editor->getScene3D()->getMainModel(); },
        kWaitMs));
    Settle();
    // Close may be enabled a little after the model arrives, so it is polled for up to 5 seconds.
    EXPECT_TRUE(QTest::qWaitFor([this] { return enabled(Kvl::UiToolkit::CloseMeshCommand::className()); }, 5000));
    EXPECT_TRUE(enabled(Kvl::UiToolkit::OpenMeshCommand::className()));

    const QImage frame = editor->getView()->getViewport()->grabFrame();
    ASSERT_FALSE(frame.isNull());
    // The pixel at (2, 2) stands for the background. A frame of that one colour would have a share
    // of 1 and fail, so the mesh must cover a little over one percent.
    EXPECT_LT(Kvl::TestSupport::ShareOfColour(frame, frame.rect(), frame.pixelColor(2, 2), 4), 0.99);

    const QImage picture = workspace(frame).convertToFormat(QImage::Format_ARGB32);
    Kvl::TestSupport::Keep(picture, QStringLiteral("editor-page"));
    // The grab counts device pixels and the page logical ones, so the sizes agree at a device
    // pixel ratio of 1.
    ASSERT_EQ(picture.size(), page->size());
    EXPECT_LT(Kvl::TestSupport::ShareOfColour(picture, picture.rect(), picture.pixelColor(2, 2), 4), 0.95);
}

} // namespace
