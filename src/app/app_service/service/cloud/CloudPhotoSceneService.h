#pragma once

#include "IPhotoSceneService.h"
#include "kvl_app_service_export.h"

#include <QMutex>
#include <QSet>

#include <atomic>

namespace Kvl::Services {

// The photo-to-mesh web service as a cloud mesh job sees it. A job calls it
// from its worker thread, where the web client's network manager must live,
// so every call makes its own client there and ends it before returning;
// Abort reaches the clients of the calls in progress.
class KVL_APP_SERVICE_EXPORT CloudPhotoSceneService : public IPhotoSceneService {
public:
    CloudPhotoSceneService();
    ~CloudPhotoSceneService() override;

    QString CreatePhotoScene(const MeshCreationTask::CreationParameters& parameters,
                             const QString& outputReference) override;
    bool AddFilesToScene(const QString& sceneId, const QList<QPair<QString, QString>>& photos) override;
    QString ProcessPhotoScene(const QString& sceneId) override;
    QString CreateScanScene(const MeshCreationTask::CreationParameters& parameters,
                            const QString& outputReference) override;
    bool AddScanFilesToScene(const QString& sceneId, EScanFileType type,
                             const QList<QPair<QString, QString>>& files) override;
    QString ProcessScanScene(const QString& sceneId) override;
    bool QueryProgress(const QString& sceneId, double& progress, LidoraWebApiWrapper::EProgressStatus& status) override;
    bool QueryErrorMessageId(const QString& sceneId, quint32& errorMessageId) override;
    bool CancelPhotoScene(const QString& sceneId) override;
    bool DeletePhotoScene(const QString& sceneId) override;
    int LastErrorCode() const override;
    int LastRequestElapsedMs() const override;
    void Abort() override;

    // The user's scenes in one state, and one scene's record.
    bool QuerySceneIds(LidoraWebApiWrapper::EProgressStatus status, QStringList& ids);
    bool QueryProperties(const QString& sceneId, LidoraWebApiWrapper::SceneProperties& properties);

    static LidoraWebApiWrapper::EMeshQuality ServiceQuality(MeshCreationTask::CreationParameters::EMeshQuality quality);

private:
    class Call;
    bool AddReferences(const QString& sceneId, LidoraWebApiWrapper::EFileType type,
                       const QList<QPair<QString, QString>>& references);

    QMutex callsMutex;
    QSet<LidoraWebApiWrapper*> calls;
    std::atomic<int> lastErrorCode{0};
    std::atomic<int> lastElapsedMs{0};
};

} // namespace Kvl::Services
