#pragma once

// The account server's address from platform_services.ini, found through
// KVL_PLATFORM_SERVICES_INI or next to the program.
#include <QString>
#include <QUrl>

namespace Ostrel::WebServices {

struct AccountServer {
    QUrl base;      // https://host[:port][/prefix]
    QString caFile; // extra certificate authority, may be empty
};

// False with the reason when the file, the key or a usable address is missing.
// Plain http is accepted for a loopback host only.
bool ReadAccountServer(int server, AccountServer& result, QString& error);

} // namespace Ostrel::WebServices
