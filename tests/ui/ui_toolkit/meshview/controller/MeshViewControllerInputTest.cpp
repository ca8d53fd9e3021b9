/*
 * Sends key, drag, drop and mouse events to a mesh view controller and checks which tool, context
 * or file operation they lead to. Holding C, X or Z puts a tool on the left button together with a
 * command context, and releasing the same key takes both away. Drags are judged by the names of
 * the files they carry, and drops end in the open call that the test controller records. Mouse
 * events go to the 3D widgets first and then to the tools, unless a tool is already operating.
 */
#include "ControllerTestSupport.h"

#include <app_service/service/documents/DocumentService.h>
#include <ui_base/command/CommandContext.h>
#include <ui_toolkit/tools/Orbit.h>
#include <ui_toolkit/tools/Pan.h>
#include <ui_toolkit/tools/Zoom.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>
#include <utility>

namespace Kvl::UiToolkit::Testing {
namespace {

using Kvl::UiBase::EToolActivationButton_Left;

// Calls the controller directly, so no focus or window activation is involved. Whether the key was
// handled is ignored here, since callers look at the tool and the context stack after settling.
void press(MeshViewController& controller, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
           bool autoRepeat = false)
{
    QKeyEvent event(QEvent::KeyPress, key, modifiers, QString(), autoRepeat);
    (void)controller.keyPress(&event);
    settle();
}

// Mirrors the press. Modifiers and the repeat flag are passed in again because a release carries
// its own.
void release(MeshViewController& controller, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
             bool autoRepeat = false)
{
    QKeyEvent event(QEvent::KeyRelease, key, modifiers, QString(), autoRepeat);
    (void)controller.keyRelease(&event);
    settle();
}

struct SpringLoadedCase {
    int key;
    const char* name;
    // Tells the tool by its dynamic type, as the controller makes the instance itself and the test
    // has no pointer to compare with.
    std::function<bool(Kvl::UiBase::InteractiveTool*)> isOfKind;
};

class SpringLoadedKeyTest : public ::testing::TestWithParam<SpringLoadedCase> {};

TEST_P(SpringLoadedKeyTest, HoldingTheKeyLendsTheLeftButtonItsToolAndReleasingGivesBothBack)
{
    ControllerFixture fixture;
    TestController& controller = *fixture.controller;
    // Holding the shared pointer lets the test check that the very same tool comes back, not just
    // another of its kind.
    const auto before = controller.getTool(EToolActivationButton_Left);

    press(controller, GetParam().key);
    EXPECT_TRUE(GetParam().isOfKind(controller.getTool(EToolActivationButton_Left).get()));
    // The borrowed tool brings exactly one context with it, and the stack was empty before.
    EXPECT_EQ(controller.contextStackSize(), 1);

    release(controller, GetParam().key);
    EXPECT_EQ(controller.getTool(EToolActivationButton_Left), before);
    // Tool and context have to go together. A context left behind would pile up with each tap of
    // the key.
    EXPECT_EQ(controller.contextStackSize(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, SpringLoadedKeyTest,
    ::testing::Values(
        SpringLoadedCase{Qt::Key_C, "Orbit",
                         [](Kvl::UiBase::InteractiveTool* tool) { return dynamic_cast<Orbit*>(tool) != nullptr; }},
        SpringLoadedCase{Qt::Key_X, "Pan",
                         [](Kvl::UiBase::InteractiveTool* tool) { return dynamic_cast<Pan*>(tool) != nullptr; }},
        SpringLoadedCase{Qt::Key_Z, "Zoom",
                         [](Kvl::UiBase::InteractiveTool* tool) { return dynamic_cast<Zoom*>(tool) != nullptr; }}),
    [](const ::testing::TestParamInfo<SpringLoadedCase>& info) { return std::string(info.param.name); });

// The user chose Zoom for the left button; tapping Z must leave that tool and
// a context pushed by someone else where they are.
TEST(MeshViewControllerKeyTest, AKeyWhoseToolIsAlreadyOnTheLeftButtonPushesAndPopsNothing)
{
    ControllerFixture fixture;
    TestController& controller = *fixture.controller;
    const auto chosen = std::make_shared<Zoom>(fixture.view);
    controller.pushTool(EToolActivationButton_Left, chosen);
    (void)controller.pushContext(Kvl::UiBase::CommandContext());
    // The pushed context is given time to take effect, so the count below is a firm starting point
    // of one.
    settle();
    ASSERT_EQ(controller.contextStackSize(), 1);

    // Zoom is already on the left button, so the press must change neither the tool nor the count.
    press(controller, Qt::Key_Z);
    EXPECT_EQ(controller.getTool(EToolActivationButton_Left), chosen);
    EXPECT_EQ(controller.contextStackSize(), 1);

    // The release has to remember that its press pushed nothing. Popping regardless would take
    // away the chosen tool and the context that someone else pushed.
    release(controller, Qt::Key_Z);
    EXPECT_EQ(controller.getTool(EToolActivationButton_Left), chosen);
    EXPECT_EQ(controller.contextStackSize(), 1);
}

TEST(MeshViewControllerKeyTest, AReleaseOfAnotherKeyThanThePressedOneTakesNothingBack)
{
    ControllerFixture fixture;
    TestController& controller = *fixture.controller;

    press(controller, Qt::Key_C);
    // X was not the key that lent the tool, so Orbit stays until C itself is released.
    release(controller, Qt::Key_X);
    EXPECT_NE(dynamic_cast<Orbit*>(controller.getTool(EToolActivationButton_Left).get()), nullptr);
    EXPECT_EQ(controller.contextStackSize(), 1);

    release(controller, Qt::Key_C);
    EXPECT_EQ(controller.contextStackSize(), 0);
}

// Without the camera display command the marker keys only travel on, as every
// key does, to the left button's tool.
TEST(MeshViewControllerKeyTest, EveryKeyGoesOnToTheBaseRouting)
{
    ControllerFixture fixture;
    Log log;
    // A recording tool on the left button is the end of the route, so its log shows whether a key
    // got that far.
    fixture.controller->pushTool(EToolActivationButton_Left, std::make_shared<RecordingTool>(log));

    for (const auto& [key, text] : {std::pair{Qt::Key_Plus, "+"}, std::pair{Qt::Key_Minus, "-"}}) {
        // The event carries its text because the recording tool logs the text. The press helper
        // above sends an empty one.
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, QString::fromLatin1(text));
        EXPECT_TRUE(fixture.controller->keyPress(&event));
    }
    // Both keys arrive once each and in the order they were sent.
    EXPECT_EQ(log, (Log{"tool:key:+", "tool:key:-"}));
}

struct IgnoredStrokeCase {
    const char* name;
    // Used for the press and for the release alike, so the whole stroke is of the ignored sort.
    Qt::KeyboardModifiers modifiers;
    bool autoRepeat;
};

class IgnoredKeyStrokeTest : public ::testing::TestWithParam<IgnoredStrokeCase> {};

TEST_P(IgnoredKeyStrokeTest, LeavesTheLeftButtonAndTheContextsAlone)
{
    ControllerFixture fixture;
    TestController& controller = *fixture.controller;
    const auto before = controller.getTool(EToolActivationButton_Left);

    // C on its own would lend Orbit. With Shift, with Control or as an auto-repeat it must not.
    press(controller, Qt::Key_C, GetParam().modifiers, GetParam().autoRepeat);
    EXPECT_EQ(controller.getTool(EToolActivationButton_Left), before);
    EXPECT_EQ(controller.contextStackSize(), 0);
    // A release without a counted press must not pop the tool that was there from the start.
    release(controller, Qt::Key_C, GetParam().modifiers, GetParam().autoRepeat);
    EXPECT_EQ(controller.getTool(EToolActivationButton_Left), before);
}

INSTANTIATE_TEST_SUITE_P(Strokes, IgnoredKeyStrokeTest,
                         ::testing::Values(IgnoredStrokeCase{"Shift", Qt::ShiftModifier, false},
                                           IgnoredStrokeCase{"Control", Qt::ControlModifier, false},
                                           IgnoredStrokeCase{"AutoRepeat", Qt::NoModifier, true}),
                         [](const ::testing::TestParamInfo<IgnoredStrokeCase>& info) {
                             return std::string(info.param.name);
                         });

// An auto-repeated press while the key is held must not stack a second tool.
TEST(MeshViewControllerKeyTest, AnAutoRepeatWhileHeldKeepsOneToolAndOneContext)
{
    ControllerFixture fixture;
    TestController& controller = *fixture.controller;
    const auto before = controller.getTool(EToolActivationButton_Left);

    press(controller, Qt::Key_Z);
    // The repeat comes while the first press is still in force. A second push here would need two
    // releases to undo.
    press(controller, Qt::Key_Z, Qt::NoModifier, true);
    EXPECT_EQ(controller.contextStackSize(), 1);
    release(controller, Qt::Key_Z);
    // One release brings back the original tool, which shows that just one had been stacked.
    EXPECT_EQ(controller.getTool(EToolActivationButton_Left), before);
}

// Drag and drop.

struct DragCase {
    const char* name;
    // Names alone decide the cases: one file of a supported type is accepted, while an unsupported
    // type, two files or no URL are refused.
    QStringList files; // relative to a temporary folder; empty: no URLs at all
    bool accepted;
};

class DragEnterTest : public ::testing::TestWithParam<DragCase> {
protected:
    // The converters the program registers at start-up decide the imported types.
    static void SetUpTestSuite() { ASSERT_TRUE(Kvl::Services::DocumentService::GetInstance().Initialize()); }
};

TEST_P(DragEnterTest, AcceptsExactlyOneFileOfASupportedType)
{
    ControllerFixture fixture;
    // Supplies a path for the names but the files are not created, so the answer cannot depend on
    // their content.
    QTemporaryDir folder;
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& name : GetParam().files)
        urls.append(QUrl::fromLocalFile(folder.filePath(name)));
    // An empty file list stands for a drag that carries plain text, with no URLs in the mime data.
    if (urls.isEmpty())
        data.setText(QStringLiteral("not a file"));
    else
        data.setUrls(urls);
    QDragEnterEvent event(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Starts from a refused event, so an accepted one can only be the work of the controller.
    event.setAccepted(false);

    // The return value and the event's own flag have to agree, since Qt reads the flag to decide
    // whether a drop may follow.
    EXPECT_EQ(fixture.controller->mouseDragEnter(&event), GetParam().accepted);
    EXPECT_EQ(event.isAccepted(), GetParam().accepted);
}

INSTANTIATE_TEST_SUITE_P(
    Drags, DragEnterTest,
    ::testing::Values(DragCase{"NoUrl", {}, false}, DragCase{"OnePackage", {QStringLiteral("a.qvm")}, true},
                      DragCase{"OneObj", {QStringLiteral("a.obj")}, true},
                      DragCase{"OneUnsupported", {QStringLiteral("a.txt")}, false},
                      DragCase{"TwoPackages", {QStringLiteral("a.qvm"), QStringLiteral("b.qvm")}, false}),
    [](const ::testing::TestParamInfo<DragCase>& info) { return std::string(info.param.name); });

// Dropped on the view itself: the view hands the drop to its controller.
TEST(MeshViewControllerDropTest, AFileDroppedOnTheViewGoesToTheOpenPath)
{
    ControllerFixture fixture;
    QMimeData data;
    // Nothing is written to this path; the test controller records the open call without touching
    // the disk.
    const QString path = QDir::temp().filePath(QStringLiteral("dropped.obj"));
    data.setUrls({QUrl::fromLocalFile(path)});
    QDropEvent event(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Cleared first so that the flag checked below was set while the drop was handled.
    event.setAccepted(false);

    // Straight to the view: Qt routes a drop only during a real drag.
    static_cast<QObject*>(fixture.view)->event(&event);
    EXPECT_TRUE(event.isAccepted());
    // The local file URL must come back as the same plain path, and just once.
    EXPECT_EQ(fixture.controller->opened, QStringList{path});
}

TEST(MeshViewControllerDropTest, ADropWithoutALocalFileOpensNothing)
{
    ControllerFixture fixture;
    QMimeData remote;
    // The URL ends in a supported extension but is not a local file, so it has no path that could
    // be opened.
    remote.setUrls({QUrl(QStringLiteral("https://example.com/a.qvm"))});
    QDropEvent remoteDrop(QPointF(10, 10), Qt::CopyAction, &remote, Qt::LeftButton, Qt::NoModifier);
    QMimeData text;
    text.setText(QStringLiteral("a.qvm"));
    QDropEvent textDrop(QPointF(10, 10), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);

    // A drop with a URL counts as handled although nothing is opened, whereas one with text alone
    // is declined.
    EXPECT_TRUE(fixture.controller->mouseDrop(&remoteDrop));
    EXPECT_FALSE(fixture.controller->mouseDrop(&textDrop));
    EXPECT_TRUE(fixture.controller->opened.isEmpty());
}

// 3D widgets and tools.

class WidgetRoutingTest : public ::testing::Test {
protected:
    // Builds the controller with a scripted handler that consumes or declines everything, then
    // puts a recording tool on the left button. Both write to the same log, which gives the order
    // between them.
    void load(bool consumes)
    {
        // The handler settings go in through the prepare callback, because the handler may be made
        // while the view is shown.
        fixture = std::make_unique<ControllerFixture>([this, consumes](TestController& controller) {
            controller.handlerLog = &log;
            controller.handlerConsumes = consumes;
        });
        tool = std::make_shared<RecordingTool>(log);
        fixture->controller->pushTool(EToolActivationButton_Left, tool);
    }

    // The held buttons default to the left one, as during a press or drag. A release has to pass
    // NoButton, since Qt reports the state after the event.
    QMouseEvent mouse(QEvent::Type type, Qt::MouseButtons held = Qt::LeftButton) const
    {
        // Qt gives a move no button of its own; the buttons still down are in the held state.
        return QMouseEvent(type, QPointF(20, 20), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held,
                           Qt::NoModifier);
    }

    // Declared before the fixture and the tool, so it is destroyed after them and their references
    // to it stay valid.
    Log log;
    std::unique_ptr<ControllerFixture> fixture;
    std::shared_ptr<RecordingTool> tool;
};

TEST_F(WidgetRoutingTest, AConsumedDoubleClickNeverReachesTheTools)
{
    load(true);
    QMouseEvent event = mouse(QEvent::MouseButtonDblClick);

    EXPECT_TRUE(fixture->controller->mouseDoubleClick(&event));
    // Comparing the whole log shows both that the widgets were asked once and that the tool heard
    // nothing.
    EXPECT_EQ(log, Log{"widgets:double"});
}

TEST_F(WidgetRoutingTest, WhatTheWidgetsDeclineGoesOnToTheTools)
{
    load(false);
    QMouseEvent event = mouse(QEvent::MouseButtonDblClick);

    EXPECT_TRUE(fixture->controller->mouseDoubleClick(&event));
    // The order counts as well: the widgets get the first chance and the tool comes second.
    EXPECT_EQ(log, (Log{"widgets:double", "tool:double"}));
}

TEST_F(WidgetRoutingTest, WhileAToolOperatesTheWidgetsAreNotAsked)
{
    // The handler would consume everything it is offered, so if it were asked, its entries would
    // appear and the tool's would be missing.
    load(true);
    // Started directly and not through a press, so the log is still empty when the move is sent.
    tool->startOperation();
    ASSERT_TRUE(fixture->controller->getOperatingTool());
    QMouseEvent move = mouse(QEvent::MouseMove);
    // The release still belongs to the running operation, so it too has to go to the tool without
    // passing the widgets.
    QMouseEvent up = mouse(QEvent::MouseButtonRelease, Qt::NoButton);

    (void)fixture->controller->mouseMove(&move);
    (void)fixture->controller->mouseRelease(&up);
    EXPECT_EQ(log, (Log{"tool:move", "tool:release"}));
}

} // namespace
} // namespace Kvl::UiToolkit::Testing
