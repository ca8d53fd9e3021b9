/*
 * Exercises QtUiToolkit's icon provider, actions and flyouts, then LayoutBaseWidget's size hint
 * and QtUiDebugger's widget descriptions. RecordingProvider counts calls in a ProviderLog kept
 * outside it, so a test can still read the log after the toolkit has deleted the provider. Tests
 * that install a provider build their own QtUiToolkit, which leaves the shared Instance() as it
 * was for the others. The last test needs a window system that reports the widget under the
 * cursor, and it must queue the closing of the modal box before opening it.
 */
#include <ui_base/flyout/FlyoutBase.h>
#include <ui_base/toolkit/LayoutBaseWidget.h>
#include <ui_base/toolkit/QtUiDebugger.h>
#include <ui_base/toolkit/QtUiToolkit.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include <set>
#include <thread>
#include <vector>

using namespace Kvl::UiBase;

namespace {

struct ProviderLog {
    int fullCreates = 0;
    int nameCreates = 0;
    int actionUpdates = 0;
    int iconUpdates = 0;
    bool destroyed = false;
};

class RecordingProvider : public IIconProvider {
public:
    // Keeps a reference, so the log must be declared before the toolkit that owns the provider;
    // the destructor still writes to it.
    explicit RecordingProvider(ProviderLog& log) : log_(log) {}
    ~RecordingProvider() override { log_.destroyed = true; }

    // The two CreateIcon overloads have separate counters, as do the two UpdateIconSize ones, so a
    // call forwarded to the wrong overload shows up.
    QIcon CreateIcon(const QString&, QObject*, EIconType, const QSize&) override
    {
        ++log_.fullCreates;
        return QIcon();
    }
    QIcon CreateIcon(const QString&) override
    {
        ++log_.nameCreates;
        return QIcon();
    }
    void UpdateIconSize(QAction*, const QSize&) override { ++log_.actionUpdates; }
    QIcon UpdateIconSize(const QIcon& icon, const QSize&) override
    {
        ++log_.iconUpdates;
        return icon;
    }

private:
    ProviderLog& log_;
};

TEST(QtUiToolkitTest, InstanceIsOneObjectForEveryThread)
{
    QtUiToolkit* const main = &QtUiToolkit::Instance();
    // Each thread writes its own element and the vector is not resized meanwhile, so no lock is
    // needed; the joins make the writes visible before they are read.
    std::vector<QtUiToolkit*> seen(8, nullptr);
    std::vector<std::thread> threads;
    // The index is captured by value because the loop goes on changing it while the threads run.
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = &QtUiToolkit::Instance(); });
    for (std::thread& thread : threads)
        thread.join();
    for (QtUiToolkit* instance : seen)
        EXPECT_EQ(instance, main);
}

TEST(QtUiToolkitTest, ProviderIsReplacedOnlyByAnotherOneAndOwned)
{
    ProviderLog first;
    ProviderLog second;
    {
        // The inner scope ends the toolkit's life early, so that the check after it can see the
        // last provider being deleted along with it.
        QtUiToolkit toolkit;
        auto* provider = new RecordingProvider(first);
        toolkit.IconProvider(provider);
        EXPECT_EQ(toolkit.IconProvider(), provider);

        toolkit.IconProvider(provider); // the current one again: kept
        // Null does not clear the provider; the current one stays installed and alive.
        toolkit.IconProvider(nullptr);
        EXPECT_EQ(toolkit.IconProvider(), provider);
        EXPECT_FALSE(first.destroyed);

        toolkit.IconProvider(new RecordingProvider(second));
        EXPECT_TRUE(first.destroyed);
        EXPECT_FALSE(second.destroyed);
    }
    EXPECT_TRUE(second.destroyed);
}

