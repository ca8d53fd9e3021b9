#pragma once

#include <ui_base/IApp.h>
#include <ui_toolkit/commands/MeshCommand.h>

#include <QObject>

#include <functional>

namespace Kvl::UiToolkit {
class MeshAnalysisCommand;
} // namespace Kvl::UiToolkit

namespace Kvl::App3dp {

// The 3D-print app: at once the plug-in object the app manager loads, the app
// that gives the editor its "3D Print" action, and that action. The action
// opens the print workspace (a mesh view on a shallow copy of the editor's
// model with the print command in its action panel) only for a mesh that the
// editor's mesh analysis has just found printable: a mesh without a fresh,
// complete defect list is analysed first (on a worker), and one with defects
// gets "Unable to 3D print!" with the way to the repair tools. A mesh found
// printable is said to be so over the workspace as it opens; one printed
// unchecked (Skip) is not. Without the mesh analysis nothing can vouch for
// the mesh, and the action says so.
class PrintApp : public Kvl::UiToolkit::MeshCommand, public Kvl::UiBase::IApp {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID KVL_IAPP_IID)
    Q_INTERFACES(Kvl::UiBase::IApp)
    COMMAND_ID

public:
    // The answers of the two questions; replaceable for tests.
    enum class EQuestion { eCheckForIssues, eUnprintable };
    enum class EAnswer { eCancel, eSkip, eYes };
    using Asker = std::function<EAnswer(EQuestion question)>;

    explicit PrintApp(Kvl::UiToolkit::MeshViewController* controller = nullptr);
    ~PrintApp() override;

    static void setAsker(Asker asker);

    QStringList commandTags() const override;
    QString baseGroupName() const override;

    // IApp
    Mavix::Core::EQvmStatus Initialize() override;
    void Terminate() override;
    QList<Kvl::UiBase::CommandBase*> createCommands(Kvl::UiBase::CmdsViewController* controller) override;

public slots:
    bool onExecute(bool checked) override;
    bool onExecuteAsync(bool checked) override;

private:
    // What the check found: the workspace opens for a sound mesh and for one
    // the user chose to print unchecked.
    enum class ECheck { eRefused, eSound, eUnchecked };

    Kvl::UiToolkit::MeshAnalysisCommand* analysisCommand() const;
    ECheck checkPrintability();
    void analyseThenRetry(Kvl::UiToolkit::MeshAnalysisCommand* analysis);
    void reportUnprintable();
    bool openWorkspace(ECheck check);
};

} // namespace Kvl::App3dp
