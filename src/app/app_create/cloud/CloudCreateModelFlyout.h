#pragma once

#include <app_create/jobs/CreateModelFlyout.h>

#include <memory>

namespace Ui {
class CloudCreateModelFlyout;
}

namespace Kvl::AppCreate {

// What the cloud flyout asks of the signed-in account; synchronous.
class KVL_APP_CREATE_EXPORT ICloudCredits {
public:
    virtual ~ICloudCredits();
    virtual bool IsSignedIn() = 0;
    // The available credits; the status is 0 on success, 2 when the metering
    // service or the network failed, 3 when a sign-in is needed and failed.
    virtual int Balance(bool signIn, int& status) = 0;
    // The price of one Ultra job in credits; negative when it is not known.
    virtual int UltraPrice() = 0;
    // Signs in, showing the sign-in window when needed; true when signed in.
    virtual bool SignIn(QObject* requester);
    // A name that no item of the folder (an empty id: the top level) has: the
    // name itself or one numbered after "-"; empty when the drive did not answer.
    virtual QString AvailableName(const QString& name, const QString& folderId);
};

// The process's cloud session.
KVL_APP_CREATE_EXPORT std::shared_ptr<ICloudCredits> SessionCloudCredits();

// The model-creation flyout of the cloud: name, quality with its charge, and
// the auto-crop and smart-texture choices. Ultra is offered only to an
// account that holds at least the price of an Ultra job. The terms of
// service are accepted once per user before the first model.
class KVL_APP_CREATE_EXPORT CloudCreateModelFlyout : public CreateModelFlyout {
    Q_OBJECT

public:
    CloudCreateModelFlyout(MainState* state, QWidget* parent,
                           std::shared_ptr<ICloudCredits> credits = SessionCloudCredits());
    ~CloudCreateModelFlyout() override;

    virtual void GetCreationOptions(EMeshQuality& quality, bool& autoCrop, bool& smartTexture) const;
    void GetCreationParameters(Kvl::Services::MeshCreationTask::CreationParameters& parameters) const override;
    QString ChargeText() const;

public slots:
    void on_start_button_clicked();

protected:
    void OnQualityChanged(bool ultra) override;
    void Start() override;
    void OnUltraClicked() override;
    void showEvent(QShowEvent* event) override;

private:
    void UpdateCharge(bool ultra);
    // Asked anew each time: only a known price is charged.
    void FetchPrice();
    bool TermsAccepted();

    Ui::CloudCreateModelFlyout* m_ui;
    std::shared_ptr<ICloudCredits> m_credits;
    int m_ultraPrice = -1;
};

} // namespace Kvl::AppCreate
