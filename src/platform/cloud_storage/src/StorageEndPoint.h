#pragma once

// The storage operations of one end point, spoken over the storage REST
// protocol with the session's header. Ids are percent-encoded into paths,
// answers parsed within their size budget, and a 401 ends the session.
#include "HttpLink.h"
#include "HubSession.h"

#include <Tessly/TesslyCloud.h>
#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <optional>
#include <string>

namespace Tessly {

// The user's message of the last refusal of a storage call on this thread.
std::string& LastServerMessage();

class StorageEndPoint {
public:
    StorageEndPoint(std::shared_ptr<HubSession> session, std::unique_ptr<HttpLink> link);

    long long List(const std::string& folderId, const char* filter, TesslyCloud_ItemCallback callback, void* ctx);
    long long FileInfo(const std::string& fileId, TesslyCloud_ItemCallback callback, void* ctx);
    long long CreateFolder(const std::string& parentId, const std::string& name, TesslyCloud_IdCallback callback,
                           void* outId);
    long long Remove(const std::string& id, bool toTrash);
    long long Rename(const std::string& fileId, const std::string& name, bool replace);
    long long ReplaceContent(const std::string& fileId, const std::string& localPath);
    long long Upload(const std::string& folderId, const std::string& localPath, const std::string& name,
                     const std::string& headerLine, void* ctx, TesslyCloud_ProgressCallback progress, void* outId,
                     TesslyCloud_IdCallback idCallback);
    long long Download(const std::string& fileId, const std::string& localFolder, const std::string& localFileName,
                       void* ctx, TesslyCloud_ProgressCallback progress, void* idContext,
                       TesslyCloud_IdCallback idCallback);

private:
    std::optional<httplib::Headers> Headers();
    // One item to the callback, with its thumbnail links when it is a file.
    void Report(const nlohmann::json& item, TesslyCloud_ItemCallback callback, void* ctx) const;
    // The operation's result, and the server's message when it refused; a 401 also ends the session.
    long long Finish(const HttpAnswer& answer);
    long long Stream(const std::string& method, const std::string& path, const httplib::Headers& headers,
                     const std::string& localPath, const std::string& remoteName, void* ctx,
                     TesslyCloud_ProgressCallback progress, HttpAnswer& answer);

    const std::shared_ptr<HubSession> m_session;
    const std::unique_ptr<HttpLink> m_link;
};

} // namespace Tessly
