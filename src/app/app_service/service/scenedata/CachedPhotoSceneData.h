#pragma once

#include "CachedSceneData.h"
#include "kvl_app_service_export.h"

#include <app_service/service/tasks/IUploadFileList.h>

#include <QList>

namespace Kvl::Services {

// A cached photo job: besides the cached scene, its photo list as the upload
// recorded it and, separately, the photos that reached the cloud.
class KVL_APP_SERVICE_EXPORT CachedPhotoSceneData : public CachedSceneData, public Kvl::Data::IUploadFileList {
public:
    CachedPhotoSceneData();
    ~CachedPhotoSceneData() override;

    void AddUploadFile(const QString& filePath, const QString& fileId, bool existing, bool selected);
    void AddUploadedFile(const QString& filePath, const QString& fileId);
    // Records that the photo of that path reached the cloud under fileId.
    void SetUploadFileId(const QString& filePath, const QString& fileId);
    QList<Kvl::Data::UploadFile> GetUploadFiles() const override;
    QList<Kvl::Data::UploadedFile> GetUploadedFiles() const;

private:
    QList<Kvl::Data::UploadFile> uploadFiles;
    QList<Kvl::Data::UploadedFile> uploadedFiles;
};

} // namespace Kvl::Services
