/*
 * Tests the FeedbackButton, a picture that asks the application window for the feedback dialog
 * when clicked and lights up under the pointer. The click tests put a counting window in place as
 * delegate of the ApplicationService and clear it again afterwards. The look tests install the
 * button as event filter on a container and send the container events by hand, since the button
 * takes its highlight and position from them. The last test checks that a loaded ActionPanelVC
 * places one such button beside its action panel.
 */
#include "ActionPanelTestSupport.h"

#include <QtTest/QTest>
#include <app_service/service/ApplicationService.h>
#include <app_service/service/ApplicationWindowProtocol.h>
#include <ui_base/panel/FloatingWidget.h>
#include <ui_base/toolbar/ActionPanel.h>
#include <ui_toolkit/actionpanel/ActionPanelVC.h>
#include <ui_toolkit/actionpanel/FeedbackButton.h>

#include <gtest/gtest.h>

#include <QObject>
#include <QPixmap>
#include <QResizeEvent>

#include <memory>

namespace Kvl::UiToolkit::Testing {
namespace {

// Stands in for the main window: counts the feedback-dialog requests.
class FeedbackWindow : public QObject, public Services::ApplicationWindowProtocol {
public:
    void showFeedbackDialog() override { ++requests; }

    int requests = 0;
};

class FeedbackButtonTest : public ::testing::Test {
protected:
    void SetUp() override { Services::ApplicationService::GetInstance().setDelegate(&window); }

    void TearDown() override
    {
        // The service outlives the fixture and would keep pointing at the destroyed window. The
        // cast gives the null its protocol type, so the slot filled in SetUp is the one cleared.
        Services::ApplicationService::GetInstance().setDelegate(
            static_cast<Services::ApplicationWindowProtocol*>(nullptr));
        Settle();
    }

    FeedbackWindow window;
};

struct ReleaseCase {
    Qt::MouseButton button;
    int expectedRequests;
};

class FeedbackRelease : public FeedbackButtonTest, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(FeedbackRelease, OnlyTheLeftButtonOpensTheFeedbackDialog)
{
    FeedbackButton button;
    button.show();
    // Sends a press and a release at a point inside the button.
    QTest::mouseClick(&button, GetParam().button, Qt::NoModifier, QPoint(2, 2));
    Settle();
    EXPECT_EQ(window.requests, GetParam().expectedRequests);
}

INSTANTIATE_TEST_SUITE_P(Buttons, FeedbackRelease,
                         ::testing::Values(ReleaseCase{Qt::LeftButton, 1}, ReleaseCase{Qt::RightButton, 0},
                                           ReleaseCase{Qt::MiddleButton, 0}));

TEST(FeedbackButtonLook, ShowsTheNormalImageAtFirst)
{
    FeedbackButton button;
    EXPECT_FALSE(button.isActive());
    const QPixmap shown = button.pixmap(Qt::ReturnByValue);
    EXPECT_FALSE(shown.isNull());
    EXPECT_EQ(shown.toImage(), QPixmap(FeedbackButton::NORMAL_IMAGE).toImage());
    // Guards the comparison above: two pictures that failed to load would both be null and compare
    // equal.
    EXPECT_NE(QPixmap(FeedbackButton::ACTIVE_IMAGE).toImage(), QPixmap(FeedbackButton::NORMAL_IMAGE).toImage());
}

// It shows a picture only; screen readers read its name.
TEST(FeedbackButtonLook, HasAnAccessibleName)
{
    FeedbackButton button;
    EXPECT_EQ(button.accessibleName(), QStringLiteral("Send feedback"));
}

TEST(FeedbackButtonLook, LightsUpWhenThePointerEntersOverItAndDimsWhenItLeaves)
{
    QWidget container;
    container.resize(200, 200);
    auto* button = new FeedbackButton();
    button->setParent(&container);
    // Enter and leave events go to the container, so the button sees them only as its event
    // filter.
    container.installEventFilter(button);
    button->move(10, 10);

    // The button starts at (10, 10). The point (150, 150) is in the container but off the button,
    // while (12, 12) lies 2 pixels inside it.
    QEnterEvent away(QPointF(150, 150), QPointF(150, 150), QPointF(150, 150));
    QCoreApplication::sendEvent(&container, &away);
    EXPECT_FALSE(button->isActive());
    QEnterEvent over(QPointF(12, 12), QPointF(12, 12), QPointF(12, 12));
    QCoreApplication::sendEvent(&container, &over);
    EXPECT_TRUE(button->isActive());

    // A Leave event carries no position, so the real cursor is moved off the button before it is
    // sent.
    QCursor::setPos(container.mapToGlobal(QPoint(190, 190)));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&container, &leave);
    EXPECT_FALSE(button->isActive());
}

TEST(FeedbackButtonLook, FollowsTheBottomOfItsContainer)
{
    QWidget container;
    auto* button = new FeedbackButton();
    button->setParent(&container);
    container.installEventFilter(button);
    container.resize(300, 400);
    // Qt holds back the resize event of a widget that is not shown, so it is sent by hand.
    QResizeEvent resize(QSize(300, 400), QSize());
    QCoreApplication::sendEvent(&container, &resize);
    // The x position is fixed at 18; y is counted from the bottom, here 400 - 36 = 364.
    EXPECT_EQ(button->pos(), QPoint(18, 400 - 36));
}

TEST(FeedbackButtonHost, TheLoadedHostShowsItInTheActionPanelsContainer)
{
    auto* host = new ActionPanelVC();
    host->viewDidLoad();
    QWidget* container = host->getActionPanel()->parentWidget();
    ASSERT_NE(qobject_cast<UiBase::FloatingWidget*>(container), nullptr);
    const QList<FeedbackButton*> buttons = container->findChildren<FeedbackButton*>();
    ASSERT_EQ(buttons.size(), 1);
    // Asks isHidden() because isVisible() would be false for any child while the host's view is
    // not shown.
    EXPECT_FALSE(buttons.front()->isHidden());
    delete host->getView();
    Settle();
}

} // namespace
} // namespace Kvl::UiToolkit::Testing
