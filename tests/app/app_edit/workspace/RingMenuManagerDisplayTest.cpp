// The edit workspace's context ring on the real bunny under a display: a
// right click opens it at the pointer, its picture is kept, and a click on
// the delete item deletes the selection and closes the ring.
#include "../support/EditorDisplayFixture.h"

#include <Hwx/Objects/AutoPtr.h>
#include <Mavix/Core/Dispatch.h>
#include <Mavix/Graphics/IGraphicsSystem.h>
#include <Mavix/Graphics/QvmModel.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/Graphics/QvmSelectionManager.h>
#include <Mavix/Graphics/QvmSelectionSet.h>
#include <Mavix/Graphics/Viewport.h>
#include <Mavix/IO/FaceArrays.h>
#include <app_edit/selection/DeleteCommand.h>
#include <app_edit/workspace/EditableMeshVC.h>
#include <app_edit/workspace/RingMenuManager.h>
#include <app_service/service/documents/DocumentService.h>
#include <app_service/service/documents/KvlDocument.h>
#include <common_res/String.h>
#include <ui_base/command/CommandBase.h>
#include <ui_base/panel/FloatingWidget.h>
#include <ui_base/view/BaseView.h>
#include <ui_toolkit/actionpanel/ActionPanelVC.h>
#include <ui_toolkit/commands/CancelCommand.h>
#include <ui_toolkit/meshview/MeshView.h>
#include <ui_toolkit/ringmenu/BorderedIconRingMenuItem.h>
#include <ui_toolkit/ringmenu/MinimizableRingMenu.h>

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
#include <vector>

namespace {

class RingMenuManagerDisplayTest : public AppEditTest::EditorDisplayFixture {
protected:
    void openBunny() { open(bunnyPackage()); }

    size_t faceCount() const { return arrays().faceCount(); }

    void selectFirstFaces(uint32_t count)
    {
        std::vector<uint32_t> faces(count);
        for (uint32_t face = 0; face < count; ++face)
            faces[face] = face;
        select(faces);
    }

    Kvl::UiToolkit::MinimizableRingMenu* root() const { return editor->ringMenuManager()->ringMenu(); }
    Kvl::UiBase::FloatingWidget* overlay() const
    {
        return editor->getView()->findChild<Kvl::UiBase::FloatingWidget*>();
    }

    // A point of a ring item, in the view's coordinates.
    QPoint inView(const Kvl::UiToolkit::IconRingMenuItem* item) const
    {
        return editor->getView()->mapFromGlobal(item->mapToGlobal(item->IconCenter().toPoint()));
    }

