#pragma once

#include "kvl_ui_base_export.h"

#include <QObject>

#include <memory>

namespace Kvl::UiBase {

class ScopedConnectionPrivate;

// Owns one signal-slot connection given in the string form of Qt's SIGNAL and
// SLOT macros and breaks it when it is destroyed or when either end is
// destroyed. Neither end is owned.
class KVL_UI_BASE_EXPORT ScopedConnection : public QObject {
    Q_OBJECT

public:
    ScopedConnection(const QObject* sender, const char* signal, const QObject* receiver, const char* method,
                     Qt::ConnectionType type = Qt::AutoConnection, QObject* parent = nullptr);
    // The sender is also the receiver.
    ScopedConnection(const QObject* sender, const char* signal, const char* method,
                     Qt::ConnectionType type = Qt::AutoConnection, QObject* parent = nullptr);
    ~ScopedConnection() override;

    bool IsConnected() const;

private slots:
    void onDestroyed(QObject* object);

private:
    Q_DISABLE_COPY(ScopedConnection)

    void Connect(Qt::ConnectionType type);
    void Disconnect();

    std::unique_ptr<ScopedConnectionPrivate> d;
};

} // namespace Kvl::UiBase
