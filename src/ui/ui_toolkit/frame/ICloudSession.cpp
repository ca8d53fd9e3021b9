#include <ui_toolkit/frame/ICloudSession.h>

#include <QPointer>

namespace Kvl::UiToolkit {

namespace {

QPointer<ICloudSession>& currentSession()
{
    static QPointer<ICloudSession> session;
    return session;
}

} // namespace

ICloudSession::~ICloudSession() = default;

ICloudSession* ICloudSession::Current()
{
    return currentSession().data();
}

void ICloudSession::SetCurrent(ICloudSession* session)
{
    currentSession() = session;
}

void ICloudSession::RegisterSignInAndOutNotifications(bool connect, QObject* receiver, const char* signedInSlot,
                                                      const char* signedOutSlot)
{
    if (!receiver)
        return;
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
