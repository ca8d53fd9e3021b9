#pragma once

#include "CreateViewController.h"

#include <app_service/service/jobs/MeshCreationTask.h>

#include <memory>

namespace Kvl::AppCreate {

class ICloudCredits;

// The creation page whose photos go to the cloud service: at most 250 photos.
// A model is ordered only for a signed-in account, and the project's cloud
// folder gets a name the drive does not hold yet.
class KVL_APP_CREATE_EXPORT CloudCreateViewController : public CreateViewController {
    Q_OBJECT

public:
    static constexpr int kCloudPhotoLimit = 250;

    CloudCreateViewController();
    ~CloudCreateViewController() override;

    bool IsLocal() const override;
    void viewDidLoad() override;
    // The account the page asks about credits, sign-in and free names; the
    // cloud session's by default. A loaded page makes its flyout anew with it.
    void SetCloudCredits(std::shared_ptr<ICloudCredits> credits);
    ICloudCredits& CloudCredits();

    // Orders the model the flyout asked for: signs in first when nobody is,
    // then names the folder (OnSignedIn).
    void OrderModel(const Kvl::Services::MeshCreationTask::CreationParameters& parameters);
    // Signs in (the window shows when needed), then carries out the waiting order.
    void SignInAndOrder();
    bool HasPendingOrder() const;

public slots:
    // Carries out the order waiting for a sign-in: a new project's folder takes
    // the first free name at the top of the drive, a model of an existing
    // folder the first free name inside it; then the workflow submits the
    // model. Without a sign-in, or when the drive gives no name, nothing is
    // ordered and the user is told; the flyout opens again for another name.
    void OnSignedIn();

protected:
    CreateModelFlyout* NewModelFlyout(MainState* state, QWidget* parent) override;

private:
    std::shared_ptr<ICloudCredits> m_credits;
    Kvl::Services::MeshCreationTask::CreationParameters m_order;
    bool m_orderPending = false;
};

} // namespace Kvl::AppCreate
