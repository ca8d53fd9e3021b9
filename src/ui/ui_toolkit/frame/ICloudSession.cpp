/*
 * Keeps the process's current cloud session in one function-local record and tells listeners when
 * it changes. SetCurrent swaps the session and announces it, while the destroyed signal of the
 * current session is wired to the same announcement, so listeners follow a single signal and then
 * ask Current().
 */
#include <ui_toolkit/frame/ICloudSession.h>

#include <QPointer>

namespace Kvl::UiToolkit {

namespace {

struct CurrentSession {
    QPointer<ICloudSession> session;
    // Announces the session's end; by then the pointer above reads null.
    QMetaObject::Connection destroyed;
};

CurrentSession& currentSession()
{
    static CurrentSession current;
    return current;
}

} // namespace

ICloudSession::~ICloudSession() = default;

ICloudSession* ICloudSession::Current()
{
    return currentSession().session.data();
}

void ICloudSession::SetCurrent(ICloudSession* session)
{
    CurrentSession& current = currentSession();
    if (current.session == session)
        return;
    // The replaced session may live on; without this its later destruction would be announced as a
    // change of the current one. Disconnecting an empty or already dead connection does nothing.
    QObject::disconnect(current.destroyed);
    current.session = session;
    CloudSessionAnnouncer& announcer = CloudSessionAnnouncer::Instance();
    if (session)
        current.destroyed =
            QObject::connect(session, &QObject::destroyed, &announcer, &CloudSessionAnnouncer::CurrentChanged);
    emit announcer.CurrentChanged();
}

CloudSessionAnnouncer& CloudSessionAnnouncer::Instance()
{
    static CloudSessionAnnouncer announcer;
    return announcer;
}

void ICloudSession::RegisterSignInAndOutNotifications(bool connect, QObject* receiver, const char* signedInSlot,
                                                      const char* signedOutSlot)
{
    if (!receiver)
        return;
    // QObject::disconnect takes a null slot as a wildcard, so an absent slot must be skipped or
    // every connection of this signal to the receiver would go.
    if (signedInSlot) {
        if (connect)
            QObject::connect(this, SIGNAL(LoggedIn()), receiver, signedInSlot, Qt::UniqueConnection);
        else
            QObject::disconnect(this, SIGNAL(LoggedIn()), receiver, signedInSlot);
    }
    if (signedOutSlot) {
        if (connect)
            QObject::connect(this, SIGNAL(LoggedOut()), receiver, signedOutSlot, Qt::UniqueConnection);
        else
            QObject::disconnect(this, SIGNAL(LoggedOut()), receiver, signedOutSlot);
    }
}

} // namespace Kvl::UiToolkit
