/*
 * Checks the panel in three respects: where it lies over its parent, how it takes widgets in and
 * gives them back, and which mask its visible children give it. The first tests place it over a
 * view in a real main window and compare global positions; many of the hosting tests need just a
 * bare parent widget. The shape tests run a table of small changes against one panel and compare
 * the region that results. Order matters in them: the region is asked for at once, while the mask
 * changes in a queued update, so the event loop must turn before the mask is read.
 */
#include <ui_base/panel/FloatingWidget.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QGraphicsDropShadowEffect>
#include <QKeyEvent>
#include <QMainWindow>
#include <QPointer>
#include <QTest>

#include <functional>
#include <memory>
#include <stdexcept>

using Kvl::UiBase::FloatingWidget;

namespace {

// A main window whose central widget holds the view the panel lies over.
struct Scene {
    // Waits for exposure because the tests compare global positions, which can still change until
    // the window system has placed the window.
    Scene()
    {
        main.setCentralWidget(central);
        view->setGeometry(20, 30, 400, 300);
        main.setGeometry(100, 120, 600, 500);
        main.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&main));
    }

    // Mapped afresh on each call, so an expectation written after a move already uses the view's
    // new place.
    QPoint ViewTopLeft() const { return view->mapToGlobal(QPoint(0, 0)); }

    // Owns central and view through Qt's parent chain. Tests declare the scene before the panel,
    // so the panel is destroyed first, while its parent still exists.
    QMainWindow main;
    QWidget* central = new QWidget;
    QWidget* view = new QWidget(central);
};

// Records the events of the panel, which a hosted widget gets to see first.
class RecordingWidget : public QWidget {
public:
    // Only takes notes: the base class returns false, so the event still goes on to the panel
    // itself.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            resizesSeen.append(watched);
        return QWidget::eventFilter(watched, event);
    }
    // Holds the watched objects for comparison only; they are not owned.
    QList<QObject*> resizesSeen;
};

} // namespace

// Catches by hand instead of using EXPECT_THROW, because the message is checked as well as the
// type. FAIL is reached only if the constructor returns.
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
    // Compared with both the literal and the constant, so changing the constant's text fails here
    // even though panel and constant would still agree.
    EXPECT_EQ(panel.objectName(), FloatingWidget::OBJECT_NAME);
    EXPECT_EQ(panel.parentWidget(), &parent);
    EXPECT_TRUE(panel.windowFlags() & Qt::FramelessWindowHint);
    // A window despite having a parent: its position is in global coordinates, and Qt does not
    // carry it along when the parent moves.
    EXPECT_TRUE(panel.isWindow());
    EXPECT_TRUE(panel.testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_EQ(panel.focusPolicy(), Qt::NoFocus);
    // The filters belong to hosting, so a panel that hosts nothing has not installed them yet.
    EXPECT_FALSE(panel.isMainWindowFilterInstalled());
    EXPECT_FALSE(panel.isParentFilterInstalled());
}

// Margins over the scene's 400x300 view, and the panel size they must leave. QMargins takes left,
// top, right, bottom.
struct MarginCase {
    QMargins margins;
    QSize size;
};

class FloatingWidgetMargins : public ::testing::TestWithParam<MarginCase> {};

// Hosts nothing and handles no events: setMargins must place the panel by itself, before it
// returns.
TEST_P(FloatingWidgetMargins, LiesOverTheParentInsetByTheMargins)
{
    Scene scene;
    FloatingWidget panel(scene.view);
    panel.setMargins(GetParam().margins);
    EXPECT_EQ(panel.margins(), GetParam().margins);
    EXPECT_EQ(panel.size(), GetParam().size);
    EXPECT_EQ(panel.pos(), scene.ViewTopLeft() + QPoint(GetParam().margins.left(), GetParam().margins.top()));
}

