#pragma once

// The online gallery as a browser sees it, the 3D viewer's JSON interface and
// the installer list the update check reads. The gallery is HTML: a signed
// start request opens a session kept in a cookie, the new-project page hands
// out the session's form token in its "csrf-token" meta element, and a
// project form with that token is answered by a redirect to the project's
// page. Uploads and project forms are signed with the user's token as well,
// so no shared gallery password exists. Projects and assets live under
// <data>/gallery/, written atomically.
#include "SignatureChecker.h"

#include <QJsonObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace Kvl::DevServer {

class GalleryRoutes {
public:
    using Verifier = std::function<bool(const httplib::Request& request, const std::string& signedFields,
                                        httplib::Response& response, SignatureVerdict& verdict)>;
    // `baseUrl` gives the server's own address as the request named it, for links.
    using BaseUrl = std::function<std::string(const httplib::Request& request)>;

    // Reads the gallery's state and the seed's "installers" lines and
    // "galleryTermsAccepted" user ids; false with the reason.
    bool Open(const QString& dataFolder, const QString& seedPath, QString& error);
    // `signUpdate` signs the installer list's answer once it is made (before the server compresses it).
    using Signer = std::function<void(const httplib::Request& request, httplib::Response& response)>;
    void AddRoutes(httplib::Server& server, Verifier verifier, BaseUrl baseUrl, Signer signUpdate);

private:
    struct Session {
        std::string userId;
        std::string formToken;
    };
    struct Project {
        std::string id;
        std::string userId;
        std::string title;
        std::string description;
        int categoryId = 1;
        std::string tags; // as the form sent them, comma-separated
        std::vector<std::string> assetIds;
    };

    bool Signed(const httplib::Request& request, httplib::Response& response, std::string& userId);
    // The session of the request's cookie; answers 401 when there is none.
    bool SessionOf(const httplib::Request& request, httplib::Response& response, Session& session);
    bool SaveLocked(QString& error) const;

    void OnStart(const httplib::Request& request, httplib::Response& response);
    void OnTermsOfUse(const httplib::Request& request, httplib::Response& response);
    void OnUpload(const httplib::Request& request, httplib::Response& response);
    void OnNewProjectPage(const httplib::Request& request, httplib::Response& response);
    void OnCreateProject(const httplib::Request& request, httplib::Response& response);
    void OnProjectPage(const httplib::Request& request, httplib::Response& response);
    void OnProjectList(const httplib::Request& request, httplib::Response& response);
    void OnViewerConfig(const httplib::Request& request, httplib::Response& response);
    void OnViewerTransfer(const httplib::Request& request, httplib::Response& response);
    void OnViewerUploaded(const httplib::Request& request, httplib::Response& response);
    void OnInstallers(const httplib::Request& request, httplib::Response& response);

    Verifier m_verifier;
    BaseUrl m_baseUrl;
    QString m_folder;
    std::vector<std::string> m_installers;
    Signer m_signUpdate;
    std::vector<std::string> m_termsAccepted;

    mutable std::mutex m_mutex;
    std::map<std::string, Session> m_sessions;        // by cookie value
    std::map<std::string, std::string> m_assetOwners; // asset id -> user id
    std::map<std::string, Project> m_projects;        // by id
    // Viewer configurations: id -> (user id, upload key, uploaded)
    struct ViewerConfig {
        std::string userId;
        std::string uploadKey;
        bool uploaded = false;
    };
    std::map<std::string, ViewerConfig> m_viewerConfigs;
};

} // namespace Kvl::DevServer
