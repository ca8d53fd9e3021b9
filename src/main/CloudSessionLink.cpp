/*
 * Passes the session's sign-in and sign-out signals on as the frame's own, and the frame's
 * requests on to the session. The session is held by reference, so it must outlive this link.
 */
#include "CloudSessionLink.h"

#include <app_service/service/cloud/CloudPlatformSession.h>

namespace Kvl {

CloudSessionLink::CloudSessionLink(Services::CloudPlatformSession& session) : m_session(session)
{
    connect(&m_session, &Services::CloudPlatformSession::LoggedIn, this, &ICloudSession::LoggedIn);
    connect(&m_session, &Services::CloudPlatformSession::LoggedOut, this, &ICloudSession::LoggedOut);
}

QString CloudSessionLink::GetLoginUserName() const
{
    return m_session.GetLoginUserName();
}

void CloudSessionLink::OnSignIn()
{
    // Nothing waits for the window: the session announces the sign-in.
    (void)m_session.AskSignIn(true, this, {});
}

void CloudSessionLink::OnSignOut()
{
    m_session.Logout();
}

} // namespace Kvl
