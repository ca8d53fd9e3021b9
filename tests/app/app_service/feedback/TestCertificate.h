#pragma once

#include <QSslCertificate>
#include <QString>

#include <optional>

namespace Kvl::Services::Test {

// A server certificate and its private key as PEM files.
struct TestCertificate {
    QString certificatePath;
    QString keyPath;
    QSslCertificate certificate;
};

// Self-signed RSA-2048 certificate for CN=127.0.0.1 with subjectAltName
// IP:127.0.0.1, valid from an hour ago for a day, written into the folder as
// <baseName>.crt and <baseName>.key. Empty when OpenSSL or the files fail.
std::optional<TestCertificate> MakeSelfSignedCertificate(const QString& folder, const QString& baseName, long serial);

} // namespace Kvl::Services::Test
