#include "ScopedConnection.h"

#include <QByteArray>

namespace Kvl::UiBase {

class ScopedConnectionPrivate {
public:
    // Neither end is owned; both are cleared when the connection ends.
    const QObject* sender = nullptr;
    QByteArray signal; // encoded as Qt's SIGNAL macro gives it
    const QObject* receiver = nullptr;
    QByteArray method; // encoded as Qt's SLOT or SIGNAL macro gives it
    bool connected = false;
    // Handles, so that breaking the connection while an end is being
    // destroyed never looks the signal up again on a half-destroyed object.
    QMetaObject::Connection connection;
    QMetaObject::Connection senderWatch;
    QMetaObject::Connection receiverWatch;
};

ScopedConnection::ScopedConnection(const QObject* sender, const char* signal, const QObject* receiver,
                                   const char* method, Qt::ConnectionType type, QObject* parent)
    : QObject(parent), d(std::make_unique<ScopedConnectionPrivate>())
{
    d->sender = sender;
    d->signal = signal;
    d->receiver = receiver;
    d->method = method;
    Connect(type);
}

ScopedConnection::ScopedConnection(const QObject* sender, const char* signal, const char* method,
                                   Qt::ConnectionType type, QObject* parent)
    : ScopedConnection(sender, signal, sender, method, type, parent)
{}

ScopedConnection::~ScopedConnection()
{
    // Handles of connections that already ended are ignored by Qt, so this is
    // safe whichever end went first.
    Disconnect();
    d->sender = nullptr;
    d->receiver = nullptr;
    d->connected = false;
}

bool ScopedConnection::IsConnected() const
{
    return d->connected;
}

void ScopedConnection::Connect(Qt::ConnectionType type)
{
    if (!d->sender || !d->receiver || d->signal.isEmpty() || d->method.isEmpty()) {
        qWarning("ScopedConnection: a connection needs a sender, a signal, a receiver and a "
                 "method.");
        return;
    }
    d->connection = QObject::connect(d->sender, d->signal.constData(), d->receiver, d->method.constData(), type);
    d->connected = static_cast<bool>(d->connection);
    d->senderWatch = connect(d->sender, &QObject::destroyed, this, &ScopedConnection::onDestroyed);
    if (d->receiver != d->sender)
        d->receiverWatch = connect(d->receiver, &QObject::destroyed, this, &ScopedConnection::onDestroyed);
}

void ScopedConnection::Disconnect()
{
    QObject::disconnect(d->connection);
    QObject::disconnect(d->senderWatch);
    QObject::disconnect(d->receiverWatch);
}

void ScopedConnection::onDestroyed(QObject* object)
{
    if (!d->connected || (object != d->sender && object != d->receiver))
        return;
    Disconnect();
    d->connected = false;
    d->sender = nullptr;
    d->receiver = nullptr;
}

} // namespace Kvl::UiBase
