/*
 * Drives a DialogWidget through its named fields and its double-click handling, with a fresh Stage
 * and widget for each test. Field tests write with setField and read back with getField or through
 * the dialog's line edits. Opening the dialog blocks in a modal loop, so a test first queues a
 * zero-delay timer and then sends the double click; the timer's code runs while the dialog is up.
 */
#include "Widget3DTestSupport.h"

#include <ui_widgets/widgets/DialogWidget.h>
#include <ui_widgets/widgets/WidgetDialog.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

using namespace Kvl::UiWidget;
using Mavix::Graphics::eSceneItemDisplayAid;
using Widget3DTest::Stage;

Widget3DMouseEvent DoubleClick(const QPoint& local, const QPoint& global, Qt::MouseButton button)
{
    const QMouseEvent event(QEvent::MouseButtonDblClick, QPointF(local), QPointF(local), QPointF(global), button,
                            button, Qt::NoModifier);
    return Widget3DMouseEvent(&event);
}

// Runs the check on the open modal dialog, then closes it.
void WhileModal(const std::function<void(QDialog*)>& check)
{
    // Must be queued before the call that opens the dialog, since that call returns only once the
    // dialog has closed. With no modal dialog up the check is not run, so callers start their
    // variables at values that mean "not shown".
    QTimer::singleShot(0, [check] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr)
            return;
        check(dialog);
        dialog->reject();
    });
}

class DialogWidgetTest : public ::testing::Test {
protected:
    // Declared before the widget, so it is built first and destroyed last: the widget is created
    // from the stage's handler.
    Stage stage;
    std::unique_ptr<DialogWidget> widget{DialogWidget::createWidget3D(stage.handler.get(), eSceneItemDisplayAid)};
};

TEST_F(DialogWidgetTest, SetFieldReplacesAPlainDialog)
{
    // QPointer turns null when its object is destroyed, which shows that setField deleted the
    // plain dialog and did not merely drop it.
    QPointer<QDialog> plain(new QDialog());
    widget->attachDialog(plain);
    widget->setField(QStringLiteral("Depth"), QStringLiteral("3"));
    EXPECT_TRUE(plain.isNull());
    ASSERT_NE(dynamic_cast<WidgetDialog*>(widget->getDialog()), nullptr);
    EXPECT_EQ(widget->getField(QStringLiteral("Depth")), QStringLiteral("3"));
    EXPECT_EQ(widget->getField(QStringLiteral("Width")), QString());
}

TEST_F(DialogWidgetTest, SameNameTwiceKeepsOneRowWithTheSecondValue)
{
    widget->setField(QStringLiteral("Depth"), QStringLiteral("3"));
    widget->setField(QStringLiteral("Depth"), QStringLiteral("4"));
    EXPECT_EQ(widget->getDialog()->findChildren<QLineEdit*>().size(), 1);
    EXPECT_EQ(widget->getField(QStringLiteral("Depth")), QStringLiteral("4"));
}

TEST_F(DialogWidgetTest, ReadsBackWhatTheUserTyped)
{
    widget->setField(QStringLiteral("Depth"), QStringLiteral("3"));
    widget->getDialog()->findChild<QLineEdit*>()->setText(QStringLiteral("7.5"));
    EXPECT_EQ(widget->getField(QStringLiteral("Depth")), QStringLiteral("7.5"));
}

TEST_F(DialogWidgetTest, SilencedStillStoresButEmitsNothing)
{
    QSignalSpy changed(widget.get(), &DialogWidget::widgetFieldChanged);
    widget->setSilenced(true);
    widget->setField(QStringLiteral("Depth"), QStringLiteral("3"));
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(widget->getField(QStringLiteral("Depth")), QStringLiteral("3"));
    widget->setSilenced(false);
    widget->setField(QStringLiteral("Depth"), QStringLiteral("5"));
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(DialogWidgetTest, LeftDoubleClickOpensAtTheScreenPositionAndReportsAfterClosing)
{
    widget->setField(QStringLiteral("Depth"), QStringLiteral("3"));
    QSignalSpy opened(widget.get(), &DialogWidget::widgetDialogOpened);
    QPoint shownAt;
    // Starts at -1 so that the check for 0 below fails if the dialog never came up.
    int openedWhileShown = -1;
    WhileModal([&](QDialog* dialog) {
        shownAt = dialog->pos();
        openedWhileShown = opened.count();
    });
    widget->mouseDoubleClick(DoubleClick({20, 30}, {620, 430}, Qt::LeftButton));
    EXPECT_EQ(openedWhileShown, 0);
    EXPECT_EQ(opened.count(), 1);
    EXPECT_EQ(shownAt, QPoint(620, 430));
}

TEST_F(DialogWidgetTest, RightDoubleClickDoesNotOpen)
{
    widget->setField(QStringLiteral("Depth"), QStringLiteral("3"));
    QSignalSpy opened(widget.get(), &DialogWidget::widgetDialogOpened);
    bool shown = false;
    WhileModal([&](QDialog*) { shown = true; });
    widget->mouseDoubleClick(DoubleClick({20, 30}, {620, 430}, Qt::RightButton));
    // Runs the queued timer now, while the flag it refers to is still in scope.
    QCoreApplication::processEvents();
    EXPECT_FALSE(shown);
    EXPECT_EQ(opened.count(), 0);
}

TEST_F(DialogWidgetTest, WidgetDeletedWhileTheDialogIsOpen)
{
    widget->setField(QStringLiteral("Depth"), QStringLiteral("3"));
    // The fixture has to give up ownership, because the timer deletes the widget from inside its
    // own mouseDoubleClick call.
    DialogWidget* doomed = widget.release();
    int opened = 0;
    QObject::connect(doomed, &DialogWidget::widgetDialogOpened, [&opened] { ++opened; });
    QTimer::singleShot(0, [doomed] { delete doomed; }); // closes the dialog with it
    doomed->mouseDoubleClick(DoubleClick({20, 30}, {620, 430}, Qt::LeftButton));
    EXPECT_EQ(opened, 0);
}

} // namespace
