#pragma once

#include "kvl_app_service_export.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

namespace Kvl::Data {
class ISceneData;
}

namespace Kvl::Services {

// Turns a file (or, for multi-file loaders, a file set) into a scene and reports
// the outcome through LoadCompleted: eLoadSucceeded with the scene,
// eLoadParseFailed when a capture does not parse or lacks its mesh, eLoadFailed
// for any other failure (the scene is then empty).
class KVL_APP_SERVICE_EXPORT IFileLoader : public QObject {
    Q_OBJECT
public:
    // Completion codes of LoadCompleted.
    enum ELoadCode { eLoadSucceeded = 0, eLoadParseFailed = 1, eLoadFailed = 4 };

    using QObject::QObject;
    ~IFileLoader() override = default;

    virtual const QString& GetDescription() const = 0;
    virtual const QStringList& GetExtensions() const = 0;
    virtual const QString& GetLoaderName() const = 0;
    virtual bool CanLoad(const QString& path) const = 0;
    // Loads in the caller's thread and emits LoadCompleted.
    virtual std::shared_ptr<Kvl::Data::ISceneData> LoadFile(const QString& path) = 0;
    // Loads on the loader's own thread; LoadCompleted comes from that thread.
    virtual void Load(const QString& path) = 0;

signals:
    void LoadCompleted(int code, std::shared_ptr<Kvl::Data::ISceneData> scene);
};

} // namespace Kvl::Services
