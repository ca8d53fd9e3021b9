/*
 * Exercises a tool button alone and bound to an action and a toolbar, from hover pictures and
 * clicks to locking, enable callbacks and the static factories. The fixture gives its action a red
 * normal and a blue active picture, so one pixel tells which of them the button shows. Tests drive
 * the button with synthetic events or direct slot calls, then read colours, signal counts and
 * flags. The cursor is parked before the button is made, because a real pointer over it would
 * disturb the hover state.
 */
#include "ButtonTestSupport.h"

#include <ui_base/button/ToolButton.h>
#include <ui_base/toolbar/ToolBar.h>
#include <ui_base/tooltip/TooltipObject.h>
#include <ui_base/window/WidgetPosCalculator.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

using namespace Kvl::UiBase;
using namespace Kvl::UiBase::Test;

namespace {

const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);
const QColor kGreen(0, 255, 0);
const QColor kYellow(255, 255, 0);

// Exposes the click handler so that tests can count it and look at the flags
// it sees.
class ProbeButton : public ToolButton {
public:
    using ToolButton::ToolButton;

    int handlerCalls = 0;
    // Starts as true, so a test that expects false also proves that the handler ran and overwrote
    // it.
    bool requestedSeenByHandler = true;

protected:
    void ClickedHandler() override
    {
        ++handlerCalls;
        // Sampled inside the call, since the flag may differ once the click is over.
        requestedSeenByHandler = ClickedHandlerRequested();
    }
};

// The toolbar, action and button are handed the host as parent and go with it, so tests use the
// raw pointers without deleting them.
class ToolButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        parkCursor();
        host = std::make_unique<QWidget>();
        host->resize(400, 300);
        toolbar = new ToolBar(host.get(), Qt::TopToolBarArea);
        action = new QAction(twoModeIcon(kRed, kBlue), QStringLiteral("Measure"), host.get());
        action->setToolTip(QStringLiteral("Measure a distance"));
        button = new ProbeButton(action, toolbar, host.get());
        // Equal to the 24-pixel test pictures, so the sampled centre pixel comes from an unscaled
        // picture.
        button->setIconSize(QSize(24, 24));
        button->setGeometry(10, 10, 36, 36);
        host->show();
    }

    // Asks for the Normal mode even while hovering. Blue after an Enter event therefore means that
    // the button put its active picture into the icon it shows, not that Qt picked the Active
    // mode.
    QColor shownColour() const { return centreColour(button->icon(), button->iconSize()); }

    std::unique_ptr<QWidget> host;
    ToolBar* toolbar = nullptr;
    QAction* action = nullptr;
    ProbeButton* button = nullptr;
};

// Gives a fixed answer and counts the questions, which makes a skipped handler visible as a count
// of 0.
class AnswerHandler : public ToolButton::IToolButtonCallbackHandler {
public:
    explicit AnswerHandler(bool answer) : answer(answer) {}
    bool IsActionEnabled(QAction* /*action*/) override
    {
        ++asked;
        return answer;
    }
    bool answer;
    int asked = 0;
};

} // namespace

