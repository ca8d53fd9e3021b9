#pragma once

// The command line of the development server.
#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <string>

namespace Kvl::DevServer {

struct DevServerOptions {
    int port = 0; // 0 picks a free port
    QString bind = QStringLiteral("127.0.0.1");
    QString dataFolder;
    QString seedPath;
    QString tlsCertificate;
    QString tlsKey;
    int64_t tokenLifetime = 3600;   // seconds
    int64_t signatureWindow = 300;  // seconds a timestamp may differ from the server's clock
    int64_t maxBodyBytes = 1 << 20; // account requests are small forms
    int requestTimeout = 15;        // seconds to read or write one request
    // Answers the tests' clients must survive, by request path: "malformed"
    // (200 with a body of the wrong form), "oversized" (200 with 16 MiB, more than a socket buffers),
    // "truncated" (200 with an XML body cut short), "hangup" (the connection dropped half way through
    // the body), "slow" (the usual answer, 1.5 s late), "status500" or "status503".
    std::map<std::string, std::string> faults;
};

// False with the reason in `error` for an unknown option, a missing value,
// a number out of range, a bind address other than 127.0.0.1, no --data, or
// only one of --tls-cert and --tls-key, or an unknown --fault <path>=<kind>.
bool ParseDevServerOptions(const QStringList& arguments, DevServerOptions& options, QString& error);

QString DevServerUsage();

} // namespace Kvl::DevServer
