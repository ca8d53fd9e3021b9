/*
 * Gives the close command its shortcut, icon and texts, and on execution passes the request to the
 * mesh view's controller once a scene and its document are found.
 */
#include <app_service/service/documents/DocumentService.h>
#include <common_res/String.h>
#include <ui_base/toolkit/QtUiToolkit.h>
#include <ui_toolkit/commands/CloseMeshCommand.h>
#include <ui_toolkit/meshview/MeshView.h>
#include <ui_toolkit/meshview/MeshViewController.h>

#include <QKeySequence>

namespace Kvl::UiToolkit {

CloseMeshCommand::CloseMeshCommand(MeshViewController* controller) : DocumentCommand(controller)
{
    // The standard key stands for the platform's own close shortcuts, of which there may be
    // several.
    setShortcuts(QKeySequence::Close);
    setIcon(Kvl::UiBase::QtUiToolkit::Instance().CreateIcon(QStringLiteral("ap_close")));
    setText(Kvl::Resource::String::FILE_MENU_ITEM_CLOSE_TEXT);
    setToolTip(Kvl::Resource::String::FILE_MENU_ITEM_CLOSE_TOOLTIP);
}

CloseMeshCommand::~CloseMeshCommand() = default;

bool CloseMeshCommand::onExecuteAsync(bool)
{
    MeshViewController* controller = getViewController();
    Mavix::Graphics::QvmScene* scene = getScene3D();
    if (controller == nullptr || scene == nullptr)
        return false;
    // A scene alone is not enough: without a document registered for it, the controller is not
    // asked.
    if (!Kvl::Services::DocumentService::GetInstance().getDocumentbyScene(scene))
        return false;
    return controller->closeFile(MeshViewController::CloseCallback());
}

} // namespace Kvl::UiToolkit