TEST(ToolButtonUnbound, HasNeitherActionToolbarNorTooltip)
{
    ToolButton button;
    EXPECT_EQ(button.Action(), nullptr);
    EXPECT_EQ(button.GetToolBar(), nullptr);
    EXPECT_EQ(button.GetTooltipObject(), nullptr);
    EXPECT_FALSE(button.isCheckable());
    EXPECT_EQ(button.focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(button.hasMouseTracking());
    // Operations that need a tooltip object quietly do nothing.
    button.SetTooltipParameters(ArrowedWindow::SArrowParam(), eDirectionBelow, 3, eWidgetsAlignStart, QPoint(1, 1));
    button.RefreshTooltip();
    // The lock flag is kept by the button itself and needs neither a toolbar nor a tooltip.
    button.SetLocked(true);
    EXPECT_TRUE(button.IsLocked());
}

// Binding takes both an action and a toolbar. With the toolbar null the action is dropped
// altogether, so even QToolButton's default action stays null.
TEST(ToolButtonUnbound, ActionWithoutToolbarLeavesButtonUnbound)
{
    QAction action(QStringLiteral("Loose"), nullptr);
    ToolButton button(&action, nullptr);
    EXPECT_EQ(button.Action(), nullptr);
    EXPECT_EQ(button.GetTooltipObject(), nullptr);
    EXPECT_EQ(button.defaultAction(), nullptr);
}

TEST_F(ToolButtonTest, BoundButtonFollowsItsActionAndOwnsATooltip)
{
    EXPECT_EQ(button->Action(), action);
    EXPECT_EQ(button->defaultAction(), action);
    EXPECT_EQ(button->GetToolBar(), toolbar);
    TooltipObject* tooltip = button->GetTooltipObject();
    ASSERT_NE(tooltip, nullptr);
    // The tooltip object is named after the action's tooltip, not after its text "Measure".
    EXPECT_EQ(tooltip->objectName(), QStringLiteral("Measure a distance"));
    EXPECT_TRUE(tooltip->IsUsingCustomTooltipSettings());
    EXPECT_EQ(tooltip->Host(), button);

    // A QAction reports itself checked only while it is checkable, so both are set before the
    // button's state is compared.
    action->setCheckable(true);
    action->setChecked(true);
    EXPECT_TRUE(button->isCheckable());
    EXPECT_TRUE(button->isChecked());
    action->setEnabled(false);
    EXPECT_FALSE(button->isEnabled());
}

TEST_F(ToolButtonTest, RefreshTooltipShowsTheActionsCurrentText)
{
    action->setToolTip(QStringLiteral("Measure an angle"));
    button->RefreshTooltip();
    QWidget* control = button->GetTooltipObject()->TooltipControl();
    ASSERT_NE(control, nullptr);
    auto* label = control->findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("Measure an angle"));
}

// The numbers differ so that swapped arguments would show: 7 must arrive as the base offset and
// (2, 3) as the additional one. The arrow parameters are passed but not checked here.
TEST_F(ToolButtonTest, TooltipParametersReachThePositionCalculator)
{
    button->SetTooltipParameters(ArrowedWindow::SArrowParam(), eDirectionRight, 7, eWidgetsAlignEnd, QPoint(2, 3));
    WidgetPosCalculator& calculator = button->GetTooltipObject()->GetPosCalculator();
    EXPECT_EQ(calculator.Direction(), eDirectionRight);
    EXPECT_EQ(calculator.BaseOffset(), 7);
    EXPECT_EQ(calculator.Alignment(), eWidgetsAlignEnd);
    EXPECT_EQ(calculator.AdditionalOffset(), QPoint(2, 3));
}

TEST_F(ToolButtonTest, LockingSilencesTheTooltip)
{
    button->SetLocked(true);
    EXPECT_FALSE(button->GetTooltipObject()->IsTooltipEnabled());
    button->SetLocked(false);
    EXPECT_TRUE(button->GetTooltipObject()->IsTooltipEnabled());
}

// One hover situation: the action's state, the event sent last and the colour the button must show
// after it.
struct HoverCase {
    const char* name;
    bool enabled;
    bool checked;
    QEvent::Type event;
    QColor expected;
};

class ToolButtonHoverTest : public ToolButtonTest, public ::testing::WithParamInterface<HoverCase> {};

TEST_P(ToolButtonHoverTest, ShowsTheIconOfItsHoverState)
{
    const HoverCase& c = GetParam();
    action->setCheckable(true);
    action->setChecked(c.checked);
    action->setEnabled(c.enabled);
    // A button that was never entered already shows red, so the Leave cases enter first to give
    // the Leave event something to undo.
    if (c.event == QEvent::Leave)
        sendPlainEvent(button, QEvent::Enter);
    sendPlainEvent(button, c.event);
    EXPECT_EQ(shownColour(), c.expected) << c.name;
}

// A disabled button ignores the pointer and stays red. A checked one keeps the blue active picture
// after the pointer has left, while an unchecked one returns to red.
INSTANTIATE_TEST_SUITE_P(
    States, ToolButtonHoverTest,
    ::testing::Values(HoverCase{"enter enabled", true, false, QEvent::Enter, kBlue},
                      HoverCase{"enter disabled", false, false, QEvent::Enter, kRed},
                      HoverCase{"leave checked", true, true, QEvent::Leave, kBlue},
                      HoverCase{"leave unchecked", true, false, QEvent::Leave, kRed}),
    [](const ::testing::TestParamInfo<HoverCase>& info) {
        // Test names may not contain spaces, so "enter enabled" becomes "enter_enabled". Just the
        // first space is replaced, and a name without one would make replace() throw, so a case
        // name needs exactly one space.
        return std::string(info.param.name).replace(std::string(info.param.name).find(' '), 1, "_");
    });

