#pragma once

// The window frame's view of the program's cloud session: the sign-in menu
// and the dashboard see the session's state and requests through it. The
// services library cannot see the toolkit, so the program joins the two here.
#include <ui_toolkit/frame/ICloudSession.h>

namespace Kvl::Services {
class CloudPlatformSession;
}

namespace Kvl {

class CloudSessionLink : public UiToolkit::ICloudSession {
    Q_OBJECT

public:
    explicit CloudSessionLink(Services::CloudPlatformSession& session);

    QString GetLoginUserName() const override;

public slots:
    // Called by the frame when the user asks: an interactive sign-in. The
    // program's silent sign-in at start goes to the session itself.
    void OnSignIn() override;
    void OnSignOut() override;

private:
    Services::CloudPlatformSession& m_session;
};

} // namespace Kvl