// The uneven case tells the sides apart: 400 - 1 - 30 = 369 wide and 300 - 2 - 40 = 258 high,
// starting at (1, 2) from the view's corner.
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
    // A top level window's move may be reported by the window system later, so events are
    // processed first. The view is a visible child, whose move and resize events arrive inside the
    // call, so the checks below need no such turn.
    QCoreApplication::processEvents();
    EXPECT_EQ(panel.pos(), scene.ViewTopLeft() + QPoint(5, 10));

    scene.view->move(50, 40);
    EXPECT_EQ(panel.pos(), scene.ViewTopLeft() + QPoint(5, 10));

    scene.view->resize(300, 200);
    // 300 - 5 - 5 = 290 and 200 - 10 - 10 = 180.
    EXPECT_EQ(panel.size(), QSize(290, 180));
}

TEST(FloatingWidget, FollowsAgainAfterRemovingAndAddingAWidget)
{
    Scene scene;
    FloatingWidget panel(scene.view);
    panel.setMargins(5, 10, 5, 10);
    auto* hosted = new QWidget;
    ASSERT_TRUE(panel.addWidget(hosted));
    // Removing the last hosted widget takes both filters away. The widget itself lives on and is
    // hosted again below.
    ASSERT_TRUE(panel.removeWidget(hosted));
    EXPECT_FALSE(panel.isMainWindowFilterInstalled());
    EXPECT_FALSE(panel.isParentFilterInstalled());

    scene.view->resize(300, 200);
    EXPECT_EQ(panel.size(), QSize(390, 280)) << "without hosted widgets the panel stops following";

    ASSERT_TRUE(panel.addWidget(hosted));
    EXPECT_TRUE(panel.isMainWindowFilterInstalled());
    EXPECT_TRUE(panel.isParentFilterInstalled());
    // The resize to 300x200 went unseen, so addWidget must fit the panel anew and not merely
    // install the filters.
    EXPECT_EQ(panel.size(), QSize(290, 180));
    scene.main.move(200, 150);
    QCoreApplication::processEvents();
    EXPECT_EQ(panel.pos(), scene.ViewTopLeft() + QPoint(5, 10));
}

// Each widget must return to the parent it had when it was added, which for a widget without one
// means becoming a window again. The filters stay until the last of the two leaves.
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

// A refused call must change nothing: the count stays at one, and the stranger gets no parent.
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
    // Deleted without removeWidget, so the panel has to notice by itself, and then drop its
    // filters as if the last widget had been removed.
    delete hosted;
    EXPECT_EQ(panel.hostedCount(), 0);
    EXPECT_FALSE(panel.isParentFilterInstalled());

    // Nobody follows the parent at this moment; the next addWidget must pick up the size. It
    // equals the parent's in full, as no margins were set.
    parent.resize(123, 45);
    EXPECT_TRUE(panel.addWidget(new QWidget));
    EXPECT_EQ(panel.size(), QSize(123, 45));
}

TEST(FloatingWidget, GivesBackAsTopLevelWhenThePreviousParentIsGone)
{
    QWidget parent;
    FloatingWidget panel(&parent);
    auto* previousParent = new QWidget;
    // QPointer turns null if the widget dies, which is how the test sees that deleting the old
    // parent did not take the hosted widget along.
    QPointer<QWidget> hosted = new QWidget(previousParent);
    ASSERT_TRUE(panel.addWidget(hosted));
    delete previousParent;
    ASSERT_FALSE(hosted.isNull()) << "the hosted widget belongs to the panel now";

    ASSERT_TRUE(panel.removeWidget(hosted));
    EXPECT_EQ(hosted->parentWidget(), nullptr);
    // Given back without a parent, the widget has no owner left but the test.
    delete hosted.data();
}

// The test installs no event filter itself, so the record fills only if hosting lets the widget
// watch the panel. Qt may hold back the resize event of a hidden widget until it is shown, hence
// show() before the check.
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

// The main window is no ancestor of the panel, so walking up the parents cannot find it; the
// search must reach the other top level widgets.
TEST(FloatingWidget, FindsATopLevelMainWindowOutsideItsAncestry)
{
    QMainWindow main;
    QWidget parent;
    FloatingWidget panel(&parent);
    ASSERT_TRUE(panel.addWidget(new QWidget));
    EXPECT_TRUE(panel.isMainWindowFilterInstalled());
    EXPECT_TRUE(panel.isParentFilterInstalled());
}

