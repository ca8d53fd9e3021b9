#pragma once

#include "CreateViewController.h"

#include <memory>

namespace Kvl::AppCreate {

class ICloudCredits;

// The creation page whose photos go to the cloud service: at most 250 photos.
class KVL_APP_CREATE_EXPORT CloudCreateViewController : public CreateViewController {
    Q_OBJECT

public:
    static constexpr int kCloudPhotoLimit = 250;

    CloudCreateViewController();
    ~CloudCreateViewController() override;

    bool IsLocal() const override;
    void viewDidLoad() override;
    // The account the model flyout asks about credits; the cloud session's by
    // default. Set before the flyout is first made.
    void SetCloudCredits(std::shared_ptr<ICloudCredits> credits);

protected:
    CreateModelFlyout* NewModelFlyout(MainState* state, QWidget* parent) override;

private:
    std::shared_ptr<ICloudCredits> m_credits;
};

} // namespace Kvl::AppCreate
