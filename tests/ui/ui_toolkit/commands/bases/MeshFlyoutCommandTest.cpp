/*
 * Follows a flyout command through its life: a trigger begins it, a question may stop it first,
 * and finalize or a scene swap ends it. ProbeFlyoutCommand counts begins and finalizes and
 * forwards to the steps the tests call directly, while Subject puts it on a controller with a
 * panel of its own. Effects of a scene change arrive through queued work, so the tests call settle
 * before they look at them.
 */
#include "../support/CommandTestSupport.h"

#include <ui_base/flyout/FlyoutBase.h>
#include <ui_toolkit/commands/MeshFlyoutCommand.h>

#include <gtest/gtest.h>

#include <QWidget>

namespace Kvl::UiToolkit::Testing {
namespace {

// A flyout command on a plain widget that counts its begins and finalizes.
class ProbeFlyoutCommand : public MeshFlyoutCommand {
public:
    ProbeFlyoutCommand(QWidget* panel, MeshViewController* controller) : MeshFlyoutCommand(panel, controller) {}

    QString commandId() const override { return QStringLiteral("Kvl::UiToolkit::Testing::ProbeFlyoutCommand"); }
    bool onExecuteAsync(bool) override { return true; }

    // To be called before trigger, which is when the question is put.
    void ask(const QString& question)
    {
        setPromptToContinue(true);
        setPromptToContinueText({question, QString()});
    }
    bool connectSafely(const QObject* sender, const char* signal)
    {
        // The target is a slot the tests can name as well, so they can look for this very
        // connection with QObject::disconnect.
        return safeConnect(sender, signal, this, SLOT(trigger()));
    }
    bool mayExecute() { return onBeforeExecute(); }
    void finalize() { onFinalize(); }

    int begins = 0;
    int finalizes = 0;

protected:
    void onSafeBegin() override { ++begins; }
    void onSafeFinalize() override { ++finalizes; }
};

// The member order matters: the fixture comes first because the command needs its controller, and
// the panel comes before the command that is built on it. The destructor body deletes the panel
// before the fixture goes; the command was handed to the controller and is not deleted here.
struct Subject {
    explicit Subject(QWidget* flyout = new QWidget())
        : panel(flyout), command(new ProbeFlyoutCommand(panel, fixture.controller))
    {
        fixture.controller->addCommand(command);
        // Updates queued by adding the command run now, so that none of them can come later and
        // override the enabled state set next.
        settle();
        command->setEnabled(true);
    }
    ~Subject() { delete panel; }

