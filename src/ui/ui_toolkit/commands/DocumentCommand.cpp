/*
 * Extends mesh commands with a document tag, a context that disables related commands during
 * execution, and a start folder for file dialogs. The context is put together from the tags at the
 * moment it is requested.
 */
#include <app_service/service/ApplicationService.h>
#include <app_service/service/config/IConfigManager.h>
#include <common_res/String.h>
#include <ui_base/view/CmdsViewController.h>
#include <ui_toolkit/commands/DocumentCommand.h>

#include <QFileInfo>
#include <QStandardPaths>

namespace Kvl::UiToolkit {

DocumentCommand::DocumentCommand(MeshViewController* controller) : MeshCommand(controller) {}

DocumentCommand::~DocumentCommand() = default;

QStringList DocumentCommand::commandTags() const
{
    return MeshCommand::commandTags() << Kvl::Resource::String::TAG_DOCUMENT;
}

Kvl::UiBase::CommandContext DocumentCommand::getExecutionCommandContext() const
{
    // Built from this command's manager, never a context of another controller.
    const Kvl::UiBase::CmdsViewController* controller = CommandBase::getViewController();
    // Without a controller the context is empty, so no command is named in it.
    if (controller == nullptr)
        return {};
    Kvl::UiBase::CommandContext context = controller->disabledContext(Kvl::Resource::String::TAG_EDIT);
    // Merged into the first context, so a command carrying just one of the two tags is covered
    // too.
    context |= controller->disabledContext(Kvl::Resource::String::TAG_DOCUMENT);
    return context;
}

QString DocumentCommand::modelStartFolder()
{
    Kvl::Services::IConfigManager& config = Kvl::Services::ApplicationService::GetInstance().GetConfigManager();
    const QString remembered = config.GetLastOpenedFolder(true);
    if (!remembered.isEmpty())
        return remembered;
    // An empty path is taken to mean that there is no recent file. Otherwise its folder is used:
    // /models/a/part gives /models/a.
    const QString recent = config.GetRecentFile(0).path;
    if (!recent.isEmpty())
        return QFileInfo(recent).absolutePath();
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

} // namespace Kvl::UiToolkit
