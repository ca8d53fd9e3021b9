#include "CachedPhotoSceneData.h"

namespace Kvl::Data {

IUploadFileList::~IUploadFileList() = default;

IScanFileList::~IScanFileList() = default;

} // namespace Kvl::Data

namespace Kvl::Services {

CachedPhotoSceneData::CachedPhotoSceneData() = default;

CachedPhotoSceneData::~CachedPhotoSceneData() = default;

void CachedPhotoSceneData::AddUploadFile(const QString& filePath, const QString& fileId, bool existing, bool selected)
{
    uploadFiles.append({filePath, fileId, existing, selected});
}

void CachedPhotoSceneData::AddUploadedFile(const QString& filePath, const QString& fileId)
{
    uploadedFiles.append({filePath, fileId});
}

void CachedPhotoSceneData::SetUploadFileId(const QString& filePath, const QString& fileId)
{
    bool known = false;
    for (Kvl::Data::UploadFile& file : uploadFiles) {
        if (file.filePath == filePath) {
            file.fileId = fileId;
            known = true;
        }
    }
    if (!known)
        return;
    for (Kvl::Data::UploadedFile& file : uploadedFiles) {
        if (file.filePath == filePath) {
            file.fileId = fileId;
            return;
        }
    }
    uploadedFiles.append({filePath, fileId});
}

QList<Kvl::Data::UploadFile> CachedPhotoSceneData::GetUploadFiles() const
{
    return uploadFiles;
}

QList<Kvl::Data::UploadedFile> CachedPhotoSceneData::GetUploadedFiles() const
{
    return uploadedFiles;
}

} // namespace Kvl::Services
