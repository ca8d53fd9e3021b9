#include <ui_base/panel/FloatingWidget.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QPointer>
#include <QTest>

#include <memory>
#include <stdexcept>

using Kvl::UiBase::FloatingWidget;

namespace {

// A main window whose central widget holds the view the panel lies over.
struct Scene {
    Scene()
    {
        main.setCentralWidget(central);
        view->setGeometry(20, 30, 400, 300);
        main.setGeometry(100, 120, 600, 500);
        main.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&main));
    }

    QPoint ViewTopLeft() const { return view->mapToGlobal(QPoint(0, 0)); }

    QMainWindow main;
    QWidget* central = new QWidget;
    QWidget* view = new QWidget(central);
};

// Records the events of the panel, which a hosted widget gets to see first.
class RecordingWidget : public QWidget {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            resizesSeen.append(watched);
        return QWidget::eventFilter(watched, event);
    }
    QList<QObject*> resizesSeen;
};

} // namespace

TEST(FloatingWidget, RefusesANullParent)
{
    try {
        FloatingWidget panel(nullptr);
        FAIL() << "a panel without a parent was built";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "null widget");
    }
}

TEST(FloatingWidget, IsAFramelessTranslucentDialogWithoutFocus)
{
    QWidget parent;
    FloatingWidget panel(&parent);
    EXPECT_EQ(panel.objectName(), QStringLiteral("floating widget"));
    EXPECT_EQ(panel.objectName(), FloatingWidget::OBJECT_NAME);
    EXPECT_EQ(panel.parentWidget(), &parent);
    EXPECT_TRUE(panel.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(panel.isWindow());
    EXPECT_TRUE(panel.testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_EQ(panel.focusPolicy(), Qt::NoFocus);
    EXPECT_FALSE(panel.isMainWindowFilterInstalled());
    EXPECT_FALSE(panel.isParentFilterInstalled());
}

struct MarginCase {
    QMargins margins;
    QSize size;
};

class FloatingWidgetMargins : public ::testing::TestWithParam<MarginCase> {};

TEST_P(FloatingWidgetMargins, LiesOverTheParentInsetByTheMargins)
{
    Scene scene;
    FloatingWidget panel(scene.view);
    panel.setMargins(GetParam().margins);
    EXPECT_EQ(panel.margins(), GetParam().margins);
    EXPECT_EQ(panel.size(), GetParam().size);
    EXPECT_EQ(panel.pos(), scene.ViewTopLeft() + QPoint(GetParam().margins.left(), GetParam().margins.top()));
}

INSTANTIATE_TEST_SUITE_P(Cases, FloatingWidgetMargins,
                         ::testing::Values(MarginCase{QMargins(5, 10, 5, 10), QSize(390, 280)},
                                           MarginCase{QMargins(0, 0, 0, 0), QSize(400, 300)},
                                           MarginCase{QMargins(1, 2, 30, 40), QSize(369, 258)}));

TEST(FloatingWidget, FollowsTheMainWindowAndTheParentWhileHosting)
{
    Scene scene;
    FloatingWidget panel(scene.view);
    panel.setMargins(5, 10, 5, 10);
    ASSERT_TRUE(panel.addWidget(new QWidget));
    EXPECT_TRUE(panel.isMainWindowFilterInstalled());
    EXPECT_TRUE(panel.isParentFilterInstalled());

    scene.main.move(160, 90);
    QCoreApplication::processEvents();
    EXPECT_EQ(panel.pos(), scene.ViewTopLeft() + QPoint(5, 10));

    scene.view->move(50, 40);
    EXPECT_EQ(panel.pos(), scene.ViewTopLeft() + QPoint(5, 10));

    scene.view->resize(300, 200);
    EXPECT_EQ(panel.size(), QSize(290, 180));
}

TEST(FloatingWidget, FollowsAgainAfterRemovingAndAddingAWidget)
{
    Scene scene;
    FloatingWidget panel(scene.view);
    panel.setMargins(5, 10, 5, 10);
    auto* hosted = new QWidget;
    ASSERT_TRUE(panel.addWidget(hosted));
    ASSERT_TRUE(panel.removeWidget(hosted));
    EXPECT_FALSE(panel.isMainWindowFilterInstalled());
    EXPECT_FALSE(panel.isParentFilterInstalled());

    scene.view->resize(300, 200);
    EXPECT_EQ(panel.size(), QSize(390, 280)) << "without hosted widgets the panel stops following";

    ASSERT_TRUE(panel.addWidget(hosted));
    EXPECT_TRUE(panel.isMainWindowFilterInstalled());
    EXPECT_TRUE(panel.isParentFilterInstalled());
    EXPECT_EQ(panel.size(), QSize(290, 180));
    scene.main.move(200, 150);
    QCoreApplication::processEvents();
    EXPECT_EQ(panel.pos(), scene.ViewTopLeft() + QPoint(5, 10));
}

TEST(FloatingWidget, HostsWidgetsAsChildrenAndGivesThemBack)
{
    QWidget parent;
    FloatingWidget panel(&parent);
    QWidget previousParent;
    auto* withParent = new QWidget(&previousParent);
    auto topLevel = std::make_unique<QWidget>();

    ASSERT_TRUE(panel.addWidget(withParent));
    ASSERT_TRUE(panel.addWidget(topLevel.get()));
    EXPECT_EQ(withParent->parentWidget(), &panel);
    EXPECT_EQ(topLevel->parentWidget(), &panel);
    EXPECT_EQ(panel.hostedCount(), 2);

    ASSERT_TRUE(panel.removeWidget(withParent));
    EXPECT_EQ(withParent->parentWidget(), &previousParent);
    EXPECT_TRUE(panel.isParentFilterInstalled()) << "one widget is still hosted";

    ASSERT_TRUE(panel.removeWidget(topLevel.get()));
    EXPECT_EQ(topLevel->parentWidget(), nullptr);
    EXPECT_TRUE(topLevel->isWindow());
    EXPECT_FALSE(panel.isParentFilterInstalled());
}

TEST(FloatingWidget, RefusesWidgetsItCannotHostOrDoesNotHost)
{
    QWidget grandparent;
    auto* parent = new QWidget(&grandparent);
    FloatingWidget panel(parent);
    auto* hosted = new QWidget;
    ASSERT_TRUE(panel.addWidget(hosted));

    EXPECT_FALSE(panel.addWidget(hosted)) << "already hosted";
    EXPECT_FALSE(panel.addWidget(nullptr));
    EXPECT_FALSE(panel.addWidget(&panel));
    EXPECT_FALSE(panel.addWidget(parent)) << "an ancestor would become its own descendant";
    EXPECT_FALSE(panel.addWidget(&grandparent));
    QWidget stranger;
    EXPECT_FALSE(panel.removeWidget(&stranger));
    EXPECT_FALSE(panel.removeWidget(nullptr));
    EXPECT_EQ(panel.hostedCount(), 1);
    EXPECT_EQ(stranger.parentWidget(), nullptr);
}

TEST(FloatingWidget, ForgetsAHostedWidgetDeletedWhileHosted)
{
    QWidget parent;
    FloatingWidget panel(&parent);
    auto* hosted = new QWidget;
    ASSERT_TRUE(panel.addWidget(hosted));
    delete hosted;
    EXPECT_EQ(panel.hostedCount(), 0);
    EXPECT_FALSE(panel.isParentFilterInstalled());

    parent.resize(123, 45);
    EXPECT_TRUE(panel.addWidget(new QWidget));
    EXPECT_EQ(panel.size(), QSize(123, 45));
}

TEST(FloatingWidget, GivesBackAsTopLevelWhenThePreviousParentIsGone)
{
    QWidget parent;
    FloatingWidget panel(&parent);
    auto* previousParent = new QWidget;
    QPointer<QWidget> hosted = new QWidget(previousParent);
    ASSERT_TRUE(panel.addWidget(hosted));
    delete previousParent;
    ASSERT_FALSE(hosted.isNull()) << "the hosted widget belongs to the panel now";

    ASSERT_TRUE(panel.removeWidget(hosted));
    EXPECT_EQ(hosted->parentWidget(), nullptr);
    delete hosted.data();
}

TEST(FloatingWidget, LetsHostedWidgetsSeeItsEvents)
{
    QWidget parent;
    FloatingWidget panel(&parent);
    auto* hosted = new RecordingWidget;
    ASSERT_TRUE(panel.addWidget(hosted));
    panel.resize(77, 66);
    panel.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(hosted->resizesSeen.contains(&panel));
}

TEST(FloatingWidget, FindsATopLevelMainWindowOutsideItsAncestry)
{
    QMainWindow main;
    QWidget parent;
    FloatingWidget panel(&parent);
    ASSERT_TRUE(panel.addWidget(new QWidget));
    EXPECT_TRUE(panel.isMainWindowFilterInstalled());
    EXPECT_TRUE(panel.isParentFilterInstalled());
}

TEST(FloatingWidget, WorksWithoutAMainWindow)
{
    QWidget parent;
    FloatingWidget panel(&parent);
    ASSERT_TRUE(panel.addWidget(new QWidget));
    EXPECT_FALSE(panel.isMainWindowFilterInstalled());
    EXPECT_TRUE(panel.isParentFilterInstalled());
}

class FloatingWidgetKeys : public ::testing::TestWithParam<int> {};

TEST_P(FloatingWidgetKeys, KeyNeitherClosesNorAcceptsThePanel)
{
    QWidget parent;
    parent.show();
    FloatingWidget panel(&parent);
    panel.show();
    ASSERT_TRUE(panel.isVisible());
    QKeyEvent press(QEvent::KeyPress, GetParam(), Qt::NoModifier);
    QApplication::sendEvent(&panel, &press);
    EXPECT_FALSE(press.isAccepted());
    EXPECT_TRUE(panel.isVisible());
    EXPECT_EQ(panel.result(), 0);
}

INSTANTIATE_TEST_SUITE_P(Keys, FloatingWidgetKeys, ::testing::Values(Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter));
