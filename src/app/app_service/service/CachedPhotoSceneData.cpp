/*
 * Collects a scene's files in two separate lists, those to upload and those uploaded, in the order
 * they were added. The lists are not matched against each other, and the getters hand out copies.
 */
#include "CachedPhotoSceneData.h"

namespace Kvl::Data {

IUploadFileList::~IUploadFileList() = default;

} // namespace Kvl::Data

namespace Kvl::Services {

CachedPhotoSceneData::CachedPhotoSceneData() = default;

CachedPhotoSceneData::~CachedPhotoSceneData() = default;

void CachedPhotoSceneData::AddUploadFile(const QString& filePath, const QString& fileId, bool existing, bool selected)
{
    // Nothing is checked here: a path added twice gives two entries.
    uploadFiles.append({filePath, fileId, existing, selected});
}

void CachedPhotoSceneData::AddUploadedFile(const QString& filePath, const QString& fileId)
{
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
