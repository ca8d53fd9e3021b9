#pragma once

#include "ISceneData.h"
#include "kvl_app_service_export.h"

#include <QString>

namespace Kvl::Services {

// The scene of a cloud job rebuilt from the scene cache: its task-independent
// id, its cloud model id and its creation parameters. Its own name is always
// empty; the job's name lives in the creation parameters.
class KVL_APP_SERVICE_EXPORT CachedSceneData : public Kvl::Data::ISceneData {
public:
    CachedSceneData();
    ~CachedSceneData() override;

    QString GetId() const override;
    QString GetName() const override;
    void UpdateImagesDistance(const QMatrix4x4& camera) override;
    virtual void SetId(const QString& id);

private:
    QString modelId;
};

} // namespace Kvl::Services
