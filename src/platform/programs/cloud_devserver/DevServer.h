#pragma once

// The HTTP(S) front of the development server: routes, body and time bounds,
// and the signature check in front of every signed endpoint.
#include "AccountStore.h"
#include "DevServerOptions.h"
#include "GalleryRoutes.h"
#include "InstallerListSigner.h"
#include "MeteringRoutes.h"
#include "PhotoSceneRoutes.h"
#include "SignatureChecker.h"
#include "StorageJobStorage.h"
#include "StorageRoutes.h"
#include "StorageSessions.h"
#include "StorageStore.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace Kvl::DevServer {

class DevServer {
public:
    explicit DevServer(DevServerOptions options);
    ~DevServer();

    // Opens the accounts and binds; the port it got, or -1 with the reason in `error`.
    int Bind(QString& error);
    // Serves until Stop(); false when the server could not run.
    bool Serve();
    void Stop();

private:
    void AddRoutes();
    // `signedFields`: parameters the client signed that travel in neither the query nor a plain form.
    bool Verify(const httplib::Request& request, httplib::Response& response, bool needsToken,
                SignatureVerdict& verdict, const std::string& signedFields = {});
    std::string BaseUrl(const httplib::Request& request) const;
    // Signs an answer under /updates/ once it is made, and spoils it as a fault asks. Made, not
    // sent: the server may compress it yet, and the signature is of what the client reads.
    void SignUpdateAnswer(const httplib::Request& request, httplib::Response& response) const;

    // "503", "drop" or "lost" when a fault of that kind matches the request's path and
    // it is the fault's turn (every other request it matches, the first one
    // first), so that a client that tries again gets through; else "".
    std::string TransientFault(const httplib::Request& request);

    void OnAccessToken(const httplib::Request& request, httplib::Response& response);
    void OnUserInfo(const httplib::Request& request, httplib::Response& response);
    void OnRefresh(const httplib::Request& request, httplib::Response& response);
    void OnRevoke(const httplib::Request& request, httplib::Response& response);

    const DevServerOptions m_options;
    AccountStore m_accounts;
    SignatureChecker m_checker;
    StorageStore m_storage;
    StorageSessions m_sessions;
    StorageRoutes m_storageRoutes;
    std::unique_ptr<MeteringRoutes> m_meteringRoutes;
    std::unique_ptr<httplib::Server> m_server;
    // The jobs' storage is the storage endpoints' store; it outlives the jobs.
    std::unique_ptr<StorageJobStorage> m_jobStorage;
    std::unique_ptr<PhotoSceneRoutes> m_photoScenes;
    GalleryRoutes m_gallery;
    InstallerListSigner m_installerSigner;
    std::mutex m_faultMutex;
    std::map<std::string, int64_t> m_faultTurns; // requests each transient fault matched
};

} // namespace Kvl::DevServer
