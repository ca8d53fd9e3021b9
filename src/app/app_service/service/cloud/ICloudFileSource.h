#pragma once

#include "kvl_app_service_export.h"

#include <QString>
#include <QUuid>
#include <QtGlobal>

#include <functional>

class QIODevice;

namespace Kvl::Services {

// What a download asks of the signed-in session's storage. Every call blocks
// until it has an answer. The cloud session implements it.
class KVL_APP_SERVICE_EXPORT ICloudFileSource {
public:
    // Bytes received so far and the file's size.
    using Progress = std::function<void(quint64 done, quint64 total)>;

    virtual ~ICloudFileSource();

    virtual bool IsLoggedIn() = 0;
    // Signs in again from the stored login when needed, without asking the user.
    virtual bool SilentLogin() = 0;
    virtual bool GetFileSize(const QString& fileId, qint64& size) = 0;
    // Streams the file into target; false when the transfer failed. A call
    // with the same transferId may be aborted from another thread.
    virtual bool Download(const QString& fileId, QIODevice& target, const QUuid& transferId,
                          const Progress& progress) = 0;
};

} // namespace Kvl::Services
