#pragma once

#include <kvl_ui_toolkit_export.h>

#include <QObject>
#include <QString>

namespace Kvl::UiToolkit {

// What the window frame needs of the cloud session: who is signed in, the two
// requests and the two announcements. The frame never decides whether a
// sign-in worked; it changes its look only when the session announces the
// new state through LoggedIn() or LoggedOut().
class KVL_UI_TOOLKIT_EXPORT ICloudSession : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    ~ICloudSession() override;

    // The process's session, or null while the program has none (the frame
    // then shows the signed-out look and its sign-in button does nothing).
    // Not owned: a session that is destroyed reads as null from then on.
    // Every change is announced by CloudSessionAnnouncer.
    static ICloudSession* Current();
    static void SetCurrent(ICloudSession* session);

    virtual QString GetLoginUserName() const = 0;

    // Connects (or, with connect false, disconnects) LoggedIn() to signedInSlot
    // and LoggedOut() to signedOutSlot of receiver, each only when given (SLOT
    // macro form). Nothing without a receiver.
    void RegisterSignInAndOutNotifications(bool connect, QObject* receiver, const char* signedInSlot,
                                           const char* signedOutSlot);

public slots:
    virtual void OnSignIn() = 0;
    virtual void OnSignOut() = 0;

signals:
    void LoggedIn();
    void LoggedOut();
};

// Announces each change of ICloudSession::Current(): another session set, or
// the current one cleared or destroyed. The program installs its session after
// the frame is built, so the frame listens here rather than reading the
// session once.
class KVL_UI_TOOLKIT_EXPORT CloudSessionAnnouncer : public QObject {
    Q_OBJECT

public:
    static CloudSessionAnnouncer& Instance();

signals:
    // ICloudSession::Current() already gives the new session.
    void CurrentChanged();

private:
    CloudSessionAnnouncer() = default;
};

} // namespace Kvl::UiToolkit
