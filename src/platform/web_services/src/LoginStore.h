#pragma once

// The stored login in the OS key store (service "Ostrel WebServices"). There
// is no fallback to a file: without a key store the login lives in memory only.
// The jobs run on the main thread; a caller on another thread waits for it, so
// the main thread must never wait for a thread that uses the store.
#include <QByteArray>
#include <QString>

namespace Ostrel::WebServices {

enum class EKeyStoreResult { eStored, eNotFound, eUnavailable };

class LoginStore {
public:
    explicit LoginStore(int timeoutMs);

    EKeyStoreResult Read(const QString& key, QByteArray& value, QString& error) const;
    EKeyStoreResult Write(const QString& key, const QByteArray& value, QString& error) const;
    EKeyStoreResult Remove(const QString& key, QString& error) const;

private:
    int m_timeoutMs;
};

} // namespace Ostrel::WebServices
