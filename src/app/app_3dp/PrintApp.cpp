/*
 * Puts the print action into the mesh editor's action panel and opens the print workspace when it
 * is triggered. onExecute first asks the mesh analysis command whether the model is printable,
 * which may end in a question to the user, a background analysis or a refusal. Once the check
 * passes or is skipped, openWorkspace places a copy of the model node in a new scene, presents it
 * under its own controller and starts Command3dPrint there. A background analysis that finds the
 * mesh printable triggers the action again, so the second pass goes straight through the check.
 */
#include "PrintApp.h"

#include "Command3dPrint.h"

#include <Hwx/Graphics/QVMRenderNode.h>
#include <Mavix/Core/Dispatch.h>
#include <Mavix/Core/WorkThenMain.h>
#include <Mavix/Graphics/QvmScene.h>
#include <app_edit/workspace/EditableMeshVC.h>
#include <app_service/service/ApplicationService.h>
#include <common_res/String.h>
#include <ui_base/command/CommandContext.h>
#include <ui_base/command/CommandGroup.h>
#include <ui_base/command/CommandState.h>
#include <ui_base/command/State.h>
#include <ui_base/dialog/TaskDialog.h>
#include <ui_base/toolkit/QtUiToolkit.h>
#include <ui_toolkit/actionpanel/ActionPanelVC.h>
#include <ui_toolkit/commands/analysis/MeshAnalysisCommand.h>
#include <ui_toolkit/commands/environment/BoundingBoxCommand.h>
#include <ui_toolkit/meshview/MeshView.h>
#include <ui_toolkit/meshview/MeshViewController.h>

#include <QKeySequence>
#include <QPointer>

#include <mutex>

namespace Kvl::App3dp {

namespace String = Kvl::Resource::String;
using Kvl::UiToolkit::MeshAnalysisCommand;

namespace {

constexpr int kActionRank = 6;
constexpr int kPrintCommandRank = 5;
constexpr int kSoundNoticeMs = 4000;
// The repair button of the unprintable message, in every language.
const char* const kFixButtonText = "Fix";

// Guards g_asker, which setAsker can replace while a question is being put.
std::mutex g_askerMutex;
PrintApp::Asker g_asker;

PrintApp::EAnswer AskUser(QWidget* parent, PrintApp::EQuestion question)
{
    {
        std::lock_guard<std::mutex> lock(g_askerMutex);
        // The asker runs with the mutex held, so it must not call setAsker: the mutex is not
        // recursive and the thread would wait for itself.
        if (g_asker)
            return g_asker(question);
    }
    using namespace Kvl::UiToolkit;
    if (question == PrintApp::EQuestion::eCheckForIssues) {
        // The labels go by position and must stay in the order of the button set: Cancel, No, Yes.
        // Skip is the No button under another name.
        const QList<SIconButton> labels{
            {QString(), String::PRINT_CHECK_CANCEL_TEXT},
            {QString::fromLatin1(Kvl::UiBase::TaskDialog::SKIP_ICON), String::PRINT_CHECK_SKIP_TEXT},
            {QString(), String::PRINT_CHECK_YES_TEXT}};
        const int result =
            Kvl::UiBase::TaskDialog::showMessage(parent, String::PRINT_CHECK_QUESTION_TEXT, QString(),
                                                 EDialogButtons_CancelNoYes, EDialogIcon_Exclamation, labels);
        // Whatever is neither Yes nor No counts as Cancel, so an unexpected result never starts a
        // print.
        return result == EDialogResult_Yes  ? PrintApp::EAnswer::eYes
               : result == EDialogResult_No ? PrintApp::EAnswer::eSkip
                                            : PrintApp::EAnswer::eCancel;
    }
    // The first label belongs to Cancel and is left empty, the second renames OK to Fix. An eYes
    // from this question therefore means that the user wants the repair.
    const QList<SIconButton> labels{{QString(), QString()}, {QString(), QString::fromLatin1(kFixButtonText)}};
    const int result =
        Kvl::UiBase::TaskDialog::showMessage(parent, String::PRINT_UNPRINTABLE_TITLE, String::PRINT_UNPRINTABLE_TEXT,
                                             EDialogButtons_CancelOk, EDialogIcon_NoIcon, labels);
    return result == EDialogResult_Ok ? PrintApp::EAnswer::eYes : PrintApp::EAnswer::eCancel;
}

// The print workspace's controller: the main window's controls are hidden
// while it is shown.
class PrintViewController : public Kvl::UiToolkit::MeshViewController {
public:
    ~PrintViewController() override = default;

    void viewDidLoad() override
    {
        MeshViewController::viewDidLoad();
        Kvl::Services::ApplicationService::GetInstance().SetControlsVisible(false, Kvl::UiBase::eShowControlAll);
    }

