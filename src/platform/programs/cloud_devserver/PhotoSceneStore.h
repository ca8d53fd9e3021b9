#pragma once

// The photo-to-mesh scenes of every user: one folder per scene under
// <data>/jobs/<scene id>/ with its record (scene.json, rewritten atomically
// after every change), its photos and the engine's working folder. A scene
// that was running when the server stopped is marked failed with that reason
// when the store opens; one that was waiting to run is waiting again.
#include <QString>

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace Kvl::DevServer {

enum class ESceneState { eCreated, eQueued, eProcessing, eDone, eError, eCanceled };

// The service's reasons for a failed request or job ("Error"/"code" and "error_msg_id").
enum ESceneError {
    eSceneErrorNone = 0,
    eSceneErrorBadRequest = 1,
    eSceneErrorNotFound = 4,
    eSceneErrorWrongState = 5,
    eSceneErrorTooFewPhotos = 6,
    eSceneErrorEngineFailed = 8,
    eSceneErrorServerStopped = 9,
    eSceneErrorStorage = 10,
    eSceneErrorNotAvailable = 11,
};

struct ScenePhoto {
    std::string fileId;   // the scene's own id of the photo
    std::string fileName; // as the client named it, checked with IsSafeStorageName
};

struct PhotoScene {
    std::string id;
    std::string userId;
    std::string clientId;
    std::string name;
    bool scan = false;
    int meshQuality = 7; // the service's number: 7, 8 or 9
    std::string outputLocation;
    std::string callback;
    ESceneState state = ESceneState::eCreated;
    double progress = 0; // percent
    int errorId = eSceneErrorNone;
    std::string errorText;
    int64_t created = 0; // seconds since the epoch, UTC
    std::vector<ScenePhoto> photos;
};

const char* SceneStateText(ESceneState state);

class PhotoSceneStore {
public:
    // Reads every scene under <dataFolder>/jobs; false with the reason when
    // the folder cannot be made or a record is unreadable.
    bool Open(const QString& dataFolder, QString& error);

    // The scenes that were queued when the server stopped, oldest first, to run again.
    std::vector<std::string> QueuedScenes() const;

    std::optional<PhotoScene> Create(PhotoScene scene, QString& error);
    // The scene when it exists and belongs to `userId`.
    std::optional<PhotoScene> Find(const std::string& sceneId, const std::string& userId) const;
    std::optional<PhotoScene> FindAny(const std::string& sceneId) const;
    std::vector<PhotoScene> ScenesOf(const std::string& userId) const;

    // Takes the photo at `sourcePath` into the scene's photo folder (moved
    // when `move`, else copied) under a name of the store's own.
    bool AddPhoto(const std::string& sceneId, const std::string& fileName, const QString& sourcePath, bool move,
                  QString& error);
    // Writes `change` applied to the scene; false with the reason when the
    // scene is gone or the record cannot be written.
    template<typename Change>
    bool Update(const std::string& sceneId, Change change, QString& error)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto found = m_scenes.find(sceneId);
        if (found == m_scenes.end()) {
            error = QStringLiteral("no such scene");
            return false;
        }
        PhotoScene changed = found->second;
        change(changed);
        if (!SaveLocked(changed, error))
            return false;
        found->second = changed;
        return true;
    }
    bool Remove(const std::string& sceneId, QString& error);

    QString SceneFolder(const std::string& sceneId) const;
    QString PhotoFolder(const std::string& sceneId) const;
    QString WorkFolder(const std::string& sceneId) const;
    // The finished package of a done scene.
    QString PackagePath(const std::string& sceneId) const;
    size_t CountInQueue() const;

private:
    bool SaveLocked(const PhotoScene& scene, QString& error) const;
    bool LoadScene(const QString& recordPath, QString& error);

    mutable std::mutex m_mutex;
    QString m_root;
    std::map<std::string, PhotoScene> m_scenes;
};

} // namespace Kvl::DevServer