TEST(QtUiToolkitTest, IconOperationsGoToTheProvider)
{
    ProviderLog log;
    QtUiToolkit toolkit;
    toolkit.IconProvider(new RecordingProvider(log));
    QAction action(nullptr);
    toolkit.CreateIcon(QStringLiteral("a"), &action, eIconTypeSvg, QSize(4, 4));
    toolkit.CreateIcon(QStringLiteral("a"));
    toolkit.UpdateIconSize(&action, QSize(4, 4));
    toolkit.UpdateIconSize(QIcon(), QSize(4, 4));
    // One call went to each overload, so a mix-up would give 0 and 2 instead of 1 and 1.
    EXPECT_EQ(log.fullCreates, 1);
    EXPECT_EQ(log.nameCreates, 1);
    EXPECT_EQ(log.actionUpdates, 1);
    EXPECT_EQ(log.iconUpdates, 1);
}

TEST(QtUiToolkitTest, PlainActionHasTextParentAndRoleOnly)
{
    QObject parent;
    // The empty icon name gives a null icon and the empty key sequence no shortcut. The action
    // belongs to parent, so the test does not delete it.
    QAction* action = QtUiToolkit::Instance().CreateAction(QString(), QStringLiteral("Open"), &parent, QKeySequence(),
                                                           nullptr, nullptr, QAction::QuitRole);
    EXPECT_EQ(action->text(), QStringLiteral("Open"));
    EXPECT_EQ(action->parent(), &parent);
    EXPECT_TRUE(action->icon().isNull());
    EXPECT_TRUE(action->shortcut().isEmpty());
    EXPECT_EQ(action->menuRole(), QAction::QuitRole);
}

TEST(QtUiToolkitTest, FullActionHasIconShortcutAndConnection)
{
    QObject parent;
    QAction receiver(nullptr);
    receiver.setCheckable(true);
    QAction* action = QtUiToolkit::Instance().CreateAction(QStringLiteral("kt_pair"), QStringLiteral("Save"), &parent,
                                                           QKeySequence("Ctrl+S"), &receiver, SLOT(toggle()));
    EXPECT_FALSE(action->icon().isNull());
    EXPECT_EQ(action->shortcut(), QKeySequence("Ctrl+S"));
    // The role argument was left out, and the action keeps Qt's own default role.
    EXPECT_EQ(action->menuRole(), QAction::TextHeuristicRole);
    action->trigger();
    EXPECT_TRUE(receiver.isChecked());

    // A member without a receiver makes no connection.
    QAction* lone = QtUiToolkit::Instance().CreateAction(QString(), QStringLiteral("x"), &parent, QKeySequence(),
                                                         nullptr, SLOT(toggle()));
    lone->trigger();
    // The receiver was already checked, so a stray toggle() would have cleared it.
    EXPECT_TRUE(receiver.isChecked());
}

TEST(QtUiToolkitTest, EnableActionTouchesOnlyActionsOfThatText)
{
    QAction a(QStringLiteral("Cut"), nullptr);
    QAction b(QStringLiteral("Copy"), nullptr);
    QAction c(QStringLiteral("Cut"), nullptr);
    // Both actions named "Cut" are disabled, not just the first match, and the null entry is
    // skipped.
    QtUiToolkit::Instance().EnableAction({&a, &b, nullptr, &c}, QStringLiteral("Cut"), false);
    EXPECT_FALSE(a.isEnabled());
    EXPECT_TRUE(b.isEnabled());
    EXPECT_FALSE(c.isEnabled());
}

TEST(QtUiToolkitTest, FindActionNeedsAWidgetAndAText)
{
    QWidget widget;
    // An action without text, so a plain comparison with an empty string would find it; the null
    // result below shows that an empty text is refused outright.
    auto* blank = new QAction(QString(), &widget);
    auto* first = new QAction(QStringLiteral("Go"), &widget);
    auto* second = new QAction(QStringLiteral("Go"), &widget);
    widget.addActions({blank, first, second});
    const QtUiToolkit& toolkit = QtUiToolkit::Instance();
    // Two actions share this text, and the one added first wins.
    EXPECT_EQ(toolkit.FindAction(&widget, QStringLiteral("Go")), first);
    EXPECT_EQ(toolkit.FindAction(&widget, QString()), nullptr);
    EXPECT_EQ(toolkit.FindAction(&widget, QStringLiteral("Stop")), nullptr);
    EXPECT_EQ(toolkit.FindAction(nullptr, QStringLiteral("Go")), nullptr);
}

