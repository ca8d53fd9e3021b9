#pragma once

#include "CreateViewController.h"

namespace Kvl::AppCreate {

// The creation page whose photos go to the cloud service: at most 250 photos.
class KVL_APP_CREATE_EXPORT CloudCreateViewController : public CreateViewController {
    Q_OBJECT

public:
    static constexpr int kCloudPhotoLimit = 250;

    CloudCreateViewController();
    ~CloudCreateViewController() override;

    bool IsLocal() const override;
    void viewDidLoad() override;
};

} // namespace Kvl::AppCreate
