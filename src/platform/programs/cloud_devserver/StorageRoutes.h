#pragma once

// The storage protocol: the storage client's session (opened by a request
// signed with the user's token), folders and files under /storage/v1/ with
// the session header, and the account-wide trash and usage URLs, which are
// OAuth-signed with the user's token themselves.
#include "RouteSupport.h"
#include "StorageSessions.h"
#include "StorageStore.h"

#include <functional>
#include <optional>
#include <string>

namespace httplib {
class Server;
struct Request;
struct Response;
class ContentReader;
} // namespace httplib

namespace Kvl::DevServer {

// The fault an upload meets now: "503" (its body read and dropped, then 503),
// "drop" (the connection closed after a part of its body), "lost" (the file
// stored, then the connection closed before its answer) or "" (none).
using UploadFault = std::function<std::string(const httplib::Request& request)>;

class StorageRoutes {
public:
    StorageRoutes(StorageStore& store, StorageSessions& sessions, SignatureVerifier verify);

    void SetUploadFault(UploadFault fault) { m_uploadFault = std::move(fault); }

    // Uploads are streamed into the storage, bounded by the user's quota and
    // by maxUploadBytes per file rather than by the server's body limit.
    void Register(httplib::Server& server, int64_t maxBodyBytes, int64_t maxUploadBytes);

private:
    std::optional<StorageSession> Session(const httplib::Request& request, httplib::Response& response);
    // The user of a signed account-wide URL, when it is the path's user.
    std::optional<std::string> SignedUser(const httplib::Request& request, httplib::Response& response);
    // The user of a storage session, or of an OAuth-signed request (the app
    // fetches thumbnail links as signed plain GETs); any user's own files only.
    std::optional<std::string> SessionOrSignedUser(const httplib::Request& request, httplib::Response& response);

    void OnBeginSession(const httplib::Request& request, httplib::Response& response);
    void OnCheckSession(const httplib::Request& request, httplib::Response& response);
    void OnEndSession(const httplib::Request& request, httplib::Response& response);
    void OnListContents(const httplib::Request& request, httplib::Response& response);
    void OnFileInfo(const httplib::Request& request, httplib::Response& response);
    void OnCreateFolder(const httplib::Request& request, httplib::Response& response);
    void OnRemove(const httplib::Request& request, httplib::Response& response);
    void OnUpdate(const httplib::Request& request, httplib::Response& response);
    void OnUploadNew(const httplib::Request& request, httplib::Response& response,
                     const httplib::ContentReader& reader);
    void OnUploadContent(const httplib::Request& request, httplib::Response& response,
                         const httplib::ContentReader& reader);
    void OnDownload(const httplib::Request& request, httplib::Response& response);
    void OnThumbnail(const httplib::Request& request, httplib::Response& response);
    void OnTrashCount(const httplib::Request& request, httplib::Response& response);
    void OnEmptyTrash(const httplib::Request& request, httplib::Response& response);
    void OnUsage(const httplib::Request& request, httplib::Response& response);
    // Streams the body into the upload; false when it was answered (a fault,
    // the quota, a file over the upload limit, a cut body).
    bool ReadUpload(const httplib::Request& request, const std::string& fault, httplib::Response& response,
                    const httplib::ContentReader& reader, const std::string& uid, StorageUpload& upload);

    StorageStore& m_store;
    StorageSessions& m_sessions;
    const SignatureVerifier m_verify;
    UploadFault m_uploadFault;
    int64_t m_maxUploadBytes = 0;
};

} // namespace Kvl::DevServer