    // The view's frame with the overlay drawn over it, as the screen shows it.
    QImage workspacePicture(const QImage& frame) const
    {
        QImage picture = frame.convertToFormat(QImage::Format_RGB32);
        picture.setDevicePixelRatio(1.0);
        QPainter painter(&picture);
        const qreal scale = qreal(frame.width()) / editor->getView()->width();
        painter.scale(scale, scale);
        const QPoint at = editor->getView()->mapFromGlobal(overlay()->mapToGlobal(QPoint(0, 0)));
        // Only what the overlay shows: elsewhere it lets the view through.
        painter.setClipRegion(overlay()->shownRegion().translated(at));
        painter.drawPixmap(at, overlay()->grab());
        painter.end();
        return picture;
    }
};

TEST_F(RingMenuManagerDisplayTest, ARightClickOpensTheRingAndItsDeleteItemDeletesTheSelection)
{
    openBunny();
    ASSERT_NE(editor->ringMenuManager(), nullptr);
    const size_t before = faceCount();
    selectFirstFaces(500);
    const QString deleteId = Kvl::AppEdit::DeleteCommand::className();
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->findCommand(deleteId)->isEnabled(); }, 5000));

    Kvl::UiToolkit::MeshView* view = editor->getView();
    const QImage frame = view->getViewport()->grabFrame();
    ASSERT_FALSE(frame.isNull());
    const QPoint centre = view->rect().center();
    QWidget* target = view->childAt(centre) != nullptr ? view->childAt(centre) : view;
    const QPoint atTarget = target->mapFrom(view, centre);
    QTest::mousePress(target, Qt::RightButton, Qt::NoModifier, atTarget);
    QTest::mouseRelease(target, Qt::RightButton, Qt::NoModifier, atTarget);
    ASSERT_TRUE(QTest::qWaitFor([this] { return root()->IsExpanded(); }, 3000));
    QTest::qWait(400); // the expand animation
    EXPECT_LT((view->mapFromGlobal(root()->mapToGlobal(root()->rect().center())) - centre).manhattanLength(), 8);

    const QImage picture = workspacePicture(frame);
    Kvl::TestSupport::Keep(picture, QStringLiteral("edit-context-ring"));
    // At the centre of each root segment the ring, not the model, shows.
    const QList<Kvl::UiToolkit::BorderedIconRingMenuItem*> segments =
        view->findChildren<Kvl::UiToolkit::BorderedIconRingMenuItem*>();
    ASSERT_EQ(segments.size(), 3);
    const qreal scale = qreal(frame.width()) / view->width();
    for (const Kvl::UiToolkit::BorderedIconRingMenuItem* segment : segments) {
        const QPoint at = inView(segment) * scale;
        ASSERT_TRUE(picture.rect().contains(at));
        EXPECT_NE(picture.pixel(at), frame.convertToFormat(QImage::Format_RGB32).pixel(at))
            << segment->Action()->text().toStdString();
    }

    // Over "Actions" its ring opens; the root takes the clicks of every ring.
    Kvl::UiToolkit::BorderedIconRingMenuItem* actions = nullptr;
    for (Kvl::UiToolkit::BorderedIconRingMenuItem* segment : segments) {
        if (segment->Action()->text() == QString(Kvl::Resource::String::MESH_CANVAS_CONTEXT_MENU_GROUP_ACTIONS))
            actions = segment;
    }
    ASSERT_NE(actions, nullptr);
    QTest::mouseMove(root(), root()->mapFromGlobal(actions->mapToGlobal(actions->IconCenter().toPoint())));
    auto* erase = view->findChild<Kvl::UiToolkit::IconRingMenuItem*>(QStringLiteral("ContextMenuActionDelete"));
    ASSERT_NE(erase, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !erase->Hidden() && erase->isVisible(); }, 3000));
    QTest::qWait(300);
    const QPoint click = root()->mapFromGlobal(erase->mapToGlobal(erase->IconCenter().toPoint()));
    QTest::mouseMove(root(), click);
    QTest::qWait(100);
    QTest::mouseClick(root(), Qt::LeftButton, Qt::NoModifier, click);
    ASSERT_TRUE(QTest::qWaitFor([&] { return faceCount() == before - 500; }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !editor->editGate().isBusy(); }, kWaitMs));
    EXPECT_TRUE(QTest::qWaitFor([this] { return !root()->IsExpanded(); }, 3000));
}

// Esc is the ring's while it is open: the selection it was opened for stays.
TEST_F(RingMenuManagerDisplayTest, EscClosesTheRingAndKeepsTheSelection)
{
    openBunny();
    selectFirstFaces(200);
    ASSERT_TRUE(editor->getSelectionManager()->hasSelection());
    Kvl::UiToolkit::MeshView* view = editor->getView();
    const QPoint centre = view->rect().center();
    QWidget* target = view->childAt(centre) != nullptr ? view->childAt(centre) : view;
    const QPoint atTarget = target->mapFrom(view, centre);
    QTest::mousePress(target, Qt::RightButton, Qt::NoModifier, atTarget);
    QTest::mouseRelease(target, Qt::RightButton, Qt::NoModifier, atTarget);
    ASSERT_TRUE(QTest::qWaitFor([this] { return root()->IsExpanded(); }, 3000));

    // Esc is the cancel command's shortcut: the key event itself never reaches the view.
    Kvl::UiBase::CommandBase* cancel = editor->findCommand(Kvl::UiToolkit::CancelCommand::className());
    ASSERT_NE(cancel, nullptr);
    cancel->trigger();
    EXPECT_TRUE(QTest::qWaitFor([this] { return !root()->IsExpanded(); }, 3000));
    EXPECT_TRUE(editor->getSelectionManager()->hasSelection());
}

} // namespace