// Qt's greying kept the bars' light grey pictures as they were: a textured
// display mode of an untextured mesh looked as usable as the others.
TEST_F(ToolButtonTest, ADisabledButtonsPictureIsFaded)
{
    // Disabled while the pointer is elsewhere, as a model's load disables
    // the textured modes in a closed flyout.
    action->setEnabled(false);
    const QColor normal = centreColour(button->icon(), button->iconSize());
    const QColor disabled = centreColour(button->icon(), button->iconSize(), QIcon::Disabled);
    EXPECT_EQ(normal, kRed);
    EXPECT_LT(disabled.alpha(), 128) << "the disabled picture is drawn as strongly as the usable one";
    // Red has hue 0 while a grey colour reports -1, so this fails for a picture that was greyed.
    // Together with the alpha check it demands the same colour, drawn at less than half strength.
    EXPECT_EQ(disabled.hue(), kRed.hue());
}

TEST_F(ToolButtonTest, NewPictureOfTheSameSizeIsShownAfterHover)
{
    sendPlainEvent(button, QEvent::Enter);
    ASSERT_EQ(shownColour(), kBlue);
    // The new pictures are 24 pixels wide like the old ones and arrive while the button is
    // hovered. Comparing sizes alone would miss the change and leave red and blue in use.
    action->setIcon(twoModeIcon(kGreen, kYellow));
    sendPlainEvent(button, QEvent::Leave);
    EXPECT_EQ(shownColour(), kGreen);
    sendPlainEvent(button, QEvent::Enter);
    EXPECT_EQ(shownColour(), kYellow);
}

TEST_F(ToolButtonTest, IconSizeChangeKeepsBothModesApart)
{
    sendPlainEvent(button, QEvent::Enter);
    // Resized while the blue active picture is on show. If the button rebuilt its pictures from
    // the icon it shows at that moment, blue would become the normal picture too and the Leave
    // below would not bring red back.
    button->setIconSize(QSize(16, 16));
    sendPlainEvent(button, QEvent::Leave);
    EXPECT_EQ(shownColour(), kRed);
    // A pixmap icon does not report more than it holds, so asking for 300 by 300 reveals the
    // stored size of 16 by 16.
    EXPECT_EQ(button->icon().actualSize(QSize(300, 300)), QSize(16, 16));
    sendPlainEvent(button, QEvent::Enter);
    EXPECT_EQ(shownColour(), kBlue);
}

// Suppression lasts for one click. The first click still emits the signal but uses up the flag
// instead of calling the handler; the second does both, giving two signals and one handler call.
TEST_F(ToolButtonTest, SuppressedClickEmitsButSkipsTheHandlerOnce)
{
    QSignalSpy clicked(button, &ToolButton::ToolButtonClicked);
    button->SuppressClickedHandler(true);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_EQ(button->handlerCalls, 0);
    EXPECT_FALSE(button->IsClickedHandlerSuppressed());

    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 2);
    EXPECT_EQ(button->handlerCalls, 1);
}

TEST_F(ToolButtonTest, SuppressionAlsoAppliesToAQueuedClick)
{
    button->SuppressClickedHandler(true);
    // The slot is invoked by name and runs only when processEvents() delivers the call, so the
    // suppression has to survive until then.
    QMetaObject::invokeMethod(button, "OnClicked", Qt::QueuedConnection, Q_ARG(bool, false));
    QCoreApplication::processEvents();
    EXPECT_EQ(button->handlerCalls, 0);
    button->OnClicked(false);
    EXPECT_EQ(button->handlerCalls, 1);
}

// The order inside one click matters: the request flag is up while the action's triggered signal
// runs, and down again by the time the click handler is called. A trigger from code does not raise
// it, which lets a listener tell the two apart.
TEST_F(ToolButtonTest, ClickRequestIsRaisedOnlyWhileAMouseClickTriggersTheAction)
{
    std::vector<bool> seenByAction;
    QObject::connect(action, &QAction::triggered, [&] { seenByAction.push_back(button->ClickedHandlerRequested()); });
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_EQ(seenByAction.size(), 1u);
    EXPECT_TRUE(seenByAction.front());
    EXPECT_FALSE(button->requestedSeenByHandler);
    EXPECT_FALSE(button->ClickedHandlerRequested());

    action->trigger();
    ASSERT_EQ(seenByAction.size(), 2u);
    EXPECT_FALSE(seenByAction.back());
    button->OnClicked(false);
    EXPECT_FALSE(button->requestedSeenByHandler);
}

