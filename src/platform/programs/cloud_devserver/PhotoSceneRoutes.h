#pragma once

// The photo-to-mesh REST API under /<version>/API/: scenes created, filled
// with uploaded photos or with files of the user's storage, started, polled,
// cancelled and deleted, and the finished package served. Every request is
// signed with a user's token, every scene is the signer's own, and every
// answer is XML: an "Error" element with its "code" and "msg" for a refused
// request, HTTP errors only for a bad signature or a body out of bounds.
#include "FolderJobStorage.h"
#include "JobRunner.h"
#include "PhotoSceneStore.h"
#include "SignatureChecker.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace Kvl::DevServer {

struct PhotoSceneOptions {
    QString dataFolder;
    JobRunnerOptions runner;
    int64_t maxUploadBytes = 256LL << 20; // one request to /file
    int64_t maxBodyBytes = 1 << 20;       // any other request
    int maxPhotosPerScene = 500;
};

class PhotoSceneRoutes {
public:
    // Checks the request's signature, with `signedFields` (the text parts of a
    // multipart body, as a query) signed along; false when it answered the refusal.
    using Verifier = std::function<bool(const httplib::Request& request, const std::string& signedFields,
                                        httplib::Response& response, SignatureVerdict& verdict)>;

    explicit PhotoSceneRoutes(PhotoSceneOptions options);
    ~PhotoSceneRoutes();

    // Reads the scenes and starts the workers; without the engine's programs
    // jobs are refused with that reason, the rest is served.
    bool Open(QString& error);
    void AddRoutes(httplib::Server& server, Verifier verifier);

    // Whether a request to `path` may carry an upload's body, larger than the account requests'.
    static bool TakesUploads(const std::string& path);
    // Where job results and photos named by reference live; replaces the folder-backed default.
    void SetStorage(IJobStorage* storage);

private:
    struct Call;
    using Handler = void (PhotoSceneRoutes::*)(Call& call);

    void OnCreatePhotoScene(Call& call);
    void OnCreateScanScene(Call& call);
    void OnAddFiles(Call& call);
    void OnProcess(Call& call);
    void OnProcessScan(Call& call);
    void OnCancel(Call& call);
    void OnDelete(Call& call);
    void OnProgress(Call& call);
    void OnProperties(Call& call);
    void OnAllProperties(Call& call);
    void OnScenesOfUser(Call& call);
    void OnUser(Call& call);
    void OnQueue(Call& call);
    void OnPackage(Call& call);
    void OnDate(Call& call);

    bool OwnScene(Call& call, PhotoScene& scene);
    void CreateScene(Call& call, bool scan);

    const PhotoSceneOptions m_options;
    PhotoSceneStore m_scenes;
    FolderJobStorage m_folderStorage;
    IJobStorage* m_storage;
    std::unique_ptr<JobRunner> m_runner;
    Verifier m_verifier;
    QString m_engineMissing;
};

} // namespace Kvl::DevServer