TEST(QtUiToolkitTest, FlyoutsNeedAMainPanel)
{
    QtUiToolkit& toolkit = QtUiToolkit::Instance();
    // Without a main panel no flyout is made and the caller gets null, so results must be checked
    // before use.
    EXPECT_EQ(toolkit.CreateFlyout(QStringLiteral("T"), nullptr, nullptr, true, true, true, false), nullptr);

    auto* panel = new QLabel(QStringLiteral("panel"));
    std::unique_ptr<FlyoutBase> flyout(
        toolkit.CreateFlyout(QStringLiteral("Options"), panel, nullptr, true, true, true, false));
    ASSERT_NE(flyout, nullptr);
    EXPECT_EQ(flyout->Title(), QStringLiteral("Options"));
    EXPECT_EQ(flyout->MainPanel(), panel);

    auto* infoPanel = new QLabel(QStringLiteral("panel"));
    std::unique_ptr<FlyoutBase> informed(toolkit.CreateFlyout(nullptr, QStringLiteral("Info"), infoPanel,
                                                              QStringLiteral("Some help"), true, false, true, false));
    ASSERT_NE(informed, nullptr);
    EXPECT_EQ(informed->MainPanel(), infoPanel);
}

TEST(LayoutBaseWidgetTest, SizeHintIsInvalidUntilSet)
{
    LayoutBaseWidget widget;
    // QSize(-1, -1) is Qt's invalid size, which layouts read as no preference.
    EXPECT_EQ(widget.sizeHint(), QSize(-1, -1));
    widget.SetSizeHint(QSize(40, 12));
    EXPECT_EQ(widget.sizeHint(), QSize(40, 12));
}

TEST(QtUiDebuggerTest, DescribesAWidgetAndItsParent)
{
    QWidget parent;
    parent.setObjectName(QStringLiteral("host"));
    auto* label = new QLabel(&parent);
    label->setObjectName(QStringLiteral("caption"));
    // The order is fixed: the widget's class and name, then its parent's. A widget without a
    // parent gives the first two entries, and null an empty list.
    EXPECT_EQ(QtUiDebugger::DescribeWidget(label),
              QStringList({"Class: QLabel", "Name: caption", "Parent Class: QWidget", "Parent Name: host"}));
    EXPECT_EQ(QtUiDebugger::DescribeWidget(&parent), QStringList({"Class: QWidget", "Name: host"}));
    EXPECT_TRUE(QtUiDebugger::DescribeWidget(nullptr).isEmpty());
}

TEST(QtUiDebuggerTest, ShowsTheWidgetUnderTheMouseInAModalBox)
{
    QWidget window;
    window.setObjectName(QStringLiteral("probe"));
    window.setGeometry(100, 100, 80, 60);
    window.show();
    // The point (40, 30) is the middle of the 80 by 60 window.
    QCursor::setPos(window.mapToGlobal(QPoint(40, 30)));
    ASSERT_EQ(QApplication::widgetAt(QCursor::pos()), &window);

    QString title;
    QString text;
    // Queued before the box opens, because DumpWidgetUnderMouse returns only once the box is
    // closed: the timer fires inside the box's event loop, copies the texts and ends it with
    // done(). If no message box is active, both strings stay empty and the checks below fail.
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            title = box->windowTitle();
            text = box->text();
            box->done(0);
        }
    });
    QtUiDebugger debugger;
    debugger.DumpWidgetUnderMouse();
    EXPECT_EQ(title, QStringLiteral("Widget Info"));
    EXPECT_EQ(text, QStringLiteral("Class: QWidget\nName: probe"));
}

} // namespace