// Relies on no QMainWindow being alive anywhere in the process, since one left over from another
// test would be found as in the test above.
TEST(FloatingWidget, WorksWithoutAMainWindow)
{
    QWidget parent;
    FloatingWidget panel(&parent);
    ASSERT_TRUE(panel.addWidget(new QWidget));
    EXPECT_FALSE(panel.isMainWindowFilterInstalled());
    EXPECT_TRUE(panel.isParentFilterInstalled());
}

class FloatingWidgetKeys : public ::testing::TestWithParam<int> {};

// A plain QDialog closes on Escape and presses its default button on Return or Enter. A QKeyEvent
// starts out accepted, so finding it not accepted shows that the panel ignored it.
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
    // Zero is both the initial result and QDialog::Rejected, so this rules out accepting; that the
    // panel was not rejected shows in its still being visible.
    EXPECT_EQ(panel.result(), 0);
}

INSTANTIATE_TEST_SUITE_P(Keys, FloatingWidgetKeys, ::testing::Values(Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter));

namespace {

// A panel over a 400x300 parent with one 60x40 widget hosted at (10, 20);
// the cases change the children and name the shape they must leave. Shown,
// as a hidden panel's children get their move and resize events only once
// it shows, which shapes it anew.
struct ShapeScene {
    // Pass false to keep the panel hidden, for tests of the shape it takes on in show() itself.
    explicit ShapeScene(bool shown = true)
    {
        parent.resize(400, 300);
        hosted->setGeometry(10, 20, 60, 40);
        EXPECT_TRUE(panel.addWidget(hosted));
        if (shown)
            panel.show();
    }

    // The shape as it stands once the queued update of this turn ran.
    QRegion SettledMask()
    {
        // Also called before a change, to start from a mask that is up to date.
        QCoreApplication::processEvents();
        return panel.mask();
    }

    // Declared before the panel, so it outlives it. The panel deletes the hosted widget unless a
    // test has taken it away.
    QWidget parent;
    FloatingWidget panel{&parent};
    QWidget* hosted = new QWidget;
};

// The name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores. The shape is in the panel's coordinates.
struct ShapeCase {
    const char* name;
    std::function<void(ShapeScene&)> change;
    QRegion shape; // empty: nothing shows
};

// Found by GoogleTest through the argument's namespace; without it a failure would print the raw
// bytes of the case.
void PrintTo(const ShapeCase& c, std::ostream* out)
{
    *out << c.name;
}

class FloatingWidgetShape : public ::testing::TestWithParam<ShapeCase> {};

QRegion Rects(std::initializer_list<QRect> rects)
{
    QRegion region;
    for (const QRect& r : rects)
        region += r;
    return region;
}

} // namespace

TEST_P(FloatingWidgetShape, IsWhatTheVisibleChildrenShow)
{
    ShapeScene scene;
    GetParam().change(scene);
    const QRegion expected = GetParam().shape;
    // Read before any events are processed: shownRegion must reflect the change at once, while the
    // mask is compared only after the queued update.
    EXPECT_EQ(scene.panel.shownRegion(), expected);
    const QRegion mask = scene.SettledMask();
    if (expected.isEmpty()) {
        EXPECT_EQ(mask, FloatingWidget::nothingShownShape());
        EXPECT_FALSE(mask.isEmpty()) << "an empty mask is no mask: the whole window would take the pointer";
        EXPECT_FALSE(mask.intersects(scene.panel.rect())) << "a panel showing nothing must cover nothing";
    } else {
        EXPECT_EQ(mask, expected);
    }
}

