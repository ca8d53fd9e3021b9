/*
 * Saves the shown document into its own file without asking the user anything. It goes to the
 * controller only when there is one and the document service knows a document for the current
 * scene.
 */
#include <app_service/service/documents/DocumentService.h>
#include <common_res/String.h>
#include <ui_base/toolkit/QtUiToolkit.h>
#include <ui_toolkit/commands/SaveMeshCommand.h>
#include <ui_toolkit/meshview/MeshViewController.h>

#include <QKeySequence>

namespace Kvl::UiToolkit {

SaveMeshCommand::SaveMeshCommand(MeshViewController* controller) : DocumentCommand(controller)
{
    setObjectName(className());
    setShortcuts(QKeySequence::Save);
    setIcon(Kvl::UiBase::QtUiToolkit::Instance().CreateIcon(QStringLiteral("ap_save")));
    setText(Kvl::Resource::String::FILE_MENU_ITEM_SAVE_TEXT);
    setToolTip(Kvl::Resource::String::FILE_MENU_ITEM_SAVE_TOOLTIP);
}

SaveMeshCommand::~SaveMeshCommand() = default;

bool SaveMeshCommand::onExecuteAsync(bool)
{
    MeshViewController* controller = getViewController();
    if (controller == nullptr || !Kvl::Services::DocumentService::GetInstance().getDocumentbyScene(getScene3D()))
        return false;
    // Both handlers are default-built: this command passes no callback of its own and returns just
    // the controller's immediate answer.
    return controller->saveFile(Kvl::Services::DocumentCompletionHandler(), Kvl::Services::DocumentProgressHandler());
}

} // namespace Kvl::UiToolkit
