// The hover close button: where it appears, when it goes, whom it calls, and
// a target deleted under it.
#include <ui_toolkit/widgets/DynamicCloseButton.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace Kvl::UiToolkit {
namespace {

// Sends Enter and Leave events straight to the widgets that a hover close button watches, so
// showing and hiding can be checked without a real pointer. The fixture nests a target two levels
// deep in a window; each test attaches a button to that target and reads back its holder, its hide
// timer or the clicks counted here. The buttons are local to the tests, so they are gone before
// the fixture's window is.
class Receiver : public QObject {
    Q_OBJECT

public:
    int clicks = 0;

public slots:
    void OnClose() { ++clicks; }
};

void Send(QObject* target, QEvent::Type type)
{
    // sendEvent delivers at once and takes no ownership, so an event on the stack is enough and
    // its effect can be checked on the next line.
    QEvent event(type);
    QCoreApplication::sendEvent(target, &event);
}

class DynamicCloseButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(300, 200);
        auto* frame = new QWidget(&window);
        frame->setGeometry(30, 40, 200, 120);
        target = new QWidget(frame);
        target->setGeometry(15, 10, 100, 60);
        window.show();
    }

    QWidget window;
    QWidget* target = nullptr;
    Receiver receiver;
};

TEST_F(DynamicCloseButtonTest, AppearsAtTheOffsetFromTheTarget)
{
    DynamicCloseButton close(&window);
    close.AttachTo(target, QPoint(10, 5), &receiver, SLOT(OnClose()));
    EXPECT_FALSE(close.Holder()->isVisible());
    Send(target, QEvent::Enter);
    ASSERT_TRUE(close.Holder()->isVisible());
    EXPECT_EQ(close.Holder()->size(), QSize(20, 20));
    // The position is in window coordinates: the frame's and the target's offsets add to the
    // attach offset, which gives 55, 55.
    EXPECT_EQ(close.Holder()->pos(), QPoint(30 + 15 + 10, 40 + 10 + 5));
    EXPECT_EQ(close.Button()->toolTip(), QStringLiteral("Hide the Samples Panel"));
}

TEST_F(DynamicCloseButtonTest, HidesAWhileAfterThePointerLeftUnlessItCameBack)
{
    DynamicCloseButton close(&window);
    close.AttachTo(target, QPoint(0, 0), &receiver, SLOT(OnClose()));
    EXPECT_EQ(close.HideTimer()->interval(), 300);
    Send(target, QEvent::Enter);
    Send(target, QEvent::Leave);
    EXPECT_TRUE(close.HideTimer()->isActive());
    Send(close.Button(), QEvent::Enter);
    EXPECT_FALSE(close.HideTimer()->isActive()) << "moving onto the button keeps it";
    Send(close.Button(), QEvent::Leave);
    // Raising timeout by name runs the hide at once instead of waiting out the 300 ms.
    ASSERT_TRUE(QMetaObject::invokeMethod(close.HideTimer(), "timeout"));
    EXPECT_FALSE(close.Holder()->isVisible());
}

TEST_F(DynamicCloseButtonTest, ReattachingMovesTheButtonAndItsClick)
{
    auto* second = new QWidget(&window);
    second->setGeometry(200, 150, 50, 30);
    Receiver other;
    DynamicCloseButton close(&window);
    close.AttachTo(target, QPoint(0, 0), &receiver, SLOT(OnClose()));
    close.AttachTo(second, QPoint(0, 0), &other, SLOT(OnClose()));
    Send(target, QEvent::Enter);
    // The first target must have lost its watch; otherwise entering it would still show the
    // button.
    EXPECT_FALSE(close.Holder()->isVisible());
    Send(second, QEvent::Enter);
    EXPECT_TRUE(close.Holder()->isVisible());
    close.Button()->click();
    EXPECT_EQ(receiver.clicks, 0);
    EXPECT_EQ(other.clicks, 1);
}

TEST_F(DynamicCloseButtonTest, WatchesOnlyTheChildrenPresentWhenAttached)
{
    auto* early = new QWidget(target);
    DynamicCloseButton close(&window);
    close.AttachTo(target, QPoint(0, 0), &receiver, SLOT(OnClose()));
    auto* late = new QWidget(target);
    Send(late, QEvent::Enter);
    EXPECT_FALSE(close.Holder()->isVisible());
    Send(early, QEvent::Enter);
    EXPECT_TRUE(close.Holder()->isVisible());
}

TEST_F(DynamicCloseButtonTest, ATargetDeletedWhileAttachedIsLetGo)
{
    auto close = std::make_unique<DynamicCloseButton>(&window);
    close->AttachTo(target, QPoint(0, 0), &receiver, SLOT(OnClose()));
    Send(target, QEvent::Enter);
    // A deleted child takes itself out of its parent, so the window does not delete the target a
    // second time.
    delete target;
    EXPECT_EQ(close->Target(), nullptr);
    EXPECT_FALSE(close->Holder()->isVisible());
    close->Button()->click();
    EXPECT_EQ(receiver.clicks, 0) << "a detached button calls no one";
    // Detaching with no target left, and destroying the button after that, must simply get through
    // without a crash.
    close->Detach();
    close.reset();
}

} // namespace
} // namespace Kvl::UiToolkit

#include "DynamicCloseButtonTest.moc"
