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
    int64_t tokenLifetime = 3600;         // seconds
    int64_t signatureWindow = 300;        // seconds a timestamp may differ from the server's clock
    int64_t maxBodyBytes = 1 << 20;       // account requests are small forms
    int requestTimeout = 15;              // seconds to read or write one request
    int64_t maxUploadBytes = 256LL << 20; // one file upload to the storage or the photo-to-mesh API
    int jobWorkers = 1;                   // photo-to-mesh jobs run at once
    QString engineFolder;                 // the engine's programs; empty: Reconstruction beside the server
    // The Ed25519 private key (PEM) that signs the answers under /updates/; none: they go unsigned.
    QString installerKey;
    // Answers the tests' clients must survive, by request path: "malformed"
    // (200 with a body of the wrong form), "oversized" (200 with 16 MiB, more than a socket buffers),
    // "status500" or "status503", "dropped" or "hangup" (the connection closed mid-body), "slow" (the
    // answer held back two seconds), "truncated" (200 with XML cut off mid-element) or "deep"
    // (200 with XML nested 64 levels deep); under /updates/ also "tampered" (the body changed after it was
    // signed) or "unsigned" (no signature). Transient ones, on every other request the path
    // matches (the first one first), so that a client's next try gets through: "503" (an
    // upload's body read and dropped, then 503), "drop" (an upload cut after its first
    // 64 KiB, a GET's answer cut before its body) or "lost" (an upload stored, then its answer
    // cut as "drop" cuts a GET's). A "*" in the path stands for one of its segments.
    std::map<std::string, std::string> faults;
    // Fixed answers by request path, read from files at the start (--answer <path>=<file>, at
    // most 1 MiB each): 200 with the file's content as XML, for the clients' tests of odd answers.
    std::map<std::string, std::string> answers;
};

// False with the reason in `error` for an unknown option, a missing value,
// a number out of range, a bind address other than 127.0.0.1, no --data, or
// only one of --tls-cert and --tls-key, or an unknown --fault <path>=<kind>.
bool ParseDevServerOptions(const QStringList& arguments, DevServerOptions& options, QString& error);

QString DevServerUsage();

} // namespace Kvl::DevServer
