#pragma once

#include "CreateViewController.h"

namespace Kvl::AppCreate {

// The creation page whose model the engine makes on this workstation. It
// keeps the configured photo limit and offers the photo-limit boost and the
// texture reprojection.
class KVL_APP_CREATE_EXPORT LocalCreateViewController : public CreateViewController {
    Q_OBJECT

public:
    LocalCreateViewController();
    ~LocalCreateViewController() override;

    bool IsLocal() const override;
    void viewDidLoad() override;

protected:
    CreateModelFlyout* NewModelFlyout(MainState* state, QWidget* parent) override;
};

} // namespace Kvl::AppCreate
