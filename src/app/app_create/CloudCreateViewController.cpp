/*
 * Gives the creation page its cloud limits and hands the model flyout a credits account.
 */
#include "CloudCreateViewController.h"

#include "CloudCreateModelFlyout.h"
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
    // Tested before this call, isLoaded() keeps a repeated call from loading again.
    CreateViewController::viewDidLoad();
    if (auto* state = qobject_cast<MainState*>(GetCurrentState()))
        state->SetPhotoLimit(kCloudPhotoLimit);
}

CreateModelFlyout* CloudCreateViewController::NewModelFlyout(MainState* state, QWidget* parent)
{
    // The session's account is only a fallback: it is fetched on each call and not kept in
    // m_credits.
    return new CloudCreateModelFlyout(state, parent, m_credits ? m_credits : SessionCloudCredits());
}

void CloudCreateViewController::SetCloudCredits(std::shared_ptr<ICloudCredits> credits)
{
    m_credits = std::move(credits);
}

} // namespace Kvl::AppCreate
