#include "CloudCreateViewController.h"

#include "MainState.h"

namespace Kvl::AppCreate {

CloudCreateViewController::CloudCreateViewController() = default;

CloudCreateViewController::~CloudCreateViewController() = default;

bool CloudCreateViewController::IsLocal() const
{
    return false;
}

void CloudCreateViewController::viewDidLoad()
{
    if (isLoaded())
        return;
    CreateViewController::viewDidLoad();
    if (auto* state = qobject_cast<MainState*>(GetCurrentState()))
        state->SetPhotoLimit(kCloudPhotoLimit);
}

} // namespace Kvl::AppCreate
