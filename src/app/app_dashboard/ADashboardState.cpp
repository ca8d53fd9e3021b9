/*
 * Supplies the defaults a dashboard state inherits: a sync change is ignored, and closing the
 * program is put to the user as a question about mesh creation, whose answer decides.
 */
#include "ADashboardState.h"

#include "DashboardView.h"

#include <common_res/String.h>
#include <ui_base/dialog/TaskDialog.h>

#include <QStackedWidget>

namespace Kvl::AppDashboard {

ADashboardState::ADashboardState(DashboardView* view) : m_view(view) {}

ADashboardState::~ADashboardState() = default;

DashboardView* ADashboardState::GetView() const
{
    // Null once the view has been destroyed, because the QPointer clears itself.
    return m_view.data();
}

void ADashboardState::OnSyncStatesChanged() {}

bool ADashboardState::CanCloseApp()
{
    return ConfirmCancelMeshCreation();
}

bool ADashboardState::ConfirmCancelMeshCreation()
{
    // The question belongs to the page on show; without a current page it falls back to the view,
    // and with the view gone it has no parent.
    QWidget* parent = m_view.data();
    if (m_view && m_view->GetLayoutContainer() != nullptr && m_view->GetLayoutContainer()->currentWidget() != nullptr)
        parent = m_view->GetLayoutContainer()->currentWidget();
    using namespace Kvl::UiToolkit;
    const QList<SIconButton> buttons{
        {QStringLiteral(":/resources/images/sys_issue_ignore.png"), Resource::String::NO_BUTTON_TEXT},
        {QStringLiteral(":/ui_base/dialog/images/sys_message_box_button_yes.png"), Resource::String::YES_BUTTON_TEXT}};
    // Only Yes closes: No, or the question closed otherwise, keeps the program.
    const int answer =
        Kvl::UiBase::TaskDialog::showMessage(parent, Resource::String::DASHBOARD_MESHCREATION_CANCEL_TEXT,
                                             EDialogButtons_NoYes, EDialogIcon_NoIcon, buttons);
    return answer == EDialogResult_Yes;
}

} // namespace Kvl::AppDashboard