    bool viewWillClose() override
    {
        // The base class may refuse to close. The controls come back only after it has agreed, or
        // they would appear over a workspace that is still open.
        if (!MeshViewController::viewWillClose())
            return false;
        Kvl::Services::ApplicationService::GetInstance().SetControlsVisible(true, Kvl::UiBase::eShowControlAll);
        return true;
    }
};

} // namespace

PrintApp::PrintApp(Kvl::UiToolkit::MeshViewController* controller) : MeshCommand(controller)
{
    setObjectName(String::MESH_PREPARE_3D_PRINT_BUTTON_TEXT);
    setIcon(Kvl::UiBase::QtUiToolkit::Instance().CreateIcon(QStringLiteral("ap_3dp")));
    setText(String::MESH_PREPARE_3D_PRINT_BUTTON_TEXT);
    setToolTip(String::MESH_PREPARE_3D_PRINT_TOOLTIP);
    setShortcut(QKeySequence(QKeySequence::Print));
    // The action opens a workspace and is then done, so it has no on state to show.
    setCheckable(false);
}

PrintApp::~PrintApp() = default;

// An empty asker brings the real dialogs back.
void PrintApp::setAsker(Asker asker)
{
    std::lock_guard<std::mutex> lock(g_askerMutex);
    g_asker = std::move(asker);
}

QStringList PrintApp::commandTags() const
{
    return MeshCommand::commandTags() << String::TAG_EDIT;
}

QString PrintApp::baseGroupName() const
{
    return String::COMMAND_ACTIONPANEL_GROUP_SECTION2;
}

// There is nothing to set up, and so nothing for Terminate to release.
Mavix::Core::EQvmStatus PrintApp::Initialize()
{
    return Mavix::Core::eQvmSuccess;
}

void PrintApp::Terminate() {}

// Here the object serves as a factory: the command put in the panel is a second PrintApp bound to
// the editor. Controllers of another kind get nothing, which includes the print workspace's own,
// so printing is not offered from within itself.
QList<Kvl::UiBase::CommandBase*> PrintApp::createCommands(Kvl::UiBase::CmdsViewController* controller)
{
    auto* editor = dynamic_cast<Kvl::AppEdit::EditableMeshVC*>(controller);
    if (editor == nullptr)
        return {};
    Kvl::UiBase::CommandGroup* group = editor->ActionPanelGroup();
    // An editor that has an action panel group gets the command added to it; a new group is made
    // only when there is none.
    if (group == nullptr)
        group =
            new Kvl::UiBase::CommandGroup(QString(), String::ACTIONS_GROUP_TEXT, String::COMMAND_ACTIONPANEL_GROUP_ID);
    auto* action = new PrintApp(editor);
    group->addCommand(
        Kvl::UiBase::CommandGroup::WrapSingleCmdIntoVirtualCmdGroup(
            action, kActionRank, String::COMMAND_ACTIONPANEL_GROUP_PRINT, String::COMMAND_ACTIONPANEL_GROUP_SECTION2),
        0);
    return {group};
}

// Nothing is done on this path, because dialogs and views must be handled on Qt's main thread.
bool PrintApp::onExecuteAsync(bool /*checked*/)
{
    return false;
}

// The whole action runs here, on the main thread.
bool PrintApp::onExecute(bool /*checked*/)
{
    Kvl::UiToolkit::MeshViewController* editor = getViewController();
    Mavix::Graphics::QvmScene* scene = editor != nullptr ? editor->getScene3D() : nullptr;
    if (scene == nullptr || scene->getMainModel() == nullptr)
        return false;
    const ECheck check = checkPrintability();
    // Refused also covers an analysis that has just been started, so false does not always mean
    // that the matter is over.
    if (check == ECheck::eRefused)
        return false;
    return openWorkspace(check);
}

// Looked up on each use and not stored. The result is null without a controller, or when it has no
// such command, and callers have to test for that.
MeshAnalysisCommand* PrintApp::analysisCommand() const
{
    Kvl::UiToolkit::MeshViewController* editor = getViewController();
    return editor != nullptr ? dynamic_cast<MeshAnalysisCommand*>(editor->findCommand(MeshAnalysisCommand::className()))
                             : nullptr;
}

// True only for a mesh the analysis has found printable on a list that is up
// to date; anything else asks, analyses or explains, and answers false.
PrintApp::ECheck PrintApp::checkPrintability()
{
    MeshAnalysisCommand* analysis = analysisCommand();
    if (analysis == nullptr) {
        Kvl::UiBase::TaskDialog::showErrorMessage(getView(), String::PRINT_NO_ANALYSIS_TEXT,
                                                  Kvl::UiToolkit::EDialogButtons_Ok);
        return ECheck::eRefused;
    }
    if (analysis->isMeshPrintable())
        return ECheck::eSound;
    // The mesh is already known not to be printable here, so a valid list means real defects, and
    // there is no need to ask for another analysis.
    if (analysis->isDefectListValidForPrinting()) {
        reportUnprintable();
        return ECheck::eRefused;
    }
    // No fresh list, or one that did not look for every unprintable type: the
    // user may have the mesh analysed now, print it unchecked (Skip), or leave it.
    switch (AskUser(getView(), EQuestion::eCheckForIssues)) {
    case EAnswer::eSkip: return ECheck::eUnchecked;
    // The analysis runs in the background, so this attempt ends now and a later trigger takes its
    // place.
    case EAnswer::eYes: analyseThenRetry(analysis); return ECheck::eRefused;
    case EAnswer::eCancel: return ECheck::eRefused;
    }
    return ECheck::eRefused;
}

// A complete detection on a worker; the answer comes back to the main thread.
void PrintApp::analyseThenRetry(MeshAnalysisCommand* analysis)
{
    // Either command can be deleted while the worker runs, so the lambdas hold guarded pointers.
    // The last one uses both without a test of its own and relies on the condition before it.
    QPointer<PrintApp> self(this);
    QPointer<MeshAnalysisCommand> guarded(analysis);
    (void)Mavix::Core::workThenMain(
        Mavix::Core::eQoSBackground,
        [guarded] {
            return guarded && guarded->refreshDefectList(true, false, true) && guarded->isDefectListValidForPrinting();
        },
        [self, guarded] { return self && guarded; },
        [self, guarded](bool analysed) {
            // A failed or incomplete analysis ends without a message. Asking again here could send
            // the user round in a loop.
            if (!analysed)
                return;
            // The trigger runs onExecute afresh, which now finds the mesh sound and opens the
            // workspace.
            if (guarded->isMeshPrintable())
                self->trigger();
            else
                self->reportUnprintable();
        });
}

void PrintApp::reportUnprintable()
{
    MeshAnalysisCommand* analysis = analysisCommand();
    if (analysis == nullptr)
        return;
    if (AskUser(getView(), EQuestion::eUnprintable) == EAnswer::eYes)
        analysis->trigger();
}

// Counts on onExecute having found a controller with a scene, and does not test for them again.
bool PrintApp::openWorkspace(ECheck check)
{
    Kvl::UiToolkit::MeshViewController* editor = getViewController();
    Hwx::Objects::AutoPtr<Hwx::Graphics::QVMRenderNode> original = editor->getScene3D()->getMainModelInternal();
    if (!original)
        return false;
    // The new scene gets a node of its own, so the editor's scene and the workspace do not share
    // one.
    Hwx::Objects::AutoPtr<Hwx::Graphics::QVMRenderNode> copy = original->shallowCopy();
    original = nullptr;
    if (!copy)
        return false;
    Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene> scene(new Mavix::Graphics::QvmScene());
    if (!scene->addSceneItem(copy.get(), Mavix::Graphics::eSceneItemModel))
        return false;

    // Every step that can fail lies above this line, so a false return leaves no controller or
    // view behind.
    auto* controller = new PrintViewController();
    controller->setScene3D(scene.get());
    auto* host = new Kvl::UiToolkit::ActionPanelVC();
    host->setMainView(controller->getView());

    auto* command = new Command3dPrint(controller);
    // Without a panel group the command gets no button but is still triggered below.
    if (Kvl::UiBase::CommandGroup* panel = controller->ActionPanelGroup()) {
        panel->addCommand(Kvl::UiBase::CommandGroup::WrapSingleCmdIntoVirtualCmdGroup(
                              command, kPrintCommandRank, String::COMMAND_ACTIONPANEL_GROUP_PRINT,
                              String::COMMAND_ACTIONPANEL_GROUP_SECTION2),
                          0);
        controller->addCommand(panel);
    }
    editor->presentViewController(host, Kvl::UiBase::ETransitionDirection_None);

    // The context is built up in steps: the environment commands as they are, then selection and
    // document commands disabled. The bounding box comes last, as overwrite replaces the state
    // gathered for it so far.
    Kvl::UiBase::CommandContext context = controller->currentContext(String::TAG_ENVIRONMENT);
    context |= controller->disabledContext(String::TAG_SELECTION);
    context |= controller->disabledContext(String::TAG_DOCUMENT);
    context.overwrite(Kvl::UiToolkit::BoundingBoxCommand::className(),
                      Kvl::UiBase::CommandState(Kvl::UiBase::State(Kvl::UiBase::State::Off),
                                                Kvl::UiBase::State(Kvl::UiBase::State::Off)));
    controller->setContext(context);
    // The analysis ends silently on a sound mesh: the check's answer is told here.
    if (check == ECheck::eSound)
        controller->showNotification(String::PRINT_CHECK_SOUND_TEXT, Kvl::UiBase::ENotificationFadeOption_FadeInFadeOut,
                                     kSoundNoticeMs, false);

    // The trigger is queued on the main thread, so it runs after this method has returned. The
    // workspace may be closed by then, which the guarded pointer shows.
    QPointer<Command3dPrint> print(command);
    Mavix::Core::dispatchAsync(
        [print]() {
            if (print)
                print->trigger();
        },
        Mavix::Core::eQoSMain);
    // Tells that the workspace is open; the print command itself has yet to start.
    return true;
}

} // namespace Kvl::App3dp
