#include "ADashboardState.h"

#include "DashboardView.h"

namespace Kvl::AppDashboard {

ADashboardState::ADashboardState(DashboardView* view) : m_view(view) {}

ADashboardState::~ADashboardState() = default;

DashboardView* ADashboardState::GetView() const
{
    return m_view.data();
}

void ADashboardState::OnSyncStatesChanged() {}

bool ADashboardState::ConfirmClose()
{
    return true;
}

} // namespace Kvl::AppDashboard
