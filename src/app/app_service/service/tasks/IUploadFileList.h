#pragma once

#include "kvl_app_service_export.h"

#include <QList>
#include <QString>

namespace Kvl::Data {

// One photo of a cloud job as its upload records it.
struct UploadFile {
    QString filePath;
    // Empty until the photo is in the cloud.
    QString fileId;
    // Already in the cloud before the job: needs no upload.
    bool existing = false;
    bool selected = true;

    bool operator==(const UploadFile& other) const
    {
        return filePath == other.filePath && fileId == other.fileId && existing == other.existing
               && selected == other.selected;
    }
};

// A photo that reached the cloud.
struct UploadedFile {
    QString filePath;
    QString fileId;

    bool operator==(const UploadedFile& other) const { return filePath == other.filePath && fileId == other.fileId; }
};

// Offered by a scene whose photos are uploaded for a cloud job: the photo
// list with what the upload confirmed so far, in photo order. The scene cache
// keeps it so that a restarted job uploads only what the cloud does not hold.
class KVL_APP_SERVICE_EXPORT IUploadFileList {
public:
    virtual ~IUploadFileList();
    virtual QList<UploadFile> GetUploadFiles() const = 0;
};

// Offered by a scan scene whose scans and scan project are in the cloud for
// a cloud job: the scans in their order and the project, each with its cloud
// file id (empty while it is not there).
class KVL_APP_SERVICE_EXPORT IScanFileList {
public:
    virtual ~IScanFileList();
    virtual QList<UploadFile> GetScanFiles() const = 0;
    virtual UploadFile GetProjectFile() const = 0;
};

} // namespace Kvl::Data
