#pragma once

// The metering protocol, with the storage client's session header: the
// user's metering account and the price of a job, both from the seed.
#include "StorageSessions.h"

#include <QJsonObject>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace Kvl::DevServer {

class MeteringRoutes {
public:
    // `accounts`: {uid: {"user-accounts": [...]}}; `prices`: {service: {category: credits}}, where a
    // text as the credits is answered as the whole body.
    MeteringRoutes(StorageSessions& sessions, QJsonObject accounts, QJsonObject prices);

    void Register(httplib::Server& server);

private:
    void OnAccount(const httplib::Request& request, httplib::Response& response);
    void OnPrice(const httplib::Request& request, httplib::Response& response);

    StorageSessions& m_sessions;
    const QJsonObject m_accounts;
    const QJsonObject m_prices;
};

} // namespace Kvl::DevServer