// Each change starts from a shown panel with its child at (10, 20), sized 60x40. Moved to (380,
// 280), for example, that child reaches beyond the 400x300 panel, and only 20x20 of it counts.
INSTANTIATE_TEST_SUITE_P(
    Cases, FloatingWidgetShape,
    ::testing::Values(
        ShapeCase{"OneShownChild", [](ShapeScene&) {}, QRegion(10, 20, 60, 40)},
        ShapeCase{"TwoChildren",
                  [](ShapeScene& s) {
                      auto* second = new QWidget;
                      second->setGeometry(300, 250, 20, 30);
                      s.panel.addWidget(second);
                      // Qt hides a widget when its parent changes, and the panel is already
                      // showing, so the new child is shown explicitly.
                      second->show();
                  },
                  Rects({QRect(10, 20, 60, 40), QRect(300, 250, 20, 30)})},
        ShapeCase{"Hidden", [](ShapeScene& s) { s.hosted->hide(); }, QRegion()},
        ShapeCase{"HiddenAndShownAgain",
                  [](ShapeScene& s) {
                      s.hosted->hide();
                      // Lets the empty shape take effect first, so that showing the child has to
                      // bring the shape back rather than cancel a pending update.
                      s.SettledMask();
                      s.hosted->show();
                  },
                  QRegion(10, 20, 60, 40)},
        ShapeCase{"Moved", [](ShapeScene& s) { s.hosted->move(100, 110); }, QRegion(100, 110, 60, 40)},
        ShapeCase{"Resized", [](ShapeScene& s) { s.hosted->resize(80, 10); }, QRegion(10, 20, 80, 10)},
        ShapeCase{"Removed", [](ShapeScene& s) { s.panel.removeWidget(s.hosted); delete s.hosted; }, QRegion()},
        ShapeCase{"Deleted", [](ShapeScene& s) { delete s.hosted; }, QRegion()},
        ShapeCase{"PartlyOutsideThePanel", [](ShapeScene& s) { s.hosted->move(380, 280); },
                  QRegion(380, 280, 20, 20)},
        ShapeCase{"WithItsOwnMask",
                  [](ShapeScene& s) { s.hosted->setMask(QRegion(0, 0, 60, 40, QRegion::Ellipse)); },
                  QRegion(10, 20, 60, 40, QRegion::Ellipse)},
        ShapeCase{"NestedChildrenAreClippedToTheirParent",
                  [](ShapeScene& s) {
                      auto* inner = new QWidget(s.hosted);
                      inner->setGeometry(50, 30, 200, 200);
                  },
                  QRegion(10, 20, 60, 40)},
        ShapeCase{"ANestedChildHiddenLeavesItsParentShowing",
                  [](ShapeScene& s) { (new QWidget(s.hosted))->hide(); }, QRegion(10, 20, 60, 40)},
        ShapeCase{"AChildParentedWithoutHosting",
                  [](ShapeScene& s) {
                      // Never passed to addWidget: visible children shape the panel whether or not
                      // they are in its hosted list.
                      auto* direct = new QWidget(&s.panel);
                      direct->setGeometry(200, 0, 30, 30);
                      direct->show();
                  },
                  Rects({QRect(10, 20, 60, 40), QRect(200, 0, 30, 30)})},
        ShapeCase{"AChildWindowIsNoPartOfIt",
                  [](ShapeScene& s) {
                      // Qt::Tool makes this a window of its own, though the panel is its parent,
                      // so it draws nothing inside the panel.
                      auto* window = new QWidget(&s.panel, Qt::Tool);
                      window->setGeometry(200, 0, 30, 30);
                      window->show();
                  },
                  QRegion(10, 20, 60, 40)},
        ShapeCase{"ADropShadowAroundAChild",
                  [](ShapeScene& s) {
                      auto* shadow = new QGraphicsDropShadowEffect;
                      // With no offset, the blur widens the child by 10 on every side: (10, 20,
                      // 60, 40) becomes (0, 10, 80, 60).
                      shadow->setBlurRadius(10);
                      shadow->setOffset(0, 0);
                      s.hosted->setGraphicsEffect(shadow);
                  },
                  QRegion(0, 10, 80, 60)}),
    [](const ::testing::TestParamInfo<ShapeCase>& info) { return std::string(info.param.name); });

