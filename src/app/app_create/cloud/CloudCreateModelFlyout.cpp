/*
 * Decides whether the account can order an Ultra model in the cloud, shows what it costs, and lets
 * a start through only once the terms are accepted. Account questions go through ICloudCredits,
 * whose session-backed implementation forwards them to the process's cloud session. Each showing
 * picks the quality from the balance without asking for a sign-in, while a click on Ultra repeats
 * the check with sign-in allowed and falls back to Draft on refusal. Both paths share
 * m_ultraPrice, which stays negative until a price has been learned.
 */
#include "CloudCreateModelFlyout.h"

#include "CloudReconstructionTermsOfUse.h"
#include "CreateModelExtendedDialog.h"
#include "ui_CloudCreateModelFlyout.h"

#include <app_create/pages/CreateMessages.h>
#include <app_service/cloud/LidoraWebApiWrapper.h>
#include <app_service/service/cloud/CloudPlatformSession.h>
#include <app_service/service/cloud/CloudService.h>
#include <app_service/service/cloud/CloudSessionStorage.h>
#include <common_util/ConfigKeys.h>

#include <QPushButton>
#include <QSettings>

namespace Kvl::AppCreate {

ICloudCredits::~ICloudCredits() = default;

// Not pure, so an implementation that leaves it out still signs in through the process's session,
// whatever its other answers are based on.
bool ICloudCredits::SignIn(QObject* requester)
{
    return Kvl::Services::CloudService::GetInstance().CloudSession().SignIn(requester, true);
}

QString ICloudCredits::AvailableName(const QString& name, const QString& folderId)
{
    // An empty folder id is swapped for the root folder's id, so callers can name the top level
    // without knowing that id.
    return Kvl::Services::CloudService::GetInstance().CloudSession().GetAvailableName(
        name, folderId.isEmpty() ? Kvl::Services::CloudSessionStorage::ROOT_FOLDER_ID : folderId, QStringLiteral("-"));
}

namespace {

class SessionCredits : public ICloudCredits {
public:
    bool IsSignedIn() override { return Session().IsLoggedIn(); }
    int Balance(bool signIn, int& status) override
    {
        QPair<int, int> credits(-1, -1);
        status = static_cast<int>(Session().GetAvailableCloudCredits(credits, signIn, QStringList()));
        // Any status but 0 yields -1, which is below every known price, so a failed query can
        // never pass for enough credits.
        return status == 0 ? credits.first : -1;
    }
    int UltraPrice() override
    {
        return Kvl::Services::LidoraWebApiWrapper::GetPrice(Kvl::Services::LidoraWebApiWrapper::EMeshQuality_Best);
    }

private:
    static Kvl::Services::CloudPlatformSession& Session()
    {
        return Kvl::Services::CloudService::GetInstance().CloudSession();
    }
};

} // namespace

std::shared_ptr<ICloudCredits> SessionCloudCredits()
{
    return std::make_shared<SessionCredits>();
}

// The widgets handed to the base class exist only after setupUi. The charge is filled in before
// adjustSize so that the flyout is measured with text in the label; the price is still -1 here, so
// that text carries no number.
CloudCreateModelFlyout::CloudCreateModelFlyout(MainState* state, QWidget* parent,
                                               std::shared_ptr<ICloudCredits> credits)
    : CreateModelFlyout(state, parent), m_ui(new Ui::CloudCreateModelFlyout), m_credits(std::move(credits))
{
    m_ui->setupUi(this);
    SetUpNameRow(m_ui->modelname_lineedit, m_ui->label_2, m_ui->close_toolButton);
    SetUpQualityButtons(m_ui->draft_button, m_ui->best_button);
    m_ui->extendedWidget->setFixedHeight(m_ui->extendedWidget->sizeHint().height());
    UpdateCharge(true);
    adjustSize();
}

CloudCreateModelFlyout::~CloudCreateModelFlyout()
{
    // Frees only the struct of pointers; the widgets belong to the flyout as its children and go
    // with it.
    delete m_ui;
}

void CloudCreateModelFlyout::GetCreationOptions(EMeshQuality& quality, bool& autoCrop, bool& smartTexture) const
{
    quality = IsUltra() ? EMeshQuality::EMeshQuality_Best : EMeshQuality::EMeshQuality_Draft;
    autoCrop = m_ui->extendedWidget->IsAutoCropEnabled();
    smartTexture = m_ui->extendedWidget->IsSmartTextureEnabled();
}

void CloudCreateModelFlyout::GetCreationParameters(
    Kvl::Services::MeshCreationTask::CreationParameters& parameters) const
{
    parameters.name = GetModelName();
    // The call is virtual, so a subclass that overrides GetCreationOptions also changes what is
    // ordered here.
    GetCreationOptions(parameters.quality, parameters.smartCrop, parameters.smartTexture);
}

QString CloudCreateModelFlyout::ChargeText() const
{
    return m_ui->credit_label->text();
}

// A price that could not be asked is not made up: the charge says only that
// Ultra costs credits.
void CloudCreateModelFlyout::UpdateCharge(bool ultra)
{
    // A price of 0 counts as known and reads "0 cloud credits"; "Free" is kept for Draft.
    QString text;
    if (!ultra)
        text = tr("Free");
    else if (m_ultraPrice < 0)
        text = tr("Charged in cloud credits");
    else
        text = tr("%1 cloud credits").arg(m_ultraPrice);
    m_ui->credit_label->setText(text);
}

void CloudCreateModelFlyout::FetchPrice()
{
    // A negative answer leaves m_ultraPrice as it was. Both callers ask only while it is negative,
    // so a learned price is kept for the flyout's life.
    const int price = m_credits->UltraPrice();
    if (price >= 0)
        m_ultraPrice = price;
}

void CloudCreateModelFlyout::OnQualityChanged(bool ultra)
{
    UpdateCharge(ultra);
}

// The quality follows the balance: Ultra only when the account can pay it.
void CloudCreateModelFlyout::showEvent(QShowEvent* event)
{
    int balance = -1;
    if (m_credits->IsSignedIn()) {
        int status = 0;
        // False keeps the mere opening of the flyout from asking for a sign-in.
        balance = m_credits->Balance(false, status);
        if (m_ultraPrice < 0)
            FetchPrice();
    }
    // With a price of 20, a balance of 20 selects Ultra and 19 selects Draft. An unknown price or
    // a signed-out account (balance -1) also gives Draft.
    const bool ultra = m_ultraPrice >= 0 && balance >= m_ultraPrice;
    m_ui->best_button->setChecked(ultra);
    m_ui->draft_button->setChecked(!ultra);
    UpdateCharge(ultra);
    CreateModelFlyout::showEvent(event);
}

void CloudCreateModelFlyout::OnUltraClicked()
{
    int balance = -1;
    // Starts as "sign-in needed", so a signed-out account gets that message without its balance
    // being asked.
    int status = 3;
    if (m_credits->IsSignedIn()) {
        balance = m_credits->Balance(true, status);
        if (status == 0 && m_ultraPrice < 0)
            FetchPrice();
    }
    // An unknown price after a good balance query is reported as a network error. With status 0,
    // price 20 and balance 15, the last message names the 20 credits. Any other status leaves the
    // title empty: no message is shown, but the quality still falls back to Draft.
    if (status != 0 || m_ultraPrice < 0 || balance < m_ultraPrice) {
        CreateMessage message;
        message.kind = EMessageKind::eError;
        if (status == 2 || (status == 0 && m_ultraPrice < 0))
            message.title = tr("Network error! Please try again later.");
        else if (status == 3)
            message.title = tr("Sorry! You need to sign in to continue.");
        else if (status == 0)
            message.title =
                tr("Sorry! You have less than %1 cloud credits and are unable to use this feature.").arg(m_ultraPrice);
        if (!message.title.isEmpty())
            (void)ShowCreateMessage(this, message);
        m_ui->best_button->setChecked(false);
        // The charge and the signal follow only when Draft was not already checked, so listeners
        // hear of real changes only.
        if (!m_ui->draft_button->isChecked()) {
            m_ui->draft_button->setChecked(true);
            UpdateCharge(false);
            emit QualityOptionChanged(EMeshQuality::EMeshQuality_Draft);
        }
        return;
    }
    (void)ChooseQuality(true);
}

bool CloudCreateModelFlyout::TermsAccepted()
{
    QSettings settings;
    const QString key = Kvl::Utilities::CFG_ELEM_GENERAL + QLatin1Char('/')
                        + Kvl::Utilities::CFG_ELEM_WS_CREATE_CLOUD_TERM_AND_CONDITION_ACCEPTED;
    if (settings.value(key, false).toBool())
        return true;
    // A refusal is not stored, so the next start asks again. The dialog is released by hand
    // because its parent, the flyout, would otherwise keep every refused one until its own end.
    auto* terms = new CloudReconstructionTermsOfUse(this);
    const bool accepted = terms->exec() == QDialog::Accepted;
    terms->deleteLater();
    if (!accepted)
        return false;
    settings.setValue(key, true);
    return true;
}

void CloudCreateModelFlyout::on_start_button_clicked()
{
    Start();
}

// The terms come first: nothing is ordered from the cloud before they are
// accepted.
void CloudCreateModelFlyout::Start()
{
    if (TermsAccepted())
        CreateModelFlyout::Start();
}

} // namespace Kvl::AppCreate
