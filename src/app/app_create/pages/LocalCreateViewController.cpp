#include "LocalCreateViewController.h"

#include <app_create/local/LocalCreateModelFlyout.h>
#include <app_create/local/PhotoLimitCommand.h>
#include <app_create/local/PhotoProjectionCommand.h>
#include <ui_base/command/CommandGroup.h>

namespace Kvl::AppCreate {

namespace {

constexpr int kPhotoLimitRank = 4;
constexpr int kPhotoProjectionRank = 5;

} // namespace

LocalCreateViewController::LocalCreateViewController() = default;

LocalCreateViewController::~LocalCreateViewController() = default;

bool LocalCreateViewController::IsLocal() const
{
    return true;
}

// The boost and the reprojection join the action panel after the base's
// commands, before the base registers the group.
void LocalCreateViewController::viewDidLoad()
{
    if (isLoaded())
        return;
    if (Kvl::UiBase::CommandGroup* group = ActionPanelGroup()) {
        group->addCommand(new PhotoLimitCommand(this), kPhotoLimitRank);
        group->addCommand(new PhotoProjectionCommand(this), kPhotoProjectionRank);
    }
    CreateViewController::viewDidLoad();
}

CreateModelFlyout* LocalCreateViewController::NewModelFlyout(MainState* state, QWidget* parent)
{
    return new LocalCreateModelFlyout(state, parent);
}

} // namespace Kvl::AppCreate