TEST(FloatingWidget, ShowsNothingBeforeAnythingIsHosted)
{
    QWidget parent;
    parent.resize(200, 100);
    FloatingWidget panel(&parent);
    EXPECT_EQ(panel.mask(), FloatingWidget::nothingShownShape()) << "shaped before its window exists";
    panel.show();
    EXPECT_EQ(panel.mask(), FloatingWidget::nothingShownShape());
    EXPECT_TRUE(panel.isVisible()) << "showing nothing is not being hidden: the caller's wish to show it stands";
}

// Qt holds back the move and resize events of children in a hidden panel, so show() must work out
// the shape itself. Reading the mask through SettledMask would hide a late update.
TEST(FloatingWidget, IsShapedToItsChildrenBeforeItShows)
{
    ShapeScene scene(false);
    scene.hosted->move(5, 6);
    scene.hosted->resize(7, 8);
    scene.panel.show();
    EXPECT_EQ(scene.panel.mask(), QRegion(5, 6, 7, 8)) << "no turn of the event loop between show and map";
}

TEST(FloatingWidget, GathersTheChangesOfOneTurnIntoOneShape)
{
    ShapeScene scene;
    // Uses up the update queued by building the scene, so the mask read after the two changes is
    // known to be the old one.
    scene.SettledMask();
    scene.hosted->move(30, 40);
    scene.hosted->resize(5, 6);
    EXPECT_EQ(scene.panel.mask(), QRegion(10, 20, 60, 40)) << "updated at the end of the turn, not per change";
    EXPECT_EQ(scene.SettledMask(), QRegion(30, 40, 5, 6));
}

TEST(FloatingWidget, FollowsAChildTakenAwayByReparenting)
{
    ShapeScene scene;
    QWidget elsewhere;
    // Bypasses removeWidget, so the panel learns of the loss only from the change of parent. From
    // here the other widget owns the child.
    scene.hosted->setParent(&elsewhere);
    EXPECT_EQ(scene.SettledMask(), FloatingWidget::nothingShownShape());
    scene.hosted->move(1, 1);
    scene.hosted->show();
    EXPECT_EQ(scene.SettledMask(), FloatingWidget::nothingShownShape()) << "a former child no longer shapes it";
}

// The parent is shown so that its resize event arrives at once and the panel follows to 30x30.
// From (10, 20) that leaves 30 - 10 = 20 by 30 - 20 = 10 of the child.
TEST(FloatingWidget, ShrinkingThePanelClipsTheShape)
{
    ShapeScene scene;
    scene.parent.show();
    scene.parent.resize(30, 30);
    EXPECT_EQ(scene.SettledMask(), QRegion(10, 20, 20, 10));
}

TEST(FloatingWidget, HostsAWidgetNativeInItsFormerParentAsAnOrdinaryChild)
{
    // The children of a view painting on the screen are native windows.
    QWidget top;
    auto* view = new QWidget(&top);
    view->setAttribute(Qt::WA_PaintOnScreen);
    top.resize(300, 200);
    top.show();
    // Asking for winId() creates the native window if there is none yet, so the view is native
    // before the bar becomes its child.
    ASSERT_NE(view->winId(), 0u);
    auto* bar = new QWidget(view);
    // Checks the premise: if the bar were not native here, the expectations below would hold
    // without the panel doing anything.
    ASSERT_TRUE(bar->testAttribute(Qt::WA_NativeWindow));

    FloatingWidget panel(view);
    ASSERT_TRUE(panel.addWidget(bar));
    // An ordinary sibling, to show that the bar does not bring native windows to the panel's other
    // children.
    auto* other = new QWidget;
    ASSERT_TRUE(panel.addWidget(other));
    panel.show();
    bar->show();
    other->show();
    QCoreApplication::processEvents();
    EXPECT_FALSE(bar->testAttribute(Qt::WA_NativeWindow));
    // internalWinId only reports an existing handle. Calling winId() here would create the very
    // native window the test expects not to find.
    EXPECT_EQ(bar->internalWinId(), 0u) << "a native child draws black where it leaves its pixels transparent";
    EXPECT_EQ(other->internalWinId(), 0u) << "one native child makes all its siblings native";
}
