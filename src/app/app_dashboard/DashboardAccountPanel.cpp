/*
 * Shows the signed-in user's name beside a sign-out button and passes the button's click on as a
 * signal. It starts out hidden, because the constructor sets an empty name.
 */
#include "DashboardAccountPanel.h"

#include "ui_DashboardAccountPanel.h"

#include <common_res/String.h>

#include <QIcon>

namespace Kvl::AppDashboard {

namespace {

// Longer names are cut, so that the header keeps its sort controls in view.
constexpr int kMaximumNameLength = 40;

} // namespace

DashboardAccountPanel::DashboardAccountPanel(QWidget* parent) : QWidget(parent), ui(new Ui::DashboardAccountPanel)
{
    ui->setupUi(this);
    ui->user_icon_label->setPixmap(QIcon(QStringLiteral(":/resources/images/db_user_normal.svg")).pixmap(20, 20));
    ui->signout_button->setText(Resource::String::NUBEO_SIGN_OUT_BUTTON_TEXT);
    SetUserName(QString());
}

DashboardAccountPanel::~DashboardAccountPanel()
{
    delete ui;
}

void DashboardAccountPanel::SetUserName(const QString& name)
{
    // With the limit of 40, a name of 45 characters becomes its first 37 plus three dots; one of
    // exactly 40 is shown whole.
    const QString shown =
        name.size() > kMaximumNameLength ? name.left(kMaximumNameLength - 3) + QStringLiteral("...") : name;
    ui->user_name_label->setText(shown);
    ui->user_name_label->setToolTip(name);
    setVisible(!name.isEmpty());
}

QString DashboardAccountPanel::UserName() const
{
    // The tooltip holds the full name, while the label's text may be cut.
    return ui->user_name_label->toolTip();
}

QToolButton* DashboardAccountPanel::SignOutButton() const
{
    return ui->signout_button;
}

void DashboardAccountPanel::on_signout_button_clicked()
{
    emit SignOut();
}

} // namespace Kvl::AppDashboard