// The press may raise the request, but a release at (200, 200) lies outside the 36-pixel button
// and produces no click. The flag must still be down afterwards, or a later trigger from code
// would look like a mouse click.
TEST_F(ToolButtonTest, ReleaseOutsideTheButtonLeavesNoRequestBehind)
{
    QTest::mousePress(button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, QPoint(200, 200));
    EXPECT_EQ(button->handlerCalls, 0);
    EXPECT_FALSE(button->ClickedHandlerRequested());
}

TEST_F(ToolButtonTest, LockedButtonIgnoresClicksButReportsTheMouseToItsToolbar)
{
    EventCounter counter(toolbar);
    QSignalSpy clicked(button, &ToolButton::ToolButtonClicked);
    QSignalSpy triggered(action, &QAction::triggered);
    button->SetLocked(true);
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(4, 6));
    // Calling the slot directly must be refused as well, so the lock cannot rest on the mouse
    // events alone.
    button->OnClicked(false);
    QCoreApplication::processEvents();
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_EQ(triggered.count(), 0);
    EXPECT_EQ(button->handlerCalls, 0);
    EXPECT_EQ(counter.presses, 1);
    EXPECT_EQ(counter.releases, 1);
    // The forwarded event carries toolbar coordinates: the point (4, 6) in the button is mapped to
    // the screen and from there into the toolbar.
    EXPECT_EQ(counter.lastPos, toolbar->mapFromGlobal(button->mapToGlobal(QPoint(4, 6))));
}

