/*
 * Runs the photo page's validation from a command. The page is looked up anew at each execution,
 * so the command keeps no pointer to it and holds nothing but its controller.
 */
#include "ValidatePhotosCommand.h"

#include <app_create/pages/CreateViewController.h>
#include <app_create/photos/PhotoPreview.h>
#include <common_res/String.h>
#include <ui_base/toolkit/QtUiToolkit.h>
#include <ui_base/view/BaseView.h>

namespace Kvl::AppCreate {

ValidatePhotosCommand::ValidatePhotosCommand(CreateViewController* controller)
    : CommandBase(nullptr), m_controller(controller)
{
    setObjectName(commandId());
    setIcon(Kvl::UiBase::QtUiToolkit::Instance().CreateIcon(QStringLiteral("ap_photosvalidate")));
    setText(Kvl::Resource::String::CREATE_VALIDATE_PHOTOS_TEXT);
    setToolTip(Kvl::Resource::String::CREATE_VALIDATE_PHOTOS_TOOLTIP);
    setCheckable(false);
    // The page's dialogs and widgets change.
    setExecutionQoS(Mavix::Core::eQoSMain);
}

ValidatePhotosCommand::~ValidatePhotosCommand() = default;

bool ValidatePhotosCommand::onExecuteAsync(bool)
{
    QWidget* view = m_controller != nullptr ? m_controller->getView() : nullptr;
    // The search covers the whole widget tree below the view. A missing controller, view or page
    // all end in the same false, before anything is started.
    auto* page = view != nullptr ? view->findChild<PhotoPreview*>() : nullptr;
    if (page == nullptr)
        return false;
    (void)page->ValidatePhotos();
    return true;
}

} // namespace Kvl::AppCreate
