#pragma once

#include "kvl_app_service_export.h"

#include <app_service/service/IManagerBase.h>

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

Q_DECLARE_INTERFACE(Kvl::Services::IManagerBase, "Services::IManagerBase")

namespace Kvl::Data {

class ISceneData;

// A manager of scene data reached by string id, shaped like the other
// service managers. The number that travels with an id lets one id name
// several generations of a scene; 0 is the current one.
class KVL_APP_SERVICE_EXPORT ISceneDataManager : public QObject, public Kvl::Services::IManagerBase {
    Q_OBJECT
    Q_INTERFACES(Kvl::Services::IManagerBase)

public:
    ISceneDataManager();
    ~ISceneDataManager() override;

    // Keeps the scene under its id; false for a null scene or an id in use.
    virtual bool AddSceneData(std::shared_ptr<ISceneData> sceneData) = 0;
    // False when no scene has that id.
    virtual bool RemoveSceneData(const QString& id, int magicNumber = 0) = 0;
    // Null when no scene has that id.
    virtual std::shared_ptr<ISceneData> GetSceneData(const QString& id, int magicNumber = 0) const = 0;
    virtual QStringList GetSceneDataIds() const = 0;
    // The scene with this id as a Qt object; null when there is none.
    Q_INVOKABLE virtual QObject* GetSceneDataAsObject(const QString& id, int magicNumber = 0) = 0;
    virtual bool HasSceneData(const QString& id, int magicNumber = 0) const = 0;

signals:
    void SceneDataAdded(const QString& id, int magicNumber = 0);
    void SceneDataRemoved(const QString& id, int magicNumber = 0);
};

} // namespace Kvl::Data