TEST_F(ToolButtonTest, MouseMovesAreForwardedToo)
{
    EventCounter counter(toolbar);
    QTest::mouseMove(button, QPoint(8, 9));
    // How many moves the call above yields depends on the platform, so one more is sent by hand
    // and the count has just a lower bound.
    QMouseEvent move(QEvent::MouseMove, QPoint(8, 9), button->mapToGlobal(QPoint(8, 9)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(button, &move);
    QCoreApplication::processEvents();
    EXPECT_GE(counter.moves, 1);
    EXPECT_EQ(counter.lastPos, toolbar->mapFromGlobal(button->mapToGlobal(QPoint(8, 9))));
}

// The vectors answers and expectAsked run in parallel: entry i of both belongs to the handler
// registered as number i.
struct HandlerCase {
    const char* name;
    std::vector<bool> answers;
    bool expectEnabled;
    std::vector<int> expectAsked;
};

class ToolButtonCallbackTest : public ToolButtonTest, public ::testing::WithParamInterface<HandlerCase> {};

TEST_P(ToolButtonCallbackTest, HandlersDecideInOrderAndStopAtTheFirstNo)
{
    const HandlerCase& c = GetParam();
    // The button is given raw pointers, so the handlers live on the heap: when the vector grows it
    // moves the unique_ptrs, not the handlers they point to.
    std::vector<std::unique_ptr<AnswerHandler>> handlers;
    for (bool answer : c.answers) {
        handlers.push_back(std::make_unique<AnswerHandler>(answer));
        button->SetCallbackHandler(action, handlers.back().get());
    }
    // Both start in the opposite of the expected state, so the test passes only if EnableActions()
    // really sets them.
    action->setEnabled(!c.expectEnabled);
    button->setEnabled(!c.expectEnabled);
    button->EnableActions();
    EXPECT_EQ(action->isEnabled(), c.expectEnabled) << c.name;
    EXPECT_EQ(button->isEnabled(), c.expectEnabled) << c.name;
    for (size_t i = 0; i < handlers.size(); ++i)
        EXPECT_EQ(handlers[i]->asked, c.expectAsked[i]) << c.name << " handler " << i;
}

// Handlers for one action add up in the order they were registered. With answers {false, true} the
// first one settles it and the second is asked 0 times; with {true, false} both are asked and the
// result is still disabled.
INSTANTIATE_TEST_SUITE_P(Answers, ToolButtonCallbackTest,
                         ::testing::Values(HandlerCase{"first_refuses", {false, true}, false, {1, 0}},
                                           HandlerCase{"second_refuses", {true, false}, false, {1, 1}},
                                           HandlerCase{"all_agree", {true, true}, true, {1, 1}}),
                         [](const ::testing::TestParamInfo<HandlerCase>& info) { return info.param.name; });

// A registration with a null action or a null handler is dropped. With no handler left to ask,
// EnableActions() leaves the button enabled, and the refusing handler is not consulted.
TEST_F(ToolButtonTest, WithoutHandlersTheButtonKeepsItsState)
{
    AnswerHandler refusing(false);
    button->SetCallbackHandler(nullptr, &refusing);
    button->SetCallbackHandler(action, nullptr);
    button->EnableActions();
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(refusing.asked, 0);
    EXPECT_TRUE(button->IsActionAssociated(action));
    EXPECT_FALSE(button->IsActionAssociated(nullptr));
}

// Icon and action factories.

struct IconCase {
    const char* name;
    bool normal;
    bool active;
    bool expectNull;
    QColor expectNormal;
    QColor expectActive;
};

class ToolButtonIconFactoryTest : public ::testing::TestWithParam<IconCase> {};

TEST_P(ToolButtonIconFactoryTest, BuildsTheModesFromTheGivenPictures)
{
    const IconCase& c = GetParam();
    // The factory takes file paths, so the pictures are written to disk. The directory removes
    // itself with its files when the test ends, after the last look at the icon.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString normalPath = dir.filePath(QStringLiteral("normal.png"));
    const QString activePath = dir.filePath(QStringLiteral("active.png"));
    ASSERT_TRUE(solidPixmap(kRed).save(normalPath));
    ASSERT_TRUE(solidPixmap(kBlue).save(activePath));
    // An empty path means that no picture is given for that mode.
    const QIcon icon =
        ToolButton::CreateToolButtonIcon(c.normal ? normalPath : QString(), c.active ? activePath : QString());
    EXPECT_EQ(icon.isNull(), c.expectNull) << c.name;
    if (c.expectNull)
        return;
    EXPECT_EQ(centreColour(icon, QSize(24, 24), QIcon::Normal), c.expectNormal) << c.name;
    EXPECT_EQ(centreColour(icon, QSize(24, 24), QIcon::Active), c.expectActive) << c.name;
}

// With a normal picture alone the Active mode shows that one too, hence red twice. The colours of
// the "none" case are placeholders, as the test returns before comparing them.
INSTANTIATE_TEST_SUITE_P(Paths, ToolButtonIconFactoryTest,
                         ::testing::Values(IconCase{"both", true, true, false, kRed, kBlue},
                                           IconCase{"normal_only", true, false, false, kRed, kRed},
                                           IconCase{"none", false, false, true, QColor(), QColor()}),
                         [](const ::testing::TestParamInfo<IconCase>& info) { return info.param.name; });

// A path that is given but cannot be loaded must end like an empty one, in a null icon.
TEST(ToolButtonIconFactory, MissingPictureGivesANullIcon)
{
    EXPECT_TRUE(ToolButton::CreateToolButtonIcon(QStringLiteral("/nonexistent/a.png"), QString()).isNull());
}

TEST(ToolButtonActionFactory, WithoutReceiverTheActionIsPlain)
{
    QWidget parent;
    QAction* action =
        ToolButton::CreateToolButtonAction(&parent, QStringLiteral("Cut"), QIcon(), QStringLiteral("Cut the model"));
    ASSERT_NE(action, nullptr);
    // The action belongs to the parent widget, so the test does not delete it.
    EXPECT_EQ(action->parent(), &parent);
    EXPECT_EQ(action->text(), QStringLiteral("Cut"));
    EXPECT_EQ(action->toolTip(), QStringLiteral("Cut the model"));
    EXPECT_FALSE(action->isCheckable());
    EXPECT_FALSE(action->isChecked());
}

TEST(ToolButtonActionFactory, WithReceiverTheTriggerReachesIt)
{
    QWidget parent;
    QAction target;
    // A second action serves as receiver because its toggle() slot leaves a visible trace. It has
    // to be checkable, or isChecked() would stay false even after the slot ran.
    target.setCheckable(true);
    QAction* action = ToolButton::CreateToolButtonAction(&parent, QStringLiteral("Flip"), QString(), QString(),
                                                         QString(), &target, SLOT(toggle()));
    ASSERT_NE(action, nullptr);
    EXPECT_TRUE(action->icon().isNull());
    action->trigger();
    EXPECT_TRUE(target.isChecked());
}
