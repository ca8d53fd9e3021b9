/*
 * Lets the user pick a mesh file and passes it to the mesh view's controller. The question goes
 * through a replaceable chooser shared by all commands of this class. After a choice the folder is
 * stored and the editor shown before the controller is asked to open the file.
 */
#include <app_service/service/ApplicationService.h>
#include <app_service/service/config/IConfigManager.h>
#include <app_service/service/documents/DocumentService.h>
#include <common_res/String.h>
#include <ui_base/toolkit/QtUiToolkit.h>
#include <ui_toolkit/commands/OpenMeshCommand.h>
#include <ui_toolkit/meshview/MeshViewController.h>

#include <QFileDialog>
#include <QFileInfo>
#include <QKeySequence>

namespace Kvl::UiToolkit {

namespace {

QString AskWithDialog(const QString& caption, const QString& folder, const QString& filter)
{
    return QFileDialog::getOpenFileName(nullptr, caption, folder, filter);
}

// Built on first use and returned by reference, which is how setFileChooser replaces it for later
// executions.
OpenMeshCommand::FileChooser& Chooser()
{
    static OpenMeshCommand::FileChooser chooser = AskWithDialog;
    return chooser;
}

Kvl::Services::IConfigManager& Config()
{
    return Kvl::Services::ApplicationService::GetInstance().GetConfigManager();
}

// Strips the file name: "/data/parts/a.qvm" gives "/data/parts". An empty path stays empty, and
// the caller then stores nothing.
QString FolderOf(const QString& path)
{
    return path.isEmpty() ? QString() : QFileInfo(path).absolutePath();
}

} // namespace

OpenMeshCommand::OpenMeshCommand(MeshViewController* controller) : DocumentCommand(controller)
{
    setObjectName(className());
    setShortcuts(QKeySequence::Open);
    setIcon(Kvl::UiBase::QtUiToolkit::Instance().CreateIcon(QStringLiteral("ap_open")));
    setText(Kvl::Resource::String::FILE_MENU_ITEM_OPEN_TEXT);
    setToolTip(Kvl::Resource::String::FILE_MENU_ITEM_OPEN_TOOLTIP);
}

OpenMeshCommand::~OpenMeshCommand() = default;

void OpenMeshCommand::setFileChooser(FileChooser chooser)
{
    Chooser() = chooser ? std::move(chooser) : FileChooser(AskWithDialog);
}

QString OpenMeshCommand::startFolder()
{
    return modelStartFolder();
}

QString OpenMeshCommand::fileFilter()
{
    // QFileDialog expects its filters in one string, separated by two semicolons.
    return Kvl::Services::DocumentService::GetInstance().getSupportedDocumentFilterList().join(QStringLiteral(";;"));
}

bool OpenMeshCommand::onExecuteAsync(bool)
{
    const QString path = Chooser()(Kvl::Resource::String::OPEN_FILE_DIALOG_TITLE, startFolder(), fileFilter());
    if (path.isEmpty())
        return false;
    // Remembered whatever the open answers: the user did pick from there.
    const QString folder = FolderOf(path);
    if (!folder.isEmpty())
        Config().SetLastOpenedFolder(folder, true);
    (void)Kvl::Services::ApplicationService::GetInstance().ShowEditorView();
    MeshViewController* controller = getViewController();
    // Without a controller the answer is false, although the folder has been stored and the editor
    // shown by then.
    return controller != nullptr && controller->openFile(path);
}

} // namespace Kvl::UiToolkit