    ControllerFixture fixture;
    QWidget* panel;
    ProbeFlyoutCommand* command;
};

TEST(MeshFlyoutCommandTest, CarriesTheFlyoutMeshAndEditTags)
{
    ProbeFlyoutCommand command(nullptr, nullptr);
    EXPECT_EQ(command.commandTags(),
              (QStringList{QStringLiteral("flyout"), QStringLiteral("mesh"), QStringLiteral("edit")}));
}

TEST(MeshFlyoutCommandTest, ASecondTriggerWhileActiveBeginsNothingAndAfterFinalizingItBeginsAgain)
{
    Subject subject;
    subject.command->trigger();
    // The first run is still active, so this trigger is ignored and begins stays at 1; the one
    // after finalize brings it to 2.
    subject.command->trigger();
    EXPECT_EQ(subject.command->begins, 1);
    EXPECT_TRUE(subject.command->isActive());

    subject.command->finalize();
    EXPECT_EQ(subject.command->finalizes, 1);
    EXPECT_FALSE(subject.command->isActive());
    subject.command->trigger();
    EXPECT_EQ(subject.command->begins, 2);
    subject.command->finalize();
}

enum class EAnswer { No, Yes, Dismissed };

struct PromptCase {
    const char* name;
    EAnswer answer;
    bool begins;
};

class MeshFlyoutPromptTest : public ::testing::TestWithParam<PromptCase> {};

// Only an explicit Yes goes on: a question closed without an answer is no
// consent to what the command is about to do.
TEST_P(MeshFlyoutPromptTest, OnlyYesBegins)
{
    const PromptCase& c = GetParam();
    Subject subject;
    subject.command->ask(QStringLiteral("Go on?"));
    // Has to be in place before trigger: the result is checked right after that call, so the
    // question must be answered while it runs.
    WhenDialogShows([&c](Kvl::UiBase::TaskDialog* dialog) {
        switch (c.answer) {
        case EAnswer::No: ClickButton(dialog, QStringLiteral("No")); break;
        case EAnswer::Yes: ClickButton(dialog, QStringLiteral("Yes")); break;
        // Closes the dialog without pressing either button.
        case EAnswer::Dismissed: dialog->reject(); break;
        }
    });

    subject.command->trigger();
    EXPECT_EQ(subject.command->begins, c.begins ? 1 : 0);
    EXPECT_EQ(subject.command->isActive(), c.begins);
    subject.command->finalize();
}

INSTANTIATE_TEST_SUITE_P(Answers, MeshFlyoutPromptTest,
                         ::testing::Values(PromptCase{"No", EAnswer::No, false}, PromptCase{"Yes", EAnswer::Yes, true},
                                           PromptCase{"Dismissed", EAnswer::Dismissed, false}),
                         [](const ::testing::TestParamInfo<PromptCase>& info) { return std::string(info.param.name); });

TEST(MeshFlyoutCommandTest, SafeConnectionsLastUntilFinalizeAndAMisspelledSignalKeepsNothing)
{
    Subject subject;
    QObject sender;
    subject.command->trigger();
    // SIGNAL yields a plain string the compiler does not check, so a wrong name shows only at run
    // time, as a failed connect.
    EXPECT_FALSE(subject.command->connectSafely(&sender, SIGNAL(noSuchSignal())));
    ASSERT_TRUE(subject.command->connectSafely(&sender, SIGNAL(objectNameChanged(QString))));
    // disconnect returns true only if it removed something, which makes it a probe for the
    // connection. It also breaks it, hence the second connect below.
    EXPECT_TRUE(QObject::disconnect(&sender, SIGNAL(objectNameChanged(QString)), subject.command, SLOT(trigger())));
    ASSERT_TRUE(subject.command->connectSafely(&sender, SIGNAL(objectNameChanged(QString))));

    subject.command->finalize();
    EXPECT_FALSE(QObject::disconnect(&sender, SIGNAL(objectNameChanged(QString)), subject.command, SLOT(trigger())));
}

TEST(MeshFlyoutCommandTest, ApplyingWaitsForAModel)
{
    QTemporaryDir dir;
    Subject subject;
    // The fixture's first scene has no main model, so execution is refused although the command
    // was enabled by hand.
    EXPECT_FALSE(subject.command->mayExecute());

    const Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene> scene = LoadedScene(WriteSquarePackage(dir));
    subject.fixture.view->setScene3D(scene.get());
    settle();
    EXPECT_TRUE(subject.command->mayExecute());
}

TEST(MeshFlyoutCommandTest, ASimplePanelStaysActiveAcrossASceneSwap)
{
    Subject subject;
    subject.command->trigger();
    subject.fixture.view->setScene3D(nullptr);
    settle();
    EXPECT_TRUE(subject.command->isActive());
    subject.command->finalize();
}

TEST(MeshFlyoutCommandTest, ASceneSwapClosesAnOpenPanelAndFinalizesOnceTheNewSceneIsShown)
{
    // Unlike the bare QWidget of the other tests, this panel is a real flyout, which flyout() then
    // returns.
    Subject subject(
        Kvl::UiBase::FlyoutBase::Create(QStringLiteral("Probe"), new QWidget(), nullptr, true, true, true, true));
    ASSERT_NE(subject.command->flyout(), nullptr);
    subject.command->trigger();
    subject.panel->show();
    ASSERT_TRUE(subject.command->isActive());

    subject.fixture.view->setScene3D(nullptr);
    // The swap itself ends nothing yet; the panel closes and the command finalizes in the queued
    // work that settle runs.
    EXPECT_TRUE(subject.command->isActive());
    settle();
    EXPECT_FALSE(subject.command->isActive());
    EXPECT_FALSE(subject.panel->isVisible());
    EXPECT_EQ(subject.command->finalizes, 1);
}

} // namespace
} // namespace Kvl::UiToolkit::Testing
