#pragma once

#include <ui_toolkit/frame/ICloudSession.h>
#include <ui_toolkit/frame/MainWindow.h>

#include <QString>

namespace Kvl::UiToolkit::Testing {

// A main window that counts its hooks and the slots the frame reaches by name.
class CountingMainWindow : public MainWindow {
    Q_OBJECT

public:
    using MainWindow::MainWindow;
    using MainWindow::SetFullScreenMode;
    using MainWindow::SetMainPanel;

    int enterBusyCalls = 0;
    int exitBusyCalls = 0;
    int doubleClicks = 0;
    int fullScreenReports = 0;

public slots:
    void OnMoveBarDoubleClicked() { ++doubleClicks; }
    void OnShowFullScreen(bool) { ++fullScreenReports; }

protected:
    void EnterBusyMode() override { ++enterBusyCalls; }
    void ExitBusyMode() override { ++exitBusyCalls; }
};

// A session that records the requests and announces what the test tells it.
class FakeCloudSession : public ICloudSession {
    Q_OBJECT

public:
    QString userName;
    int signInRequests = 0;
    int signOutRequests = 0;

    QString GetLoginUserName() const override { return userName; }

    void AnnounceSignedIn(const QString& name)
    {
        userName = name;
        emit LoggedIn();
    }
    void AnnounceSignedOut()
    {
        userName.clear();
        emit LoggedOut();
    }

public slots:
    void OnSignIn() override { ++signInRequests; }
    void OnSignOut() override { ++signOutRequests; }
};

// Makes the session current for one test and forgets it afterwards.
class ScopedCurrentSession {
public:
    explicit ScopedCurrentSession(ICloudSession* session) { ICloudSession::SetCurrent(session); }
    ~ScopedCurrentSession() { ICloudSession::SetCurrent(nullptr); }
};

} // namespace Kvl::UiToolkit::Testing
